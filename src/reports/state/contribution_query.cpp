#include "reports/state/contribution_query.h"

#include <map>

#include "core/currency.h"
#include "core/months.h"
#include "platform/db/database.h"
#include "platform/formats/latvian.h"

namespace meldrux {
namespace {

constexpr char kLeftLastMonth[] = "n_kadri.dat_lidz >= :last_month AND n_kadri.dat_lidz < :men_s";

// %1 is the table that says who the employee was in the month. The sums are filled in afterwards.
constexpr char kColumns[] = R"(
    %1.isstrv, %1.isamats, %1.uzvards, %1.vards, n_kadri.tab_nr, n_kadri.per_kods,
    %1.pensionars, %1.pensionars_izd, %1.invalids, %1.nav_sn, %1.has_risk, %1.agreement_type,
    n_kadri.no_salary, %1.soc_uzn, IIF(n_kadri.no_salary = 1, %1.vudu, 0) AS vudu,
    0e0 AS ienak, 0e0 AS summa_sn, 0e0 AS us, 0e0 AS sn_dar,
    0e0 AS ienak1, 0e0 AS summa_sn1, 0e0 AS us1, 0e0 AS sn_dar1,
    0e0 AS sn_uzn, 0e0 AS sn_uzn1, 0e0 AS in_dar, 1 AS iemveic, n_kadri.isn, 0e0 AS apdr_ienakums,
    %2 AS apr_status, n_kadri.dat_lidz, %1.nerezid,
    IIF(DATEADD(15 YEAR TO n_kadri.dzg) > :men_b, 1, 0) AS nepilngadigs_less,
    %3 AS stundas, a_arcprm.min_vudu)";

// The one closed month whose record stands for the employee, or NULL: his present record counts
// only then, so that a later correction does not list him a second time.
QString ClosedMonthOfEmployee() {
  return QString(R"((
      SELECT MAX(p.men_s) FROM a_arcprm p JOIN a_arc a ON a.isarcprm = p.isn + 0
      WHERE a.iskadri = n_kadri.isn AND p.men_s BETWEEN :earliest AND :men_kadri
        AND (p.men_s = :men_kadri OR %1)
        AND EXISTS (SELECT 1 FROM a_arcppm l WHERE l.isarc = a.isn)))")
      .arg(kLeftLastMonth);
}

QString GroupFilter(const ContributionRequest& request, TableSet tables) {
  const bool open = tables == TableSet::OpenMonth;
  const QString staff = open ? "n_kadri" : "a_arc";
  const QString not_left = "(n_kadri.dat_lidz IS NULL OR n_kadri.dat_lidz >= :men_s)";
  const QString employed =
      open ? "n_kadri.apr_status >= 0" : "n_kadri.dat_no <= :men_b AND " + not_left;
  const QString leaver = QString(open ? "n_kadri.apr_status < 0 AND " : "") + kLeftLastMonth;

  using enum ContributionGroup;
  switch (request.group) {
    case FullyInsured:
    case Disabled:
      return QString(
                 "COALESCE(%1.pensionars, 'F') = 'F' AND COALESCE(%1.pensionars_izd, 'F') = 'F' "
                 "AND %2")
          .arg(staff, employed);
    case OldAgePensioners:
      return staff + ".pensionars = 'T' AND " + employed;
    case ServicePensioners:
      return staff + ".pensionars_izd = 'T' AND " + employed;
    case Aged15To17:
      return "DATEADD(15 YEAR TO n_kadri.dzg) <= :men_b AND "
             "DATEADD(18 YEAR TO n_kadri.dzg) > :men_b AND " +
             employed;
    case Under15:
      return "DATEADD(15 YEAR TO n_kadri.dzg) > :men_b AND " + employed;
    case Leavers:
      return request.tax_offset ? leaver : "FALSE";
    case File:
      break;
  }
  if (!open) return request.tax_offset ? "TRUE" : not_left;
  return "(n_kadri.apr_status <> -1" + (request.tax_offset ? " OR " + leaver : "") + ")";
}

QString EmployeesSql(const ContributionRequest& request) {
  const auto conditions = [&](TableSet tables) {
    return GroupFilter(request, tables) + " " + request.selection.GetWhere("AND", tables);
  };
  const QString closed_hours = request.tax_offset
                                   ? "IIF(n_kadri.dat_lidz < :men_kadri, 0, a_arc.nostr_st)"
                                   : "a_arc.nostr_st";
  return QString(R"(
      SELECT %1 FROM a_arcprm CROSS JOIN n_kadri
      WHERE a_arcprm.men_s = :men_s AND %2 IS NULL AND %3
        AND EXISTS (SELECT 1 FROM a_ppm l
                    WHERE l.iskadri = n_kadri.isn AND DATEADD(MONTH, l.men, l.datums) = :men_s)
      UNION ALL
      SELECT %4 FROM a_arcprm
      JOIN a_arc ON a_arc.isarcprm = a_arcprm.isn
      JOIN n_kadri ON n_kadri.isn = a_arc.iskadri
      WHERE a_arcprm.men_s BETWEEN :earliest AND :men_kadri AND a_arcprm.men_s + 0 = %2 AND %5
      %6)")
      .arg(QString(kColumns).arg("n_kadri", "0", "n_kadri.nostr_st"), ClosedMonthOfEmployee(),
           conditions(TableSet::OpenMonth),
           QString(kColumns).arg("a_arc", "n_kadri.apr_status", closed_hours),
           conditions(TableSet::Archive), request.selection.GetOrderByPosition("ORDER BY"));
}

// A line is entered in one month and is for the month MEN months from it. Pay ahead is declared in
// the month it is for; a correction, which reaches back, in the month it was entered in.
constexpr char kSumsSql[] = R"(
    SELECT iskadri, pamat_val,
           SUM(IIF(income AND own, summa, 0)) AS ienak,
           SUM(IIF(insured AND own, summa, 0)) AS summa_sn,
           SUM(IIF(sifrs = 'US' AND own, summa, 0)) AS us,
           SUM(IIF(sifrs = 'SN' AND own, summa, 0)) AS sn_dar,
           SUM(IIF(income AND correction, summa, 0)) AS ienak1,
           SUM(IIF(insured AND correction, summa, 0)) AS summa_sn1,
           SUM(IIF(sifrs = 'US' AND correction, summa, 0)) AS us1,
           SUM(IIF(sifrs = 'SN' AND correction, summa, 0)) AS sn_dar1,
           SUM(IIF(sifrs = 'IN' AND entered = :tax_month, summa, 0)) AS in_dar,
           SUM(IIF(pm = '?' AND meant = :men_s, summa, 0)) AS apdr_ienakums
    FROM (
      SELECT l.iskadri, l.pamat_val, l.summa, l.entered, l.meant, s.sifrs, s.pm,
             s.sifrs = 'ATK' OR s.regular = 1 AS income, s.soc_uzn = 'T' AS insured,
             l.men >= 0 AND l.meant = :men_s AS own, l.men < 0 AND l.entered = :men_s AS correction
      FROM (
        SELECT l.iskadri, l.issifrs, l.summa, l.men, l.datums AS entered,
               DATEADD(MONTH, l.men, l.datums) AS meant, IIF(p.isn IS NULL, :currency, p.pamat_val)
               AS pamat_val
        FROM a_ppm l LEFT JOIN a_arcprm p ON p.men_s = l.datums
        UNION ALL
        SELECT a.iskadri, l.issifrs, l.summa, l.men, p.men_s, DATEADD(MONTH, l.men, p.men_s),
               p.pamat_val
        FROM a_arcprm p JOIN a_arc a ON a.isarcprm = p.isn JOIN a_arcppm l ON l.isarc = a.isn
        WHERE l.men <> 0 OR p.men_s IN (:men_s, :tax_month)
      ) l LEFT JOIN n_sifrs s ON s.isn = l.issifrs)
    GROUP BY iskadri, pamat_val)";

constexpr std::array kSums = {"IENAK",     "SUMMA_SN", "US",      "SN_DAR", "IENAK1",
                              "SUMMA_SN1", "US1",      "SN_DAR1", "IN_DAR", "APDR_IENAKUMS"};

void FillInSums(Rows& employees, const ContributionRequest& request) {
  const Currency currency = MonthCurrency(request.month);
  std::map<int, Rows> sums_by_currency;
  for (Row& sums :
       Db().Select(kSumsSql, {{"men_s", request.month},
                              {"tax_month", AddMonths(request.month, request.tax_offset ? -1 : 0)},
                              {"currency", currency}})) {
    sums_by_currency[sums.Int("ISKADRI")].push_back(std::move(sums));
  }
  for (Row& employee : employees) {
    const Rows& own = sums_by_currency[employee.Int("ISN")];
    for (const char* name : kSums) {
      double total = 0;
      for (const Row& sums : own) {
        total += ConvertCurrency(sums.Double(name), CurrencyOf(sums.Int("PAMAT_VAL")), currency);
      }
      employee.Set({name, RoundTo(total, 2)});
    }
  }
}

}  // namespace

Rows ReadContributionRows(const ContributionRequest& request) {
  const QDate last_month = AddMonths(request.month, -1);
  const QDate staff_month =
      request.group == ContributionGroup::Leavers ? last_month : request.month;
  const bool with_leavers = request.group == ContributionGroup::File && request.tax_offset;
  Rows employees =
      Db().Select(EmployeesSql(request), {{"men_s", request.month},
                                          {"men_b", MonthEnd(request.month)},
                                          {"last_month", last_month},
                                          {"men_kadri", staff_month},
                                          {"earliest", with_leavers ? last_month : staff_month}});
  FillInSums(employees, request);
  return employees;
}

}  // namespace meldrux
