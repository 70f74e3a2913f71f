#include <csignal>

#include "platform/people.h"

namespace meldrux {
namespace {

using testing::ElementsAre;

TEST_F(People, EveryKindOfValueComesBackUnchanged) {
  const QString days = QString("\n\r ") + QChar(1) + QChar(0) + "T  ";
  const QByteArray photo = QByteArray(70000, '\xFF') + '\0';
  const int key = Db().Insert("PERSON", {{"NAME", "Ģirts Ķēķī"},
                                         {"CODE", "Āž"},
                                         {"DAYS", days},
                                         {"PAY", 0.1 + 0.2},
                                         {"HOURLY", true},
                                         {"KIDS", true},
                                         {"BORN", QDate(1899, 12, 30)},
                                         {"PHOTO", photo},
                                         {"NOTES", "Šķūnis\n€"}});
  const Row row = Db().SelectOne("SELECT * FROM PERSON WHERE ISN = :isn", {{"ISN", key}});
  EXPECT_EQ(row.Text("name"), "Ģirts Ķēķī");
  EXPECT_EQ(row.Text("CODE"), "Āž");
  EXPECT_EQ(row.Text("DAYS"), days);
  EXPECT_EQ(row.Double("PAY"), 0.1 + 0.2);
  EXPECT_EQ(row.Text("HOURLY") + row.Text("KIDS"), "T1");
  EXPECT_EQ(row.Date("BORN"), QDate(1899, 12, 30));
  EXPECT_EQ(row.Bytes("PHOTO"), photo);
  EXPECT_EQ(row.Text("NOTES"), "Šķūnis\n€");
  EXPECT_TRUE(row.IsNull("ISUNIT"));
}

TEST_F(People, SpeaksDialectOneInLatvianOrder) {
  EXPECT_THAT(ColumnTexts("SELECT NAME FROM PERSON ORDER BY NAME"), ElementsAre("Česlavs", "Zane"));
  const Row row = Db().SelectOne(
      "SELECT 7/2 AS HALF, \":no\" AS TEXT /* :nor */ FROM PERSON "
      "WHERE PAY BETWEEN :pay AND :PAY + 1 AND (:any IS NULL) -- :neither",
      {{"pay", 900}, {"any", Null()}});
  EXPECT_EQ(row.Double("HALF"), 3.5);
  EXPECT_EQ(row.Text("TEXT"), ":no");
}

TEST_F(People, FailuresAreExplainedInLatvian) {
  const struct {
    const char* sql;
    Params params;
    const char* message;
  } cases[] = {
      {"DELETE FROM UNIT", {}, "tas tiek izmantots"},
      {"UPDATE PERSON SET ISUNIT = 9", {}, "kuru datu bāzē nav"},
      {"UPDATE UNIT SET NAME = 'X'", {}, "jau ir datu bāzē"},
      {"UPDATE PERSON SET NAME = NULL", {}, "Lauks \"NAME\" ir jāaizpilda"},
      {"UPDATE PERSON SET NAME = :n", {{"n", "12345678901"}}, "pārāk garš"},
      {"UPDATE PERSON SET NAME = :n", {{"n", "Иван"}}, "rakstzīme"},
      {"UPDATE PERSON SET PAY = :p", {{"p", std::nan("")}}, "nav skaitlis"},
      {"UPDATE PERSON SET PAY = :p", {}, "nav dota parametra vērtība"},
      {"UPDATE PERSON SET PAY = 2e6", {}, "Alga ir pārāk liela; tā nevar būt."},
  };
  for (const auto& c : cases) {
    EXPECT_THAT(ErrorOf([&] { Db().Execute(c.sql, c.params); }).toStdString(),
                testing::HasSubstr(c.message));
  }
}

TEST_F(People, AUnitOfWorkIsAllOrNothing) {
  const auto add = [](const char* name) {
    Db().Insert("PERSON", {{"NAME", name}});
    Db().Commit();
  };
  {
    UnitOfWork abandoned;
    add("Lost");
  }
  UnitOfWork work;
  add("First");
  {
    UnitOfWork inner_abandoned;
    add("Lost too");
  }
  UnitOfWork inner;
  add("Second");
  inner.Commit();
  EXPECT_THAT(CommittedNames(), ElementsAre("Zane", "Česlavs"));
  work.Commit();
  EXPECT_THAT(CommittedNames(), ElementsAre("Zane", "Česlavs", "First", "Second"));
}

TEST_F(People, AUnitKeepsTheFirstUndoOfEachOwner) {
  QStringList undone;
  const auto on_rollback = [&](const QString& what, quint64 owner) {
    Db().OnRollback([&undone, what] { undone << what; }, owner);
  };
  {
    UnitOfWork outer;
    on_rollback("a1", 1);
    on_rollback("a2", 1);
    on_rollback("x", 0);
    on_rollback("y", 0);
    {
      UnitOfWork inner;
      EXPECT_FALSE(Db().HoldsUndoOf(1));
      on_rollback("a3", 1);
      on_rollback("b1", 2);
      inner.Commit();
    }
    {
      UnitOfWork abandoned;
      on_rollback("a4", 1);
      on_rollback("a5", 1);
      EXPECT_TRUE(Db().HoldsUndoOf(1));
    }
    EXPECT_EQ(undone, QStringList({"a4"}));
    undone.clear();
  }
  EXPECT_EQ(undone, QStringList({"b1", "y", "x", "a1"}));
}

TEST_F(People, AReadOnlyConnectionRunsOnlyWhatReads) {
  Database reader(TransactionKind::ReadOnly);
  reader.Connect(Db().Address());
  EXPECT_EQ(reader.RunSelect("SELECT COUNT(*) FROM PERSON").rows[0].Int("COUNT"), 2);
  for (const char* sql : {"UPDATE PERSON SET PAY = 0", "  /* */ DELETE FROM PERSON",
                          "EXECUTE BLOCK RETURNS (N INTEGER) AS BEGIN N = 1; SUSPEND; END"}) {
    SCOPED_TRACE(sql);
    EXPECT_NE(ErrorOf([&] { reader.RunSelect(sql); }), "");
  }
  EXPECT_NE(ErrorOf([&] { reader.Execute("UPDATE PERSON SET PAY = 0"); }), "");
  reader.Rollback();
  EXPECT_EQ(ColumnTexts("SELECT PAY FROM PERSON ORDER BY ISN"), QStringList({"900", "1100,5"}));
}

TEST_F(People, ALongReadStopsPastItsRowsOrPastTheSizeOfThem) {
  // Some hundreds of rows of 16 KB each, as they are held.
  const QString wide = "SELECT LPAD('', 8000, 'x') AS X FROM RDB$FIELDS";
  // Binary blobs, such as photos, count apart from the values: 8 KB a row.
  const QString pictures =
      "SELECT CAST(LPAD('', 8000, 'x') AS BLOB SUB_TYPE 0) AS X FROM RDB$FIELDS";
  const auto outcome = [&](const LongRead& read,
                           const QString& sql = {}) -> std::optional<DbError::Kind> {
    try {
      Db().RunSelect(sql.isEmpty() ? wide : sql, {}, read);
      return std::nullopt;
    } catch (const DbError& error) {
      return error.Cause();
    }
  };
  EXPECT_EQ(outcome({.most_rows = 10}), DbError::Kind::TooManyRows);
  EXPECT_EQ(outcome({.most_bytes = 1 << 20}), DbError::Kind::TooMuchData);
  EXPECT_EQ(outcome({.most_rows = 100000, .most_bytes = qint64(100) << 20}), std::nullopt);
  EXPECT_EQ(outcome({.most_bytes = 1 << 20}, pictures), std::nullopt);
  EXPECT_EQ(outcome({.most_bytes = 1 << 20, .most_blob_bytes = 1 << 20}, pictures),
            DbError::Kind::TooManyBlobBytes);
}

TEST_F(People, ADataSetWritesToItsOwnDatabase) {
  DataSet theirs(
      {.sql = "SELECT * FROM PERSON ORDER BY ISN", .table = "PERSON", .database = &other});
  theirs.Open();
  theirs.Append();
  theirs.Set("NAME", "Ilze");
  theirs.Post();
  EXPECT_GT(theirs.Key(), 0);
  // Committed by the other connection, which is where this one sees it from.
  EXPECT_THAT(ColumnTexts("SELECT NAME FROM PERSON ORDER BY ISN"),
              ElementsAre("Zane", "Česlavs", "Ilze"));
}

TEST_F(People, ALostConnectionIsReportedAndHalfAUnitIsNeverSaved) {
  {
    UnitOfWork work;
    Db().Insert("PERSON", {{"NAME", "Half"}});
    other.Execute("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION");
    other.Commit();
    for (int attempt = 0; attempt < 2; ++attempt) {
      EXPECT_EQ(ErrorOf([] {
                  Db().Insert("PERSON", {{"NAME", "Other"}});
                }),
                "Nav savienojuma ar datu bāzi.");
    }
    EXPECT_THROW(work.Commit(), DbError);
  }
  EXPECT_THAT(ColumnTexts("SELECT NAME FROM PERSON ORDER BY ISN"), ElementsAre("Zane", "Česlavs"));
}

TEST_F(People, AnOpenDatabaseLeavesTheProgramToEndOnASignal) {
  for (const int signal : {SIGTERM, SIGINT}) {
    struct sigaction action {};
    sigaction(signal, nullptr, &action);
    EXPECT_EQ(action.sa_handler, SIG_DFL) << signal;
  }
}

}  // namespace
}  // namespace meldrux
