#include <QCoreApplication>
#include <QProcess>
#include <QThread>

#include "core/calculation_state.h"
#include "core/months.h"
#include "support/bench_program.h"
#include "support/payroll_fixture.h"

// Two programs on one database, as two accountants: a calculation and a closing of the month
// started a little apart, and two calculations at once. Of a calculation and a closing, the one
// that comes second is refused before it changes anything, so the month stays whole.

namespace meldrux {
namespace {

// Enough that a closing lasts across the start of a calculation begun most of these delays later,
// and the other way round, in an optimised build too; more only make each run longer.
constexpr int kEmployees = 300;
// Between the two starts; the program takes longer than that to open the database.
constexpr int kDelaysMs[] = {0, 50, 100, 150, 200, 250, 300};
const QDate kApril(2024, 4, 1);
const QDate kMay(2024, 5, 1);

using Outcome = BenchOutcome;

// What a database holds of its months, read by a connection of the test's own.
struct Months {
  QDate open;
  int status = 0;
  int waiting = 0;
  // Pay lines of a month that is closed, still among the open month's.
  int stray_lines = 0;
  // Employees marked as calculated who have no pay line of the open month.
  int calculated_without_lines = 0;
  // Each closed month's pay lines, and its employees without any.
  std::map<QDate, QStringList> archived;
  std::map<QDate, int> archived_without_lines;
};

Months Read(const QString& path) {
  Database file;
  file.Connect(PayrollAddress(path));
  Months months;
  const Row parameters = file.SelectOne(R"(
      SELECT p.MEN_S, p.APR_STATUS,
             (SELECT COUNT(*) FROM N_KADRI WHERE APR_STATUS = 0) WAITING
      FROM N_PRM p)");
  months.open = parameters.Date("MEN_S");
  months.status = parameters.Int("APR_STATUS");
  months.waiting = parameters.Int("WAITING");
  months.stray_lines = file.SelectValue(R"(
      SELECT COUNT(*) FROM A_PPM l
      WHERE EXISTS (SELECT 1 FROM A_ARC a JOIN A_ARCPRM m ON m.ISN = a.ISARCPRM
                    WHERE m.MEN_S = l.DATUMS))")
                           .toInt();
  months.calculated_without_lines = file.SelectValue(R"(
      SELECT COUNT(*) FROM N_KADRI k
      WHERE k.APR_STATUS = 1
        AND NOT EXISTS (SELECT 1 FROM A_PPM l JOIN N_PRM p ON l.DATUMS = p.MEN_S
                        WHERE l.ISKADRI = k.ISN))")
                                        .toInt();
  for (const Row& row : file.Select(R"(
      SELECT m.MEN_S, a.ISKADRI, l.ISSIFRS, l.MEN, l.SUMMA FROM A_ARC a
      JOIN A_ARCPRM m ON m.ISN = a.ISARCPRM
      LEFT JOIN A_ARCPPM l ON l.ISARC = a.ISN)")) {
    const QDate month = row.Date("MEN_S");
    if (row.Value("ISSIFRS").isNull()) {
      ++months.archived_without_lines[month];
      continue;
    }
    months.archived[month] << QStringList{row.Text("ISKADRI"), row.Text("ISSIFRS"), row.Text("MEN"),
                                          row.Text("SUMMA")}
                                  .join(u'|');
  }
  for (auto& [month, lines] : months.archived) lines.sort();
  return months;
}

// One of the two did its work; the other, if refused, said why in words of its own: that the other
// user is at it, or, for a closing that came first to a month nobody had calculated yet, that.
void ExpectRefusedForTheOther(const Outcome& one, const Outcome& other) {
  for (const auto& [done, said] : {one, other}) {
    if (!done) {
      EXPECT_TRUE(said.contains("cits lietotājs") ||
                  said.contains("darbinieku skaits bez aprēķinātas algas"))
          << said.toStdString();
    }
  }
  EXPECT_TRUE(one.first || other.first);
}

// Refused because the other was at it.
bool MetTheOther(const Outcome& outcome) {
  return !outcome.first && outcome.second.contains("cits lietotājs");
}

// No month's lines are out of place, who is marked calculated has his lines, and so has everyone
// in the archive of the month closed last.
void ExpectWhole(const Months& months) {
  EXPECT_EQ(months.stray_lines, 0);
  EXPECT_EQ(months.calculated_without_lines, 0);
  const QDate closed = AddMonths(months.open, -1);
  EXPECT_TRUE(months.archived.contains(closed));
  EXPECT_FALSE(months.archived_without_lines.contains(closed))
      << months.archived_without_lines.at(closed) << " in " << MonthCaption(closed).toStdString();
}

class CalculationAndClosing : public Test {
 protected:
  CalculationAndClosing() {
    // April 2024 open, after a March that was calculated and closed.
    RunBench({"create", model, "--month", "2024-04", "--employees", QString::number(kEmployees),
              "--closed", "1"});
  }

  QString CopyOf(const QString& original, const QString& name) const {
    const QString copy = folder.File(name);
    EXPECT_TRUE(QFile::copy(original, copy));
    return copy;
  }

  // The open month calculated and closed, as an accountant does it next.
  static Months CloseNext(const QString& path) {
    RunBench({"calculate", path});
    RunBench({"close", path});
    return Read(path);
  }

  // April calculated, and closed; then May too.
  void CloseUndisturbed() {
    const QString alone = CopyOf(model, "alone.fdb");
    april_closed = CloseNext(alone);
    may_closed = CloseNext(alone);
    ASSERT_EQ(may_closed.open, QDate(2024, 6, 1));
  }

  // A calculation and a closing of April, started `delay` ms apart in that order: when they meet,
  // one of them is refused untouched, and what the other did is what it does alone. Says whether
  // they met.
  bool Race(const QString& attempt, const QString& first, const QString& second, int delay) {
    const auto [one, other] = RunTwoBenches(attempt, first, second, delay);
    ExpectRefusedForTheOther(one, other);
    const bool met = MetTheOther(one) || MetTheOther(other);
    const bool closed = (first == "close" ? one : other).first;
    const Months after = Read(attempt);
    EXPECT_EQ(after.stray_lines, 0);
    EXPECT_EQ(after.calculated_without_lines, 0);
    if (!closed) {
      EXPECT_EQ(after.open, kApril);
      EXPECT_EQ(after.waiting, 0);
      EXPECT_EQ(after.status, static_cast<int>(CalculationStatus::Calculated));
      EXPECT_EQ(CloseNext(attempt).archived, april_closed.archived);
      return met;
    }
    // Or the calculation had ended before the closing began, or began after it had ended.
    EXPECT_EQ(after.open, kMay);
    // A month is closed only with everyone's pay, so April is archived as it is alone.
    EXPECT_EQ(after.archived, april_closed.archived);
    const Months next = CloseNext(attempt);
    ExpectWhole(next);
    EXPECT_EQ(next.archived, may_closed.archived);
    return met;
  }

  const QString model = folder.File("model.fdb");
  Months april_closed;
  Months may_closed;
};

TEST_F(CalculationAndClosing, ACalculationStartedDuringTheClosingIsRefused) {
  CloseUndisturbed();
  const QString calculated = CopyOf(model, "calculated.fdb");
  RunBench({"calculate", calculated});
  int met = 0;
  for (const int delay : kDelaysMs) {
    SCOPED_TRACE(testing::Message() << "the calculation " << delay << " ms after the closing");
    met +=
        Race(CopyOf(calculated, QString("attempt%1.fdb").arg(delay)), "close", "calculate", delay);
  }
  EXPECT_GT(met, 0) << "the two never met";
}

TEST_F(CalculationAndClosing, AClosingStartedDuringTheCalculationIsRefused) {
  CloseUndisturbed();
  int met = 0;
  for (const int delay : kDelaysMs) {
    SCOPED_TRACE(testing::Message() << "the closing " << delay << " ms after the calculation");
    met += Race(CopyOf(model, QString("attempt%1.fdb").arg(delay)), "calculate", "close", delay);
  }
  EXPECT_GT(met, 0) << "the two never met";
}

TEST_F(CalculationAndClosing, OfTwoClosingsAtOnceTheSecondIsToldTheMonthIsClosed) {
  CloseUndisturbed();
  const QString calculated = CopyOf(model, "calculated.fdb");
  RunBench({"calculate", calculated});
  for (const int delay : {0, 100, 200}) {
    SCOPED_TRACE(testing::Message() << "the second " << delay << " ms after the first");
    const QString attempt = CopyOf(calculated, QString("attempt%1.fdb").arg(delay));
    const auto [one, other] = RunTwoBenches(attempt, "close", "close", delay);
    EXPECT_NE(one.first, other.first);
    const QString said = one.first ? other.second : one.second;
    // Or, on a machine so slow that the first is still at it after the wait, that it is closing;
    // or, when the second first looked after the first had ended, that May has nobody's pay.
    EXPECT_TRUE(said.contains("tikko noslēdza cits lietotājs.") ||
                said.contains("pašlaik noslēdz cits lietotājs.") ||
                said.contains("Mēnesi nevar noslēgt: darbinieku skaits bez aprēķinātas algas"))
        << said.toStdString();
    const Months after = Read(attempt);
    ExpectWhole(after);
    EXPECT_EQ(after.open, kMay);
    EXPECT_EQ(after.archived, april_closed.archived);
  }
}

TEST_F(CalculationAndClosing, TwoCalculationsAtOnceLeaveTheMonthCalculated) {
  int met_the_other = 0;
  for (const int delay : {0, 100, 200}) {
    SCOPED_TRACE(testing::Message() << "the second " << delay << " ms after the first");
    const QString attempt = CopyOf(model, QString("attempt%1.fdb").arg(delay));
    const auto [one, other] = RunTwoBenches(attempt, "calculate", "calculate", delay);
    for (const auto& [done, said] : {one, other}) {
      if (said.contains("Šos darbiniekus pašlaik aprēķina cits lietotājs:")) ++met_the_other;
    }
    const Months after = Read(attempt);
    ExpectWhole(after);
    EXPECT_EQ(after.waiting, 0);
    EXPECT_EQ(after.status, static_cast<int>(CalculationStatus::Calculated));
  }
  // Otherwise the two never overlapped, and showed nothing.
  EXPECT_GT(met_the_other, 0);
}

TEST_F(CalculationAndClosing, AKilledCalculationLeavesTheMonthFreeToClose) {
  const QString attempt = CopyOf(model, "attempt.fdb");
  // Half way through the employees.
  ASSERT_TRUE(KillBench({"calculate", attempt}, {.line = kEmployees / 2}));
  // Neither the calculation that ends the month's work nor the closing finds the killed one at it.
  RunBench({"calculate", attempt});
  RunBench({"close", attempt});
  EXPECT_EQ(Read(attempt).open, kMay);
}

}  // namespace
}  // namespace meldrux
