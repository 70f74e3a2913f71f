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

QString Fixed(double value) { return FormatNumber(value, 2); }

print::Box Amount(double value) { return print::Box(Fixed(value)).Right(); }

// Every printed line goes to the spreadsheet as the text the printout shows.
void WriteBalancesSheet(const Balances& balances) {
  TExcelExport sheet("NeizmantotieAtvalinajumi_summara.XLS");
  sheet.AddColumn("Vards_Uzvards", XlsType::Text);
  for (const char* column : {"MenSak_dienas", "RezervSumma", "UznemumaSN", "MenBei_dienas"}) {
    sheet.AddColumn(column, XlsType::Float);
  }
  double reserve = 0, contribution = 0;
  for (const StoredVacationBalance& row : balances) {
    sheet.SetValue("Vards_Uzvards", row.name);
    sheet.SetValue("MenSak_dienas", Fixed(row.days_at_start));
    sheet.SetValue("RezervSumma", Fixed(row.reserve_at_start));
    sheet.SetValue("UznemumaSN", Fixed(row.contribution_at_start));
    sheet.SetValue("MenBei_dienas", Fixed(row.days_at_end));
    sheet.WriteRow();
    reserve += row.reserve_at_start;
    contribution += row.contribution_at_start;
  }
  sheet.SetValue("Vards_Uzvards", "Kopā:");
  sheet.SetValue("RezervSumma", Fixed(reserve));
  sheet.SetValue("UznemumaSN", Fixed(contribution));
  sheet.WriteRow();
  sheet.Close();
}

}  // namespace

Printout VacationPrintout(QDate month, Balances balances) {
  WriteBalancesSheet(balances);
  Printout printout = LetterheadPrintout({.title = VacationReserveTitle(month)});
  print::Table table(std::move(balances));
  table.Column("Darbinieka vārds, uzvārds", &StoredVacationBalance::name);
  table
      .Column("Mēneša sākumā|Dienas",
              [](const StoredVacationBalance& row) { return Amount(row.days_at_start); })
      .Width(22)
      .Right();
  using Span = print::Table<StoredVacationBalance>::Span;
  table
      .Column("Mēneša sākumā|Rezerv. summa",
              [](const StoredVacationBalance& row) { return Amount(row.reserve_at_start); })
      .Width(26)
      .Right()
      .Total([](Span rows) {
        return Amount(print::Sum(rows, &StoredVacationBalance::reserve_at_start));
      });
  table
      .Column("Mēneša sākumā|Uzņēmuma SN",
              [](const StoredVacationBalance& row) { return Amount(row.contribution_at_start); })
      .Width(26)
      .Right()
      .Total([](Span rows) {
        return Amount(print::Sum(rows, &StoredVacationBalance::contribution_at_start));
      });
  table
      .Column("Mēneša beigās|Dienas",
              [](const StoredVacationBalance& row) { return Amount(row.days_at_end); })
      .Width(22)
      .Right();
  table.Totals("Kopā:");
  printout.Add(table);
  return printout;
}

namespace {

struct ReserveSums {
  double days_at_start = 0, days_at_end = 0, days_taken = 0;
  double reserve = 0, contribution = 0, total = 0;

  void Add(const VacationReserveRow& row) {
    days_at_start += row.days_at_start;
    days_at_end += row.days_at_end;
    days_taken += row.days_taken;
    reserve += row.reserve;
    contribution += row.contribution;
    total += row.total;
  }
};

ReserveSums SumOf(std::span<const VacationReserveRow> rows) {
  ReserveSums sums;
  for (const VacationReserveRow& row : rows) sums.Add(row);
  return sums;
}

void WriteSums(TExcelExport& sheet, const QString& label, const ReserveSums& sums) {
  sheet.SetValue("Vards_Uzvards", label);
  sheet.SetValue("MenSak_dienas", Fixed(sums.days_at_start));
  sheet.SetValue("MenBei_dienas", Fixed(sums.days_at_end));
  sheet.SetValue("IzmantotasDienas", Fixed(sums.days_taken));
  sheet.SetValue("Uzkrajums", Fixed(sums.reserve));
  sheet.SetValue("DDSocNod", Fixed(sums.contribution));
  sheet.SetValue("UzkrajumsKopa", Fixed(sums.total));
  sheet.WriteRow();
}

void WriteReserveSheet(const Reserves& rows) {
  TExcelExport sheet("NeizmantotieAtvalinajumi_izversta.XLS");
  sheet.AddColumn("Vards_Uzvards", XlsType::Text);
  for (const char* column : {"MenSak_dienas", "MenBei_dienas", "IzmantotasDienas", "VidejaIzpelna",
                             "Uzkrajums", "DDSocNod", "UzkrajumsKopa"}) {
    sheet.AddColumn(column, XlsType::Float);
  }
  for (size_t begin = 0; begin < rows.size();) {
    size_t end = begin;
    while (end < rows.size() && rows[end].unit == rows[begin].unit) ++end;
    const std::span<const VacationReserveRow> unit(rows.data() + begin, end - begin);
    sheet.SetValue("Vards_Uzvards", rows[begin].unit_name);
    sheet.WriteRow();
    for (const VacationReserveRow& row : unit) {
      sheet.SetValue("Vards_Uzvards", row.name);
      sheet.SetValue("MenSak_dienas", Fixed(row.days_at_start));
      sheet.SetValue("MenBei_dienas", Fixed(row.days_at_end));
      sheet.SetValue("IzmantotasDienas", Fixed(row.days_taken));
      sheet.SetValue("VidejaIzpelna", Fixed(row.average));
      sheet.SetValue("Uzkrajums", Fixed(row.reserve));
      sheet.SetValue("DDSocNod", Fixed(row.contribution));
      sheet.SetValue("UzkrajumsKopa", Fixed(row.total));
      sheet.WriteRow();
    }
    WriteSums(sheet, "Kopā:", SumOf(unit));
    begin = end;
  }
  WriteSums(sheet, "Pavisam kopā:", SumOf(rows));
  sheet.Close();
}

}  // namespace

Printout VacationExtPrintout(QDate month, Reserves rows) {
  WriteReserveSheet(rows);
  using Span = print::Table<VacationReserveRow>::Span;
  Printout printout = LetterheadPrintout({.title = VacationReserveTitle(month)});
  print::Table table(std::move(rows));
  table.Column("Vārds, uzvārds", &VacationReserveRow::name);
  const auto sum = [](double ReserveSums::*part) {
    return [part](Span rows) { return Amount(SumOf(rows).*part); };
  };
  table
      .Column("Neizmantotās dienas|Mēn. sāk.",
              [](const VacationReserveRow& row) { return Amount(row.days_at_start); })
      .Width(18)
      .Right()
      .Total(sum(&ReserveSums::days_at_start));
  table
      .Column("Neizmantotās dienas|Mēn. b.",
              [](const VacationReserveRow& row) { return Amount(row.days_at_end); })
      .Width(18)
      .Right()
      .Total(sum(&ReserveSums::days_at_end));
  table
      .Column("Izmantotās dienas",
              [](const VacationReserveRow& row) { return Amount(row.days_taken); })
      .Width(20)
      .Right()
      .Total(sum(&ReserveSums::days_taken));
  table.Column("Vidējā izpeļņa", [](const VacationReserveRow& row) { return Amount(row.average); })
      .Width(20)
      .Right();
  table.Column("Uzkrājums", [](const VacationReserveRow& row) { return Amount(row.reserve); })
      .Width(22)
      .Right()
      .Total(sum(&ReserveSums::reserve));
  table
      .Column("Darba devēja SN",
              [](const VacationReserveRow& row) { return Amount(row.contribution); })
      .Width(22)
      .Right()
      .Total(sum(&ReserveSums::contribution));
  table.Column("Uzkrājums kopā", [](const VacationReserveRow& row) { return Amount(row.total); })
      .Width(22)
      .Right()
      .Total(sum(&ReserveSums::total));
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
