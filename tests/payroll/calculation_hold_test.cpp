#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <thread>

#include "core/data_module.h"
#include "payroll/calculation_fixture.h"
#include "payroll/calculation_run.h"
#include "payroll/ui/launchers.h"
#include "support/bench_program.h"

// A second accountant at work on the same calculation, in a program of his own: what this one
// shows is then older than what the database holds, and is refused where it would write into a
// calculation that nobody here chose.

namespace meldrux {
namespace {

using testing::HasSubstr;

const char kChanged[] = "Cits lietotājs tikko noslēdza vai mainīja aprēķinu.";
const char kHeldHeading[] = "Šos darbiniekus pašlaik aprēķina cits lietotājs:";

void ByTheOther(const QString& command, const QString& database) {
  const auto [done, said] = StartedBench(command, database).Finish();
  ASSERT_TRUE(done) << command.toStdString() << ": " << said.toStdString();
}

// What a stale command could have written: the calculation, its lines, the archive and the
// employees. The window settles the status by the counts whenever it refreshes.
QString Written() {
  Db().Commit();
  const Row row = Db().SelectOne(R"(
      SELECT p.MEN_S, p.APR_NR, p.APR_VEIDS,
             (SELECT COUNT(*) FROM A_PPM) LINES,
             (SELECT COUNT(*) FROM A_ARCPRM) MONTHS_CLOSED,
             (SELECT LIST(APR_STATUS) FROM (SELECT APR_STATUS FROM N_KADRI ORDER BY ISN)) STATUSES
      FROM N_PRM p)");
  return QStringList{row.Date("MEN_S").toString(Qt::ISODate),
                     row.Text("APR_NR"),
                     row.Text("APR_VEIDS"),
                     row.Text("LINES"),
                     row.Text("MONTHS_CLOSED"),
                     row.Text("STATUSES")}
      .join(u'|');
}

class HeldCalculation : public CalculationTest {
 protected:
  const int anna = Hire();
  const int bruno = Hire({.name = "Bruno", .surname = "Kalns", .salary = 2000});
};

// Each calculation that is closed without the month opens the next one in the same month; a
// window that showed the first one calculates nothing into the next.
TEST_F(HeldCalculation, AWindowOfACalculationThatAnotherClosedCalculatesNothing) {
  AddVacation(anna, {Mar(11), Mar(15)});
  struct {
    const char* what;
    CalculationKind kind;
    // Here, for Anna alone; otherwise the other calculates it after this window showed it.
    bool calculated_here;
  } cases[] = {
      {"interim payment", CalculationKind::Interim, false},
      {"advance", CalculationKind::Advance, true},
      {"salary for some", CalculationKind::Salary, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetKind(c.kind);
    DataUnitXE().Parameters().Reopen();
    if (c.calculated_here) {
      ASSERT_TRUE(c.kind == CalculationKind::Advance ? AprAvanss(anna) : AprVudu(anna));
    }
    QWidget& window = RunWindow();
    const QString number = TextOf(window, "Apr_nrDBComboBox");
    ASSERT_TRUE(Find(window, "AprBitBtn").isEnabled());

    if (!c.calculated_here) ByTheOther("calculate", database_path);
    ByTheOther("close-calculation", database_path);
    const QString closed = Written();
    ASSERT_THAT(closed.toStdString(), testing::StartsWith("2024-03-01|"));

    // Refused as the window writes the name it gave the calculation, or else by the run once it
    // has asked.
    user.AnswerOthers(Answer::Yes);
    user.Expect(kChanged);
    Click(window, "AprBitBtn");
    EXPECT_EQ(Written(), closed);
    // And the window has moved on to the calculation that is open now.
    EXPECT_NE(TextOf(RunWindow(), "Apr_nrDBComboBox"), number);
    Click(RunWindow(), "IzietBitBtn");
  }
}

// A window still showing the month not calculated after another user calculated it: its choice of
// another kind would make his salary lines an advance's, and is refused with nothing written.
TEST_F(HeldCalculation, AChoiceOfKindOverACalculationMadeSinceIsRefused) {
  QWidget& window = RunWindow();
  ASSERT_TRUE(Find(window, "Apr_veidsDBRadioGroup").isEnabled());
  ByTheOther("calculate", database_path);
  const QString calculated = Written();

  user.Expect(kChanged);
  Choose(window, "Apr_veidsDBRadioGroup", "Avanss");
  Click(window, "IzietBitBtn");
  EXPECT_EQ(Written(), calculated);
  EXPECT_THAT(calculated.toStdString(), testing::StartsWith("2024-03-01|1|1|"));
}

TEST_F(HeldCalculation, NoslegtClosesNothingOfASalaryCalculationReplacedByAnAdvance) {
  RunForAll();
  QWidget& window = RunWindow();
  ASSERT_TRUE(Find(window, "NoslBitBtn").isEnabled());

  ByTheOther("advance", database_path);
  const QString replaced = Written();
  ASSERT_THAT(replaced.toStdString(), HasSubstr("|2|"));

  user.Expect("Noslēgt tekošo mēnesi?", Answer::Yes);
  user.Expect("NOSLĒGŠANA!", Answer::Ok);
  user.Expect(kChanged);
  Click(window, "NoslBitBtn");
  EXPECT_EQ(Written(), replaced);
  EXPECT_EQ(OpenMonth(), Mar(1));
}

// The recalculation read the calculation while it was complete; everybody else has been cancelled
// since.
TEST_F(HeldCalculation, ARecalculationAfterEveryoneWasCancelledLeavesTheCalculationPartial) {
  RunForAll();
  ByTheOther("cancel", database_path);
  EXPECT_TRUE(RecalculateEmployee(anna));
  Db().Commit();
  EXPECT_EQ(Db().SelectValue("SELECT APR_STATUS FROM N_PRM").toInt(),
            static_cast<int>(CalculationStatus::PartlyCalculated));
  EXPECT_EQ(Figure(anna, "APR_STATUS"), 1);
  EXPECT_EQ(Figure(bruno, "APR_STATUS"), 0);
  EXPECT_EQ(Lines(bruno), "");
}

// Another user's run has claimed Anna and not let her go when she is recalculated here: the
// recalculation waits for it and then calculates her anew, with no word of the engine's.
TEST_F(HeldCalculation, ARecalculationWaitsOutAnotherRunsClaimOnTheEmployee) {
  RunForAll();
  const QString lines = Lines(anna);
  Database other;
  other.Connect(Db().Address());
  other.Execute("UPDATE N_KADRI SET APR_STATUS = 1 WHERE ISN = :anna", {{"anna", anna}});
  ALittleLater let_go([&] { other.Commit(); }, std::chrono::milliseconds(500));
  Db().Commit();
  const bool recalculated = RecalculateEmployee(anna);
  let_go.Wait();
  EXPECT_TRUE(recalculated);
  EXPECT_EQ(Figure(anna, "APR_STATUS"), 1);
  EXPECT_EQ(Lines(anna), lines);
}

// Two programs on a made-up company of a few hundred employees, started a little apart.
class CalculationHoldRace : public Test {
 protected:
  static constexpr int kEmployees = 200;

  CalculationHoldRace() {
    RunBench({"create", model, "--month", "2024-04", "--employees", QString::number(kEmployees),
              "--closed", "1"});
  }

  QString CopyOf(const QString& original, const QString& name) const {
    const QString copy = folder.File(name);
    EXPECT_TRUE(QFile::copy(original, copy));
    return copy;
  }

  // The calculation's status, and its employees: waiting and calculated; and its kind.
  static std::tuple<int, int, int, CalculationKind> Status(const QString& path) {
    Database file;
    file.Connect(PayrollAddress(path));
    const Row row = file.SelectOne(R"(
        SELECT p.APR_STATUS, p.APR_VEIDS,
               (SELECT COUNT(*) FROM N_KADRI WHERE APR_STATUS = 0) WAITING,
               (SELECT COUNT(*) FROM N_KADRI WHERE APR_STATUS = 1) CALCULATED
        FROM N_PRM p)");
    return {row.Int("APR_STATUS"), row.Int("WAITING"), row.Int("CALCULATED"),
            row.As<CalculationKind>("APR_VEIDS")};
  }

  // What the open calculation holds, and whether its employees agree with it.
  struct Stored {
    QDate month;
    CalculationKind kind = CalculationKind::Salary;
    int status = 0;
    int waiting = 0;
    // Marked calculated, with no pay line of the open month.
    int calculated_without_lines = 0;
  };

  static Stored Read(const QString& path) {
    Database file;
    file.Connect(PayrollAddress(path));
    const Row row = file.SelectOne(R"(
        SELECT p.MEN_S, p.APR_VEIDS, p.APR_STATUS,
               (SELECT COUNT(*) FROM N_KADRI WHERE APR_STATUS = 0) WAITING,
               (SELECT COUNT(*) FROM N_KADRI k
                WHERE k.APR_STATUS = 1
                  AND NOT EXISTS (SELECT 1 FROM A_PPM l
                                  WHERE l.ISKADRI = k.ISN AND l.DATUMS = p.MEN_S)) UNPAID
        FROM N_PRM p)");
    return {.month = row.Date("MEN_S"),
            .kind = row.As<CalculationKind>("APR_VEIDS"),
            .status = row.Int("APR_STATUS"),
            .waiting = row.Int("WAITING"),
            .calculated_without_lines = row.Int("UNPAID")};
  }

  // The open month finished as an accountant does it: what is left of another kind closed, the
  // salary calculated until nobody waits, and the month closed. Gives its archived pay lines, and
  // a line for each employee archived without any.
  static QStringList FinishedMonth(const QString& path) {
    const QDate month = Read(path).month;
    for (int step = 0; step < 6; ++step) {
      const Stored now = Read(path);
      if (now.month != month) break;
      const char* next = now.kind != CalculationKind::Salary ? "close-calculation"
                         : now.waiting == 0                  ? "close"
                                                             : "calculate";
      const auto [done, said] = StartedBench(next, path).Finish();
      EXPECT_TRUE(done) << next << ": " << said.toStdString();
    }
    Database file;
    file.Connect(PayrollAddress(path));
    QStringList lines;
    for (const Row& row : file.Select(R"(
        SELECT a.ISKADRI, l.ISSIFRS, l.MEN, l.SUMMA FROM A_ARC a
        JOIN A_ARCPRM m ON m.ISN = a.ISARCPRM
        LEFT JOIN A_ARCPPM l ON l.ISARC = a.ISN
        WHERE m.MEN_S = :month)",
                                      {{"month", month}})) {
      lines << QStringList{row.Text("ISKADRI"), row.Text("ISSIFRS"), row.Text("MEN"),
                           row.Text("SUMMA")}
                   .join(u'|');
    }
    lines.sort();
    EXPECT_NE(Read(path).month, month) << "the month was never closed";
    return lines;
  }

  const QDate kApril{2024, 4, 1};
  const QString model = folder.File("model.fdb");
};

// A cancel for everybody, or a closing, a little after one employee's recalculation: the one that
// comes second is refused with the month's own words, or waits, and the status is that of the
// employees.
TEST_F(CalculationHoldRace, ARecalculationAndACancelOrAClosingAtOnceLeaveTheStatusOfTheEmployees) {
  const QString calculated = CopyOf(model, "calculated.fdb");
  RunBench({"calculate", calculated});
  int attempts = 0;
  for (const char* second : {"cancel", "close"}) {
    for (const int delay : {0, 10, 20, 30, 40}) {
      SCOPED_TRACE(testing::Message() << second << " " << delay << " ms after the recalculation");
      const QString attempt = CopyOf(calculated, QString("attempt%1.fdb").arg(++attempts));
      const auto [recalculated, other] = RunTwoBenches(attempt, "recalculate", second, delay);
      EXPECT_TRUE(recalculated.first || other.first);
      for (const auto& [done, said] : {recalculated, other}) {
        if (!done) {
          EXPECT_THAT(said.toStdString(), HasSubstr("lietotājs"));
        }
        EXPECT_THAT(said.toStdString(), testing::Not(HasSubstr("Šo ierakstu")));
        EXPECT_THAT(said.toStdString(), testing::Not(HasSubstr("concurrent")));
      }
      const auto [status, waiting, calculated_now, kind] = Status(attempt);
      // After a closing the next month waits whole for its calculation.
      const int expected = waiting == 0 ? 1 : calculated_now == 0 ? 0 : 3;
      EXPECT_EQ(status, expected) << waiting << " waiting, " << calculated_now << " calculated";
    }
  }
}

// Two recalculations of one employee, and a run beside his recalculation: the one that meets the
// other is told in the program's words that he is being calculated, with nothing of the engine's,
// and after both he is calculated once.
TEST_F(CalculationHoldRace, RecalculationsThatMeetAnotherRunSayHeIsBeingCalculated) {
  const QString calculated = CopyOf(model, "calculated.fdb");
  RunBench({"calculate", calculated});
  const char* const engine_words[] = {"deadlock",     "concurrent", "conflict",
                                      "LOAD_FIGURES", "ATC_VUDU",   "Šo ierakstu"};
  // Whether the two meet depends on the machine; when they do, these are the words. The meeting
  // itself is shown without luck by ARecalculationWaitsOutAnotherRunsClaimOnTheEmployee.
  int attempts = 0;
  for (const char* first : {"recalculate", "calculate"}) {
    for (const int delay : {0, 30}) {
      SCOPED_TRACE(testing::Message() << "the recalculation " << delay << " ms after " << first);
      const QString attempt = CopyOf(first == std::string("calculate") ? model : calculated,
                                     QString("attempt%1.fdb").arg(++attempts));
      const auto [one, other] = RunTwoBenches(attempt, first, "recalculate", delay);
      for (const auto& [done, said] : {one, other}) {
        for (const char* words : engine_words) {
          EXPECT_THAT(said.toStdString(), testing::Not(HasSubstr(words)));
        }
        if (!done) {
          EXPECT_THAT(said.toStdString(),
                      HasSubstr("Šo darbinieku pašlaik aprēķina cits lietotājs."));
        }
      }
      EXPECT_TRUE(one.first || other.first);
      const Stored after = Read(attempt);
      EXPECT_EQ(after.waiting, 0);
      EXPECT_EQ(after.calculated_without_lines, 0);
      EXPECT_EQ(after.status, static_cast<int>(CalculationStatus::Calculated));
      // He has his pay once: one basic salary among his lines.
      Database file;
      file.Connect(PayrollAddress(attempt));
      EXPECT_EQ(file.SelectValue(R"(
                    SELECT COUNT(*) FROM A_PPM l JOIN N_SIFRS s ON s.ISN = l.ISSIFRS
                    WHERE l.ISKADRI = (SELECT MIN(ISN) FROM N_KADRI) AND s.SIFRS = '01')")
                    .toInt(),
                1);
    }
  }
}

TEST_F(CalculationHoldRace, OfTwoSalaryRunsOneNamesTheOthersEmployeesAsBeingCalculated) {
  int named = 0;
  int attempts = 0;
  for (const int delay : {0, 0, 50}) {
    SCOPED_TRACE(testing::Message() << "the second " << delay << " ms after the first");
    const QString attempt = CopyOf(model, QString("attempt%1.fdb").arg(++attempts));
    const auto [one, other] = RunTwoBenches(attempt, "calculate", "calculate", delay);
    for (const auto& [done, said] : {one, other}) {
      EXPECT_TRUE(done) << said.toStdString();
      EXPECT_THAT(said.toStdString(), testing::Not(HasSubstr("neizdevās")));
      EXPECT_THAT(said.toStdString(), testing::Not(HasSubstr("concurrent")));
      if (said.contains(kHeldHeading)) ++named;
    }
    const auto [status, waiting, calculated, kind] = Status(attempt);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(waiting, 0);
  }
  // Otherwise the two never met.
  EXPECT_GT(named, 0);
}

// A calculation that is closed without the month, and the bench command that makes it from the
// model's open month.
struct ClosedModel {
  const char* name;
  const char* made_by;
  CalculationStatus made;
};

const ClosedModel kClosedModels[] = {
    {"InterimPayment", "interim", CalculationStatus::Calculated},
    {"Advance", "advance", CalculationStatus::Calculated},
    // One employee recalculated, the others waiting.
    {"SalaryForSome", "recalculate", CalculationStatus::PartlyCalculated},
};

void PrintTo(const ClosedModel& model, std::ostream* out) { *out << model.made_by; }

class CalculationClosedAsAnotherStarts : public CalculationHoldRace,
                                         public testing::WithParamInterface<ClosedModel> {};

// The calculation closed while another program starts to calculate what it read: the closed
// calculation, or the one that the closing opens if it read after it. A window left open from
// before the closing has read the closed one. Nothing is written into the next calculation by a run
// that did not read it, and the month, finished as an accountant would, is archived as it is when
// nobody else was at work.
TEST_P(CalculationClosedAsAnotherStarts, WritesNothingIntoTheNextCalculation) {
  const QString made = CopyOf(model, "made.fdb");
  RunBench({GetParam().made_by, made});
  ASSERT_EQ(Read(made).status, static_cast<int>(GetParam().made));
  const QString alone = CopyOf(made, "alone.fdb");
  RunBench({"close-calculation", alone});
  const QStringList undisturbed = FinishedMonth(alone);
  ASSERT_FALSE(undisturbed.isEmpty());

  // After the closing, or refused, the calculation is left as a run of it leaves it.
  const auto expect_whole = [&](const QString& attempt) {
    const Stored after = Read(attempt);
    EXPECT_EQ(after.month, kApril);
    if (after.kind == CalculationKind::Salary &&
        after.status == static_cast<int>(CalculationStatus::Calculated)) {
      EXPECT_EQ(after.waiting, 0);
    }
    EXPECT_EQ(after.calculated_without_lines, 0);
    EXPECT_EQ(FinishedMonth(attempt), undisturbed);
  };
  for (const int delay : {0, 25, 50, 100}) {
    SCOPED_TRACE(testing::Message() << "the calculation " << delay << " ms after the closing");
    const QString attempt = CopyOf(made, QString("attempt%1.fdb").arg(delay));
    const auto [closing, calculation] =
        RunTwoBenches(attempt, "close-calculation", "calculate", delay);
    EXPECT_TRUE(closing.first || calculation.first);
    for (const auto& [done, said] : {closing, calculation}) {
      if (!done) {
        EXPECT_THAT(said.toStdString(), HasSubstr("lietotājs"));
      }
    }
    expect_whole(attempt);
  }

  SCOPED_TRACE("a window open from before the closing");
  const QString attempt = CopyOf(made, "window.fdb");
  StartedBench window("calculate-when-changed", attempt);
  ASSERT_TRUE(window.WaitUntilWorking());
  ByTheOther("close-calculation", attempt);
  const auto [calculated, said] = window.Finish();
  EXPECT_FALSE(calculated);
  EXPECT_THAT(said.toStdString(), HasSubstr(kChanged));
  expect_whole(attempt);
}

INSTANTIATE_TEST_SUITE_P(ClosedWithoutTheMonth, CalculationClosedAsAnotherStarts,
                         testing::ValuesIn(kClosedModels),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace meldrux
