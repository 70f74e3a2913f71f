#include <QThread>

#include "core/calculation_state.h"
#include "core/months.h"
#include "support/bench_program.h"
#include "support/payroll_fixture.h"

// The calculation and the closing killed at many points, as by a power cut or the task manager:
// what was committed is whole, and running the work again ends where an uninterrupted run does.

namespace meldrux {
namespace {

// More than one batch of commits, so that a kill can fall between them.
constexpr int kEmployees = 150;
// The calculation reports three lines, then one as it starts each employee; employees are
// committed a hundred at a time.
constexpr int kFirstEmployeeLine = 4;

// An employee's pay lines of the open month, or of a closed one, in an order of their own.
using LinesByEmployee = std::map<int, QStringList>;

LinesByEmployee Read(const QString& sql, const Params& params) {
  LinesByEmployee lines;
  for (const Row& row : Db().Select(sql, params)) {
    QStringList fields;
    for (const char* column : {"ISSIFRS", "MEN", "SUBCODE", "SUMMA", "DD", "ST", "ISSTRV"}) {
      fields << ValueText(row.Value(column));
    }
    lines[row.Int("ISKADRI")] << fields.join(u'|');
  }
  for (auto& [employee, of_employee] : lines) of_employee.sort();
  return lines;
}

// What a database holds after the work: the open month, its lines and statuses, and the archive
// of March.
struct State {
  QDate open_month;
  LinesByEmployee open_lines;
  std::map<int, int> statuses;
  LinesByEmployee march_archive;
  int march_archive_rows = 0;
};

State ReadState(const QString& path) {
  Db().Connect(PayrollAddress(path));
  State state;
  state.open_month = Db().SelectValue("SELECT MEN_S FROM N_PRM").toDate();
  state.open_lines =
      Read("SELECT * FROM A_PPM WHERE DATUMS = :men_s", {{"men_s", state.open_month}});
  for (const Row& row : Db().Select("SELECT ISN, APR_STATUS FROM N_KADRI")) {
    state.statuses[row.Int("ISN")] = row.Int("APR_STATUS");
  }
  const Params march = {{"march", QDate(2024, 3, 1)}};
  state.march_archive = Read(R"(
      SELECT a.ISKADRI, l.* FROM A_ARCPPM l
      JOIN A_ARC a ON a.ISN = l.ISARC JOIN A_ARCPRM m ON m.ISN = a.ISARCPRM
      WHERE m.MEN_S = :march)",
                             march);
  state.march_archive_rows = Db().SelectValue(R"(
      SELECT COUNT(*) FROM A_ARC a JOIN A_ARCPRM m ON m.ISN = a.ISARCPRM WHERE m.MEN_S = :march)",
                                              march)
                                 .toInt();
  Db().Disconnect();
  return state;
}

class Interruption : public Test {
 protected:
  Interruption() {
    // March 2024 open, after a February that was calculated and closed.
    RunBench({"create", model, "--month", "2024-03", "--employees", QString::number(kEmployees),
              "--closed", "1"});
    QFile::copy(model, calculated);
    calculate_time = RunBench({"calculate", calculated});
    QFile::copy(calculated, closed);
    close_time = RunBench({"close", closed});
  }

  // A fresh copy of one of the databases above.
  QString CopyOf(const QString& original, int attempt) const {
    const QString copy = folder.File(QString("attempt%1.fdb").arg(attempt));
    QFile::remove(copy);
    EXPECT_TRUE(QFile::copy(original, copy));
    return copy;
  }

  const QString model = folder.File("model.fdb");
  const QString calculated = folder.File("calculated.fdb");
  const QString closed = folder.File("closed.fdb");
  qint64 calculate_time = 0;
  qint64 close_time = 0;
};

TEST_F(Interruption, LeavesEachEmployeeWhollyCalculatedOrNotAtAll) {
  const State whole = ReadState(calculated);
  ASSERT_EQ(whole.open_lines.size(), kEmployees);
  int partly = 0;
  int attempt_number = 0;
  for (const KillPoint& point : KillPoints(
           {kFirstEmployeeLine - 1, kFirstEmployeeLine, kFirstEmployeeLine + 50,
            kFirstEmployeeLine + 99, kFirstEmployeeLine + 100, kFirstEmployeeLine + kEmployees},
           calculate_time)) {
    SCOPED_TRACE(testing::Message() << "line " << point.line << ", " << point.delay << " ms");
    const QString attempt = CopyOf(model, ++attempt_number);
    KillBench({"calculate", attempt}, point);

    const State killed = ReadState(attempt);
    for (const auto& [employee, status] : killed.statuses) {
      const bool has_lines = killed.open_lines.contains(employee);
      if (has_lines) {
        EXPECT_EQ(killed.open_lines.at(employee), whole.open_lines.at(employee));
      }
      EXPECT_EQ(status == static_cast<int>(CalculationStatus::Calculated), has_lines) << employee;
    }
    const size_t done = killed.open_lines.size();
    if (done > 0 && done < kEmployees) ++partly;

    RunBench({"calculate", attempt});
    EXPECT_EQ(ReadState(attempt).open_lines, whole.open_lines);
  }
  // Otherwise the kills missed the run, and showed nothing.
  EXPECT_GT(partly, 0);
}

TEST_F(Interruption, LeavesTheMonthWhollyClosedOrStillOpen) {
  const State open = ReadState(calculated);
  const State whole = ReadState(closed);
  ASSERT_EQ(whole.open_month, QDate(2024, 4, 1));
  ASSERT_EQ(whole.march_archive_rows, kEmployees);
  std::set<QDate> outcomes;
  int attempt_number = 0;
  // Before the archiving, after it but before the commit, and after the commit.
  for (const KillPoint& point : KillPoints({1, 2, 3}, close_time)) {
    SCOPED_TRACE(testing::Message() << "line " << point.line << ", " << point.delay << " ms");
    const QString attempt = CopyOf(calculated, ++attempt_number);
    KillBench({"close", attempt}, point);

    const State killed = ReadState(attempt);
    outcomes.insert(killed.open_month);
    if (killed.open_month == QDate(2024, 3, 1)) {
      EXPECT_EQ(killed.open_lines, open.open_lines);
      EXPECT_EQ(killed.march_archive_rows, 0);
      RunBench({"close", attempt});
    } else {
      EXPECT_EQ(killed.open_month, QDate(2024, 4, 1));
    }
    const State ended = ReadState(attempt);
    EXPECT_EQ(ended.march_archive_rows, whole.march_archive_rows);
    EXPECT_EQ(ended.march_archive, whole.march_archive);
    EXPECT_EQ(ended.open_month, whole.open_month);
  }
  // The kills fell both before the commit and after it.
  EXPECT_EQ(outcomes.size(), 2u);
}

}  // namespace
}  // namespace meldrux
