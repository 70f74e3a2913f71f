#include "reports/postings/posting_source.h"

#include "platform/db/database.h"
#include "platform/formats/latvian.h"

namespace meldrux {
namespace {

// The employee's columns; %1 is the table of his figures in the month, %2 that of its rates.
constexpr char kEmployeeColumns[] = R"(
    n_kadri.isn, n_kadri.vards, n_kadri.uzvards, n_kadri.per_kods, n_kadri.pers_konts,
    %1.isstrv AS unit, n_kadri.isstrv AS current_unit, %1.has_risk,
    n_kadri.cc, n_kadri.proj, n_kadri.brand, n_kadri.no_salary, %1.soc_uzn,
    IIF(n_kadri.no_salary = 1 OR %1.nav_sn = 1 OR %1.agreement_type = 2, 0,
        EMPLOYER_RATE(%2.men_s, %1.invalids, %1.pensionars, %1.pensionars_izd)) AS employer_rate)";

QString EmployeesSql(PostingMonth month, const Selection& selection) {
  if (month.closed) {
    return QString(R"(
        SELECT %1, 0 AS by_hours, 0 AS summa_15gad
        FROM a_arc
        JOIN a_arcprm ON a_arcprm.isn = a_arc.isarcprm
        JOIN n_kadri ON n_kadri.isn = a_arc.iskadri
        WHERE a_arc.isarcprm = :isarcprm
          AND (EXISTS (SELECT 1 FROM a_arcppm l WHERE l.isarc = a_arc.isn)
               OR (n_kadri.no_salary = 1 AND a_arc.soc_uzn <> 0))
        %2)")
        .arg(QString(kEmployeeColumns).arg("a_arc", "a_arcprm"),
             selection.GetWhere("AND", TableSet::Archive));
  }
  return QString(R"(
      SELECT %1,
             IIF(n_kadri.tl = 'T' AND DATEDIFF(MONTH, n_kadri.dzg, n_prm.men_s) = 15 * 12, 1, 0)
               AS by_hours,
             n_kadri.summa_15gad
      FROM n_kadri CROSS JOIN n_prm
      WHERE (EXISTS (SELECT 1 FROM a_ppm l WHERE l.iskadri = n_kadri.isn AND l.datums = n_prm.men_s)
             OR (n_kadri.no_salary = 1 AND n_kadri.soc_uzn <> 0))
      %2)")
      .arg(QString(kEmployeeColumns).arg("n_kadri", "n_prm"),
           selection.GetWhere("AND", TableSet::OpenMonth, {.parameters = true}));
}

// A line's unit of 0, -1 or none is the employee's.
QString LinesSql(PostingMonth month, const Selection& selection) {
  if (month.closed) {
    return QString(R"(
        SELECT a_arc.iskadri, a_arcppm.issifrs, a_arcppm.apr_nr, COALESCE(a_arcppm.men, 0) AS men,
               a_arcppm.summa, a_arc.isstrv AS line_unit, a_arc.isstrv AS employee_unit,
               COALESCE(a_arcppm.isstrv, 0) AS booked_unit,
               INSURED_SHARE(n_kadri.dzg, DATEADD(MONTH, COALESCE(a_arcppm.men, 0), a_arcprm.men_s))
                 AS insured_share
        FROM a_arcppm
        JOIN a_arc ON a_arc.isn = a_arcppm.isarc
        JOIN a_arcprm ON a_arcprm.isn = a_arc.isarcprm
        JOIN n_kadri ON n_kadri.isn = a_arc.iskadri
        WHERE a_arc.isarcprm = :isarcprm %1
        ORDER BY a_arcppm.isn)")
        .arg(selection.GetWhere("AND", TableSet::Archive, {.pay_lines = true}));
  }
  return QString(R"(
      SELECT a_ppm.iskadri, a_ppm.issifrs, a_ppm.apr_nr, COALESCE(a_ppm.men, 0) AS men,
             a_ppm.summa, IIF(a_ppm.isstrv > 0, a_ppm.isstrv, n_kadri.isstrv) AS line_unit,
             n_kadri.isstrv AS employee_unit,
             IIF(n_kadri.tl = 'T' AND COALESCE(a_ppm.men, 0) = 0
                   AND DATEDIFF(MONTH, n_kadri.dzg, n_prm.men_s) = 15 * 12,
                 n_kadri.isstrv, COALESCE(a_ppm.isstrv, 0)) AS booked_unit,
             INSURED_SHARE(n_kadri.dzg, DATEADD(MONTH, COALESCE(a_ppm.men, 0), n_prm.men_s))
               AS insured_share
      FROM a_ppm
      JOIN n_prm ON n_prm.men_s = a_ppm.datums
      JOIN n_kadri ON n_kadri.isn = a_ppm.iskadri
      WHERE 1 = 1 %1
      ORDER BY a_ppm.isn)")
      .arg(selection.GetWhere("AND", TableSet::OpenMonth, {.pay_lines = true, .parameters = true}));
}

}  // namespace

PostingSource::PostingSource(PostingMonth month, const Selection& selection) {
  ReadUnitsAndPayCodes();
  ReadEmployees(month, selection);
  ReadLines(month, selection);
  risk_duty_ =
      month.closed
          ? Db().SelectValue("SELECT risk FROM a_arcprm WHERE isn = :isarcprm",
                             {{"isarcprm", *month.closed}})
                .toDouble()
          : Db().SelectValue(
                    "SELECT a_arcprm.risk FROM a_arcprm JOIN n_prm ON n_prm.men_s = a_arcprm.men_s")
                .toDouble();
}

void PostingSource::ReadUnitsAndPayCodes() {
  for (const Row& unit :
       Db().Select("SELECT isn, strv_nos, strv_kods, cost_centre, nav_dimensija FROM n_strv")) {
    units_[unit.Int("ISN")] = {.name = unit.Text("STRV_NOS"),
                               .code = unit.Text("STRV_KODS"),
                               .cost_centre = unit.Text("COST_CENTRE"),
                               .dimension = unit.Text("NAV_DIMENSIJA")};
  }
  for (const Row& code : Db().Select("SELECT isn, sifrs, nos, pm FROM n_sifrs")) {
    pay_codes_[code.Int("ISN")] = {
        .code = code.Text("SIFRS"), .name = code.Text("NOS"), .mark = code.Text("PM")};
  }
}

void PostingSource::ReadEmployees(PostingMonth month, const Selection& selection) {
  const Params params = {{"isarcprm", month.closed.value_or(0)}};
  for (const Row& row : Db().Select(EmployeesSql(month, selection), params)) {
    PostingEmployee employee{.key = row.Int("ISN"),
                             .first_name = row.Text("VARDS").trimmed(),
                             .surname = row.Text("UZVARDS").trimmed(),
                             .personal_code = row.Text("PER_KODS").trimmed(),
                             .personal_account = row.Text("PERS_KONTS"),
                             .unit = row.Int("UNIT"),
                             .current_unit = row.Int("CURRENT_UNIT"),
                             .has_risk = row.Int("HAS_RISK") == 1,
                             .cost_centre = row.Text("CC"),
                             .project = row.Text("PROJ"),
                             .brand = row.Text("BRAND"),
                             .contribution = row.Double("SOC_UZN"),
                             .employer_rate = row.Double("EMPLOYER_RATE")};
    if (row.Int("NO_SALARY") == 1) employee.unbooked_contribution = row.Double("SOC_UZN");
    if (row.Int("BY_HOURS") == 1) employee.earned_since_15 = row.Double("SUMMA_15GAD");
    employees_.emplace(employee.key, std::move(employee));
  }
}

void PostingSource::ReadLines(PostingMonth month, const Selection& selection) {
  std::map<int, bool> insured_codes;
  for (const Row& code : Db().Select("SELECT isn, soc_uzn FROM n_sifrs")) {
    insured_codes[code.Int("ISN")] = code.Text("SOC_UZN") == "T";
  }
  const Params params = {{"isarcprm", month.closed.value_or(0)}};
  for (const Row& row : Db().Select(LinesSql(month, selection), params)) {
    const int employee = row.Int("ISKADRI");
    // The selection may choose pay codes, which leaves out employees who have other lines only.
    if (!employees_.contains(employee)) continue;
    const int pay_code = row.Int("ISSIFRS");
    lines_of_employee_[employee].push_back(lines_.size());
    lines_.push_back({.employee = employee,
                      .pay_code = pay_code,
                      .code = PayCode(pay_code).code,
                      .calculation = row.Int("APR_NR"),
                      .month_offset = row.Int("MEN"),
                      .amount = row.Double("SUMMA"),
                      .line_unit = row.Int("LINE_UNIT"),
                      .employee_unit = row.Int("EMPLOYEE_UNIT"),
                      .insured = insured_codes[pay_code],
                      .booked_unit = row.Int("BOOKED_UNIT"),
                      .insured_share = row.Double("INSURED_SHARE")});
  }
}

const PostingUnit& PostingSource::Unit(int key) const {
  static const PostingUnit kNone;
  const auto found = units_.find(key);
  return found == units_.end() ? kNone : found->second;
}

const PostingPayCode& PostingSource::PayCode(int key) const {
  static const PostingPayCode kNone;
  const auto found = pay_codes_.find(key);
  return found == pay_codes_.end() ? kNone : found->second;
}

int PostingSource::PayCodeKey(const QString& code) const {
  for (const auto& [key, pay_code] : pay_codes_) {
    if (pay_code.code == code) return key;
  }
  return 0;
}

double PostingSource::EmployerContribution(
    int employee, const std::function<bool(const PostingLine&)>& counts) const {
  const PostingEmployee& who = Employee(employee);
  if (who.employer_rate == 0) return 0;
  const auto found = lines_of_employee_.find(employee);
  if (found == lines_of_employee_.end()) return 0;

  struct Base {
    double all = 0;
    double counted = 0;
    double share = 1;
  };
  std::map<std::tuple<int, int, int>, Base> bases;
  for (const size_t index : found->second) {
    const PostingLine& line = lines_[index];
    if (!line.insured) continue;
    Base& base = bases[{line.calculation, line.month_offset, line.booked_unit}];
    base.all += line.amount;
    if (counts(line)) base.counted += line.amount;
    base.share = line.insured_share;
  }
  double total = 0;
  for (const auto& [group, base] : bases) {
    if (base.counted == 0) continue;
    const bool own_month = std::get<1>(group) == 0;
    const double pay = who.earned_since_15 && own_month
                           ? (base.all == 0 ? 0 : *who.earned_since_15 * base.counted / base.all)
                           : base.counted * base.share;
    total += RoundTo(pay * who.employer_rate / 100, 2);
  }
  return RoundTo(total, 2);
}

}  // namespace meldrux
