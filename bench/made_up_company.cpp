#include "bench/made_up_company.h"

#include "app/seeding.h"
#include "core/calculation_state.h"
#include "core/data_module.h"
#include "core/database_creation.h"
#include "core/event_kind.h"
#include "core/months.h"
#include "core/rights.h"
#include "core/worktime/rebuild_timesheets.h"
#include "payroll/calculation_run.h"
#include "payroll/closing.h"
#include "platform/formats/latvian.h"
#include "platform/host/clock.h"

namespace meldrux {
namespace {

// Employees are written in batches, as a commit costs more than the rows of several.
constexpr int kEmployeesPerCommit = 100;

class MonthClock : public Clock {
 public:
  QDateTime Now() const override { return now_; }
  void StandIn(QDate month) { now_ = QDateTime(MonthStart(month).addDays(19), QTime(9, 0)); }

 private:
  QDateTime now_ = QDateTime::currentDateTime();
};

MonthClock& TheClock() {
  static MonthClock clock;
  static Seam<Clock> installed(clock);
  return clock;
}

const char* const kUnits[] = {"Administrācija", "Ražošana", "Noliktava", "Veikals", "Transports"};
const char* const kPositions[] = {"Grāmatvedis", "Operators", "Noliktavas pārzinis",
                                  "Pārdevējs",   "Šoferis",   "Meistars",
                                  "Apkopējs"};
const char* const kNames[] = {"Anna",   "Jānis", "Līga",  "Pēteris", "Inese",
                              "Andris", "Dace",  "Māris", "Ilze",    "Kārlis"};
const char* const kSurnames[] = {"Bērziņš", "Kalniņš", "Ozols",  "Liepiņš", "Jansons",
                                 "Krūmiņš", "Zariņš",  "Vītols", "Egle",    "Priede"};

std::vector<int> AddRows(const QString& table, const QString& column,
                         std::span<const char* const> names) {
  std::vector<int> keys;
  for (const char* name : names) keys.push_back(Db().Insert(table, {{column, name}}));
  return keys;
}

// Besides the reference calendar: four long days, and a part-time week of mornings.
std::vector<int> AddSchedules() {
  Params shared = {{"DGR_VEIDS", 0},
                   {"STR_SV_D", 0},
                   {"ST", 0},
                   {"ATV_VEIDS", 0},
                   {"ATT_VEIDS", 0},
                   {"VIRSST_MEN", 0},
                   {"VIRSST_APR_VEIDS", 0},
                   {"NOT_DARBA_LAIKA_VEIDS", 0},
                   {"NOT_DARBA_LAIKA_SLODZE", 1}};
  const auto week = [&](const char* name, const std::array<int, 7>& hours, bool part_time) {
    Params values = shared;
    values.emplace_back("DGR_NOS", name);
    values.emplace_back("NEP_SL", part_time ? 1 : 0);
    int total = 0;
    for (int day = 1; day <= 14; ++day) {
      const int of_day = day <= 7 ? hours[day - 1] : 0;
      total += of_day;
      values.emplace_back(QString("D%1").arg(day), of_day > 0 ? "T" : "F");
      values.emplace_back(QString("S%1").arg(day), of_day);
    }
    const int days = static_cast<int>(std::ranges::count_if(hours, [](int h) { return h > 0; }));
    values.emplace_back("NORM_ST", total);
    values.emplace_back("AVG_ST", static_cast<double>(total) / days);
    return Db().Insert("N_DGR", values);
  };
  return {1, week("Četras garās dienas", {0, 10, 10, 10, 10, 0, 0}, false),
          week("Nepilna slodze", {0, 4, 4, 4, 4, 4, 0}, true)};
}

struct Registers {
  std::vector<int> units;
  std::vector<int> positions;
  std::vector<int> schedules;
  int bank = 0;
  int company_account = 0;
};

Registers AddRegisters() {
  Db().Execute(R"(
      UPDATE N_ISI SET NOS = 'SIA "Paraugs"', REG_NR = '40003000001', UR_REG_NR = '40003000001',
                       ADRESE = 'Brīvības iela 1, Rīga', TER_KODS = '010000',
                       GRAMATVEDE = 'Ilze Liepa', ALGAS_DAT = 10)");
  Registers registers{
      .units = AddRows("N_STRV", "STRV_NOS", kUnits),
      .positions = AddRows("N_AMATS", "AMATS_NOS", kPositions),
      .schedules = AddSchedules(),
      .bank = Db().Insert("N_BANK", {{"MFO", "Pirmā banka"}, {"SWIFT", "BANKLV2X"}})};
  registers.company_account =
      Db().Insert("N_ISI_BANKAS", {{"ISBANK", registers.bank}, {"KONTS", "LV80BANK0000435195001"}});
  Db().Commit();
  return registers;
}

bool IsHourly(int n) { return n % 4 == 3; }
double PayOf(int n) { return IsHourly(n) ? 5 + n % 7 : 800 + (n * 37) % 1700; }

void Hire(int n, const Registers& registers, QDate first_month) {
  const QDate born(1960 + n % 45, 1 + n % 12, 1 + n % 28);
  const QDate from = AddMonths(first_month, -1 - n % 60).addDays(n % 20);
  const bool booklet = n % 10 != 9;
  const QString code = QString("%1-%2%3")
                           .arg(born.toString("ddMMyy"))
                           .arg(born.year() < 2000 ? 1 : 2)
                           .arg(n, 4, 10, QChar('0'));
  Db().Insert("N_KADRI",
              {{"TAB_NR", n + 1},
               {"VARDS", kNames[n % std::size(kNames)]},
               {"UZVARDS", QString("%1 %2").arg(kSurnames[n / 10 % std::size(kSurnames)]).arg(n)},
               {"VUDU", PayOf(n)},
               {"TL", IsHourly(n)},
               {"STATUS", booklet ? "G" : "K"},
               {"IESN_GRAM", booklet ? from : QDate()},
               {"PER_KODS", code},
               {"DZG", born},
               {"FIN_KODS", QString("0%1").arg(100000 + n % 9 * 10000)},
               {"DAT_NO", from},
               {"ISSTRV", registers.units[n % registers.units.size()]},
               {"ISAMATS", registers.positions[n % registers.positions.size()]},
               {"ISDGR", registers.schedules[n / 5 % registers.schedules.size()]},
               {"APR_STATUS", CalculationStatus::NotCalculated},
               {"ISBANK", registers.bank},
               {"BANK_KONTS", QString("LV%1BANK%2").arg(10 + n % 90).arg(n, 13, 10, QChar('0'))},
               {"ISISIBANK", registers.company_account}});
}

int AddEvent(int employee, EventKind kind, const Period& period, const Params& more) {
  Params values = {{"ISKADRI", employee},   {"ISIM", static_cast<int>(kind)},
                   {"DATUMS", OpenMonth()}, {"DAT_S", period.from},
                   {"DAT_B", period.to},    {"YESNO", "F"},
                   {"YESNO1", "F"},         {"YESNO2", "F"}};
  values.insert(values.end(), more.begin(), more.end());
  return Db().Insert("A_IZM", values);
}

// With the snapshots of the time sheets and the marks in them that the absence form makes.
void AddAbsence(int employee, EventKind kind, const Period& period, const Params& more) {
  const TimeSheet first = GetKadriTabele(employee, {.month = period.from});
  const TimeSheet second = GetKadriTabele(employee, {.month = AddMonths(period.from, 1)});
  Params values = {{"DAT_3", OpenMonth()},
                   {"KODS", 0},
                   {"KODS1", 0},
                   {"TXT1", first.days},
                   {"TXT1_MEN2", second.days}};
  values.insert(values.end(), more.begin(), more.end());
  const int key = AddEvent(employee, kind, period, values);
  const Row event = Db().SelectOne("SELECT * FROM A_IZM WHERE ISN = :isn", {{"isn", key}});
  if (const DayCode code = DayCodeOfEvent(event); code != DayCode::None) {
    RebuildTimesheets(employee, {.code = code, .period = period});
  }
}

// A yearly relief for a third of them, a vacation for a twelfth, a few of them running into the
// next month, and a sick leave for a twentieth.
void AddMonthEvents(const std::vector<int>& employees, int month_index) {
  const QDate month = OpenMonth();
  const bool year_starts = month_index == 0 || month.month() == 1;
  for (size_t i = 0; i < employees.size(); i += kEmployeesPerCommit) {
    UnitOfWork batch;
    for (size_t n = i; n < std::min(employees.size(), i + kEmployeesPerCommit); ++n) {
      const int employee = employees[n];
      const int who = static_cast<int>(n);
      const int turn = who + month_index;
      if (year_starts && who % 3 == 0) {
        AddEvent(employee, EventKind::Relief, {month, QDate(month.year(), 12, 31)},
                 {{"KODS", 1}, {"KODS2", 1 + who % 2}, {"YESNO4", "T"}, {"NEAPL_MIN", 500}});
      }
      const double day_pay = RoundTo(PayOf(who) * (IsHourly(who) ? 8 : 1.0 / 21), 2);
      if (turn % 12 == 0) {
        const Period days = turn % 24 == 0 ? Period{month.addDays(month.daysInMonth() - 4),
                                                    AddMonths(month, 1).addDays(4)}
                                           : Period{month.addDays(9), month.addDays(15)};
        AddAbsence(employee, EventKind::Vacation, days, {{"SUMMA", day_pay}});
      } else if (turn % 20 == 5) {
        AddAbsence(employee, EventKind::SickLeave, {month.addDays(2), month.addDays(8)},
                   {{"SUMMA", day_pay}, {"KODS5", 1}});
      }
    }
    batch.Commit();
  }
}

void Require(bool succeeded, const QString& what) {
  if (!succeeded) throw Error(what + " neizdevās, " + FormatDate(OpenMonth()));
}

}  // namespace

void OpenCompany(const QString& path, bool forced_writes) {
  TDataUnitXE& module = DataUnitXE();
  DbAddress address = PayrollAddress(path);
  address.forced_writes = forced_writes;
  module.IBDb_Vudu_XE.Connect(address);
  module.N_ISI.Open();
  module.PrmTable.Reopen();
  module.UserName = kAdministrator;
  TheClock().StandIn(OpenMonth());
}

void MakeCompany(const QString& path, const CompanySize& size) {
  const QDate first_month = AddMonths(MonthStart(size.open_month), -size.closed);
  TheClock().StandIn(first_month);
  CreatePayrollDatabase(path, first_month);
  OpenCompany(path, /*forced_writes=*/false);
  parbaudSakIer();

  const Registers registers = AddRegisters();
  for (int n = 0; n < size.employees; n += kEmployeesPerCommit) {
    UnitOfWork batch;
    for (int i = n; i < std::min(size.employees, n + kEmployeesPerCommit); ++i) {
      Hire(i, registers, first_month);
    }
    batch.Commit();
  }
  std::vector<int> employees;
  for (const Row& row : Db().Select("SELECT ISN FROM N_KADRI ORDER BY TAB_NR")) {
    employees.push_back(row.Int("ISN"));
  }
  Db().Call("SET_ALL_VUDU");
  Db().Commit();

  for (int month = 0; month <= size.closed; ++month) {
    TheClock().StandIn(OpenMonth());
    AddMonthEvents(employees, month);
    if (month == size.closed) break;
    Require(AprVudu(), "Aprēķins");
    Require(NoslVudu(), "Mēneša noslēgšana");
  }
  DataUnitXE().ClosetDatabaseXE();
  OpenCompany(path, /*forced_writes=*/true);
  DataUnitXE().ClosetDatabaseXE();
}

}  // namespace meldrux
