#include "import/archive_imports.h"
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

}  // namespace
}  // namespace meldrux
