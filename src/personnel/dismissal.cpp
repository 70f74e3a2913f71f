#include "personnel/dismissal.h"

#include "core/calculation_state.h"
#include "core/confirmations.h"
#include "core/data_module.h"
#include "core/employee_record.h"
#include "core/event_kind.h"
#include "core/worktime/rebuild_timesheets.h"
#include "personnel/employment.h"

namespace meldrux {
namespace {

QDate LastTimeSheetEnd(int employee) {
  const QDate month =
      Db().SelectValue("SELECT MAX(DATUMS) FROM A_IZM WHERE ISKADRI = :ISN AND ISIM = :ISIM",
                       {{"ISN", employee}, {"ISIM", EventKind::TimeSheet}})
          .toDate();
  return MonthEnd(std::max(month, OpenMonth()));
}

void MoveEndInTimeSheets(int employee, QDate old_end, QDate new_end) {
  if (old_end.isValid()) {
    const QDate freed_until = new_end.isValid() ? new_end : LastTimeSheetEnd(employee);
    FreeMarkedDays(employee, {DayCode::NotEmployed, {old_end.addDays(1), freed_until}});
  }
  if (new_end.isValid()) {
    RebuildTimesheets(employee, {.code = DayCode::NotEmployed,
                                 .period = {new_end.addDays(1), OpenMonthEnd()},
                                 .insert_missing = false,
                                 .plan = SheetSource::Saved});
  }
}

void SaveLastDay(DataSet& employees, QDate last_day, const DocumentChoice& document) {
  employees.Edit();
  const QDate old_end = employees.Date("DAT_LIDZ");
  const QVariant old_status = employees.Value("APR_STATUS");
  try {
    // A transaction of its own, to see whether another user is closing the month as he is now.
    Db().Commit();
    UnitOfWork work;
    // Before the document, which moves the number series of the parameters row.
    const CalculationStatus status = HoldEmployeeOnScreen(employees);
    AddEventDocument({.choice = document, .employee = employees.Key(), .days = {.to = last_day}});
    employees.Set("DAT_LIDZ", last_day);
    if (status == CalculationStatus::NotEmployed && IsEmployedInOpenMonth(employees)) {
      employees.Set("APR_STATUS", CalculationStatus::NotCalculated);
    }
    PostConfirmed(employees);
    MoveEndInTimeSheets(employees.Key(), old_end, last_day);
    work.Commit();
  } catch (...) {
    // Left in the edit, the date would be saved later without its time sheets.
    if (employees.IsEditing()) employees.Set({{"DAT_LIDZ", old_end}, {"APR_STATUS", old_status}});
    throw;
  }
  TellWhatTheSaveLeft(employees);
}

}  // namespace

void DismissEmployee(DataSet& employees, QDate last_day, const DocumentChoice& document) {
  SaveLastDay(employees, last_day, document);
}

void WithdrawDismissal(DataSet& employees) { SaveLastDay(employees, QDate(), {}); }

void DeleteEmployee(DataSet& employees) {
  try {
    employees.Delete();
  } catch (const DbError& error) {
    throw Error("KĻŪDA: Kartiņu likvidēt nevar !!!\n\nIespējams, ir saistītie dati datu bāzē.",
                error.Message() + '\n' + error.Details());
  }
}

}  // namespace meldrux
