#include "payroll/closed_months.h"

#include "core/data_module.h"
#include "core/month_hold.h"
#include "core/month_rates.h"
#include "core/months.h"
#include "events/event_row.h"
#include "events/event_rules.h"
#include "payroll/day_counts.h"
#include "platform/db/database.h"
#include "platform/formats/latvian.h"
#include "platform/host/error.h"

namespace meldrux {
namespace {

constexpr int kHoursInWorkingDay = 8;

}  // namespace

int AddEmployeeToClosedMonth(int employee, int isarcprm) {
  return Db()
      .SelectValue(R"(
      INSERT INTO A_ARC (ISKADRI, ISARCPRM, ISSTRV, ISAMATS, ISDGR, ISSPEC, ISIZGL, ISPILS,
                         UZVARDS, VARDS, ADR_STREET, ADR_CITY, ADR_INDEX, TELEFONS, MAK_KODS,
                         FIN_KODS, TL, VUDU, STATUS, PIEZIMES, PENSIONARS, FAKT_ADR_STREET,
                         FAKT_ADR_CITY, FAKT_ADR_INDEX)
      SELECT ISN, :isarcprm, ISSTRV, ISAMATS, ISDGR, ISSPEC, ISIZGL, ISPILS,
             UZVARDS, VARDS, ADR_STREET, ADR_CITY, ADR_INDEX, TELEFONS, MAK_KODS,
             FIN_KODS, TL, VUDU, STATUS, PIEZIMES, PENSIONARS, FAKT_ADR_STREET,
             FAKT_ADR_CITY, FAKT_ADR_INDEX
      FROM N_KADRI WHERE ISN = :employee
      RETURNING ISN)",
                   {{"employee", employee}, {"isarcprm", isarcprm}})
      .toInt();
}

void DeleteEmployeeClosedMonth(int isarc) {
  UnitOfWork unit;
  Db().Execute("DELETE FROM A_ARCPPM WHERE ISARC = :isarc", {{"isarc", isarc}});
  Db().Execute("DELETE FROM A_ARC WHERE ISN = :isarc", {{"isarc", isarc}});
  unit.Commit();
}

void ClearClosedMonth(int isarcprm) {
  const Params month = {{"isarcprm", isarcprm}};
  UnitOfWork unit;
  // The open month has its row of rates too, but nothing archived: the latest month is the last
  // that was closed.
  const bool latest = Db().SelectValue(R"(
      SELECT COUNT(*) FROM A_ARCPRM WHERE ISN = :isarcprm
        AND MEN_S = (SELECT MAX(m.MEN_S) FROM A_ARCPRM m JOIN N_PRM p ON m.MEN_S < p.MEN_S))",
                                       month)
                          .toInt() > 0;
  if (latest) {
    Db().Execute(R"(
        UPDATE N_KADRI K SET
          VAC_DAYS_START = (SELECT VAC_DAYS_START FROM A_ARC WHERE ISARCPRM = :isarcprm AND K.ISN = ISKADRI),
          VAC_AMT_START = (SELECT VAC_AMT_START FROM A_ARC WHERE ISARCPRM = :isarcprm AND K.ISN = ISKADRI)
        WHERE K.ISN IN (SELECT ISKADRI FROM A_ARC WHERE ISARCPRM = :isarcprm))",
                 month);
  }
  Db().Execute(
      "DELETE FROM A_ARCPPM WHERE ISARC IN (SELECT ISN FROM A_ARC WHERE ISARCPRM = :isarcprm)",
      month);
  Db().Execute("DELETE FROM A_ARC WHERE ISARCPRM = :isarcprm", month);
  Db().Execute("DELETE FROM A_ARCAPR WHERE ISARCPRM = :isarcprm", month);
  unit.Commit();
}

void FillArchivedScheduleDays(QDate month, const ScheduleDays& days) {
  // A month without rates has no employees either.
  const QVariant found =
      Db().SelectValue("SELECT ISN FROM A_ARCPRM WHERE MEN_S = :men_s", {{"men_s", month}});
  const int isarcprm = found.isValid() ? found.toInt() : -1;
  const auto fill = [&](const char* column, const std::optional<int>& value) {
    if (!value) return;
    QString sql = QString("UPDATE A_ARC SET %1 = :value WHERE ISARCPRM = :isn AND ISDGR = :isdgr")
                      .arg(column);
    if (days.only_empty) sql += QString(" AND %1 IS NULL").arg(column);
    Db().Execute(sql, {{"value", *value}, {"isn", isarcprm}, {"isdgr", days.schedule}});
  };
  UnitOfWork unit;
  fill("GRAF_DD", days.working_days);
  fill("DD_SV", days.holidays);
  unit.Commit();
}

Row NextMonthRates() {
  const Row latest = Db().SelectOne("SELECT FIRST 1 * FROM A_ARCPRM ORDER BY A_ARCPRM.MEN_S DESC");
  const QDate month = latest ? AddMonths(latest.Date("MEN_S"), 1) : OpenMonth();
  return CopyMonthRates(latest, month);
}

std::optional<double> MinimumHourlyRate(QDate first_day, QDate last_day, double minimum_wage) {
  const int weekdays = last_day < first_day ? 0 : CountWeekdays({first_day, last_day});
  if (weekdays == 0) return std::nullopt;
  return RoundTo(minimum_wage / (weekdays * kHoursInWorkingDay), 4);
}

void RequireNotCarried(const Record& event, QDate open_month) {
  if (event.Date("DATUMS") < open_month || event.Date("DAT_S") >= open_month ||
      event.Date("DAT_B") < open_month) {
    return;
  }
  throw Error("Šis notikums turpinās atvērtajā mēnesī " + MonthCaption(open_month) +
              ", tāpēc arhīvā to nedzēš. To var dzēst atvērtā mēneša izmaiņās.");
}

QString DeleteArchivedEvent(int key, QDate open_month) {
  Db().Commit();
  UnitOfWork work;
  HoldMonthForEntry(open_month);
  // An event of a closed month is deleted for the month that was open when the card read it.
  EventRow event;
  if (!event.Take(key, open_month)) return {};
  RequireNotCarried(event, open_month);
  const QString notice = DeleteEvent(event).Notice();
  work.Commit();
  return notice;
}

}  // namespace meldrux
