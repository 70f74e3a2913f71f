#pragma once

#include <algorithm>
#include <array>

#include "core/period.h"
#include "core/worktime/average_earnings.h"
#include "platform/db/record.h"

// How the pay of a vacation or a sick-leave sheet was worked out from the average earnings, and
// the months behind an employee's average, for the printouts that show an employee or an
// inspector the working.

namespace meldrux {

// The absence a calculation is shown for.
struct AbsenceToShow {
  // The event's row: that of its entry form, or the stored one.
  Row event;
  // Still being entered: its period then still grows by the holidays in it, and the time sheets
  // are taken as they stand now.
  bool unsaved = false;
  QString order_number;
};

// The absence's row as the entry form holds it, or as it is stored.
Row AbsenceRowOf(const Record& form_row);
Row StoredAbsence(int event);
// The number of the document on the event, empty when it has none.
QString DocumentNumberOf(int event);

// The earnings of the months behind an average, as a printout lists them.
struct EarningsTable {
  AverageKind kind = AverageKind::Daily;
  std::vector<AverageMonth> months;
  // With no month to show, the month's usual working days and the minimum wage stand instead.
  int usual_days = 21;
  double minimum_wage = 0.000001;

  // The days of the column that the kind shows: hours, calendar working days or days.
  double Counted(const AverageMonth& month) const;
  // Of the months that count; those the window moved past are only shown.
  double CountedTotal() const;
  // None of the months shown counts: the usual month stands in their place.
  bool NoneCounted() const { return std::ranges::none_of(months, &AverageMonth::counted); }
  template <class T>
  double Total(T AverageMonth::*part) const {
    double total = 0;
    for (const AverageMonth& month : months) {
      if (month.counted) total += month.*part;
    }
    return total;
  }
};

struct AbsenceHeader {
  int employee = 0;
  QString first_name;
  QString surname;
  QString position;
  QDate work_year_from, work_year_to;  // DAT_1, DAT_2: what a vacation is granted for.
  Period printed;                      // As entered.
  Period counted;                      // With the holidays it grows by, while it is unsaved.
  QString order_number;
};

// The part of a vacation that falls in one calendar month.
struct VacationPart {
  QDate month;
  int calendar_days = 0;
  double days = 0;  // Paid for.
  double hours = 0;
  double amount = 0;
};

// What the calculations of a vacation's and a sick sheet's pay have in common.
struct AbsencePayCalculation {
  AbsenceHeader header;
  EarningsTable earnings;
  AverageEarnings average;
  double hourly = 0;  // To the cent for a vacation.
  int calendar_days = 0;
  double paid_days = 0;
  double amount = 0;
};

struct VacationPayCalculation : AbsencePayCalculation {
  // The pay is split over the first two months; later ones add only days.
  std::vector<VacationPart> parts;
  double paid_hours = 0;
};

struct SickDay {
  QDate date;  // None for an empty place.
  bool working = false;
  double rate = 0;  // Per cent.
  double hours = 0;
  double amount = 0;
};

struct SickPayCalculation : AbsencePayCalculation {
  // What the employer's days are paid at: the hour's or the day's average.
  double rate_base = 0;
  // The employer's first ten days of the sheet; a continuation sheet starts further on.
  std::array<SickDay, 10> days;
};

VacationPayCalculation CalculateVacationPay(const AbsenceToShow& vacation);
SickPayCalculation CalculateSickPay(const AbsenceToShow& sheet);

// The months behind one employee's average earnings on a day.
struct AverageListing {
  int employee = 0;
  QString name;  // Surname and first name.
  EarningsTable earnings;
  double days = 0;
  double hours = 0;
  double amount = 0;
  int calendar_days = 0;
  double hourly = 0;  // From the totals.
  double daily = 0;   // As the average earnings give it.
};

struct AverageListingRequest {
  QDate date;      // For which the average is wanted; by default the open month.
  Period absence;  // The event's own days, if any.
};

std::vector<AverageListing> ListAverageEarnings(const std::vector<int>& employees,
                                                const AverageListingRequest& request);

}  // namespace meldrux
