#include "core/excel_export.h"
#include "core/months.h"
#include "core/ui/printouts.h"
#include "core/ui/report_dialog.h"
#include "platform/formats/latvian.h"
#include "reports/worktime/overtime.h"
#include "reports/worktime/ui/launchers.h"

namespace meldrux {
namespace {

using Rows = std::vector<OvertimeRow>;

// Zero and nothing print as nothing; any other amount as it is.
print::Box Shown(double value) {
  return value == 0 ? print::Box() : print::Box(FormatNumber(value)).Right();
}

void DeclareCommonColumns(print::Table<OvertimeRow>& table) {
  table.RowNumbers("Nr.");
  table.Column("Uzvārds", &OvertimeRow::surname);
  table.Column("Vārds", &OvertimeRow::first_name);
  table.Column("Pers. kods", &OvertimeRow::personal_code).NoWrap().Fit();
  table.Column("Virsstundu periods", OvertimePeriodText).NoWrap().Fit();
}

double TotalOf(const Rows& rows) {
  double total = 0;
  for (const OvertimeRow& row : rows) total += row.amount;
  return total;
}

// The spreadsheet holds the rows of the printout, and the expanded form's total.
void WriteSpreadsheet(const Rows& rows, bool expanded) {
  TExcelExport sheet(expanded ? "VirsstunduAtskaite_izversta.XLS"
                              : "VirsstunduAtskaite_summara.XLS");
  for (const char* column : {"Nr", "Uzvards", "Vards", "PerKods", "Periods"}) {
    sheet.AddColumn(column, XlsType::Text);
  }
  if (expanded) {
    sheet.AddColumn("Stundas", XlsType::Float);
    sheet.AddColumn("Summa", XlsType::Float);
  }
  for (int number = 1; const OvertimeRow& row : rows) {
    sheet.SetValue("Nr", QString::number(number++));
    sheet.SetValue("Uzvards", row.surname);
    sheet.SetValue("Vards", row.first_name);
    sheet.SetValue("PerKods", row.personal_code);
    sheet.SetValue("Periods", OvertimePeriodText(row));
    if (expanded) {
      sheet.SetValue("Stundas", FormatNumber(row.hours, 2));
      sheet.SetValue("Summa", FormatNumber(row.amount, 2));
    }
    sheet.WriteRow();
  }
  if (expanded) {
    sheet.SetValue("Uzvards", "Kopā:");
    sheet.SetValue("Summa", FormatNumber(TotalOf(rows)));
    sheet.WriteRow();
  }
  sheet.Close();
}

Printout OvertimePrintout(QDate month, Rows rows, bool expanded) {
  Printout printout =
      LetterheadPrintout({.title = QString("Darbinieku virsstundu periods - %1.g. %2")
                                       .arg(month.year())
                                       .arg(MonthName(month.month())),
                          .paper = expanded ? print::Paper::A4Landscape : print::Paper::A4});
  const double total = TotalOf(rows);
  print::Table table(std::move(rows));
  DeclareCommonColumns(table);
  if (expanded) {
    table.Column("Strādā no", &OvertimeRow::hired).Fit();
    table.Column("Aprēķināts|stundas", [](const OvertimeRow& row) { return Shown(row.hours); })
        .Width(25)
        .Right();
    table.Column("Aprēķināts|summa", [](const OvertimeRow& row) { return Shown(row.amount); })
        .Width(25)
        .Right()
        .Total([total](print::Table<OvertimeRow>::Span) { return FormatNumber(total); });
    table.Totals("Kopā:");
  }
  printout.Add(table);
  return printout;
}

class TVirsstunduAtsk : public ReportDialog {
 public:
  explicit TVirsstunduAtsk(QWidget* owner)
      : ReportDialog(owner, {.name = "VirsstunduAtsk",
                             .title = "Atskaites par virsstundām",
                             .heading = "Atskaites par virsstundām",
                             .period = {.kind = ReportDeclaration::Period::Month,
                                        .from = {"m_pCBoxPeriod", "Mēnesis"}},
                             .selection = {.offered = false},
                             .buttons = {.create = "VeidotBitBtn", .close = "AtliktBitBtn"}}) {
    RadioGroup1->SetIndex(0);
    RadioGroup2->SetIndex(0);
    SetOptions({PeriodGroup(), RadioGroup1, RadioGroup2});
  }

 private:
  void CreateReport() override {
    const QDate month = PeriodStart();
    const auto choice = static_cast<OvertimeChoice>(RadioGroup1->Index());
    const bool expanded = RadioGroup2->Index() == 1;
    Rows rows = expanded ? ReadOvertimeExpanded(month, choice) : ReadOvertimeSummary(month, choice);
    WriteSpreadsheet(rows, expanded);
    ShowReport(this, OvertimePrintout(month, std::move(rows), expanded));
  }

  RadioGroup* RadioGroup1 =
      new RadioGroup("RadioGroup1", "Rādīt darbiniekus",
                     {"Visus", "Kam atskaites periodā beidzas virstundu periods",
                      "Kam atskaites periodā ir aprēķinātas virsstundas"});
  RadioGroup* RadioGroup2 =
      new RadioGroup("RadioGroup2", "Atskaites tips", {"Summārā forma", "Izvērstā forma"});
};

}  // namespace

Window* CheckVirsstunduAtsk(QWidget* owner) { return SingleWindow<TVirsstunduAtsk>(owner); }

}  // namespace meldrux
