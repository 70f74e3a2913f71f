#include "payroll/pay_lines.h"

#include "core/data_module.h"
#include "core/employee_month_status.h"
#include "core/lookups.h"
#include "core/month_hold.h"
#include "core/months.h"
#include "platform/formats/latvian.h"

namespace meldrux {
namespace {

// A line without a unit of its own is booked to the employee's.
constexpr char kOpenMonthLines[] = R"(
    FROM A_PPM
    JOIN N_SIFRS ON A_PPM.ISSIFRS = N_SIFRS.ISN
    JOIN N_KADRI ON N_KADRI.ISN = A_PPM.ISKADRI
    JOIN N_PRM ON (N_PRM.ONLY_CUR_CALC = 1 AND A_PPM.DATUMS = N_PRM.MEN_S)
               OR (COALESCE(N_PRM.ONLY_CUR_CALC, 0) = 0 AND A_PPM.DATUMS >= N_PRM.MEN_S)
    LEFT JOIN N_STRV ON N_STRV.ISN = CASE WHEN COALESCE(A_PPM.ISSTRV, 0) > 0 THEN A_PPM.ISSTRV
                                          ELSE N_KADRI.ISSTRV END
    WHERE N_KADRI.ISN = :ISN )";

constexpr char kArchivedLines[] = R"(
    FROM A_ARCPPM
    JOIN N_SIFRS ON A_ARCPPM.ISSIFRS = N_SIFRS.ISN
    JOIN A_ARC ON A_ARC.ISN = A_ARCPPM.ISARC
    LEFT JOIN N_STRV ON N_STRV.ISN = CASE WHEN COALESCE(A_ARCPPM.ISSTRV, 0) > 0
                                          THEN A_ARCPPM.ISSTRV ELSE A_ARC.ISSTRV END
    WHERE A_ARCPPM.ISARC = :ISN )";

constexpr char kSums[] = R"(
    SELECT N_SIFRS.PM, N_SIFRS.PLUS, N_SIFRS.NOS, N_SIFRS.SIFRS,
           SUM(%1.SUMMA) SUMMA, SUM(%1.DD) DD, SUM(%1.ST) ST )";
constexpr char kSumsOrder[] = R"(
    GROUP BY N_SIFRS.PM, N_SIFRS.PLUS, N_SIFRS.NOS, N_SIFRS.SIFRS
    ORDER BY N_SIFRS.PM, N_SIFRS.SIFRS, N_SIFRS.NOS)";

}  // namespace

QString OpenMonthLinesSql() {
  return QString(R"(
      SELECT A_PPM.ISN, A_PPM.MEN, A_PPM.SUMMA, A_PPM.DD, A_PPM.ST, A_PPM.ISKADRI, A_PPM.APR_NR,
             A_PPM.DATUMS, N_SIFRS.PM, N_SIFRS.PLUS, N_SIFRS.NOS, N_SIFRS.SIFRS, N_SIFRS.DIEN_AUTO,
             N_STRV.STRV_NOS)") +
         kOpenMonthLines + "ORDER BY N_SIFRS.PM, N_SIFRS.SIFRS, A_PPM.MEN, A_PPM.SUMMA";
}

QString OpenMonthLineSumsSql() {
  return QString(kSums).arg("A_PPM") + kOpenMonthLines + kSumsOrder;
}

QString ArchivedLinesSql() {
  return QString(R"(
      SELECT A_ARCPPM.*, N_SIFRS.PM, N_SIFRS.PLUS, N_SIFRS.NOS, N_SIFRS.SIFRS, N_STRV.STRV_NOS)") +
         kArchivedLines + "ORDER BY N_SIFRS.PM, N_SIFRS.SIFRS, A_ARCPPM.MEN, A_ARCPPM.SUMMA";
}

QString ArchivedLineSumsSql() {
  return QString(kSums).arg("A_ARCPPM") + kArchivedLines + kSumsOrder;
}

LineTotals TotalsOf(const Rows& lines) {
  LineTotals totals;
  for (const Row& line : lines) {
    const double amount = line.Double("SUMMA");
    if (line.Text("PM") == "+") totals.gross += amount;
    totals.paid_out += line.Int("PLUS") * amount;
    if (line.Text("SIFRS").trimmed() == "US") totals.employer += amount;
  }
  return {.gross = RoundTo(totals.gross, 2),
          .paid_out = RoundTo(totals.paid_out, 2),
          .employer = RoundTo(totals.employer, 2)};
}

void UpdateEmployeeMonth(int employee) { Db().Call("SET_VUDU", {{"iskadri", employee}}); }

void HoldLineForChange(int employee, QDate read_for) {
  const QDate month = HoldMonthForEntry(read_for);
  if (PayClosed(HoldEmployeeForEntry(employee))) {
    throw Error(QString("%1 alga par %2 jau ir noslēgta, tāpēc tās rindas vairs nevar labot vai "
                        "dzēst.")
                    .arg(GetFieldText("N_KADRI", "VARDS", employee) + " " +
                             GetFieldText("N_KADRI", "UZVARDS", employee).trimmed(),
                         MonthCaption(month)));
  }
}

void FollowOpenMonth(const std::function<void()>& change) {
  try {
    change();
  } catch (const MonthClosedForEntry&) {
    // Read after the change was undone, so that the sheet shows the month now open.
    DataSet& parameters = DataUnitXE().Parameters();
    if (!parameters.IsEditing()) parameters.RefreshRow();
    throw;
  }
}

void DeleteOpenMonthLine(int line, QDate read_for) {
  FollowOpenMonth([&] {
    // The other connections are seen as they are when the transaction first looks at them.
    Db().Commit();
    UnitOfWork unit;
    // A closing takes the month's lines away: the month first, and then whether the line is there.
    HoldMonthForEntry(read_for);
    const QVariant employee =
        Db().SelectValue("SELECT ISKADRI FROM A_PPM WHERE ISN = :ISN", {{"ISN", line}});
    if (employee.isNull()) return;
    HoldLineForChange(employee.toInt(), read_for);
    Db().Execute("DELETE FROM A_PPM WHERE ISN = :ISN", {{"ISN", line}});
    UpdateEmployeeMonth(employee.toInt());
    unit.Commit();
  });
}

bool UpdateArchivePaidSum(int isarc) {
  return Db().Execute(R"(
      UPDATE A_ARC a SET SUMMA_IZM = (
          SELECT COALESCE(SUM(s.PLUS * l.SUMMA), 0) FROM A_ARCPPM l JOIN N_SIFRS s ON s.ISN = l.ISSIFRS
          WHERE l.ISARC = a.ISN)
      WHERE a.ISN = :isarc AND a.SUMMA_IZM IS DISTINCT FROM (
          SELECT COALESCE(SUM(s.PLUS * l.SUMMA), 0) FROM A_ARCPPM l JOIN N_SIFRS s ON s.ISN = l.ISSIFRS
          WHERE l.ISARC = a.ISN))",
                      {{"isarc", isarc}}) > 0;
}

}  // namespace meldrux
