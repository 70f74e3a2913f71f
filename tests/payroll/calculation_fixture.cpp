#include "payroll/calculation_fixture.h"

#include "core/worktime/rebuild_timesheets.h"
#include "payroll/calculation_run.h"
#include "payroll/closing.h"
#include "payroll/ui/launchers.h"
#include "platform/formats/latvian.h"

namespace meldrux {
namespace {

Params Joined(Params values, const Params& more) {
  values.insert(values.end(), more.begin(), more.end());
  return values;
}

}  // namespace

CalculationTest::CalculationTest() {
  SetRates({{"IEN_NOD", 20}, {"IEN_NOD_2", 23}, {"IEN_NOD_LIMIT1", 1667}, {"MIN_VUDU", 700}});
}

int CalculationTest::AddReliefs(int employee, const Params& more) {
  const int year = OpenMonth().year();
  return AddEvent(employee, EventKind::Relief,
                  Joined({{"DAT_S", QDate(year, 1, 1)},
                          {"DAT_B", QDate(year, 12, 31)},
                          {"KODS", 1},
                          {"KODS2", 1},
                          {"YESNO4", "T"},
                          {"NEAPL_MIN", 500}},
                         more));
}

int CalculationTest::AddAbsence(int employee, EventKind kind, const Period& period,
                                const Params& more) {
  const TimeSheet first = GetKadriTabele(employee, {.month = period.from});
  const TimeSheet second = GetKadriTabele(employee, {.month = AddMonths(period.from, 1)});
  const int key = AddEvent(employee, kind,
                           Joined({{"DAT_S", period.from},
                                   {"DAT_B", period.to},
                                   {"DAT_3", OpenMonth()},
                                   {"SUMMA", 50},
                                   {"KODS", 0},
                                   {"KODS1", 0},
                                   {"TXT1", first.days},
                                   {"TXT1_MEN2", second.days}},
                                  more));
  if (const DayCode code = DayCodeOfEvent(RowOf("A_IZM", key)); code != DayCode::None) {
    RebuildTimesheets(employee, {.code = code, .period = period});
  }
  Db().Commit();
  return key;
}

int CalculationTest::AddVacation(int employee, const Period& period, const Params& more) {
  return AddAbsence(employee, EventKind::Vacation, period, more);
}

int CalculationTest::AddSickSheet(int employee, const Period& period, const Params& more) {
  return AddAbsence(employee, EventKind::SickLeave, period, Joined({{"KODS5", 1}}, more));
}

int CalculationTest::AddTimeSheet(int employee, const Params& more) {
  const TimeSheet plan = GetKadriTabele(employee);
  const Params totals = Joined(PlannedTotals(plan), WorkedTotals(plan));
  return AddEvent(employee, EventKind::TimeSheet,
                  Joined(Joined(totals, {{"TXT1", plan.days}}), more));
}

void CalculationTest::SetKind(CalculationKind kind) { SetRates({{"APR_VEIDS", kind}}); }

QWidget& CalculationTest::RunWindow() {
  auto* window = CheckAprekinsForm(nullptr);
  window->Show();
  return *window;
}

int CalculationTest::RunStatus() { return DataUnitXE().PrmTable.Int("APR_STATUS"); }

void CalculationTest::RunForAll() {
  user.Expect("aprēķinu?", Answer::Yes);
  EXPECT_TRUE(AprVudu());
}

void CalculationTest::CancelForAll() {
  user.Expect("Atcelt aprēķinu?", Answer::Yes);
  EXPECT_TRUE(AtcVudu());
}

void CalculationTest::Close() {
  user.Expect("Noslēgt", Answer::Yes);
  user.Expect("NOSLĒGŠANA!", Answer::Ok);
  const auto kind = DataUnitXE().PrmTable.As<CalculationKind>("APR_VEIDS");
  EXPECT_TRUE(kind == CalculationKind::Advance   ? NoslAvanss()
              : kind == CalculationKind::Interim ? NoslStrpizm()
                                                 : NoslVudu());
}

QString CalculationTest::Lines(int employee, bool with_employers) {
  QStringList lines;
  for (const Row& line : Db().Select(R"(
           SELECT s.SIFRS, l.MEN, l.SUBCODE, l.SUMMA FROM A_PPM l JOIN N_SIFRS s ON s.ISN = l.ISSIFRS
           WHERE l.ISKADRI = :k AND l.DATUMS = :men_s ORDER BY l.ISN)",
                                     {{"k", employee}, {"men_s", OpenMonth()}})) {
    QString text = line.Text("SIFRS");
    if (text == "US" && !with_employers) continue;
    if (text == "IN" && !line.IsNull("SUBCODE")) text += "/" + line.Text("SUBCODE");
    if (line.Int("MEN") != 0) text += QString("[%1]").arg(line.Int("MEN"));
    lines << text + " " + QString::number(line.Double("SUMMA"), 'g', 12);
  }
  return lines.join("; ");
}

QString CalculationTest::Calculate(int employee) {
  EXPECT_TRUE(AprVudu(employee));
  return Lines(employee);
}

double CalculationTest::Figure(int employee, const char* column) {
  return RowOf("N_KADRI", employee).Double(column);
}

QStringList CalculationTest::Everything() {
  QStringList dump;
  for (const QString& table : ColumnTexts(R"(
           SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS
           WHERE RDB$SYSTEM_FLAG = 0 AND RDB$VIEW_BLR IS NULL ORDER BY 1)")) {
    for (const Row& row : Db().Select("SELECT * FROM " + table + " ORDER BY ISN")) {
      QString text = table;
      for (const QVariant& value : row.Values()) text += "|" + ValueText(value);
      dump << text;
    }
  }
  return dump;
}

}  // namespace meldrux
