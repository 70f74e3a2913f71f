#include "reports/surveys/labour_survey.h"

#include <map>
#include <set>

#include "core/months.h"
#include "core/worktime/work_calendar.h"
#include "platform/db/database.h"
#include "platform/formats/latvian.h"
#include "reports/surveys/survey_file.h"
#include "reports/surveys/survey_period.h"

namespace meldrux {
namespace {

constexpr int kChildCareLeave = 5;  // `A_DOK_VEIDS` of the default list
constexpr int kOccupationGroups = 10;
constexpr int kContractForServices = 1;
constexpr double kHoursOfPaidDay = 8;

// The employee's rows of the quarter's closed months.
constexpr char kStaffSql[] = R"(
    SELECT a_arc.isn, a_arc.iskadri, a_arcprm.men_s, a_arc.agreement_type, a_arc.nerezid,
           a_arc.nostr_st, a_arc.apm_dd, n_dgr.isn AS schedule, n_dgr.nep_sl,
           n_amats.isprof_group, n_kadri.dat_no, n_kadri.dat_lidz, n_kadri.status, n_kadri.vs
    FROM a_arcprm
    JOIN a_arc ON a_arc.isarcprm = a_arcprm.isn
    JOIN n_kadri ON n_kadri.isn = a_arc.iskadri
    LEFT JOIN n_dgr ON n_dgr.isn = a_arc.isdgr
    LEFT JOIN n_amats ON n_amats.isn = a_arc.isamats
    WHERE a_arcprm.men_s BETWEEN :first AND :last %1)";

// Whoever follows a part-time schedule in one of the quarter's months, whatever is selected.
constexpr char kPartTimeSql[] = R"(
    SELECT DISTINCT a_arc.iskadri
    FROM a_arcprm
    JOIN a_arc ON a_arc.isarcprm = a_arcprm.isn
    JOIN n_dgr ON n_dgr.isn = a_arc.isdgr
    WHERE a_arcprm.men_s BETWEEN :first AND :last AND n_dgr.nep_sl = 1)";

// How far the pay lines reach from the month that calculated them.
constexpr char kReachSql[] = "SELECT MIN(men) AS lowest, MAX(men) AS highest FROM a_arcppm";

// The pay lines calculated in the quarter's months and those for them, by row and pay code. Only
// the months from which a line can reach the quarter are read; "+ 0" keeps the engine going from
// those months to their rows and lines, not through every line of all years.
constexpr char kLinesSql[] = R"(
    SELECT a_arc.isn AS isarc, a_arc.iskadri, a_arcprm.men_s, a_arcppm.men, n_sifrs.sifrs,
           n_sifrs.pm, n_sifrs.soc_pab, n_sifrs.regular_d2, a_arc.agreement_type, a_arc.nerezid,
           a_arc.soc_uzn, n_dgr.nep_sl, n_kadri.vs,
           SUM(a_arcppm.summa) AS summa, SUM(a_arcppm.st) AS st, SUM(a_arcppm.dd) AS dd,
           SUM(IIF(a_arcppm.summa > 0, 1, 0)) AS positive
    FROM a_arcprm
    JOIN a_arc ON a_arc.isarcprm = a_arcprm.isn + 0
    JOIN n_kadri ON n_kadri.isn = a_arc.iskadri
    JOIN a_arcppm ON a_arcppm.isarc = a_arc.isn + 0
    JOIN n_sifrs ON n_sifrs.isn = a_arcppm.issifrs
    LEFT JOIN n_dgr ON n_dgr.isn = a_arc.isdgr
    WHERE a_arcprm.men_s BETWEEN :earliest AND :latest
      AND (a_arcprm.men_s BETWEEN :first AND :last
           OR DATEADD(a_arcppm.men MONTH TO a_arcprm.men_s) BETWEEN :first AND :last) %1
    GROUP BY a_arc.isn, a_arc.iskadri, a_arcprm.men_s, a_arcppm.men, n_sifrs.sifrs, n_sifrs.pm,
             n_sifrs.soc_pab, n_sifrs.regular_d2, a_arc.agreement_type, a_arc.nerezid,
             a_arc.soc_uzn, n_dgr.nep_sl, n_kadri.vs)";

// Child-care leave documents that cover the day, by employee.
constexpr char kChildCareSql[] = R"(
    SELECT a_dok.iskadri, COUNT(*) AS documents
    FROM a_dok JOIN n_pavele ON n_pavele.isn = a_dok.ispavele
    WHERE n_pavele.pav_veids = :kind AND a_dok.dok_dat_no <= :day AND a_dok.dok_dat_lidz >= :day
    GROUP BY a_dok.iskadri)";

int Whole(double value) { return static_cast<int>(RoundTo(value, 0)); }

// Sums kept exact until the figure is rounded.
struct SplitSum {
  double total = 0;
  double part_time = 0;

  void Add(double value, bool part_time_row) {
    total += value;
    if (part_time_row) part_time += value;
  }
  SplitFigure Rounded() const { return {Whole(total), Whole(part_time)}; }
};

struct SplitCount {
  std::set<int> all, part_time;

  void Add(int employee, bool part_time_row) {
    all.insert(employee);
    if (part_time_row) part_time.insert(employee);
  }
  SplitFigure Counted() const {
    return {static_cast<int>(all.size()), static_cast<int>(part_time.size())};
  }
};

template <class T, class F>
std::array<SplitFigure, 3> EachMonth(const std::array<T, 3>& months, F figure) {
  return {figure(months[0]), figure(months[1]), figure(months[2])};
}

bool UnderEmploymentContract(const Row& row) {
  return row.IsNull("AGREEMENT_TYPE") || row.Int("AGREEMENT_TYPE") == 0;
}

bool ForServices(const Row& row) {
  return !row.IsNull("AGREEMENT_TYPE") && row.Int("AGREEMENT_TYPE") == kContractForServices;
}

bool Woman(const Row& row) { return row.Text("VS") == "S"; }

// Started by the day, if ever, and not gone before it.
bool EmployedOn(const Row& row, QDate day, bool start_required) {
  if (row.IsNull("DAT_NO") ? start_required : row.Date("DAT_NO") > day) return false;
  return row.IsNull("DAT_LIDZ") || row.Date("DAT_LIDZ") >= day;
}

bool HiredOrLeftWithin(const Row& row, QDate first, QDate last) {
  const QDate from = row.Date("DAT_NO");
  const QDate to = row.Date("DAT_LIDZ");
  return (from.isValid() && from > first && from <= last) ||
         (to.isValid() && to >= first && to < last);
}

class Computation {
 public:
  explicit Computation(const LabourSurveyRequest& request);
  LabourSurvey Result() { return std::move(survey_); }

 private:
  int MonthOf(QDate month) const;
  bool PartTime(const Row& row) const {
    return row.Int("NEP_SL") == 1 && part_time_.contains(row.Int("ISKADRI"));
  }

  void ReadStaff();
  void ReadLines();
  void CountStaff();
  void CountJobs();
  void SumLines();

  const LabourSurveyRequest& request_;
  LabourSurvey survey_;
  QString selected_;
  std::set<int> part_time_;
  Rows staff_;
  Rows lines_;
  std::map<int, int> child_care_;     // documents by employee
  std::map<int, double> pay_of_row_;  // all the lines of an archive row
};

Computation::Computation(const LabourSurveyRequest& request)
    : request_(request), selected_(request.selection.GetWhere("AND", TableSet::Archive)) {
  survey_.year = request.year;
  survey_.quarter = request.quarter;
  for (int i = 0; i < 3; ++i) {
    survey_.month_starts[i] = QDate(request.year, 3 * (request.quarter - 1) + i + 1, 1);
    survey_.month_ends[i] = MonthEnd(survey_.month_starts[i]);
  }
  WorkCalendar calendar;
  survey_.first_working_day = NextWorkingDay(calendar, survey_.month_starts[0], +1);
  survey_.last_working_day = NextWorkingDay(calendar, survey_.month_ends[2], -1);

  ReadStaff();
  ReadLines();
  CountStaff();
  CountJobs();
  SumLines();
}

int Computation::MonthOf(QDate month) const {
  for (int i = 0; i < 3; ++i) {
    if (survey_.month_starts[i] == month) return i;
  }
  return -1;
}

void Computation::ReadStaff() {
  const Params quarter = {{"first", survey_.month_starts[0]}, {"last", survey_.month_starts[2]}};
  staff_ = Db().Select(QString(kStaffSql).arg(selected_), quarter);
  for (const Row& row : Db().Select(kPartTimeSql, quarter)) part_time_.insert(row.Int("ISKADRI"));
  for (const Row& row :
       Db().Select(kChildCareSql, {{"kind", kChildCareLeave}, {"day", survey_.last_working_day}})) {
    child_care_[row.Int("ISKADRI")] = row.Int("DOCUMENTS");
  }
}

void Computation::ReadLines() {
  const Row reach = Db().SelectOne(kReachSql);
  // Pay ahead is booked before the months it is for, and corrections after them.
  const int ahead = std::max(reach.Int("HIGHEST"), 0);
  const int back = std::min(reach.Int("LOWEST"), 0);
  lines_ = Db().Select(QString(kLinesSql).arg(selected_),
                       {{"earliest", AddMonths(survey_.month_starts[0], -ahead)},
                        {"latest", AddMonths(survey_.month_starts[2], -back)},
                        {"first", survey_.month_starts[0]},
                        {"last", survey_.month_starts[2]}});
  for (const Row& line : lines_) pay_of_row_[line.Int("ISARC")] += line.Double("SUMMA");
}

void Computation::CountStaff() {
  LabourSurvey& s = survey_;
  std::array<SplitSum, 3> hours, part_month_hours;
  std::array<SplitSum, 3> part_month_people;
  SplitSum women_hours;
  std::array<SplitSum, 3> women_paid;
  for (const Row& row : staff_) {
    const int month = MonthOf(row.Date("MEN_S"));
    if (month < 0) continue;
    const bool part_time = PartTime(row);
    const bool last_month = month == 2;
    if (Woman(row)) {
      women_hours.Add(row.Double("NOSTR_ST"), part_time);
      if (row.Int("APM_DD") > 0) women_paid[month].Add(1, part_time);
    }
    if (ForServices(row)) ++s.contractors[month];
    if (!UnderEmploymentContract(row)) continue;

    hours[month].Add(row.Double("NOSTR_ST"), part_time);
    const bool scheduled = !row.IsNull("SCHEDULE");
    if (month == 0 && scheduled && row.Int("NEP_SL") <= 1 &&
        EmployedOn(row, s.first_working_day, /*start_required=*/false)) {
      ++s.on_first_day;
    }
    const bool employed_at_end = EmployedOn(row, s.last_working_day, /*start_required=*/true);
    if (last_month && employed_at_end) {
      if (scheduled) {
        ++s.on_last_day;
        if (row.Text("STATUS") == "G") ++s.main_job;
        if (row.Text("STATUS") == "K") ++s.second_job;
      }
      if (row.Flag("NEREZID")) ++s.non_residents;
      if (Woman(row)) s.child_care += child_care_[row.Int("ISKADRI")];
    }
    if (HiredOrLeftWithin(row, s.month_starts[month], s.month_ends[month]) &&
        pay_of_row_[row.Int("ISN")] > 0) {
      part_month_people[month].Add(1, part_time);
      part_month_hours[month].Add(row.Double("NOSTR_ST"), part_time);
    }
  }
  const auto rounded = [](const SplitSum& sum) { return sum.Rounded(); };
  s.hours_worked = EachMonth(hours, rounded);
  s.part_month_people = EachMonth(part_month_people, rounded);
  s.part_month_hours = EachMonth(part_month_hours, rounded);
  if (request_.quarter == 1) {
    s.women = LabourSurvey::Women{.hours_worked = women_hours.Rounded(),
                                  .paid = EachMonth(women_paid, rounded)};
  }
}

void Computation::CountJobs() {
  std::array<int, kOccupationGroups + 1> counted{}, on_leave{}, contractors{};
  std::set<int> groups_found;
  const QDate day = survey_.last_working_day;
  for (const Row& row : staff_) {
    if (MonthOf(row.Date("MEN_S")) != 2) continue;
    const int group = row.Int("ISPROF_GROUP");
    // Only the bureau's ten major groups have a row; a position without one is left out.
    if (group < 1 || group > kOccupationGroups) continue;
    if (ForServices(row)) ++contractors[group];
    if (!UnderEmploymentContract(row)) continue;
    if (EmployedOn(row, day, /*start_required=*/false)) {
      ++counted[group];
      groups_found.insert(group);
    }
    if (EmployedOn(row, day, /*start_required=*/true)) {
      on_leave[group] += child_care_[row.Int("ISKADRI")];
    }
  }
  for (int group = 1; group <= kOccupationGroups; ++group) {
    const int occupied = groups_found.contains(group) ? counted[group] - on_leave[group] : 0;
    survey_.occupied_jobs[group] = occupied + contractors[group];
  }
}

void Computation::SumLines() {
  LabourSurvey& s = survey_;
  std::array<SplitCount, 3> paid, paid_on_paper;
  std::array<SplitSum, 3> gross, not_worked;
  double regular = 0, vacation = 0, unworked = 0, sick = 0, contributions = 0, income_tax = 0;
  double non_resident = 0, contractors = 0, pension = 0, benefits = 0, severance = 0;
  SplitSum women_not_worked, women_gross;

  for (const Row& line : lines_) {
    const QDate month = line.Date("MEN_S");
    const bool kept_in_quarter = MonthOf(month) >= 0;
    const int meant = MonthOf(AddMonths(month, line.Int("MEN")));
    const bool for_quarter = !line.IsNull("MEN") && meant >= 0;
    const QString code = line.Text("SIFRS");
    const bool payment = line.Text("PM") == "+";
    const bool benefit = line.Int("SOC_PAB") == 1;
    const bool gross_pay = payment && !benefit && code != "12";
    const bool part_time = PartTime(line);
    const bool woman = Woman(line);
    const double amount = line.Double("SUMMA");
    const int employee = line.Int("ISKADRI");

    if (kept_in_quarter) {
      if (line.Flag("NEREZID") && payment && code != "12") non_resident += amount;
      if (ForServices(line) && payment && code != "12") contractors += amount;
      if (code == "PF") pension += amount;
      if (benefit) benefits += amount;
      if (code == "12") severance += amount;
      if (woman && (code == "02" || code == "04")) {
        women_not_worked.Add(line.Double("DD") * kHoursOfPaidDay, part_time);
      }
      if (woman && gross_pay) women_gross.Add(amount, part_time);
    }
    if (!UnderEmploymentContract(line)) continue;

    if (for_quarter) {
      if (gross_pay) {
        gross[meant].Add(amount, part_time);
        if (line.Double("SOC_UZN") > 0) paid[meant].Add(employee, part_time);
      }
      if (code == "US" && line.Int("POSITIVE") > 0) paid_on_paper[meant].Add(employee, part_time);
      // Vacation pay counts whatever kind of vacation the calculation noted on the line.
      if (code == "02" || code == "04") not_worked[meant].Add(line.Double("ST"), part_time);
      if (code == "04" && !benefit) vacation += amount;
      if (code == "SN") contributions += amount;
      if (code == "IN") income_tax += amount;
    }
    if (kept_in_quarter) {
      if (gross_pay && line.Int("REGULAR_D2") == 1) regular += amount;
      if (!benefit && (code == "CD" || code == "ASD")) unworked += amount;
      if (!benefit && code == "02") sick += amount;
    }
  }

  const auto rounded = [](const SplitSum& sum) { return sum.Rounded(); };
  const auto counted = [](const SplitCount& count) { return count.Counted(); };
  s.paid = EachMonth(paid, counted);
  s.paid_on_paper = EachMonth(paid_on_paper, counted);
  s.gross = EachMonth(gross, rounded);
  s.hours_not_worked = EachMonth(not_worked, rounded);
  s.regular = Whole(regular);
  s.vacation = Whole(vacation);
  s.unworked = Whole(unworked);
  s.sick_pay = Whole(sick);
  s.net = s.QuarterGross().total - Whole(contributions) - Whole(income_tax);
  s.non_resident_pay = Whole(non_resident);
  s.contractor_pay = Whole(contractors);
  s.pension_schemes = Whole(pension);
  s.benefits = Whole(benefits);
  s.severance = Whole(severance);
  if (s.women) {
    s.women->hours_not_worked = women_not_worked.Rounded();
    s.women->gross = women_gross.Rounded();
  }
}

void SplitCells(SurveyFile& file, const QStringList& rows, const MonthFigures& figures) {
  for (int i = 0; i < 3; ++i) file.Cell(rows[i], 1, figures[i].total);
  for (int i = 0; i < 3; ++i) file.Cell(rows[i], 2, figures[i].FullTime());
  for (int i = 0; i < 3; ++i) file.Cell(rows[i], 3, figures[i].part_time);
}

void SplitCells(SurveyFile& file, const QString& row, const SplitFigure& figure) {
  file.Cell(row, 1, figure.total);
  file.Cell(row, 2, figure.FullTime());
  file.Cell(row, 3, figure.part_time);
}

}  // namespace

SplitFigure LabourSurvey::QuarterGross() const {
  SplitFigure quarter;
  for (const SplitFigure& month : gross) quarter += month;
  return quarter;
}

int LabourSurvey::Irregular() const {
  return QuarterGross().total - regular - vacation - unworked - sick_pay;
}

int LabourSurvey::OccupiedJobs() const {
  int total = 0;
  for (int group = 1; group <= kOccupationGroups; ++group) total += occupied_jobs[group];
  return total;
}

LabourSurvey ComputeLabourSurvey(const LabourSurveyRequest& request) {
  return Computation(request).Result();
}

QByteArray LabourSurveyFile(const LabourSurvey& s) {
  SurveyFile file(SurveyFile::Survey::Labour, QString::number(s.year), s.quarter);
  file.Cell("1110", 1, s.on_first_day);
  file.Cell("1140", 1, s.on_last_day);
  file.Cell("1141", 1, s.main_job);
  file.Cell("1142", 1, s.SecondJobInFile());
  file.Cell("1144", 1, s.child_care);
  file.Cell("1145", 1, s.non_residents);

  SplitCells(file, {"1310", "1320", "1330"}, s.hours_worked);
  SplitCells(file, {"1340", "1350", "1360"}, s.hours_not_worked);
  SplitCells(file, {"1410", "1420", "1430"}, s.paid);
  SplitCells(file, {"1440", "1450", "1460"}, s.gross);
  SplitCells(file, "1470", s.QuarterGross());
  file.Cell("1471", 1, s.regular);
  file.Cell("1473", 1, s.vacation + s.unworked);
  file.Cell("1477", 1, s.sick_pay);
  file.Cell("1474", 1, s.Irregular());
  file.Cell("1480", 1, s.net);
  file.Cell("1490", 1, s.non_resident_pay);

  // The file takes the full-time share alone of those who came or went within a month.
  for (int i = 0; i < 3; ++i) {
    file.Cell(QString::number(1540 + 10 * i), 2, s.part_month_hours[i].FullTime());
    file.Cell(QString::number(1510 + 10 * i), 2, s.part_month_people[i].FullTime());
  }
  if (s.women) {
    SplitCells(file, "1610", s.women->hours_worked);
    SplitCells(file, "1620", s.women->hours_not_worked);
    SplitCells(file, {"1630", "1640", "1650"}, s.women->paid);
    SplitCells(file, "1660", s.women->gross);
  }

  for (int i = 0; i < 3; ++i) file.Cell("2140", i + 1, s.contractors[i]);
  file.Cell("2140", 4, s.contractor_pay);
  file.Cell("330", 1, s.pension_schemes);
  file.Cell("340", 1, s.benefits);
  file.Cell("350", 1, s.severance);
  file.Cell("400", 1, s.OccupiedJobs());
  for (int group = 1; group <= kOccupationGroups; ++group) {
    file.Cell(QString::number(400 + group), 1, s.occupied_jobs[group]);
  }
  return file.Bytes();
}

}  // namespace meldrux
