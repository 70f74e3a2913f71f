#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include "core/data_module.h"
#include "platform/db/database.h"
#include "support/bench_program.h"
#include "support/test.h"

// Two programs that import one file of the state's tax booklets into one database at the same
// time: each relief goes in once, whether the second waits for the first to end or is refused.

namespace meldrux {
namespace {

constexpr int kEmployees = 300;

// Each employee's reliefs by kind, and how many of each.
QStringList Reliefs(const QString& database) {
  Database file;
  file.Connect(PayrollAddress(database));
  QStringList reliefs;
  for (const Row& row : file.Select(R"(
      SELECT ISKADRI, KODS, YESNO4, COUNT(*) N FROM A_IZM WHERE ISIM = 21
      GROUP BY ISKADRI, KODS, YESNO4 ORDER BY ISKADRI, KODS, YESNO4)")) {
    reliefs << QString("%1|%2|%3|%4")
                   .arg(row.Text("ISKADRI"), row.Text("KODS"), row.Text("YESNO4"), row.Text("N"));
  }
  return reliefs;
}

using TwoImports = Test;

TEST_F(TwoImports, OfOneBookletFileAtOnceEnterEachReliefOnce) {
  const QString database = folder.File("company.fdb");
  RunBench({"create", database, "--month", "2024-03", "--employees", QString::number(kEmployees),
            "--closed", "1"});
  const QString alone = folder.File("alone.fdb");
  ASSERT_TRUE(QFile::copy(database, alone));
  // Written by this first run, from the company's employees.
  const QStringList source{"--source", folder.File("gramatinas.xml")};
  RunBench(QStringList{"import-booklets", alone} + source);
  const QStringList once = Reliefs(alone);
  ASSERT_NE(once, Reliefs(database));

  const QString program = QCoreApplication::applicationDirPath() + "/../bench/meldrux_bench";
  QProcess first;
  QProcess second;
  for (QProcess* run : {&first, &second}) {
    run->setProcessChannelMode(QProcess::MergedChannels);
    run->start(program, QStringList{"import-booklets", database} + source);
  }
  int succeeded = 0;
  for (QProcess* run : {&first, &second}) {
    ASSERT_TRUE(run->waitForFinished(120'000));
    const QString said = QString::fromUtf8(run->readAll());
    if (run->exitCode() == 0) {
      ++succeeded;
    } else {
      EXPECT_TRUE(said.contains("Šo ierakstu pašlaik maina cits lietotājs. Mēģiniet vēlreiz."))
          << said.toStdString();
    }
  }
  EXPECT_GE(succeeded, 1);
  EXPECT_EQ(Reliefs(database), once);
}

}  // namespace
}  // namespace meldrux
