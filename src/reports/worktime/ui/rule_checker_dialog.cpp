#include "core/ui/printouts.h"
#include "core/ui/report_dialog.h"
#include "reports/worktime/rule_checker.h"
#include "reports/worktime/ui/launchers.h"

namespace meldrux {
namespace {

Printout WarningsPrintout(QDate month, std::vector<WorkTimeWarning> warnings) {
  Printout printout = LetterheadPrintout({.title = WarningsTitle(month)});
  print::Table table(std::move(warnings));
  table.GroupBy(&WorkTimeWarning::unit).Heading(&WorkTimeWarning::unit);
  table.Column("Struktūrvienība", [](const WorkTimeWarning&) { return QString(); }).Width(24);
  table.Column("Uzvārds, Vārds", &WorkTimeWarning::employee).Width(40);
  table.Column("Kļūda", &WorkTimeWarning::text);
  printout.Add(table);
  return printout;
}

class TKluduSaraksts : public ReportDialog {
 public:
  explicit TKluduSaraksts(QWidget* owner)
      : ReportDialog(owner, {.name = "KluduSaraksts",
                             .title = "Brīdinājumu kopsavilkums",
                             .heading = "Brīdinājumu kopsavilkums",
                             .period = {.kind = ReportDeclaration::Period::Month,
                                        .from = {"NoComboBox", "Mēnesis"}},
                             .selection = {.mask = "020000000"},
                             .buttons = {.create = "VeidotBtn",
                                         .close = "Button1",
                                         .create_text = "Izveidot atskaiti",
                                         .close_text = "Aizvērt"}}) {
    SetOptions({PeriodGroup()});
  }

 private:
  void CreateReport() override {
    const QDate month = PeriodStart();
    ShowReport(this, WarningsPrintout(month, CheckWorkingTime(month, ChosenSelection())));
  }
};

}  // namespace

Window* CheckKluduSaraksts(QWidget* owner) { return SingleWindow<TKluduSaraksts>(owner); }

}  // namespace meldrux
