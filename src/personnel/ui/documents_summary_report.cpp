#include "core/ui/printouts.h"
#include "core/ui/report_dialog.h"
#include "core/ui/selection_dialog.h"
#include "personnel/documents_summary.h"
#include "personnel/ui/launchers.h"
#include "platform/formats/latvian.h"

namespace meldrux {
namespace {

QString FullName(const Row& row) { return row.Text("VARDS") + u' ' + row.Text("UZVARDS"); }

print::Box EmployeeHeader(std::span<const Row> documents) {
  using namespace print;
  const Row& employee = documents.front();
  return Down(
      {Gap(3), Across({Phrase({"Vārds, uzvārds:", Text(FullName(employee)).Bold()}),
                       Phrase({"Personas kods:", Text(employee.Text("PER_KODS")).Bold()})})});
}

Printout SummaryPrintout(const Period& period, Rows documents) {
  Printout printout =
      LetterheadPrintout({.title = QString("Dokumentu kopsavilkums (%1 - %2)")
                                       .arg(FormatDate(period.from), FormatDate(period.to))});
  print::Table table(std::move(documents));
  table.Column("Pavēle|numurs", "DOK_NR").Width(22);
  table.Column("Pavēle|datums", "DOK_DAT").Width(20);
  table.Column("Periods|no", "DOK_DAT_NO").Width(20);
  table.Column("Periods|līdz", "DOK_DAT_LIDZ").Width(20);
  table.Column("Par periodu|no", "DOK_PAR_NO").Width(20);
  table.Column("Par periodu|līdz", "DOK_PAR_LIDZ").Width(20);
  table.Column("Dokumenta teksts", "DOK_NOS");
  table.GroupBy(DocumentOwner).Header(EmployeeHeader).WithCaptions().Footer(print::Rule());
  printout.Add(table);
  return printout;
}

class TfmDokKopReport : public ReportDialog {
 public:
  explicit TfmDokKopReport(QWidget* owner)
      : ReportDialog(owner, {.name = "fmDokKopReport",
                             .title = "Dokumentu kopsavilkums",
                             .period = {.from = {"cmbStart", "No"}, .to = {"cmbEnd", "Līdz"}},
                             .selection = {.mask = "000006",
                                           .calculations = ReportDeclaration::Selecting::Open,
                                           .with_period = false}}) {
    SetOptions({PeriodGroup()});
  }

 private:
  void CreateReport() override {
    const Period period{PeriodStart(), PeriodEnd()};
    ShowReport(this, SummaryPrintout(period, DocumentsSummary(period, ChosenSelection())));
  }
};

}  // namespace

void DokKopReport_Load(QWidget* owner) { SingleWindow<TfmDokKopReport>(owner)->ShowModal(); }

void ShowReport_DokKops(QWidget* owner, int employee, const Period& period) {
  const Selection selection = CheckAtlaseForm()->Chosen();
  ShowReport(owner, SummaryPrintout(period, DocumentsSummary(period, selection, employee)));
}

}  // namespace meldrux
