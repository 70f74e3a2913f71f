#include <QCheckBox>

#include "core/data_module.h"
#include "core/ui/printouts.h"
#include "core/ui/report_dialog.h"
#include "reports/worktime/ui/launchers.h"
#include "reports/worktime/ui/schedule_printout.h"

namespace meldrux {
namespace {

class TArhGrafiksForm : public ReportDialog {
 public:
  explicit TArhGrafiksForm(QWidget* owner)
      : ReportDialog(owner,
                     {.name = "ArhGrafiksForm",
                      .title = "Darba laika uzskaites tabula",
                      .heading = "Darba laika uzskaites tabula",
                      .period = {.kind = ReportDeclaration::Period::Month,
                                 .title = "Atskaites periods",
                                 .from = {"m_pCBoxPeriod", "Mēnesis"}},
                      .selection = {.calculations = ReportDeclaration::Selecting::ByPeriod}}) {
    PeriodGroup()->setObjectName("PeriodsGroupBox");
    rgForm->SetIndex(0);
    cbSigVisible->setChecked(true);
    On(rgForm, &RadioGroup::IndexChanged, this,
       [this](int index) { cbSigVisible->setEnabled(index == 0); });
    SetOptions({PeriodGroup(), rgForm, cbSigVisible});
  }

 private:
  void CreateReport() override {
    const QDate month = PeriodStart();
    const auto form = static_cast<ScheduleForm>(rgForm->Index());
    const Selection selection = ChosenSelection();
    std::vector<WorkTimeRow> rows = ReadWorkTimeTable(
        {.month = month, .selection = selection, .names_of_today = form == ScheduleForm::Counts});
    ShowReport(this, SchedulePrintout({.month = month,
                                       .form = form,
                                       .signatures = cbSigVisible->isChecked(),
                                       .units = selection.GetStrStrv("Struktūrvienība(s): "),
                                       .currency = MonthCurrency(month)},
                                      std::move(rows)));
  }

  RadioGroup* rgForm = new RadioGroup("rgForm", " Forma ",
                                      {"1) Forma [1] (bez kopsummas)", "2) Forma [1] (ar kopsummu)",
                                       "3) Forma [2]", "4) Forma [3]"});
  QCheckBox* cbSigVisible = Named<QCheckBox>("cbSigVisible", "Darbinieka paraksta vieta");
};

}  // namespace

Window* CheckArhGrafiksForm(QWidget* owner) { return SingleWindow<TArhGrafiksForm>(owner); }

}  // namespace meldrux
