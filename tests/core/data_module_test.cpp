#include "core/audit.h"
#include "core/confirmations.h"
#include "core/months.h"
#include "core/ui/month_combo.h"
#include "platform/host/settings.h"
#include "support/payroll_fixture.h"

namespace meldrux {
namespace {

using DataModule = PayrollTest;

TEST_F(DataModule, AFailedConnectionIsReportedAndALaterOneWorks) {
  user.Expect("Neizdevās atvērt datu bāzi!!!!!");
  EXPECT_FALSE(data_module.SetDatabaseNameXE(folder.File("missing.fdb")));
  EXPECT_FALSE(data_module.PrmTable.IsOpen());

  EXPECT_TRUE(data_module.SetDatabaseNameXE(database_path));
  EXPECT_EQ(OpenMonthEnd(), QDate(2024, 3, 31));
}

TEST_F(DataModule, TheServerPasswordIsASetting) {
  EXPECT_EQ(PayrollAddress("x").password, "plovdaxun");
  RegWriteString("cita", "server_password");
  EXPECT_EQ(PayrollAddress("x").password, "cita");
}

TEST_F(DataModule, RightsGoByTheirLetters) {
  EXPECT_TRUE(HasRight(static_cast<Right>(99), Access::Delete));
  LogInWith({{Right::Units, "R  W"}});
  EXPECT_TRUE(HasRight(Right::Units, Access::Write));
  EXPECT_FALSE(HasRight(Right::Units, Access::New));
  data_module.UserName = "admin";
  EXPECT_FALSE(HasRight(Right::Positions));
}

TEST_F(DataModule, AnAuditRowIsCutToFitAndCommitsWhatIsPending) {
  data_module.UserName = QString(30, u'Ž');
  const int predicted = NextGeneratorKey("N_PILS_GEN");
  EXPECT_EQ(Db().Insert("N_PILS", {{"PILS_NOS", "Latvijas"}}), predicted);
  WriteAuditLog({.action = "Pārrēķināšana", .table = "N_PILS", .note = "Я" + QString(300, u'ā')});
  Db().Rollback();

  EXPECT_EQ(CountRows("N_PILS"), 1);
  const Row row = Db().SelectOne("SELECT * FROM O_LOG");
  EXPECT_EQ(row.Text("DARBIBA"), "Pārrēķināš");
  EXPECT_EQ(row.Text("IEVKODS"), data_module.UserName);
  EXPECT_EQ(row.Text("IEVDAT") + ' ' + row.Text("IEVLAIKS"), "20.03.2024 09:30:15");
  EXPECT_EQ(row.Text("PIEZIMES"), "?" + QString(249, u'ā'));
}

TEST_F(DataModule, LeavingAnEditedRowAsksOnlyThoseWhoMaySaveIt) {
  const struct {
    const char* letters;
    std::optional<Answer> answer;
    bool may_leave;
    int saved;
  } cases[] = {{"RW", std::nullopt, true, 0},
               {"RN", Answer::No, true, 0},
               {"RN", Answer::Cancel, false, 0},
               {"RN", Answer::Yes, true, 1}};
  DataSet rows({.sql = "SELECT * FROM N_IZGL", .table = "N_IZGL"});
  rows.Tag = kTagAskToSave;
  rows.before_post.Add([&] { ConfirmUnorderedPost(rows); });
  rows.Open();
  for (const auto& c : cases) {
    if (!rows.IsEditing()) rows.Append();
    rows.Set("IZGL_NOS", "Vidējā");
    if (c.answer) user.Expect("Vai saglabāt izmaiņas?", *c.answer);
    EXPECT_EQ(ConfirmSaveChanges(rows, c.letters), c.may_leave);
    EXPECT_EQ(rows.IsEditing(), !c.may_leave);
    EXPECT_EQ(CountRows("N_IZGL"), c.saved);
  }

  rows.Edit();
  rows.Clear("IZGL_NOS");
  user.Expect("Vai saglabāt izmaiņas?", Answer::Yes);
  EXPECT_THROW(ConfirmSaveChanges(rows, "W"), FieldError);
  EXPECT_EQ(rows.Tag, kTagAskToSave);
}

TEST(Months, AreNamedInEveryFormAndShiftedToDaysTheyHave) {
  EXPECT_EQ(MonthName(5, MonthForm::Genitive), "Maija");
  EXPECT_EQ(MonthName(2, MonthForm::Locative), "Februārī");
  EXPECT_EQ(MonthName(4, MonthForm::Genitive), "Aprīļa");
  EXPECT_EQ(MonthName(6, MonthForm::Short), "Jūn");
  EXPECT_EQ(MonthName(8, MonthForm::Accusative), "Augustu");
  EXPECT_EQ(MonthName(3, static_cast<MonthForm>(2)), "...");

  const struct {
    QDate from;
    int months;
    QDate to;
  } shifts[] = {{QDate(2024, 1, 31), 1, QDate(2024, 2, 29)},
                {QDate(2024, 1, 31), 13, QDate(2025, 2, 28)},
                {QDate(2024, 3, 31), -1, QDate(2024, 2, 29)},
                {QDate(2024, 1, 15), -1, QDate(2023, 12, 15)}};
  for (const auto& shift : shifts) EXPECT_EQ(AddMonths(shift.from, shift.months), shift.to);
}

TEST_F(DataModule, TheMonthComboKnowsItsMonthsAcrossAGap) {
  MonthRatesKey(QDate(2023, 11, 1));
  MonthRatesKey(QDate(2024, 5, 1));
  QComboBox combo;
  FillArchiveMonthCombo(&combo);
  EXPECT_EQ(combo.currentText(), "Marts, 2024");
  EXPECT_EQ(GetArchiveComboMonth(&combo, -1), QDate(2024, 2, 1));
  combo.setCurrentIndex(0);
  EXPECT_EQ(GetArchiveComboMonth(&combo), QDate(2023, 11, 1));
}

}  // namespace
}  // namespace meldrux
