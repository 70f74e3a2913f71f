#include <QCheckBox>

#include "core/ui/printouts.h"
#include "core/ui/report_dialog.h"
#include "personnel/employee_list.h"
#include "personnel/ui/launchers.h"

namespace meldrux {
namespace {

Printout EmployeeListPrintout(const QString& title, const Period& period,
                              const Selection& selection, bool hide_salary) {
  Printout printout = LetterheadPrintout(
      {.title = QString("%1 - %2.g. %3")
                    .arg(title, QString::number(period.to.year()), MonthName(period.to.month()))},
      {.notes = {selection.GetStrStrv("Struktūrvienība(s): ")}});
  print::Table table(EmployeesWorkingIn(period, selection));
  table.RowNumbers("Nr.");
  table.Column("Tab.Nr.", "TAB_NR").Mask("00000").Fit();
  table.Column("Vārds", "VARDS");
  table.Column("Uzvārds", "UZVARDS");
  table.Column("Zoze", "VUDU").Mask(print::kMoney).Width(20).Hide(hide_salary);
  table.Column("Tarifa likme", [](const Row& row) { return row.Text("TL") == "T" ? "X" : ""; })
      .Centre()
      .Width(14)
      .Hide(hide_salary);
  table.Column("Struktūrvienība", "STRV");
  table.Column("Amats", "AMATS");
  printout.Add(table);
  return printout;
}

class TDarSarForm : public ReportDialog {
 public:
  explicit TDarSarForm(QWidget* owner)
      : ReportDialog(owner, {.name = "DarSarForm",
                             .title = "Darbinieku saraksts",
                             .period = {.kind = ReportDeclaration::Period::Dates,
                                        .title = " Strādā periodā ",
                                        .from = {"m_pDTPickerFrom", "no"},
                                        .to = {"m_pDTPickerTo", "līdz"}},
                             .selection = {.mask = "123456"}}) {
    SetOptions({Form({{"Atskatites virsraksts", title_}}), PeriodGroup(), hide_salary_});
  }

 private:
  void OnShow() override {
    ReportDialog::OnShow();
    title_->setFocus();
  }

  void CreateReport() override {
    ShowReport(this, EmployeeListPrintout(title_->text(), {PeriodStart(), PeriodEnd()},
                                          ChosenSelection(), hide_salary_->isChecked()));
  }

  QLineEdit* title_ = Named<QLineEdit>("TitleEdit", "Darbinieku saraksts");
  QCheckBox* hide_salary_ = Named<QCheckBox>("CbNeradAlgu", "Nerādīt algu");
};

}  // namespace

Window* CheckDarSarForm(QWidget* owner) { return SingleWindow<TDarSarForm>(owner); }

}  // namespace meldrux
