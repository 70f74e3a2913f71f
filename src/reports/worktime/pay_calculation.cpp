#include "reports/worktime/pay_calculation.h"

#include "core/data_module.h"
#include "core/month_rates.h"
#include "core/months.h"
#include "events/event_row.h"
#include "personnel/document_rules.h"
#include "platform/formats/latvian.h"

namespace meldrux {
namespace {

constexpr double kUsualDayHours = 8;
const QDate kHourlyRulesChanged(2015, 1, 1);

// A month's rate, when the open month sets one at all.
double MonthRate(const QString& column, QDate month, double otherwise) {
  if (GetArcPrmValue(column, 0) <= 0) return otherwise;
  return GetArcPrmValue(column, -MonthsBetween({MonthStart(month), OpenMonth()}));
}

EarningsTable EarningsOf(const AverageEarnings& average, AverageKind kind, QDate month) {
  return {.kind = kind,
          .months = average.months,
          .usual_days = static_cast<int>(MonthRate("VID_DD_SK", month, 21)),
          .minimum_wage = MonthRate("MIN_VUDU", month, 0.000001)};
}

Row CardOf(int employee) {
  return Db().SelectOne(R"(
      SELECT k.VARDS, k.UZVARDS, k.ISDGR, k.DAT_LIDZ, a.AMATS_NOS
      FROM N_KADRI k LEFT JOIN N_AMATS a ON a.ISN = k.ISAMATS
      WHERE k.ISN = :isn)",
                        {{"isn", employee}});
}

// Holidays are counted by the schedule when it has working days at all, else by the time sheet.
CountBy HolidaysBy(EmployeeWorkTime& work_time) {
  const int key = work_time.Card().Int("ISDGR");
  if (key == 1 || key == 2) return CountBy::Schedule;
  const auto& pattern = work_time.Schedule().pattern;
  const bool has_working_week = std::any_of(pattern.begin(), pattern.begin() + 7,
                                            [](const auto& day) { return day.working; });
  return has_working_week ? CountBy::Schedule : CountBy::TimeSheet;
}

AbsenceHeader HeaderOf(const AbsenceToShow& absence, EmployeeWorkTime& work_time) {
  const Row& event = absence.event;
  const Row card = CardOf(work_time.Key());
  AbsenceHeader header{.employee = work_time.Key(),
                       .first_name = card.Text("VARDS"),
                       .surname = card.Text("UZVARDS"),
                       .position = card.Text("AMATS_NOS"),
                       .work_year_from = event.Date("DAT_1"),
                       .work_year_to = event.Date("DAT_2"),
                       .printed = {event.Date("DAT_S"), event.Date("DAT_B")},
                       .order_number = absence.order_number};
  header.counted = header.printed;
  if (absence.unsaved && HasDays(header.printed)) {
    // What the save adds for the holidays in it, though never past the employment.
    const int extension = work_time.CountHolidayExtension(header.printed, HolidaysBy(work_time));
    const QDate dismissed = card.Date("DAT_LIDZ");
    header.counted.to = header.printed.to.addDays(extension);
    if (dismissed.isValid() && header.counted.to > dismissed) header.counted.to = dismissed;
  }
  return header;
}

// The time sheets that the absence's months had without it: those stored with it, or, while it is
// being entered, those of its own months as they are now.
TimeSheet SheetWithout(const AbsenceToShow& absence, EmployeeWorkTime& work_time, int month) {
  const QDate start = absence.event.Date("DAT_S");
  if (absence.unsaved)
    return work_time.GetKadriTabele({.month = AddMonths(MonthStart(start), month)});
  return month == 0 ? TimeSheet::Of(absence.event)
                    : TimeSheet::Of(absence.event, "TXT1_MEN2", "MINUTES_MEN2");
}

AverageRequest RequestFor(const Period& period, double hours_per_day = kUsualDayHours) {
  return {.month = MonthStart(period.from),
          .hours_per_day = hours_per_day,
          .event_date = period.from,
          .absence = period,
          .itemised = true};
}

}  // namespace

double EarningsTable::Counted(const AverageMonth& month) const {
  switch (kind) {
    case AverageKind::Hourly:
      return month.hours;
    case AverageKind::SummedTime:
      return month.calendar_days;
    default:
      return month.days;
  }
}

double EarningsTable::CountedTotal() const {
  double total = 0;
  for (const AverageMonth& month : months) {
    if (month.counted) total += Counted(month);
  }
  return total;
}

Row AbsenceRowOf(const Record& form_row) {
  Params values;
  for (const char* field : {"ISN", "ISKADRI", "ISIM", "KODS", "KODS5", "DAT_1", "DAT_2", "DAT_3",
                            "DAT_S", "DAT_B", "TXT1", "MINUTES", "TXT1_MEN2", "MINUTES_MEN2"}) {
    values.push_back({field, form_row.Value(field)});
  }
  return Row::Of(values);
}

Row StoredAbsence(int event) {
  return Db().SelectOne("SELECT * FROM A_IZM WHERE ISN = :isn", {{"isn", event}});
}

QString DocumentNumberOf(int event) {
  const std::optional<DocumentChoice> document = DocumentOfEvent(event);
  return document ? document->number : QString();
}

VacationPayCalculation CalculateVacationPay(const AbsenceToShow& vacation) {
  EmployeeWorkTime work_time(vacation.event.Int("ISKADRI"));
  VacationPayCalculation pay;
  pay.header = HeaderOf(vacation, work_time);
  const Period& printed = pay.header.printed;
  if (!HasDays(printed)) return pay;

  const AverageKind kind = work_time.Schedule().average_kind;
  pay.average = CalcAverageEarnings(work_time, RequestFor(printed));
  pay.hourly = RoundTo(pay.average.hourly.value_or(0), 2);
  pay.earnings = EarningsOf(pay.average, kind, printed.from);

  const bool by_calendar_days = work_time.Schedule().vacation_days == VacationDays::Calendar;
  const std::vector<Period> pieces = pay.header.counted.ByMonth();
  for (size_t index = 0; index < pieces.size(); ++index) {
    const Period& piece = pieces[index];
    const PeriodDays scheduled = work_time.GetPeriodWorkDays(piece);
    VacationPart part{.month = piece.from, .calendar_days = scheduled.calendar};
    const TimeSheet sheet =
        index < 2 ? SheetWithout(vacation, work_time, static_cast<int>(index)) : TimeSheet();
    if (sheet.days.IsEmpty()) {
      part.days = scheduled.working;
    } else if (!by_calendar_days) {
      part.days = CountWorkedDaysInPeriod(sheet.days, piece);
      part.hours = TabeleHoursInRange(sheet, piece.from.day(), piece.to.day());
    } else {
      // Four calendar weeks hold twenty days of vacation.
      const int holidays =
          CountHolidaysInRange(sheet.days, piece.from.day(), piece.to.day()).holidays;
      part.days = RoundTo((part.calendar_days - holidays) / 28.0 * 20, 2);
      part.hours = part.days * kUsualDayHours;
    }
    part.amount = kind == AverageKind::Hourly ? pay.hourly * part.hours
                                              : RoundTo(pay.average.daily * part.days, 2);
    pay.calendar_days += part.calendar_days;
    pay.paid_days += part.days;
    pay.paid_hours += part.hours;
    pay.parts.push_back(part);
  }
  pay.amount = kind == AverageKind::Hourly ? RoundTo(pay.hourly * pay.paid_hours, 2)
                                           : RoundTo(pay.average.daily * pay.paid_days, 2);
  return pay;
}

SickPayCalculation CalculateSickPay(const AbsenceToShow& sheet) {
  const Row& event = sheet.event;
  EmployeeWorkTime work_time(event.Int("ISKADRI"));
  SickPayCalculation pay;
  pay.header = HeaderOf(sheet, work_time);
  const Period& counted = pay.header.counted;
  if (!HasDays(pay.header.printed)) return pay;

  const AverageKind kind = work_time.Schedule().average_kind;
  const double day_hours = work_time.Schedule().row.Double("AVG_ST");
  pay.average = CalcAverageEarnings(
      work_time, RequestFor(pay.header.printed, day_hours == 0 ? kUsualDayHours : day_hours));
  pay.hourly = pay.average.hourly.value_or(0);
  pay.rate_base = kind == AverageKind::Hourly
                      ? pay.hourly
                      : static_cast<double>(static_cast<float>(pay.average.daily));
  pay.earnings = EarningsOf(pay.average, kind, counted.from);

  for (const Period& piece : counted.ByMonth()) {
    const PeriodDays days = work_time.CountSickLeaveDays(piece, pay.calendar_days);
    double paid = days.working;
    if (!sheet.unsaved) {
      // The stored sheet goes by the time sheet of the month as it stood without it.
      const int month = MonthIndex(piece.from) - MonthIndex(counted.from);
      const TimeSheet without = month < 2 ? SheetWithout(sheet, work_time, month) : TimeSheet();
      paid = CountWorkDayCodesInRange(without.days, piece, MonthStart(piece.from));
    }
    pay.calendar_days += days.calendar;
    pay.paid_days += paid;
  }

  // The employer's days, paid at rising rates from the first to the tenth.
  const std::array<double, 4> rates = {GetArcPrmValue("PR_SL1"), GetArcPrmValue("PR_SL2"),
                                       GetArcPrmValue("PR_SL3"), GetArcPrmValue("PR_SL4")};
  const auto rate_of = [&](size_t place) {
    return place == 0 ? rates[0] : place <= 2 ? rates[1] : place <= 8 ? rates[2] : rates[3];
  };
  const TimeSheet first = SheetWithout(sheet, work_time, 0);
  const TimeSheet next = SheetWithout(sheet, work_time, 1);
  const QDate first_month = MonthStart(counted.from);
  const int first_day = event.Int("KODS5");
  size_t place = first_day > 1 ? static_cast<size_t>(first_day - 1) : 0;
  for (QDate day = counted.from; day <= counted.to && place < pay.days.size();
       day = day.addDays(1), ++place) {
    const TimeSheet& month_sheet = MonthIndex(day) == MonthIndex(first_month) ? first : next;
    const bool in_reach = MonthIndex(day) - MonthIndex(first_month) <= 1;
    pay.days[place] = {
        .date = day,
        .working = in_reach && !month_sheet.days.IsEmpty() &&
                   CountWorkDayCodesInRange(month_sheet.days, {day, day}, first_month) > 0,
        .rate = rate_of(place)};
  }
  int working_days = 0;
  for (SickDay& day : pay.days) {
    if (!day.working) continue;
    ++working_days;
    day.hours = kUsualDayHours;
    if (kind == AverageKind::Hourly) {
      const TimeSheet& month_sheet = MonthIndex(day.date) == MonthIndex(first_month) ? first : next;
      if (month_sheet.days.Size() >= working_days) {
        day.hours = TabeleHoursInRange(month_sheet, day.date.day(), day.date.day());
      }
      day.amount = day.rate / 100 * day.hours * pay.rate_base;
    } else {
      day.amount = day.rate / 100 * pay.rate_base;
    }
    pay.amount += day.amount;
  }
  return pay;
}

std::vector<AverageListing> ListAverageEarnings(const std::vector<int>& employees,
                                                const AverageListingRequest& request) {
  const QDate open = OpenMonth();
  const QDate date = request.date.isValid() && request.date != open ? request.date : open;
  const QDate month = MonthStart(date);
  const int given =
      GetArcPrmValue("MEN_VA", 0) > 0 ? static_cast<int>(MonthRate("MEN_VA", month, 6)) : 6;
  WorkCalendar calendar;
  std::vector<AverageListing> listed;
  for (const int employee : employees) {
    EmployeeWorkTime work_time(calendar, employee);
    if (!work_time.Card()) continue;
    const AverageKind kind = work_time.Schedule().average_kind;
    const double day_hours = work_time.Schedule().row.Double("AVG_ST");
    const AverageEarnings average = CalcAverageEarnings(
        work_time,
        {.month = month, .event_date = date, .absence = request.absence, .itemised = true});
    const Row card = CardOf(employee);
    AverageListing listing{.employee = employee,
                           .name = card.Text("UZVARDS") + " " + card.Text("VARDS"),
                           .earnings = EarningsOf(average, kind, month),
                           .daily = average.daily};
    const EarningsTable& table = listing.earnings;
    if (table.NoneCounted()) {
      // Nothing earned to go by: the minimum wage over the usual working days.
      listing.days = table.usual_days;
      listing.hours = table.usual_days * kUsualDayHours;
      listing.amount = table.minimum_wage;
      const double minimum_hourly = GetArcPrmValue("MIN_LIKME", 0);
      if (table.usual_days < 1) {
        listing.hourly = 0;
      } else if (kind == AverageKind::Hourly && minimum_hourly > 0) {
        listing.hourly = minimum_hourly;
      } else {
        const double hours =
            kind == AverageKind::Hourly && day_hours > 0 ? day_hours : kUsualDayHours;
        listing.hourly = RoundTo(table.minimum_wage / table.usual_days / hours, 2);
      }
    } else {
      listing.days = table.Total(&AverageMonth::days);
      // One month's hours tell nothing of an hour's worth.
      listing.hours = given == 1 ? 0 : table.Total(&AverageMonth::hours);
      listing.amount = table.Total(&AverageMonth::earnings);
      listing.calendar_days = static_cast<int>(table.Total(&AverageMonth::calendar_days));
      if (kind == AverageKind::Daily) {
        listing.hourly =
            listing.days < 1 ? 0 : RoundTo(listing.amount / listing.days / kUsualDayHours, 2);
      } else if (listing.hours > 0 && (listing.days > 0 || month < kHourlyRulesChanged)) {
        listing.hourly = RoundTo(listing.amount / listing.hours, 2);
      }
    }
    listed.push_back(std::move(listing));
  }
  return listed;
}

}  // namespace meldrux
