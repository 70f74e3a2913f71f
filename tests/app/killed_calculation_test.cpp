#include <QCoreApplication>
#include <QProcess>

#include "app/database_list.h"
#include "app/ui/main_form.h"
#include "app/ui/start_up.h"
#include "platform/host/settings.h"
#include "support/test.h"

// A calculation killed half way, as by a power cut, has had no time to set the month's status.

namespace meldrux {
namespace {

// The calculation reports three lines, then one as it starts each employee; employees are
// committed a hundred at a time.
constexpr int kFirstEmployeeLine = 4;

int Bench(const QStringList& arguments) {
  QProcess bench;
  bench.start(QCoreApplication::applicationDirPath() + "/../bench/meldrux_bench", arguments);
  EXPECT_TRUE(bench.waitForFinished(120'000));
  return bench.exitCode();
}

using KilledCalculation = Test;

TEST_F(KilledCalculation, TheNextStartShowsTheMonthCalculatedInPart) {
  const QString database = folder.File("company.fdb");
  ASSERT_EQ(Bench({"create", database, "--month", "2024-03", "--employees", "200"}), 0);
  Bench({"calculate", database, "--kill-at-line", QString::number(kFirstEmployeeLine + 100)});
  Db().Connect(PayrollAddress(database));
  ASSERT_EQ(Db().SelectValue("SELECT COUNT(*) FROM N_KADRI WHERE APR_STATUS = 1").toInt(), 100);
  ASSERT_EQ(Db().SelectValue("SELECT APR_STATUS FROM N_PRM").toInt(), 0);
  Db().Disconnect();

  RegWriteString(database, "Uzņēmums", "Db");
  WhenShown("PasswordForm", [](QWidget& login) { Click(login, "OkBitBtn"); });
  TMainForm* main_form = StartProgram();
  ASSERT_TRUE(main_form);
  EXPECT_EQ(Db().SelectValue("SELECT APR_STATUS FROM N_PRM").toInt(), 3);
  EXPECT_EQ(TextOf(*main_form, "StatusPanel"), "Dažiem ir aprēķināts");
}

}  // namespace
}  // namespace meldrux
