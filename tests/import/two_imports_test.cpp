#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <chrono>
#include <optional>
#include <thread>

#include "core/data_module.h"
#include "import/sick_leave_import.h"
#include "import/time_sheet_import.h"
#include "platform/db/database.h"
#include "support/bench_program.h"
#include "support/payroll_fixture.h"

// Two programs that import one file into one database at the same time: each row goes in once,
// whether the second waits for the first to end or is refused.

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

// The second run reads the file while the first, on a connection of its own, has written what it
// read and not yet committed it. An import that holds the month keeps the second waiting instead.
class ImportsAtOnce : public PayrollTest {
 protected:
  // The error that refused the second run; empty when it went through.
  QString SecondRunRefused(const std::function<void()>& import) const {
    Database first_program;
    first_program.Connect(PayrollAddress(database_path));
    QString refusal;
    {
      UnitOfWork first(first_program);
      {
        const Seam<Database> as_first(first_program);
        import();
      }
      try {
        import();
      } catch (const DbError& error) {
        EXPECT_EQ(error.Cause(), DbError::Kind::Conflict);
        refusal = error.Message();
      }
      first.Commit();
    }
    first_program.Commit();
    return refusal;
  }

  int anna = Hire({.personal_code = "010180-12345"});
};

// A sheet of a closed month marks no time sheet, and one of the open month makes her the time
// sheet she had none of, so that nothing else kept the two runs apart: each entered the sheet.
TEST_F(ImportsAtOnce, OfOneSickLeaveFileEnterEachSheetOnce) {
  for (const char* month : {"2024-02", "2024-03"}) {
    SCOPED_TRACE(month);
    const QByteArray file = QString(
                                "<Certificates>\n<CertificateData>\n"
                                " <PersonID>01018012345</PersonID>\n"
                                " <RegistrationNumber>A-%1</RegistrationNumber>\n"
                                " <CertificateType>A</CertificateType>\n"
                                " <StartDate>%1-12</StartDate>\n <EndDate>%1-14</EndDate>\n"
                                "</CertificateData>\n</Certificates>\n")
                                .arg(month)
                                .toUtf8();
    // The first holds the month until it ends, so the second waits and then finds the sheet;
    // whenever the first ends, the second enters nothing.
    Database first_program;
    first_program.Connect(PayrollAddress(database_path));
    UnitOfWork first(first_program);
    {
      const Seam<Database> as_first(first_program);
      EXPECT_EQ(ImportSickLeaveCertificates(file, OpenMonth()).written, 1);
    }
    ALittleLater ends([&] { first.Commit(); });
    EXPECT_EQ(ImportSickLeaveCertificates(file, OpenMonth()).written, 0);
    ends.Wait();
    EXPECT_EQ(CountRows("A_IZM WHERE NUMURS = :n", {{"n", QString("A-") + month}}), 1);
  }
  EXPECT_EQ(CountRows("A_IZM WHERE ISIM = 23"), 1);
}

// She had no time sheet of the month, and both runs would find none to take out: the second waits
// for the month, which the first holds until it ends, and then takes out the first's sheet.
TEST_F(ImportsAtOnce, OfOneTimeSheetFileEnterOneSheetOfTheMonth) {
  const QByteArray file = QString("Tabeles nr;1;2;3\r\n%1;8;BR;BR\r\n")
                              .arg(RowOf("N_KADRI", anna).Int("TAB_NR"))
                              .toUtf8();
  Database first_program;
  first_program.Connect(PayrollAddress(database_path));
  std::optional<UnitOfWork> first(std::in_place, first_program);
  {
    const Seam<Database> as_first(first_program);
    ImportCsvTimeSheets(file, OpenMonth());
  }
  ALittleLater ends([&] {
    first->Commit();
    first.reset();
  });
  ImportCsvTimeSheets(file, OpenMonth());
  ends.Wait();
  EXPECT_EQ(CountRows("A_IZM WHERE ISIM = 23"), 1);
}

}  // namespace
}  // namespace meldrux
