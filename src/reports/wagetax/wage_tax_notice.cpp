#include "reports/wagetax/wage_tax_notice.h"

#include <QCollator>
#include <map>

#include "core/months.h"
#include "platform/db/database.h"
#include "platform/formats/latvian.h"

namespace meldrux {
namespace {

// A line of the month belongs to the year's notice, unless it is December's pay for more of the
// following months than the notice takes in. The same rule as the database's MONTH_OFFSET, which
// costs a call on every line.
QString InTheYear(const QString& month, const QString& offset) {
  return QString("(EXTRACT(MONTH FROM %1) <> 12 OR COALESCE(%2, 0) <= :following)")
      .arg(month, offset);
}

// The sums of one employee's lines of one month; %1 is the table of the lines.
constexpr char kSums[] = R"(
    SUM(IIF(n_sifrs.pm = '+', %1.summa, 0)) - SUM(IIF(n_sifrs.sifrs = 'APD', %1.summa, 0))
      + SUM(IIF(n_sifrs.pm = '?', %1.summa, 0)) AS brutto,
    SUM(IIF(n_sifrs.neapl_ien = 'T', %1.summa, 0)) AS neapl_ien,
    SUM(IIF(n_sifrs.att_izd = 'T', %1.summa, 0)) + SUM(IIF(n_sifrs.pm = '?', %1.summa, 0))
      AS att_izd,
    SUM(IIF(n_sifrs.sifrs = 'SN', %1.summa, 0)) AS soc_nod,
    SUM(IIF(n_sifrs.sifrs = 'IN', %1.summa, 0)) AS ien_nod,
    SUM(IIF(n_sifrs.sifrs = 'PF', %1.summa, 0)) AS pensiju_fonds)";

// Who the employee was in the month. %1 the employee's figures of the month, %2 its rates, %3 its
// month, %4 the minimum, %5 the date the tax booklet was handed in.
constexpr char kRecordColumns[] = R"(
    n_kadri.isn AS iskadri, %2.in_zimes, %1.fin_kods, %1.vards, %1.uzvards, n_kadri.per_kods,
    n_kadri.dat_no, n_kadri.dat_lidz, %1.atv_apg_kopa AS atv_apg, %1.atv_rep_kopa AS atv_rep,
    %1.atv_nac_kopa AS atv_nac, %1.atv_inv_kopa AS atv_inv, %4 AS neapl_min, %5 AS iesn_gram,
    n_kadri.adr_street, n_kadri.adr_city, n_kadri.adr_index, n_kadri.status, n_kadri.gr_kods,
    %3 AS men_s, s.brutto, s.neapl_ien, s.att_izd, s.soc_nod, s.ien_nod, s.pensiju_fonds)";

// The tax booklet's date, and for a transition month the conditions on who is reported.
struct Variant {
  QString handed_in;
  QString conditions;
};

Variant VariantOf(const WageTaxRequest& request, const QString& month) {
  if (!request.transition) return {"CAST(NULL AS DATE)", ""};
  return {"n_kadri.iesn_gram", QString(R"(
      AND (n_kadri.dat_lidz IS NULL OR n_kadri.dat_lidz >= :dat_lidz)
      AND (n_kadri.iesn_gram IS NULL OR %1 >= n_kadri.iesn_gram OR n_kadri.iesn_gram > :dat_lidz))")
                                   .arg(month)};
}

// Closed months, each employee's record of a month summed first. %1 the columns, %2 the
// conditions on the month and its lines.
QString ClosedPart(const WageTaxRequest& request, const QString& columns,
                   const QString& conditions) {
  return QString(R"(
      SELECT %1 FROM (
        SELECT a_arc.isn AS record, %2 FROM a_arcppm
        JOIN a_arc ON a_arc.isn = a_arcppm.isarc
        JOIN a_arcprm ON a_arcprm.isn = a_arc.isarcprm
        JOIN n_sifrs ON n_sifrs.isn = a_arcppm.issifrs
        JOIN n_kadri ON n_kadri.isn = a_arc.iskadri
        WHERE (a_arc.nerezid = 0 OR a_arc.nerezid IS NULL) %3 %4
        GROUP BY a_arc.isn) s
      JOIN a_arc ON a_arc.isn = s.record
      JOIN a_arcprm ON a_arcprm.isn = a_arc.isarcprm
      JOIN n_kadri ON n_kadri.isn = a_arc.iskadri)")
      .arg(columns, QString(kSums).arg("a_arcppm"), conditions,
           request.selection.GetWhere("AND", TableSet::Archive, {.pay_lines = true}));
}

QString ClosedMonthsSql(const WageTaxRequest& request) {
  const Variant variant = VariantOf(request, "a_arcprm.men_s");
  return ClosedPart(
      request,
      QString(kRecordColumns)
          .arg("a_arc", "a_arcprm", "a_arcprm.men_s", "a_arc.neapl_min_kopa", variant.handed_in),
      "AND a_arcprm.men_s >= :men_s_no AND a_arcprm.men_s <= :men_s_lidz AND " +
          InTheYear("a_arcprm.men_s", "a_arcppm.men") + variant.conditions);
}

// December's lines for the following months belong to the notice of the year they are for. Its
// minimum is the rest of the year's after December's own, which was reported with December.
QString PreviousMonthSql(const WageTaxRequest& request) {
  return ClosedPart(request,
                    QString(kRecordColumns)
                        .arg("a_arc", "a_arcprm", "a_arcprm.men_s",
                             "MAXVALUE(COALESCE(a_arc.neapl_min_kopa - a_arcprm.neapl_min, 0), 0)",
                             "CAST(NULL AS DATE)"),
                    "AND a_arcprm.men_s = :men_s_ieprieks AND a_arcppm.men > 0 "
                    "AND EXTRACT(MONTH FROM a_arcprm.men_s) = 12");
}

// The open-month tables may hold several months; only the open one counts, and only while it has
// its rates.
QString OpenMonthSql(const WageTaxRequest& request) {
  const Variant variant = VariantOf(request, "n_prm.men_s");
  return QString(R"(
      SELECT %1 FROM (
        SELECT n_kadri.isn AS record, %2 FROM a_ppm
        JOIN n_prm ON n_prm.men_s = a_ppm.datums
        JOIN n_sifrs ON n_sifrs.isn = a_ppm.issifrs
        JOIN n_kadri ON n_kadri.isn = a_ppm.iskadri
        WHERE a_ppm.datums >= :men_s_no AND a_ppm.datums <= :men_s_lidz
          AND (n_kadri.nerezid = 0 OR n_kadri.nerezid IS NULL) AND %3 %4 %5
        GROUP BY n_kadri.isn) s
      JOIN n_kadri ON n_kadri.isn = s.record
      CROSS JOIN n_prm
      JOIN a_arcprm t_arcprm ON t_arcprm.men_s = n_prm.men_s AND t_arcprm.men_b = n_prm.men_b)")
      .arg(QString(kRecordColumns)
               .arg("n_kadri", "t_arcprm", "n_prm.men_s", "n_kadri.neapl_min_kopa",
                    variant.handed_in),
           QString(kSums).arg("a_ppm"), InTheYear("n_prm.men_s", "a_ppm.men"), variant.conditions,
           request.selection.GetWhere("AND", TableSet::OpenMonth,
                                      {.pay_lines = true, .parameters = true}));
}

// One row for each employee and month, and the month before apart.
QString NoticeSql(const WageTaxRequest& request) {
  QStringList parts = {ClosedMonthsSql(request)};
  const bool with_previous_month = !request.transition && request.december_months == 0;
  if (with_previous_month) parts << PreviousMonthSql(request);
  parts << OpenMonthSql(request);
  return parts.join("\nUNION ALL\n");
}

// The income the tax is computed from, to the month's decimals of income tax. It may be below 0.
double TaxedIncome(const Row& row) {
  double taxed = row.Double("BRUTTO") - row.Double("NEAPL_IEN") - row.Double("PENSIJU_FONDS");
  for (const char* off : {"NEAPL_MIN", "ATV_APG", "ATV_INV", "ATV_REP", "ATV_NAC", "ATT_IZD"}) {
    taxed -= row.Double(off);
  }
  return RoundTo(taxed, row.Int("IN_ZIMES"));
}

void Count(WageTaxRecipient& recipient, const Row& row) {
  using enum WageTaxRecipient::Amount;
  auto& amounts = recipient.amounts;
  amounts[Gross] += row.Double("BRUTTO");
  amounts[NonTaxableIncome] += row.Double("NEAPL_IEN");
  amounts[NonTaxableMinimum] += row.Double("NEAPL_MIN");
  amounts[DependantsRelief] += row.Double("ATV_APG");
  amounts[DisabilityRelief] += row.Double("ATV_INV");
  amounts[RepressedRelief] += row.Double("ATV_REP");
  amounts[ResistanceRelief] += row.Double("ATV_NAC");
  amounts[Contributions] += row.Double("SOC_NOD");
  amounts[PensionFund] += row.Double("PENSIJU_FONDS");
  amounts[OtherExpenses] += row.Double("ATT_IZD") - row.Double("SOC_NOD");
  amounts[TaxedIncome] += meldrux::TaxedIncome(row);
  amounts[TaxWithheld] += row.Double("IEN_NOD");
  amounts[TaxReviewed] += row.Double("IEN_NOD");
}

void Identify(WageTaxRecipient& recipient, const Row& row) {
  recipient.first_name = row.Text("VARDS").trimmed();
  recipient.surname = row.Text("UZVARDS").trimmed();
  recipient.personal_code = row.Text("PER_KODS").trimmed();
  recipient.territory = row.Text("FIN_KODS").trimmed();
  recipient.street = row.Text("ADR_STREET");
  recipient.city = row.Text("ADR_CITY");
  recipient.postcode = row.Text("ADR_INDEX");
  recipient.booklet_status = row.Text("STATUS");
  recipient.booklet = row.Text("GR_KODS");
}

// Employment within the period, from the day the tax booklet was handed in when that was later.
// A leaver's period may end before it starts.
void SetIncomePeriod(WageTaxRecipient& recipient, const Row& row, QDate start, QDate end) {
  QDate from = row.IsNull("DAT_NO") ? start : std::max(row.Date("DAT_NO"), start);
  const QDate to = row.IsNull("DAT_LIDZ") ? end : std::min(row.Date("DAT_LIDZ"), end);
  if (!row.IsNull("IESN_GRAM") && row.Date("IESN_GRAM") < end) {
    from = std::max(from, row.Date("IESN_GRAM"));
  }
  recipient.IncomeFrom = std::min(from, end);
  recipient.IncomeTo = to;
}

}  // namespace

std::vector<WageTaxRecipient> ReadWageTaxNotice(const WageTaxRequest& request) {
  const QDate end = MonthEnd(request.last_month);
  const Params params = {{"men_s_no", request.first_month},
                         {"men_s_lidz", request.last_month},
                         {"men_s_ieprieks", AddMonths(request.first_month, -1)},
                         {"dat_lidz", end},
                         {"following", request.december_months}};

  std::map<int, WageTaxRecipient> by_employee;
  std::map<int, QDate> latest;
  for (const Row& row : Db().Select(NoticeSql(request), params)) {
    const int key = row.Int("ISKADRI");
    WageTaxRecipient& recipient = by_employee[key];
    recipient.employee = key;
    Count(recipient, row);
    const QDate month = row.Date("MEN_S");
    if (!latest.contains(key) || month >= latest[key]) {
      latest[key] = month;
      Identify(recipient, row);
      SetIncomePeriod(recipient, row, request.first_month, end);
    }
  }

  std::vector<WageTaxRecipient> recipients;
  for (auto& [key, recipient] : by_employee) {
    for (double& amount : recipient.amounts) amount = RoundTo(amount, 2);
    recipients.push_back(std::move(recipient));
  }
  static const QCollator latvian(QLocale(QLocale::Latvian, QLocale::Latvia));
  std::ranges::sort(recipients, [](const WageTaxRecipient& a, const WageTaxRecipient& b) {
    const int by_surname = latvian.compare(a.surname, b.surname);
    if (by_surname != 0) return by_surname < 0;
    const int by_name = latvian.compare(a.first_name, b.first_name);
    return by_name != 0 ? by_name < 0 : a.employee < b.employee;
  });
  return recipients;
}

}  // namespace meldrux
