#include "app/month_change.h"

#include "core/audit.h"
#include "core/calculation_state.h"
#include "core/data_module.h"
#include "core/employee_month_status.h"
#include "core/lookups.h"
#include "core/month_hold.h"
#include "core/month_rates.h"
#include "core/months.h"
#include "platform/formats/latvian.h"

namespace meldrux {
namespace {

void SetEmployeeStatuses(const Params& month) {
  Db().Execute(R"(
      UPDATE A_PPM_KARTE c SET SUMMA_IZM = (SELECT k.SUMMA_IZM FROM N_KADRI k WHERE k.ISN = c.ISKADRI)
      WHERE c.DATUMS = :men_s)",
               month);
  Db().Execute(R"(
      UPDATE N_KADRI k SET APR_STATUS = CASE
        WHEN k.DAT_NO > :men_b OR k.DAT_LIDZ < :men_s THEN -1
        WHEN EXISTS (SELECT 1 FROM A_PPM l
                     WHERE l.ISKADRI = k.ISN AND l.DATUMS = :men_s
                       AND (l.APR_NR = (SELECT APR_NR FROM N_PRM)
                            OR l.APR_NR IN (SELECT APR_NR FROM A_APR WHERE VEIDS = :salary))) THEN 1
        ELSE 0 END)",
               month);
}

// The month before may be calculated but not closed; then only its cards know the balance.
void CarryVacationDays(const Params& month) {
  Db().Execute(R"(
      UPDATE N_KADRI k SET VAC_DAYS_START = (
        SELECT c.VAC_DAYS_END FROM A_PPM_KARTE c WHERE c.ISKADRI = k.ISN AND c.DATUMS = :before)
      WHERE COALESCE(k.VAC_DAYS_START, 0) = 0)",
               month);
}

}  // namespace

void RequireSoleUser() {
  if (CountDbConnections() >= 2) throw Error("Ar programmu strādā vēl kāds!");
}

void HoldMonthStartedFor(QDate started_for) {
  HoldMonthForChange();
  if (Db().SelectValue("SELECT MEN_S FROM N_PRM").toDate() != started_for) {
    throw OpenMonthMoved(started_for);
  }
}

void ChangeOpenMonth(QDate month, QDate from) {
  const QDate first_day = MonthStart(month);
  const Params days = {{"men_s", first_day},
                       {"men_b", MonthEnd(month)},
                       {"before", AddMonths(first_day, -1)},
                       {"salary", CalculationKind::Salary}};

  // The other connections are seen as they are when the transaction first looks at them.
  Db().Commit();
  UnitOfWork work;
  HoldMonthStartedFor(from);
  DataSet& parameters = DataUnitXE().PrmTable;
  parameters.Reopen();
  const QString note = FormatDate(OpenMonth()) + "->" + FormatDate(first_day);
  Db().OnRollback([&parameters, before = parameters.AllRows()] { parameters.Load(before); });
  Db().Execute("UPDATE N_PRM SET MEN_S = :men_s, MEN_B = :men_b", days);
  parameters.Reopen();

  SetEmployeeStatuses(days);
  RefreshEmployeeMonthStatus();
  CarryVacationDays(days);
  Db().Execute("UPDATE A_IZM SET DATUMS = :men_s WHERE DAT_B >= :men_s AND DAT_S <= :men_b", days);
  Db().Call("SET_ALL_VUDU");
  CreateArcPrmForMonth();
  WriteAuditLog({.action = "Tek.mēn.", .table = "N_PRM", .note = note});
  work.Commit();
}

}  // namespace meldrux
