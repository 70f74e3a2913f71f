#include "reports/surveys/pay_structure_survey.h"

#include <map>

#include "core/event_kind.h"
#include "core/months.h"
#include "platform/db/database.h"
#include "platform/formats/latvian.h"
#include "reports/surveys/survey_file.h"
#include "reports/surveys/survey_period.h"

namespace meldrux {
namespace {

constexpr int kFullWeek = 40;

// Those employed on 31 October who have a position, a schedule and a closed month of the year.
// "+ 0" here and below has the engine read the year's months first, not every employee's whole
// history.
constexpr char kStaffSql[] = R"(
    SELECT n_kadri.isn, n_kadri.vards, n_kadri.uzvards, n_kadri.vs, n_kadri.dzg, n_kadri.per_kods,
           n_izgl.izgl_kods, n_amats.amats_kods, n_amats.amats_nos, n_dgr.nep_sl,
           COALESCE(n_dgr.s1, 0) + COALESCE(n_dgr.s2, 0) + COALESCE(n_dgr.s3, 0) +
           COALESCE(n_dgr.s4, 0) + COALESCE(n_dgr.s5, 0) + COALESCE(n_dgr.s6, 0) +
           COALESCE(n_dgr.s7, 0) AS grafika_stundas,
           n_kadri.agreement_type2, n_kadri.dat_no, n_kadri.dat_lidz, COUNT(*) AS menesi
    FROM n_kadri
    JOIN n_amats ON n_amats.isn = n_kadri.isamats
    JOIN n_dgr ON n_dgr.isn = n_kadri.isdgr
    LEFT JOIN n_izgl ON n_izgl.isn = n_kadri.isizgl
    JOIN a_arc ON a_arc.iskadri + 0 = n_kadri.isn
    JOIN a_arcprm ON a_arcprm.isn = a_arc.isarcprm
    WHERE a_arcprm.men_s BETWEEN :january AND :december
      AND n_kadri.dat_no <= :oktobris
      AND (n_kadri.dat_lidz >= :oktobris OR n_kadri.dat_lidz IS NULL) %1
    GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14
    ORDER BY 3, 2, 1)";

// Everybody's pay of the year, whatever is selected: a sum of no lines is NULL.
constexpr char kPaySql[] = R"(
    SELECT a_arc.iskadri, %1
    FROM a_arcprm
    JOIN a_arc ON a_arc.isarcprm = a_arcprm.isn + 0
    JOIN a_arcppm ON a_arcppm.isarc = a_arc.isn + 0
    JOIN n_sifrs ON n_sifrs.isn = a_arcppm.issifrs
    WHERE a_arcprm.men_s BETWEEN :january AND :december
    GROUP BY 1)";

constexpr char kPayment[] = "n_sifrs.pm = '+'";
constexpr char kOctober[] = "EXTRACT(MONTH FROM a_arcprm.men_s) = 10 AND ";

struct PaySum {
  std::optional<double> PayStructureEmployee::*sum;
  QString lines;
  const char* of = "a_arcppm.summa";
};

const std::vector<PaySum>& PaySums() {
  static const std::vector<PaySum> sums = {
      {&PayStructureEmployee::gross, kPayment},
      {&PayStructureEmployee::regular, QString(kPayment) + " AND n_sifrs.regular = 1"},
      {&PayStructureEmployee::vacation_days, "n_sifrs.sifrs = '04'", "a_arcppm.dd"},
      {&PayStructureEmployee::october_regular,
       kOctober + QString(kPayment) + " AND n_sifrs.regular = 1"},
      {&PayStructureEmployee::october_overtime,
       kOctober + QString(kPayment) + " AND n_sifrs.sifrs = 'VS'"},
      {&PayStructureEmployee::october_shifts,
       kOctober + QString(kPayment) + " AND n_sifrs.sifrs IN ('NS', 'SS')"},
      {&PayStructureEmployee::october_hours, kOctober + QString(kPayment), "a_arcppm.st"},
      {&PayStructureEmployee::october_overtime_hours,
       kOctober + QString(kPayment) + " AND n_sifrs.sifrs = 'VS'", "a_arcppm.st"},
      {&PayStructureEmployee::october_sick_days, kOctober + QString("n_sifrs.sifrs = '02'"),
       "a_arcppm.dd"},
  };
  return sums;
}

QString PaySql() {
  QStringList columns;
  for (size_t i = 0; i < PaySums().size(); ++i) {
    const PaySum& sum = PaySums()[i];
    columns << QString("SUM(IIF(%1, %2, NULL)) AS sum%3").arg(sum.lines, sum.of).arg(i);
  }
  return QString(kPaySql).arg(columns.join(",\n           "));
}

// Child-care, pregnancy, unpaid and paternity leave, and sick leave sheets B: the time that the
// bureau does not count as a month with pay.
constexpr char kAbsencesSql[] = R"(
    SELECT iskadri, dat_s, dat_b FROM a_izm
    WHERE ((isim = :vacation AND kods1 IN (:child_care, :pregnancy, :unpaid, :paternity))
           OR (isim = :sick_leave AND kods = 1))
      AND dat_s <= :year_end AND dat_b >= :year_start)";

void AddPay(PayStructureEmployee& employee, const Row& sums) {
  for (size_t i = 0; i < PaySums().size(); ++i) {
    const QString column = "SUM" + QString::number(i);
    if (!sums.IsNull(column)) employee.*PaySums()[i].sum = sums.Double(column);
  }
}

struct Absence {
  QDate from, to;
};

// The share of each month of the year that he was employed and not away, in whole months.
double MonthsWithPay(int year, QDate hired, QDate left, const std::vector<Absence>& absences) {
  double months = 0;
  for (int month = 1; month <= 12; ++month) {
    QDate start(year, month, 1);
    QDate end = MonthEnd(start);
    const int days = static_cast<int>(start.daysTo(end)) + 1;
    if (hired.isValid() && hired > start) start = hired;
    if (left.isValid() && left <= end) end = left;
    int worked = static_cast<int>(start.daysTo(end)) + 1;
    int idle = days - worked;
    for (const Absence& absence : absences) {
      if (absence.from > end || absence.to < start) continue;
      const QDate from = std::max(absence.from, start);
      const QDate to = std::min(absence.to, end);
      const int away = std::max(static_cast<int>(from.daysTo(to)) + 1, 0);
      idle += away;
      worked -= away;
    }
    if (idle <= 0) {
      months += 1;
    } else {
      months += std::max(static_cast<double>(worked) / (worked + idle), 0.0);
    }
  }
  return std::trunc(months);
}

PayStructureEmployee EmployeeOf(const Row& row, int year) {
  PayStructureEmployee e{.key = row.Int("ISN"),
                         .first_name = row.Text("VARDS").trimmed(),
                         .surname = row.Text("UZVARDS").trimmed(),
                         .born = row.Date("DZG"),
                         .personal_code = row.Text("PER_KODS").trimmed(),
                         .education = row.Text("IZGL_KODS"),
                         .profession_code = row.Text("AMATS_KODS"),
                         .profession = row.Text("AMATS_NOS"),
                         .weekly_hours = row.Double("GRAFIKA_STUNDAS"),
                         .hired = row.Date("DAT_NO"),
                         .left = row.Date("DAT_LIDZ"),
                         .years_employed = year - row.Date("DAT_NO").year(),
                         .archive_months = row.Int("MENESI")};
  const QString sex = row.Text("VS");
  e.sex = sex == "V" ? 2 : sex == "S" ? 1 : 0;
  if (!row.IsNull("NEP_SL")) e.part_time = row.Int("NEP_SL");
  if (!row.IsNull("AGREEMENT_TYPE2")) e.contract = row.Int("AGREEMENT_TYPE2");
  return e;
}

QString Whole(std::optional<double> value) {
  return QString::number(static_cast<long long>(RoundTo(value.value_or(0), 0)));
}

void EmployeeCells(SurveyFile& file, const PayStructureEmployee& e, const QString& code) {
  const auto cell = [&](int column, const QString& value) { file.Cell("B", column, value, code); };
  const auto text_cell = [&](int column, const QString& value) {
    if (!value.isEmpty()) cell(column, value);
  };
  cell(2, QString::number(e.sex));
  // A cell with no birth date would be empty, which the bureau does not take.
  if (!e.personal_code.isEmpty() && e.born.isValid()) cell(3, FormatDate(e.born));
  text_cell(4, e.education);
  text_cell(5, e.profession_code);
  text_cell(6, e.profession);
  cell(7, e.part_time ? FormatNumber(e.weekly_hours / kFullWeek, 2) : "1");
  if (e.contract) cell(8, QString::number(*e.contract));
  cell(9, QString::number(e.years_employed));
  // Pay of the year is told whenever there is some, even if it rounds to no euro.
  if (e.gross.value_or(0) != 0) cell(10, Whole(e.gross));
  if (e.regular.value_or(0) != 0) cell(11, Whole(e.regular));
  cell(12, QString::number(e.archive_months));
  cell(13, FormatNumber(0, 2));
  cell(14, Whole(e.vacation_days));
  cell(15, Whole(e.october_regular));
  cell(16, Whole(e.october_overtime));
  cell(17, Whole(e.october_shifts));
  cell(18, Whole(e.october_hours));
  cell(19, Whole(e.october_overtime_hours));
  cell(20, e.october_sick_days ? "1" : "0");
}

}  // namespace

PayStructureSurvey ComputePayStructureSurvey(const PayStructureRequest& request) {
  PayStructureSurvey survey{
      .year = SurveyYear(request.year), .year_text = request.year, .agreement = request.agreement};
  const QString selected = request.selection.GetWhere("AND", TableSet::Archive);
  survey.selected = !selected.isEmpty();
  const QDate january(survey.year, 1, 1);
  const QDate december(survey.year, 12, 1);
  const Params year = {
      {"january", january}, {"december", december}, {"oktobris", QDate(survey.year, 10, 31)}};

  std::map<int, size_t> index;
  for (const Row& row : Db().Select(QString(kStaffSql).arg(selected), year)) {
    index[row.Int("ISN")] = survey.employees.size();
    survey.employees.push_back(EmployeeOf(row, survey.year));
  }
  survey.headcount = static_cast<int>(survey.employees.size());
  survey.all_staff = survey.selected
                         ? static_cast<int>(Db().Select(QString(kStaffSql).arg(""), year).size())
                         : survey.headcount;

  for (const Row& sums : Db().Select(PaySql(), {{"january", january}, {"december", december}})) {
    const auto found = index.find(sums.Int("ISKADRI"));
    if (found != index.end()) AddPay(survey.employees[found->second], sums);
  }

  std::map<int, std::vector<Absence>> absences;
  for (const Row& row : Db().Select(kAbsencesSql, {{"vacation", EventKind::Vacation},
                                                   {"child_care", VacationKind::ChildCare},
                                                   {"pregnancy", VacationKind::Pregnancy},
                                                   {"unpaid", VacationKind::Unpaid},
                                                   {"paternity", VacationKind::Paternity},
                                                   {"sick_leave", EventKind::SickLeave},
                                                   {"year_start", january},
                                                   {"year_end", QDate(survey.year, 12, 31)}})) {
    absences[row.Int("ISKADRI")].push_back({row.Date("DAT_S"), row.Date("DAT_B")});
  }
  for (PayStructureEmployee& employee : survey.employees) {
    employee.months_with_pay =
        MonthsWithPay(survey.year, employee.hired, employee.left, absences[employee.key]);
  }
  return survey;
}

QByteArray PayStructureSurveyFile(const PayStructureSurvey& survey) {
  SurveyFile file(SurveyFile::Survey::PayStructure, survey.year_text);
  file.Cell(QString::number(11 + survey.agreement), 2, "1");
  file.Cell("21D", 2, survey.headcount);
  file.Cell("22", 2, survey.headcount);
  file.Cell("23", 2, survey.selected ? 2 : 1);
  file.Cell("24", 2, survey.all_staff);
  int number = 0;
  for (const PayStructureEmployee& employee : survey.employees) {
    EmployeeCells(file, employee, QString("%1").arg(++number, 3, 10, QChar(u'0')));
  }
  return file.Bytes();
}

}  // namespace meldrux
