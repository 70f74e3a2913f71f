#include "core/data_module.h"
#include "core/months.h"
#include "core/ui/printouts.h"
#include "platform/formats/latvian.h"
#include "reports/worktime/pay_calculation.h"
#include "reports/worktime/ui/launchers.h"
#include "reports/worktime/ui/pay_printouts.h"

namespace meldrux {
namespace {

using print::Across;
using print::Box;
using print::Down;
using print::Gap;
using print::Text;

constexpr char kNoValue[] = "-";

QString DateOrDash(QDate date) { return date.isValid() ? FormatDate(date) : kNoValue; }

// A caption and its value side by side, the value in bold.
Box Labelled(const QString& caption, const QString& value, double caption_width = 0) {
  Box label = Text(caption);
  if (caption_width > 0) label.Width(caption_width);
  return Across({label, Text(value).Bold().Fit(), Box()});
}

Box Phrase(std::vector<Box> words) { return print::Phrase(std::move(words)); }
Box Value(const QString& text) { return Text(text).Bold(); }

struct KindCaptions {
  QString column;
  QString average;
  QString vacation_pay, sick_pay;  // Over what is paid for.
  QString unit, units;             // Of the split.
};

KindCaptions CaptionsOf(AverageKind kind) {
  if (kind == AverageKind::Hourly) {
    return {"Stundu skaits",
            "Vidējā izpeļņa stundā",
            "Atvaļinājuma naudas aprēķins par apmaksājamām stundām:",
            "Slimības naudas aprēķins par apmaksājamām stundām:",
            "stundas",
            "stundas kopā"};
  }
  return {kind == AverageKind::SummedTime ? "Kalend. darba dienas" : "Dienu skaits",
          "Vidējā izpeļņa dienā",
          "Atvaļinājuma naudas aprēķins par apmaksājamām dienām:",
          "Slimības naudas aprēķins par apmaksājamām dienām:",
          "dienas",
          "dienas kopā"};
}

Box EmployeeLines(const AbsenceHeader& header) {
  return Down({Labelled("Darbinieka Vārds", header.first_name, 40),
               Labelled("Darbinieka Uzvārds", header.surname, 40),
               Labelled("Amats", header.position, 40), Gap(2)});
}

// The months that the average was taken over, with their totals. With no month to show, the
// usual month stands in their place.
void AddEarnings(Printout& printout, const EarningsTable& earnings) {
  using Span = print::Table<AverageMonth>::Span;
  const KindCaptions captions = CaptionsOf(earnings.kind);
  const bool none = earnings.NoneCounted();
  const int usual =
      earnings.kind == AverageKind::Hourly ? earnings.usual_days * 8 : earnings.usual_days;
  const auto amount = [](double AverageMonth::*part) {
    return [part](const AverageMonth& month) { return FormatMoney(month.*part); };
  };
  const auto total = [&](double AverageMonth::*part, const QString& otherwise) {
    const Box text = Box(none ? otherwise : FormatMoney(earnings.Total(part))).Right();
    return [text](Span) { return text; };
  };
  print::Table table(earnings.months);
  table.Column("Mēnesis", [](const AverageMonth& month) { return FormatDate(month.month); });
  table
      .Column(captions.column,
              [&](const AverageMonth& month) { return FormatMoney(earnings.Counted(month)); })
      .Right()
      .Width(32)
      .Total([&, usual, none](Span) {
        return Box(none ? QString::number(usual) : FormatMoney(earnings.CountedTotal())).Right();
      });
  table.Column("Darba alga", amount(&AverageMonth::salary))
      .Right()
      .Width(28)
      .Total(total(&AverageMonth::salary, FormatMoney(earnings.minimum_wage)));
  table.Column("Piemaksas", amount(&AverageMonth::supplements))
      .Right()
      .Width(28)
      .Total(total(&AverageMonth::supplements, kNoValue));
  table.Column("Kopā", amount(&AverageMonth::earnings))
      .Right()
      .Width(28)
      .Total(total(&AverageMonth::earnings, FormatMoney(earnings.minimum_wage)));
  table.Totals("KOPĀ:");
  printout.Add(table);
}

QString AverageText(AverageKind kind, const AverageEarnings& average, double hourly) {
  return kind == AverageKind::Hourly ? FormatMoney(hourly) : FormatNumber(average.daily);
}

Box SignatureLines() {
  return Down(
      {Gap(8), Text("Aprēķinu veica: __________________________________"),
       Across({Gap(30), Text("paraksts").Size(8), Text("paraksta atšifrējums").Size(8), Box()})});
}

}  // namespace

Printout VacationPayPrintout(const VacationPayCalculation& pay) {
  const AbsenceHeader& header = pay.header;
  const AverageKind kind = pay.earnings.kind;
  const bool hourly = kind == AverageKind::Hourly;
  const KindCaptions captions = CaptionsOf(kind);
  const QString& unit = captions.unit;
  Printout printout = LetterheadPrintout({.title = "ATVAĻINĀJUMA APMAKSAS APRĒĶINS"});
  printout.Add(EmployeeLines(header));
  printout.Add(
      Down({Phrase({"Atvaļinājums par periodu no:", Value(DateOrDash(header.work_year_from)),
                    "līdz", Value(DateOrDash(header.work_year_to))}),
            Phrase({"Saskaņā ar rīkojumu Nr.", Value(header.order_number),
                    "piešķirts ikgadējais apmaksātais atvaļinājums"}),
            Phrase({"Atvaļinājums no:", Value(DateOrDash(header.printed.from)), "līdz",
                    Value(DateOrDash(header.printed.to))}),
            Phrase({"Atvaļinājuma kalendāro dienu skaits", Value(FormatMoney(pay.calendar_days)),
                    ", no tām apmaksājamo dienu skaits", Value(FormatMoney(pay.paid_days)),
                    "apmaksājamo stundu skaits", Value(FormatMoney(pay.paid_hours))}),
            Gap(3)}));
  AddEarnings(printout, pay.earnings);

  const auto split_line = [&](size_t index) {
    if (index >= pay.parts.size()) {
      return Phrase({"par", Value(kNoValue), Value(kNoValue), unit, "summa, EUR", Value(kNoValue)});
    }
    const VacationPart& part = pay.parts[index];
    return Phrase({"par", Value(MonthName(part.month.month())),
                   Value(FormatMoney(hourly ? part.hours : part.days)), unit, "summa, EUR",
                   Value(FormatNumber(part.amount))});
  };
  const double paid = hourly ? pay.paid_hours : pay.paid_days;
  const QString amount = hourly ? FormatMoney(pay.amount) : FormatNumber(pay.amount);
  printout.Add(
      Down({Gap(3), Phrase({captions.average, Value(AverageText(kind, pay.average, pay.hourly))}),
            Phrase({captions.vacation_pay, Value(FormatMoney(paid)), Value(amount)}), Gap(2),
            Text("Atvaļinājuma naudas sadalījums").Bold(), split_line(0), split_line(1),
            Phrase({captions.units, Value(FormatMoney(paid)), "kopā, EUR", Value(amount)}),
            SignatureLines()}));
  return printout;
}

Printout SickPayPrintout(const SickPayCalculation& pay) {
  const AbsenceHeader& header = pay.header;
  const AverageKind kind = pay.earnings.kind;
  const bool hourly = kind == AverageKind::Hourly;
  const KindCaptions captions = CaptionsOf(kind);
  Printout printout = LetterheadPrintout({.title = "SLIMĪBAS NAUDAS APRĒĶINS"});
  printout.Add(EmployeeLines(header));
  // No hours of the sheet as a whole are worked out: only those of its employer's days below.
  printout.Add(
      Down({Phrase({"Saskaņā ar rīkojumu Nr.", Value(header.order_number),
                    "izmaksājama slimības nauda"}),
            Phrase({"Darba nespēja no:", Value(DateOrDash(header.printed.from)), "līdz",
                    Value(DateOrDash(header.printed.to))}),
            Phrase({"Darba nespējas kalendāro dienu skaits", Value(FormatMoney(pay.calendar_days)),
                    ", no tām apmaksājamo dienu skaits", Value(FormatMoney(pay.paid_days)),
                    "apmaksājamo stundu skaits", Value(kNoValue)}),
            Gap(3)}));
  AddEarnings(printout, pay.earnings);

  std::vector<std::vector<Box>> days = {
      {Text("Datums").Bold(), Text("Stundas").Bold().Right(), Text("Summa").Bold().Right()}};
  for (const SickDay& day : pay.days) {
    days.push_back({Text(DateOrDash(day.date)),
                    Text(day.hours > 0 ? FormatNumber(day.hours) : kNoValue).Right(),
                    Text(day.amount > 0 ? FormatMoney(day.amount) : kNoValue).Right()});
  }
  printout.Add(Down(
      {Gap(3), Phrase({captions.average, Value(AverageText(kind, pay.average, pay.hourly))}),
       Phrase({captions.sick_pay, Value(hourly ? QString(kNoValue) : FormatMoney(pay.paid_days)),
               Value(FormatMoney(pay.amount))}),
       Gap(2), Text("Slimības nauda").Bold(),
       Phrase({"vid.izpeļņa 75%", Value(FormatMoney(pay.rate_base * 0.75)), "vid.izpeļņa 80%",
               Value(FormatMoney(pay.rate_base * 0.8))}),
       Across({print::FramedGrid({30, 25, 30}, days), Box()}), SignatureLines()}));
  return printout;
}

Printout AverageEarningsPrintout(const std::vector<AverageListing>& listings) {
  Printout printout = LetterheadPrintout({.title = ""});
  for (const AverageListing& listing : listings) {
    printout.Add(Text(listing.name).Bold().Fill(print::kLightGrey));
    using Span = print::Table<AverageMonth>::Span;
    const bool none = listing.earnings.NoneCounted();
    const auto shown = [](const QString& text) {
      return [box = Box(text).Right()](Span) { return box; };
    };
    print::Table table(listing.earnings.months);
    table.Column("Mēnesis", [](const AverageMonth& month) { return FormatDate(month.month); });
    table
        .Column("Nostrādātās darba dienas",
                [](const AverageMonth& month) { return Box(QString::number(month.days)).Right(); })
        .Right()
        .Width(30)
        .Total(shown(FormatNumber(listing.days)));
    table
        .Column("Nostrādātās darba stundas",
                [](const AverageMonth& month) { return Box(FormatNumber(month.hours)).Right(); })
        .Right()
        .Width(30)
        .Total(shown(none ? FormatNumber(listing.hours) : FormatMoney(listing.hours)));
    table
        .Column("Summa",
                [](const AverageMonth& month) { return Box(FormatMoney(month.earnings)).Right(); })
        .Right()
        .Width(26)
        .Total(shown(FormatMoney(listing.amount)));
    table
        .Column("Kalendārās darba dienas",
                [](const AverageMonth& month) {
                  return Box(QString::number(month.calendar_days)).Right();
                })
        .Right()
        .Width(30)
        .Total(shown(none ? QString() : QString::number(listing.calendar_days)));
    table.Totals("KOPĀ:");
    printout.Add(table);
    printout.Add(
        Down({Phrase({"VIDĒJĀ IZPEĻŅA DIENĀ:", Value(FormatNumber(listing.daily))}),
              Phrase({"VIDĒJĀ IZPEĻŅA STUNDĀ:", Value(FormatMoney(listing.hourly))}), Gap(4)}));
  }
  return printout;
}

namespace {

AbsenceToShow FromForm(const DataSet& form_row, const QString& order_number) {
  const bool unsaved = form_row.IsInserting();
  return {.event = unsaved ? AbsenceRowOf(form_row) : StoredAbsence(form_row.Int("ISN")),
          .unsaved = unsaved,
          .order_number = order_number.isEmpty() ? QString(kNoValue) : order_number};
}

AbsenceToShow FromList(int event) {
  return {.event = StoredAbsence(event), .order_number = DocumentNumberOf(event)};
}

}  // namespace

void Atv_Slim_aprekins_Load(QWidget* owner, const DataSet& form_row, const QString& order_number) {
  ShowReport(owner, VacationPayPrintout(CalculateVacationPay(FromForm(form_row, order_number))));
}

void Atv_Slim_aprekins_Load(QWidget* owner, int event) {
  ShowReport(owner, VacationPayPrintout(CalculateVacationPay(FromList(event))));
}

void Atv_Slim_aprekins2_Load(QWidget* owner, const DataSet& form_row, const QString& order_number) {
  ShowReport(owner, SickPayPrintout(CalculateSickPay(FromForm(form_row, order_number))));
}

void Atv_Slim_aprekins2_Load(QWidget* owner, int event) {
  ShowReport(owner, SickPayPrintout(CalculateSickPay(FromList(event))));
}

void VidVuduPrintout_Load(QWidget* owner, int employee, QDate date, const Period& absence) {
  ShowReport(owner, AverageEarningsPrintout(
                        ListAverageEarnings({employee}, {.date = date, .absence = absence})));
}

}  // namespace meldrux
