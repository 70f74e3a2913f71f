#include "core/excel_export.h"
#include "core/ui/printouts.h"
#include "core/ui/report_dialog.h"
#include "platform/formats/latvian.h"
#include "reports/worktime/ui/launchers.h"
#include "reports/worktime/ui/pay_printouts.h"
#include "reports/worktime/vacation_reserve.h"

namespace meldrux {
namespace {

using Balances = std::vector<StoredVacationBalance>;
using Reserves = std::vector<VacationReserveRow>;

print::Box Amount(double value) { return print::Box(FormatMoney(value)).Right(); }

// A figure of a row: under its caption on paper and its column in the spreadsheet, where every
// printed line goes as the text the printout shows. The totals sum some of them.
template <class Row>
struct Figure {
  const char* caption;
  const char* column;
  double Row::*value;
  int width;
  bool summed = true;
};

constexpr Figure<StoredVacationBalance> kBalanceFigures[] = {
    {"Mēneša sākumā|Dienas", "MenSak_dienas", &StoredVacationBalance::days_at_start, 22, false},
    {"Mēneša sākumā|Rezerv. summa", "RezervSumma", &StoredVacationBalance::reserve_at_start, 26},
    {"Mēneša sākumā|Uzņēmuma SN", "UznemumaSN", &StoredVacationBalance::contribution_at_start, 26},
    {"Mēneša beigās|Dienas", "MenBei_dienas", &StoredVacationBalance::days_at_end, 22, false},
};

constexpr Figure<VacationReserveRow> kReserveFigures[] = {
    {"Neizmantotās dienas|Mēn. sāk.", "MenSak_dienas", &VacationReserveRow::days_at_start, 18},
    {"Neizmantotās dienas|Mēn. b.", "MenBei_dienas", &VacationReserveRow::days_at_end, 18},
    {"Izmantotās dienas", "IzmantotasDienas", &VacationReserveRow::days_taken, 20},
    {"Vidējā izpeļņa", "VidejaIzpelna", &VacationReserveRow::average, 20, false},
    {"Uzkrājums", "Uzkrajums", &VacationReserveRow::reserve, 22},
    {"Darba devēja SN", "DDSocNod", &VacationReserveRow::contribution, 22},
    {"Uzkrājums kopā", "UzkrajumsKopa", &VacationReserveRow::total, 22},
};

template <class Row>
void AddFigures(print::Table<Row>& table, std::span<const Figure<Row>> figures) {
  for (const Figure<Row>& figure : figures) {
    auto column = table
                      .Column(figure.caption,
                              [value = figure.value](const Row& row) { return Amount(row.*value); })
                      .Width(figure.width)
                      .Right();
    if (figure.summed) {
      column.Total([value = figure.value](typename print::Table<Row>::Span rows) {
        return Amount(print::Sum(rows, value));
      });
    }
  }
}

// The name first, and then the figures.
template <class Row>
void AddColumns(TExcelExport& sheet, std::span<const Figure<Row>> figures) {
  sheet.AddColumn("Vards_Uzvards", XlsType::Text);
  for (const Figure<Row>& figure : figures) sheet.AddColumn(figure.column, XlsType::Float);
}

template <class Row>
void WriteFigures(TExcelExport& sheet, const Row& row, std::span<const Figure<Row>> figures) {
  sheet.SetValue("Vards_Uzvards", row.name);
  for (const Figure<Row>& figure : figures)
    sheet.SetValue(figure.column, FormatMoney(row.*figure.value));
  sheet.WriteRow();
}

template <class Row>
void WriteSums(TExcelExport& sheet, const QString& label, std::span<const Row> rows,
               std::span<const Figure<Row>> figures) {
  sheet.SetValue("Vards_Uzvards", label);
  for (const Figure<Row>& figure : figures) {
    if (figure.summed) sheet.SetValue(figure.column, FormatMoney(print::Sum(rows, figure.value)));
  }
  sheet.WriteRow();
}

void WriteBalancesSheet(const Balances& balances) {
  TExcelExport sheet("NeizmantotieAtvalinajumi_summara.XLS");
  AddColumns<StoredVacationBalance>(sheet, kBalanceFigures);
  for (const StoredVacationBalance& row : balances) {
    WriteFigures<StoredVacationBalance>(sheet, row, kBalanceFigures);
  }
  WriteSums<StoredVacationBalance>(sheet, "Kopā:", balances, kBalanceFigures);
  sheet.Close();
}

void WriteReserveSheet(const Reserves& rows) {
  TExcelExport sheet("NeizmantotieAtvalinajumi_izversta.XLS");
  AddColumns<VacationReserveRow>(sheet, kReserveFigures);
  for (size_t begin = 0; begin < rows.size();) {
    size_t end = begin;
    while (end < rows.size() && rows[end].unit == rows[begin].unit) ++end;
    const std::span<const VacationReserveRow> unit(rows.data() + begin, end - begin);
    sheet.SetValue("Vards_Uzvards", rows[begin].unit_name);
    sheet.WriteRow();
    for (const VacationReserveRow& row : unit) {
      WriteFigures<VacationReserveRow>(sheet, row, kReserveFigures);
    }
    WriteSums<VacationReserveRow>(sheet, "Kopā:", unit, kReserveFigures);
    begin = end;
  }
  WriteSums<VacationReserveRow>(sheet, "Pavisam kopā:", rows, kReserveFigures);
  sheet.Close();
}

}  // namespace

Printout VacationPrintout(QDate month, Balances balances) {
  WriteBalancesSheet(balances);
  Printout printout = LetterheadPrintout({.title = VacationReserveTitle(month)});
  print::Table table(std::move(balances));
  table.Column("Darbinieka vārds, uzvārds", &StoredVacationBalance::name);
  AddFigures<StoredVacationBalance>(table, kBalanceFigures);
  table.Totals("Kopā:");
  printout.Add(table);
  return printout;
}

Printout VacationExtPrintout(QDate month, Reserves rows) {
  WriteReserveSheet(rows);
  using Span = print::Table<VacationReserveRow>::Span;
  Printout printout = LetterheadPrintout({.title = VacationReserveTitle(month)});
  print::Table table(std::move(rows));
  table.Column("Vārds, uzvārds", &VacationReserveRow::name);
  AddFigures<VacationReserveRow>(table, kReserveFigures);
  table.GroupBy(&VacationReserveRow::unit)
      .Header([](Span unit) {
        return print::Text(unit.front().unit_name).Bold().Left().Fill(print::kLightGrey);
      })
      .Totals("Kopā:");
  table.Totals("Pavisam kopā:");
  printout.Add(table);
  return printout;
}

namespace {

class TfmVacationReport : public ReportDialog {
 public:
  explicit TfmVacationReport(QWidget* owner)
      : ReportDialog(owner, {.name = "fmVacationReport",
                             .title = "Neizmantotie atvaļinājumi",
                             .period = {.kind = ReportDeclaration::Period::Month,
                                        .title = "",
                                        .from = {"cmbMonth", "Atskaites mēnesis:"}},
                             .selection = {.mask = "000006",
                                           .calculations = ReportDeclaration::Selecting::Open,
                                           .with_period = false},
                             .buttons = {.create = "VeidotBitBtn", .close = "AtliktBitBtn"}}) {
    rgForm->SetIndex(0);
    SetOptions({PeriodGroup(), rgForm});
  }

 private:
  void CreateReport() override {
    const QDate month = PeriodStart();
    const Selection selection = ChosenSelection();
    if (rgForm->Index() == 0) {
      ShowReport(this, VacationPrintout(month, ReadStoredVacationBalances(month, selection)));
    } else {
      ShowReport(this, VacationExtPrintout(month, ReadVacationReserve(month, selection)));
    }
  }

  RadioGroup* rgForm = new RadioGroup("rgForm", "Forma", {"Summāra", "Izvērsta"});
};

}  // namespace

Window* VacationReport_Load(QWidget* owner) { return SingleWindow<TfmVacationReport>(owner); }

}  // namespace meldrux
