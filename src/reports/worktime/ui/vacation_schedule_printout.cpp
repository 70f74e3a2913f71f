#include "core/months.h"
#include "core/ui/printouts.h"
#include "reports/worktime/ui/launchers.h"
#include "reports/worktime/vacation_schedule.h"

namespace meldrux {

void ShowVacationSchedule(QWidget* owner, QDate month, const QString& condition,
                          const Params& values) {
  constexpr QRgb kSilver = qRgb(192, 192, 192);
  const QDate first = MonthStart(month);
  Printout printout = LetterheadPrintout(
      {.title = VacationScheduleTitle(first), .paper = print::Paper::A4Landscape});
  std::vector<VacationScheduleRow> rows = ReadVacationSchedule(first, condition, values);
  // Days past the month's end are left off only when there are rows to print; a blank schedule
  // keeps all 31.
  const int days = rows.empty() ? 31 : first.daysInMonth();
  print::Table table(std::move(rows));
  table.ruling = print::Ruling::Grid;
  table.Column("Vārds, Uzvārds", &VacationScheduleRow::name).Width(54);
  table.Column("Personas kods", &VacationScheduleRow::personal_code).NoWrap().Width(26);
  for (int day = 1; day <= days; ++day) {
    table.Column(QString("Datums|%1").arg(day, 2, 10, QChar(u'0')),
                 [](const auto&) { return QString(); });
  }
  table.OnRow([](const VacationScheduleRow& row, print::TableRow& printed) {
    for (int day = 1; day + 1 < static_cast<int>(printed.cells.size()); ++day) {
      if (row.on_vacation.test(day)) printed[day + 1].Fill(kSilver);
    }
  });
  printout.Add(table);
  ShowReport(owner, std::move(printout));
}

}  // namespace meldrux
