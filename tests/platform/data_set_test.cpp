#include "platform/people.h"

namespace meldrux {
namespace {

using testing::ElementsAre;

TEST_F(People, APostedRowIsCommittedAndReadBackWithItsKeyDefaultsAndJoins) {
  DataSet theirs({.sql = "SELECT * FROM PERSON", .table = "PERSON"});
  people.Append();
  people.Set({{"ISN", 3}, {"NAME", "Ours"}, {"ISUNIT", 2}});
  {
    const Seam<Database> as_other_user(other);
    theirs.Open();
    theirs.Append();
    theirs.Set({{"ISN", 3}, {"NAME", "Theirs"}});
    theirs.Post();
  }
  people.Post();

  EXPECT_EQ(theirs.Key(), 3);
  EXPECT_EQ(people.Key(), 4);
  EXPECT_EQ(people.Text("NAME") + people.Text("HOURLY") + people.Text("UNIT_NAME"), "OursFVeikals");
  EXPECT_THAT(CommittedNames(), ElementsAre("Zane", "Česlavs", "Theirs", "Ours"));
}

// A data set of its table alone, opened for a new row without reading any: what its insert gives
// back is the row as stored, with what the database added, and a unit abandoned brings back the
// new row it took.
TEST_F(People, ANewRowOfItsTableAloneIsWhatItsInsertStored) {
  DataSet entered({.sql = "SELECT * FROM PERSON WHERE ISN = :isn", .table = "PERSON"});
  entered.AddCalculated({.name = "LABEL"},
                        [](const Record& row) { return row.Text("NAME") + row.Text("HOURLY"); });
  entered.SetParam({"isn", 0});
  entered.OpenEmpty();
  EXPECT_TRUE(entered.IsEmpty());
  entered.Append();
  entered.Set({{"NAME", "Jauna"}, {"PAY", 700}, {"NOTES", "Piezīmes"}});
  {
    UnitOfWork abandoned;
    entered.PostWithinUnit();
    EXPECT_EQ(entered.Key(), 3);
  }
  EXPECT_TRUE(entered.IsInserting());
  entered.Post();

  EXPECT_EQ(entered.Key(), 4);
  EXPECT_EQ(entered.Text("LABEL") + entered.Text("KIDS"), "JaunaF0");
  EXPECT_EQ(entered.Text("NOTES"), "Piezīmes");
  EXPECT_THAT(CommittedNames(), ElementsAre("Zane", "Česlavs", "Jauna"));
}

TEST_F(People, TwoUsersChangeDifferentColumnsOfOneRow) {
  people.Edit();
  people.Set("NAME", "Zanīte");
  other.Update("PERSON", 1, {{"PAY", 950}, {"PHOTO", QByteArray("new")}});
  other.Commit();
  people.Post();

  EXPECT_EQ(people.Double("PAY"), 950);
  EXPECT_EQ(people.Bytes("PHOTO"), "new");
  EXPECT_EQ(CommittedNames()[0], "Zanīte");
}

TEST_F(People, AFailedPostKeepsTheEdit) {
  people.Edit();
  people.Set("NAME", "Kept");

  other.Update("PERSON", 1, {{"PAY", 1}});
  EXPECT_TRUE(ErrorOf([&] { people.Post(); }).contains("cits lietotājs"));
  other.Execute("DELETE FROM PERSON WHERE ISN = 1");
  other.Commit();
  EXPECT_TRUE(ErrorOf([&] { people.Next(); }).contains("vairs nav"));

  EXPECT_TRUE(people.IsEditing());
  EXPECT_EQ(people.Text("NAME"), "Kept");
}

TEST_F(People, ARollbackBringsBackTheEditAndTheDeletedRow) {
  people.Append();
  people.Set("NAME", "New");
  {
    UnitOfWork abandoned;
    people.Post();
    people.First();
    people.Delete();
  }
  EXPECT_TRUE(people.IsInserting());
  EXPECT_EQ(people.Count(), 3);
  people.Post();
  EXPECT_THAT(CommittedNames(), ElementsAre("Zane", "Česlavs", "New"));
}

// Each unit brings back the edit of its first post, whatever was posted after it.
TEST_F(People, ARollbackAfterManyPostsBringsBackTheFirstEdit) {
  const auto post = [&](const char* name) {
    people.Edit();
    people.Set("NAME", name);
    people.Post();
  };
  {
    UnitOfWork abandoned;
    post("One");
    post("Two");
    {
      UnitOfWork inner_abandoned;
      post("Three");
      post("Four");
    }
    EXPECT_TRUE(people.IsEditing());
    EXPECT_EQ(people.Text("NAME"), "Three");
    {
      UnitOfWork inner;
      post("Five");
      DataSet gone({.sql = people.Sql(), .table = "PERSON"});
      gone.Open();
      gone.Last();
      gone.Edit();
      gone.Set("NAME", "Gone");
      gone.Post();
      inner.Commit();
    }
    EXPECT_EQ(people.Text("NAME"), "Five");
  }
  EXPECT_TRUE(people.IsEditing());
  EXPECT_EQ(people.Text("NAME"), "One");
  EXPECT_THAT(CommittedNames(), ElementsAre("Zane", "Česlavs"));
  people.Post();
  EXPECT_THAT(CommittedNames(), ElementsAre("One", "Česlavs"));
}

// A long import enters each row through a data set of its own, within one unit of work.
TEST_F(People, WhatAGoneDataSetHeldIsNotKeptForARollback) {
  const auto token = std::make_shared<int>();
  UnitOfWork abandoned;
  for (int i = 0; i < 3; ++i) {
    DataSet entered({.sql = people.Sql(), .table = "PERSON"});
    entered.AddCalculated({.name = "TOKEN"},
                          [token](const Record&) { return QVariant::fromValue(token); });
    entered.Open();
    entered.Append();
    entered.Set("NAME", "Entered");
    entered.Post();
  }
  EXPECT_EQ(token.use_count(), 1);
}

TEST_F(People, LeavingARowPostsAChangeAndDropsAnUntouchedRow) {
  people.after_insert.Add([&] { people.Set("KIDS", 1); });
  people.Edit();
  people.Set("NAME", "Moved");
  people.Append();
  people.Prior();

  EXPECT_EQ(people.Text("NAME"), "Česlavs");
  EXPECT_EQ(people.Count(), 2);
  EXPECT_THAT(CommittedNames(), ElementsAre("Moved", "Česlavs"));
}

TEST_F(People, HooksAndPermissionsRefuse) {
  people.before_delete.Add([] { throw Abort(); });
  EXPECT_THROW(people.Delete(), Abort);

  people.Edit();
  people.Set("NAME", "Sneaked");
  people.SetPermission([](DataSet::Change) { return false; });
  EXPECT_THROW(people.Post(), Abort);
  EXPECT_THROW(people.Append(), Abort);
  EXPECT_EQ(people.Text("NAME"), "Zane");
  EXPECT_THAT(CommittedNames(), ElementsAre("Zane", "Česlavs"));
}

TEST_F(People, FindsFiltersAndFollowsItsMaster) {
  DataSet units({.sql = "SELECT * FROM UNIT ORDER BY ISN"});
  DataSet staff({.sql = "SELECT * FROM PERSON WHERE ISUNIT = :isn", .table = "PERSON"});
  staff.SetMaster(&units);
  staff.AddLookup("WORKS_IN", "ISUNIT", &units, "NAME");
  units.Open();
  staff.Open();
  staff.Edit();
  staff.Set("NAME", "Saved");

  EXPECT_FALSE(units.Locate("NAME", "veikals"));
  EXPECT_TRUE(units.Locate("NAME", "vei", DataSet::Match::Prefix));
  EXPECT_EQ(staff.Text("NAME") + staff.Text("WORKS_IN"), "ČeslavsVeikals");
  EXPECT_EQ(CommittedNames()[0], "Saved");

  people.SetFilter([](const Record& person) { return person.Double("PAY") > 1000; });
  EXPECT_EQ(people.Count(), 1);
  people.Delete();
  people.SetFilter({});
  EXPECT_EQ(people.Count(), 1);
  EXPECT_EQ(people.Key(), 1);
}

TEST_F(People, BlobsAreReadWhenAskedFor) {
  Db().Update("PERSON", 1, {{"PHOTO", QByteArray("old")}});
  people.Reopen();
  const qint64 before = Db().StatementCount();
  EXPECT_FALSE(people.IsNull("PHOTO"));
  EXPECT_EQ(Db().StatementCount(), before);

  people.Edit();
  people.Set("PHOTO", QByteArray("new"));
  people.Cancel();
  EXPECT_EQ(people.Bytes("PHOTO"), "old");
}

}  // namespace
}  // namespace meldrux
