#include "import/archive_imports.h"
#include "import/classifier_imports.h"
#include "import/import_fixture.h"
#include "import/money_imports.h"

namespace meldrux {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

// A value of a sheet that a message quotes is shown by its first 40 characters, however long it
// is: a cell of a workbook may hold 32,767.
TEST_F(ImportTest, QuotesALongValueOfTheSheetByItsStart) {
  const QString shown = QString(40, u'x');
  const QString value = shown + QString(5000, u'y');
  const std::vector<QVariant> heading{"ISN",      "Mēnesis",  "SN_DAR",    "SN_UZN",
                                      "P_SN_DAR", "P_SN_UZN", "NEAPL_MIN", "IN_ZIMES"};
  const int anna = Hire();
  const QVariant tab = RowOf("N_KADRI", anna).Int("TAB_NR");
  struct {
    const char* why;
    WorkbookRows rows;
    std::function<void()> import;
    const char* error;
  } cases[] = {
      {"a month", {heading, {4, value, 10}}, ImportArchiveMonths, "nav mēnesis"},
      {"a rate", {heading, {4, "04.2015", value}}, ImportArchiveMonths, "nav skaitlis"},
      {"an account",
       {{"Tab.nr.", "", "", "", "Konts"}, {tab, "", "", "", value}},
       ImportBankAccounts,
       "ir garāks par 23 zīmēm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Choose(c.rows, WorkbookKind::Xlsx);
    const QString error = ErrorOf(c.import);
    EXPECT_THAT(
        error.toStdString(),
        AllOf(HasSubstr(c.error), HasSubstr((shown + u'…').toStdString()), Not(HasSubstr("xy"))));
  }
}

// What the records of a run tell is shown once it ends, in one box however many records tell it,
// each value cut as above: a refused calculation's name, an unknown pay code, a refused employee's
// surname.
TEST_F(ImportTest, TellsOfEachRefusedRecordInOneBoxQuotingItsValueByItsStart) {
  const QString shown = QString(40, u'x');
  const QString value = shown + QString(32767 - 40, u'y');
  AddRow("A_ARCPRM", {{"ISN", 7}, {"MEN_S", QDate(2015, 4, 1)}, {"MEN_B", QDate(2015, 4, 30)}});
  std::vector<QVariant> employee(32);
  employee[0] = 300;
  employee[1] = value;
  employee[11] = 77;
  struct {
    const char* why;
    WorkbookRows rows;
    std::function<void()> import;
    const char* told;
  } cases[] = {
      {"a calculation",
       {{"Mēnesis", "Nosaukums", "Nr."}, {7, value, 1}, {7, value, 2}},
       ImportArchiveCalculations,
       "Kļūda importējot:\n"},
      {"a pay code",
       {{"Kartiņa", "Šifrs", "Summa"}, {50, value, 1}, {51, value, 2}},
       ImportArchivePayLines,
       "ERROR: šifrs '"},
      {"an employee",
       {std::vector<QVariant>(32, "x"), employee},
       ImportEmployees,
       "Kļūda importējot darbiniekus:\n"},
  };
  user.AnswerOthers(Answer::Ok);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    user.seen.clear();
    Choose(c.rows, WorkbookKind::Xlsx);
    c.import();
    // The records' box, and the end's.
    ASSERT_EQ(user.seen.size(), 2);
    EXPECT_THAT(
        user.seen[0].toStdString(),
        AllOf(HasSubstr(c.told), HasSubstr((shown + u'…').toStdString()), Not(HasSubstr("xy"))));
    EXPECT_LT(user.seen[0].size(), 400);
    EXPECT_THAT(user.seen[1].toStdString(), HasSubstr("izlaisti ieraksti"));
  }
  // A run of records all refused still leaves its start and its end in the audit.
  EXPECT_EQ(AuditNotes("A_ARCAPR"),
            (QStringList{"Arhīva aprēķinu imports no .XLS faila: Sāk importu!",
                         "Arhīva aprēķinu imports no .XLS faila: Pabeidz importu!"}));
}

}  // namespace
}  // namespace meldrux
