#include "core/excel_export.h"
#include "core/file_dialogs.h"
#include "core/months.h"
#include "core/ui/printouts.h"
#include "core/ui/report_dialog.h"
#include "platform/formats/latvian.h"
#include "platform/host/files.h"
#include "reports/worktime/sick_leave_list.h"
#include "reports/worktime/ui/launchers.h"

namespace meldrux {
namespace {

using Lines = std::vector<SickLeaveLine>;

// A value shown as 0 is left blank.
print::Box Blank0(std::optional<double> value) {
  return value && *value != 0 ? print::Box(FormatNumber(*value)).Right() : print::Box();
}

void WriteSpreadsheet(const Lines& lines) {
  TExcelExport sheet("SlimLapuAtskaite.XLS");
  for (const auto& [column, type] : {std::pair{"Nr", XlsType::Text},
                                     {"Vards_Uzvards", XlsType::Text},
                                     {"Tab_nr", XlsType::Text},
                                     {"A_lapa_no", XlsType::Text},
                                     {"A_lapa_lidz", XlsType::Text},
                                     {"A_darba_dienas", XlsType::Float},
                                     {"Summa", XlsType::Float},
                                     {"B_lapa_no", XlsType::Text},
                                     {"B_lapa_lidz", XlsType::Text},
                                     {"B_darba_dienas", XlsType::Float}}) {
    sheet.AddColumn(column, type);
  }
  for (const SickLeaveLine& line : lines) {
    sheet.SetValue("Nr", QString::number(line.number));
    sheet.SetValue("Vards_Uzvards", line.name);
    sheet.SetValue("Tab_nr", line.tab_nr);
    sheet.SetValue("A_lapa_no", FormatDate(line.a_from));
    sheet.SetValue("A_lapa_lidz", FormatDate(line.a_to));
    sheet.SetValue("A_darba_dienas", line.all_days);
    sheet.SetValue("Summa", line.all_amount);
    sheet.SetValue("B_lapa_no", FormatDate(line.b_from));
    sheet.SetValue("B_lapa_lidz", FormatDate(line.b_to));
    if (line.b_days) sheet.SetValue("B_darba_dienas", *line.b_days);
    sheet.WriteRow();
  }
  sheet.Close();
}

Printout SickLeavePrintout(QDate month, Lines lines) {
  Printout printout = LetterheadPrintout({.title = QString("Darba nespējas lapas - %1.g. %2")
                                                       .arg(month.year())
                                                       .arg(MonthName(month.month())),
                                          .paper = print::Paper::A4Landscape});
  print::Table table(std::move(lines));
  const QString a = "Slimības lapa A|";
  const QString b = "Slimības lapa B|";
  const auto sheet_b = [](QDate SickLeaveLine::*date) {
    return [date](const SickLeaveLine& line) {
      return line.b_repeated ? print::Box() : print::Box(line.*date);
    };
  };
  table.Column("Nr.", &SickLeaveLine::number).Fit();
  table.Column("Vārds, uzvārds", &SickLeaveLine::name);
  table.Column("Tabeles numurs", &SickLeaveLine::tab_nr).Fit();
  table.Column(a + "datums no", &SickLeaveLine::a_from).Fit();
  table.Column(a + "datums līdz", &SickLeaveLine::a_to).Fit();
  table.Column(a + "darba dienas", [](const SickLeaveLine& line) { return Blank0(line.days); })
      .Fit()
      .Right();
  table
      .Column("Aprēķinātā slimības nauda (bruto)",
              [](const SickLeaveLine& line) { return Blank0(line.amount); })
      .Width(35)
      .Right();
  table.Column(b + "datums no", sheet_b(&SickLeaveLine::b_from)).Fit();
  table.Column(b + "datums līdz", sheet_b(&SickLeaveLine::b_to)).Fit();
  table
      .Column(b + "darba dienas",
              [](const SickLeaveLine& line) {
                return line.b_repeated || !line.b_days ? print::Box() : print::Box(*line.b_days);
              })
      .Fit();
  printout.Add(table);
  return printout;
}

class TSlimLapuAtsk : public ReportDialog {
 public:
  explicit TSlimLapuAtsk(QWidget* owner)
      : ReportDialog(owner, {.name = "SlimLapuAtsk",
                             .title = "Atskaites par darba nespējas lapām",
                             .heading = "Atskaites par darba nespējas lapām",
                             .period = {.kind = ReportDeclaration::Period::Month,
                                        .title = "Atskaites periods",
                                        .from = {"m_pCBoxPeriod", "Mēnesis"}},
                             .selection = {.offered = false},
                             .buttons = {.create = "VeidotBitBtn", .close = "AtliktBitBtn"}}) {
    SetOptions({PeriodGroup()}, {Button({.name = "BitBtn1",
                                         .text = "Saglagāt .csv failā",
                                         .icon = "document-save",
                                         .hint = "Veidot atskaiti",
                                         .run = [this] { SaveFile(); }})});
  }

 private:
  void CreateReport() override {
    const QDate month = PeriodStart();
    Lines lines = ReadSickLeaveLines(month);
    WriteSpreadsheet(lines);
    ShowReport(this, SickLeavePrintout(month, std::move(lines)));
  }

  void SaveFile() {
    const QString path = SaveDialog(SaveFilter::Csv, "SlimLapuAtsk.csv");
    if (path.isEmpty()) return;
    WriteWholeFile(path, SickLeaveFile(ReadSickLeaveLines(PeriodStart())));
    ShowMessage("Fails izveidots!!!");
  }
};

}  // namespace

Window* CheckSlimLapuAtsk(QWidget* owner) { return SingleWindow<TSlimLapuAtsk>(owner); }

}  // namespace meldrux
