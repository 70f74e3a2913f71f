#include "core/employee_month_status.h"
#include "core/months.h"
#include "import/archive_imports.h"
#include "import/classifier_imports.h"
#include "import/import_fixture.h"
#include "import/import_frame.h"
#include "import/money_imports.h"
#include "payroll/calculation_run.h"
#include "platform/db/database.h"
#include "platform/host/seam.h"

// The imports that write into the open month, beside another user who closes it: what was read
// for a month that has been closed since is not written into it, and the salaries closed already
// take nothing more.

namespace meldrux {
namespace {

using testing::HasSubstr;

const QDate kMarch(2024, 3, 1);
const QDate kApril(2024, 4, 1);

class ImportMonthHold : public ImportTest {
 protected:
  // As the other user's closing leaves the parameters: the next month open. This program still
  // shows March, as a window opened before the closing does.
  void OtherUserClosesMarch() const {
    Database other;
    other.Connect(Db().Address());
    other.SelectValue("SELECT MEN_S FROM N_PRM WITH LOCK");
    other.Execute("UPDATE N_PRM SET MEN_S = :s, MEN_B = :b",
                  {{"s", kApril}, {"b", QDate(2024, 4, 30)}});
    other.Commit();
  }

  std::vector<QVariant> Payment(int employee, const QVariant& amount) const {
    const Row row = RowOf("N_KADRI", employee);
    return {row.Int("TAB_NR"), "", "", row.Text("PER_KODS"), amount};
  }

  static ChosenPayCode Bonus() {
    const Row row = Db().SelectOne("SELECT ISN, SIFRS, PM, NOS FROM N_SIFRS WHERE SIFRS = 'PM'");
    return {row.Int("ISN"), row.Text("SIFRS"), row.Text("PM"), row.Text("NOS")};
  }

  static std::vector<QVariant> NewEmployee(int key, int tab_number, const QVariant& hired) {
    std::vector<QVariant> row(32);
    row[0] = key;
    row[1] = "Kalniņa";
    row[2] = "Ilze";
    row[3] = Db().SelectValue("SELECT MIN(ISN) FROM N_STRV");
    row[4] = Db().SelectValue("SELECT MIN(ISN) FROM N_AMATS");
    row[5] = 1;
    row[11] = tab_number;
    row[16] = QString("1203%1-12345").arg(key % 100, 2, 10, QChar(u'0'));
    row[28] = hired;
    return row;
  }

  const int anna = Hire({.more = {{"BANK_KONTS", "LV11OLD"}}});
  const int janis = Hire({.name = "Jānis", .personal_code = "020285-10101"});
};

// Started in March, and written after March was closed: refused in the program's words before
// anything is written, not even the start's audit row.
TEST_F(ImportMonthHold, AnImportStartedBeforeAnotherUserClosedTheMonthWritesNothing) {
  const QString refused = "Cits lietotājs tikko noslēdza mēnesi " + MonthCaption(kMarch) +
                          ", tāpēc nekas netika saglabāts. To var ievadīt tagad atvērtajā mēnesī " +
                          MonthCaption(kApril) + ".";
  const QString before = ColumnTexts("SELECT ISN || ' ' || BANK_KONTS FROM N_KADRI").join(';');
  struct {
    const char* import;
    std::function<void()> run;
    WorkbookRows sheet;
  } cases[] = {
      {"payments",
       [] { ImportPayments(Bonus()); },
       {{"Tab.nr.", "", "", "Personas kods", "Summa"}, Payment(anna, 55)}},
      {"employees", ImportEmployees, {std::vector<QVariant>(32, "x"), NewEmployee(300, 77, "")}},
      {"bank accounts",
       ImportBankAccounts,
       {{"Tab.nr.", "", "", "", "Konts"}, {RowOf("N_KADRI", anna).Int("TAB_NR"), "", "", "", "X"}}},
  };
  OtherUserClosesMarch();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.import);
    Choose(c.sheet);
    EXPECT_EQ(ErrorOf(c.run), refused);
    Db().Rollback();
    EXPECT_EQ(CountRows("A_IZM"), 0);
    EXPECT_EQ(CountRows("O_LOG WHERE DARBIBA = 'Imports'"), 0);
    EXPECT_EQ(ColumnTexts("SELECT ISN || ' ' || BANK_KONTS FROM N_KADRI").join(';'), before);
  }
}

// Closed between two batches of one sheet: the first went into March while it was open, and is
// paid there; nothing after it is written, and the user is told how far it went.
TEST_F(ImportMonthHold, AClosingHalfWayThroughLeavesTheRecordsBeforeItInTheMonthItClosed) {
  WorkbookRows sheet{{"Tab.nr.", "", "", "Personas kods", "Summa"}};
  for (int row = 0; row < 150; ++row) sheet.push_back(Payment(row % 2 ? anna : janis, 10));
  Choose(sheet, WorkbookKind::Xlsx);
  struct OtherUser : CommittedRecords {
    void Committed(int records) override {
      if (std::exchange(first, records) == 0) close();
    }
    std::function<void()> close;
    int first = 0;
    Seam<CommittedRecords> installed{*this};
  } other_user;
  other_user.close = [this] { OtherUserClosesMarch(); };

  const QString said = ErrorOf([] { ImportPayments(Bonus()); });
  Db().Rollback();
  ASSERT_GT(other_user.first, 0);
  ASSERT_LT(other_user.first, 150);
  EXPECT_THAT(said.toStdString(),
              HasSubstr(QString("Cits lietotājs tikko noslēdza mēnesi %1. Ielādēti pirmie %2 "
                                "ieraksti")
                            .arg(MonthCaption(kMarch))
                            .arg(other_user.first)
                            .toStdString()));
  EXPECT_THAT(said.toStdString(), HasSubstr("Tos var ievadīt tagad atvērtajā mēnesī " +
                                            MonthCaption(kApril).toStdString()));
  EXPECT_EQ(CountRows("A_IZM WHERE DATUMS = :m", {{"m", kMarch}}), other_user.first);
  EXPECT_EQ(CountRows("A_IZM"), other_user.first);
}

// Her salary of March is closed: her records are left out and named in one box, however many, and
// the others' are paid.
TEST_F(ImportMonthHold, PaymentsOfAnEmployeeWhoseSalaryIsClosedAreLeftOutAndNamedInOneBox) {
  Db().Execute("UPDATE N_KADRI SET APR_STATUS = 11 WHERE ISN = :k", {{"k", anna}});
  WorkbookRows sheet{{"Tab.nr.", "", "", "Personas kods", "Summa"}, Payment(janis, 20)};
  for (int row = 0; row < 22; ++row) sheet.push_back(Payment(anna, 30 + row));
  Choose(sheet);
  const QString her = "Bērziņa Anna, tab. nr. " + RowOf("N_KADRI", anna).Text("TAB_NR");
  QStringList box{"Šiem darbiniekiem alga par " + MonthCaption(kMarch) +
                  " jau ir noslēgta, tāpēc viņu ieraksti netika ielādēti; tos var ievadīt "
                  "nākamajam mēnesim (" +
                  MonthCaption(kApril) + "):"};
  for (int line = 0; line < ToldRecords::kShown; ++line) box << her;
  box << "… un vēl 2.";
  user.Expect(box.join('\n'));
  user.Expect("Dati ielādēti, bet izlaisti ieraksti: 22.");
  ImportPayments(Bonus());
  EXPECT_EQ(CountRows("A_IZM WHERE ISKADRI = :k AND SUMMA = 20", {{"k", janis}}), 1);
  EXPECT_EQ(CountRows("A_IZM WHERE ISKADRI = :k", {{"k", anna}}), 0);
  EXPECT_EQ(RowOf("N_KADRI", anna).Int("APR_STATUS"), 11);
}

// Each new employee takes the place in the open month that his hiring date gives, as a hire in his
// card does: one to be calculated makes a month calculated for everyone calculated for some, so
// that it cannot be closed without him; one hired after it is not employed in it.
TEST_F(ImportMonthHold, ANewEmployeeJoinsTheOpenMonthAsAHireDoes) {
  user.Expect("aprēķinu?", Answer::Yes);
  ASSERT_TRUE(AprVudu());
  ASSERT_EQ(DataUnitXE().Parameters().Int("APR_STATUS"), 1);
  Choose({std::vector<QVariant>(32, "x"), NewEmployee(300, 77, QDate(2024, 3, 5)),
          NewEmployee(301, 78, QDate(2024, 4, 2))});
  user.Expect("Dati veiksmīgi ielādēti.");
  ImportEmployees();
  EXPECT_EQ(RowOf("N_KADRI", 300).Int("APR_STATUS"), 0);
  EXPECT_EQ(RowOf("N_KADRI", 301).Int("APR_STATUS"), -1);
  EXPECT_EQ(Db().SelectValue("SELECT APR_STATUS FROM N_PRM").toInt(), 3);
}

// Pay lines of the archive name their cards, and a card may be of the open month: those are
// written while March is open and held, and refused once another user has closed it, as his closing
// made March's cards and lines itself; the lines of other months go in all the same.
TEST_F(ImportMonthHold, ArchiveLinesOfTheMonthClosedMeanwhileAreRefused) {
  AddRow("A_ARCPRM", {{"ISN", 7}, {"MEN_S", QDate(2015, 4, 1)}, {"MEN_B", QDate(2015, 4, 30)}});
  int march =
      Db().SelectValue("SELECT ISN FROM A_ARCPRM WHERE MEN_S = :m", {{"m", kMarch}}).toInt();
  if (march == 0) {
    march = AddRow("A_ARCPRM", {{"ISN", 8}, {"MEN_S", kMarch}, {"MEN_B", QDate(2024, 3, 31)}});
  }
  const Row employee = RowOf("N_KADRI", anna);
  for (const auto& [card, month] : {std::pair{50, 7}, std::pair{60, march}}) {
    AddRow("A_ARC", {{"ISN", card},
                     {"ISARCPRM", month},
                     {"ISKADRI", anna},
                     {"UZVARDS", "Bērziņa"},
                     {"ISSTRV", employee.Int("ISSTRV")},
                     {"ISAMATS", employee.Int("ISAMATS")},
                     {"ISDGR", 1}});
  }
  // A card of the long format writes its basic pay's line, and no record of it a savepoint.
  std::vector<QVariant> long_heading(58, "K");
  std::vector<QVariant> long_card(58);
  struct {
    const char* what;
    void (*import)();
    WorkbookRows sheet;
  } cases[] = {
      {"short",
       ImportArchivePayLines,
       {{"Kartiņa", "Šifrs", "Summa", "Dienas", "Stundas", "Mēnesis"},
        {50, "01", 100, 0, 0, 0},
        {60, "01", 200, 0, 0, 0}}},
      {"long", ImportArchivePayLinesLong, {long_heading, long_card, long_card}},
  };
  cases[1].sheet[1][0] = 50;
  cases[1].sheet[2][0] = 60;
  const auto lines = [](int card) { return CountRows("A_ARCPPM WHERE ISARC = :c", {{"c", card}}); };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // March open again, as before the other user's closing, and no line yet.
    Database other;
    other.Connect(Db().Address());
    other.Execute("UPDATE N_PRM SET MEN_S = :s, MEN_B = :b",
                  {{"s", kMarch}, {"b", QDate(2024, 3, 31)}});
    other.Execute("DELETE FROM A_ARCPPM WHERE ISARC IN (50, 60)");
    other.Commit();
    Choose(c.sheet);
    user.Expect("Dati veiksmīgi ielādēti.");
    c.import();
    EXPECT_EQ(lines(50), 1);
    EXPECT_EQ(lines(60), 1);

    OtherUserClosesMarch();
    Choose(c.sheet);
    EXPECT_THAT(ErrorOf(c.import).toStdString(),
                HasSubstr(("Cits lietotājs tikko noslēdza mēnesi " + MonthCaption(kMarch) +
                           ". Ielādēti pirmie 1 ieraksti")
                              .toStdString()));
    Db().Rollback();
    EXPECT_EQ(lines(50), 2);
    EXPECT_EQ(lines(60), 1);
  }
}

}  // namespace
}  // namespace meldrux

namespace meldrux {
namespace {

// Another user's run keeps Jānis past the wait: the records before him stay, and the user reads
// why the rest were not written and from which row, so that he does not import those twice; at the
// first record nothing at all is left, not even the start's audit row.
TEST_F(ImportMonthHold, AnEmployeeKeptByAnotherRunStopsTheImportAndSaysHowFarItWent) {
  Database other;
  other.Connect(Db().Address());
  other.Execute("UPDATE N_KADRI SET APR_STATUS = 1 WHERE ISN = :isn", {{"isn", janis}});
  const WorkbookRows header{{"Tab.nr.", "", "", "Personas kods", "Summa"}};
  struct {
    const char* what;
    WorkbookRows rows;
    const char* said;
    int written;
  } cases[] = {
      // Taken in the order of the first column: both of hers come before his.
      {"after hers",
       {Payment(anna, 10), Payment(janis, 20), Payment(anna, 30)},
       "Šo darbinieku pašlaik aprēķina cits lietotājs. Mēģiniet vēlreiz. Ielādēti pirmie 2 "
       "ieraksti pirmās kolonnas secībā; pārējie, sākot ar lapas 3. rindu, netika saglabāti.",
       2},
      {"at the first",
       {Payment(janis, 20)},
       "Šo darbinieku pašlaik aprēķina cits lietotājs. "
       "Mēģiniet vēlreiz.",
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WorkbookRows sheet = header;
    sheet.insert(sheet.end(), c.rows.begin(), c.rows.end());
    Choose(sheet);
    EXPECT_EQ(ErrorOf([] { ImportPayments(Bonus()); }), QString(c.said));
    Db().Rollback();
    EXPECT_EQ(CountRows("A_IZM"), c.written);
    EXPECT_EQ(CountRows("O_LOG WHERE DARBIBA = 'Imports' AND PIEZIMES LIKE '%Sāk importu!'"),
              c.written > 0 ? 1 : 0);
    Db().Execute("DELETE FROM A_IZM");
    Db().Execute("DELETE FROM O_LOG");
    Db().Commit();
  }
}

}  // namespace
}  // namespace meldrux
