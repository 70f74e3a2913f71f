#include <chrono>
#include <optional>
#include <thread>

#include "core/calculation_state.h"
#include "core/data_module.h"
#include "core/employee_month_status.h"
#include "core/event_kind.h"
#include "core/month_hold.h"
#include "core/months.h"
#include "import/change_import.h"
#include "import/file_imports.h"
#include "import/import_fixture.h"
#include "import/time_sheet_import.h"
#include "platform/db/database.h"
#include "platform/formats/dbase.h"
#include "platform/host/error.h"
#include "platform/host/files.h"

// The time sheets and the changes that an import writes meet the month that the file was started
// on, and the employees as another user's run has them, as an entry from a form does.

namespace meldrux {
namespace {

const QDate kMarch(2024, 3, 1);
const QDate kApril(2024, 4, 1);

// Closes March as another user does, as far as the month's row tells, while this user chooses his
// file: this program still shows March, in which the import was started.
class ClosingWhileChoosing : public Prompter {
 public:
  explicit ClosingWhileChoosing(QString path) : path_(std::move(path)) {}

  Answer Ask(const Prompt& prompt) override {
    told << prompt.text + (prompt.details.isEmpty() ? "" : "\n" + prompt.details);
    return Answer::Ok;
  }
  QString Choose(FileChoice, const FileRequest&) override {
    Database other;
    other.Connect(Db().Address());
    other.Execute("UPDATE N_PRM SET MEN_S = :first, MEN_B = :last",
                  {{"first", kApril}, {"last", QDate(2024, 4, 30)}});
    other.Commit();
    return path_;
  }
  bool OpenInDesktop(const QString&) override { return false; }

  QStringList told;

 private:
  QString path_;
  Seam<Prompter> installed_{*this};
};

class ImportsAndTheMonth : public ImportTest {
 protected:
  QString Written(const QString& name, const QByteArray& bytes) const {
    const QString path = folder.File(name);
    WriteWholeFile(path, bytes);
    return path;
  }

  const int anna = Hire({.more = {{"TAB_NR", 17}}});
};

TEST_F(ImportsAndTheMonth, AFileChosenBeforeAnotherUserClosedTheMonthWritesNothing) {
  using F = DbaseField;
  DbaseTable dbase({{"tabeles", F::Number, 5},
                    {"N1", F::Number, 3},
                    {"nakts_st", F::Number, 3},
                    {"virsst", F::Number, 3}});
  dbase.AddRecord({17, 38, 1, 0});
  std::vector<QVariant> changes(42);
  changes[3] = 17;
  changes[4] = QDate(2024, 3, 11);
  changes[5] = QDate(2024, 3, 12);
  const QString workbook = folder.File("izmainas.xls");
  WriteWorkbook(workbook, WorkbookKind::Xls, {std::vector<QVariant>(42, "virsraksts"), changes});
  struct {
    const char* what;
    QString path;
    std::function<void()> import;
  } cases[] = {
      {"a CSV time sheet", Written("tabele.csv", "Tabeles nr;1;2\r\n17;8;8\r\n"),
       [] { ImportCsvTimeSheetFile(OpenMonth()); }},
      {"a dBASE time sheet", Written("tabele.dbf", dbase.Bytes(kMarch)), ImportDbaseTimeSheetFile},
      {"a sheet of changes", workbook, ImportChanges},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(OpenMonth(), kMarch);
    {
      ClosingWhileChoosing other_user(c.path);
      Guarded(c.import);
      ASSERT_EQ(other_user.told.size(), 1) << other_user.told.join("|").toStdString();
      EXPECT_THAT(
          other_user.told.front().toStdString(),
          testing::HasSubstr(("Cits lietotājs tikko noslēdza mēnesi " + MonthCaption(kMarch) +
                              ", tāpēc nekas netika saglabāts. To var ievadīt tagad "
                              "atvērtajā mēnesī " +
                              MonthCaption(kApril) + ".")
                                 .toStdString()));
    }
    Db().Rollback();
    EXPECT_EQ(CountRows("A_IZM"), 0);
    EXPECT_EQ(CountRows("O_LOG WHERE DARBIBA = 'Imports'"), 0);
    EXPECT_EQ(RowOf("N_KADRI", anna).Int("APR_STATUS"), 0);
    Db().Execute("UPDATE N_PRM SET MEN_S = :first, MEN_B = :last",
                 {{"first", kMarch}, {"last", QDate(2024, 3, 31)}});
    Db().Commit();
  }
}

// While another user closes the month, a time sheet is refused at once in the closing's words.
TEST_F(ImportsAndTheMonth, WhileAnotherUserClosesTheMonthATimeSheetIsRefusedAtOnce) {
  Database other;
  other.Connect(Db().Address());
  std::optional<ClosingMark> closing;
  {
    const Seam<Database> as_other(other);
    closing.emplace();
  }
  other.SelectValue("SELECT MEN_S FROM N_PRM WITH LOCK");
  user.Expect("Mēnesi pašlaik noslēdz cits lietotājs.");
  user.WillChoose(Written("tabele.csv", "Tabeles nr;1;2\r\n17;8;8\r\n"));
  ImportCsvTimeSheetFile(OpenMonth());
  EXPECT_EQ(CountRows("A_IZM"), 0);
  {
    const Seam<Database> as_other(other);
    closing.reset();
  }
  other.Rollback();
}

// "Noslēgt" closed the pay of those calculated: their sheets are saved all the same, and the user
// is told once that their closed pay stays.
TEST_F(ImportsAndTheMonth, TellsOnceWhoseClosedPayStays) {
  QByteArray csv = "Tabeles nr;1;2\r\n";
  QStringList names;
  for (int n = 1; n <= 22; ++n) {
    const QString surname = QString("Kalns%1").arg(n, 2, 10, QChar('0'));
    const int employee = Hire({.surname = surname, .more = {{"TAB_NR", 100 + n}}});
    ChangeRow("N_KADRI", employee, {{"APR_STATUS", CalculationStatus::Closed}});
    csv += QByteArray::number(100 + n) + ";8;8\r\n";
    if (n <= 20) names << surname + " Anna";
  }
  user.Expect("Šo darbinieku alga par " + MonthCaption(kMarch) +
              " jau ir noslēgta; to vairs nepārrēķina, un šīs izmaiņas tajā neparādīsies:\n" +
              names.join('\n') + "\n… un vēl 2.");
  ImportCsvTimeSheets(csv, kMarch);
  EXPECT_EQ(CountRows("A_IZM WHERE ISIM = 23"), 22);
  EXPECT_EQ(CountRows("N_KADRI WHERE APR_STATUS = 11"), 22);

  std::vector<QVariant> changes(42);
  changes[3] = 101;
  changes[24] = QDate(2024, 3, 11);
  changes[25] = QDate(2024, 3, 11);
  Choose({std::vector<QVariant>(42, "virsraksts"), changes});
  user.Expect("Dati veiksmīgi ielādēti.");
  user.Expect("Kalns01 Anna alga par " + MonthCaption(kMarch) + " jau ir noslēgta");
  ImportChanges();
  EXPECT_EQ(CountRows("A_IZM WHERE ISIM = 40"), 1);
}

// Another user's run has claimed her and lets her go a moment later: the import waits for him and
// then sets her back to be calculated, so that her new sheet is paid, however the moment falls.
TEST_F(ImportsAndTheMonth, WaitsForAnotherUsersRunToLetAnEmployeeGo) {
  Database other;
  other.Connect(Db().Address());
  other.Execute("UPDATE N_KADRI SET APR_STATUS = 1 WHERE ISN = :isn", {{"isn", anna}});
  ALittleLater let_go([&] { other.Commit(); });
  ImportCsvTimeSheets("Tabeles nr;1;2\r\n17;8;8\r\n", kMarch);
  let_go.Wait();
  EXPECT_EQ(CountRows("A_IZM WHERE ISIM = 23"), 1);
  EXPECT_EQ(RowOf("N_KADRI", anna).Int("APR_STATUS"), 0);
}

// Another user closes her calculated pay and has not yet committed when the time sheet comes to
// her: the import waits for him and tells that her closed pay stays as it is, as it would have had
// he committed first. Read without waiting, she would still seem merely calculated.
TEST_F(ImportsAndTheMonth, WaitsForAnotherUserClosingHerPayAndTellsItStays) {
  Db().Execute("UPDATE N_KADRI SET APR_STATUS = 1 WHERE ISN = :isn", {{"isn", anna}});
  Db().Commit();
  Database other;
  other.Connect(Db().Address());
  other.Execute("UPDATE N_KADRI SET APR_STATUS = 11 WHERE ISN = :isn", {{"isn", anna}});
  ALittleLater closed([&] { other.Commit(); });
  const Row card = RowOf("N_KADRI", anna);
  user.Expect(ClosedPayStays(card.Text("UZVARDS") + " " + card.Text("VARDS"), kMarch));
  ImportCsvTimeSheets("Tabeles nr;1;2\r\n17;8;8\r\n", kMarch);
  closed.Wait();
  EXPECT_EQ(CountRows("A_IZM WHERE ISIM = 23"), 1);
  EXPECT_EQ(RowOf("N_KADRI", anna).Int("APR_STATUS"), 11);
}

}  // namespace
}  // namespace meldrux
