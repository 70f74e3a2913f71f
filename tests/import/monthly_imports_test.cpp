#include "core/worktime/employee_work_time.h"
#include "events/event_rules.h"
#include "import/change_import.h"
#include "import/import_fixture.h"
#include "import/money_imports.h"
#include "payroll/calculation_run.h"
#include "payroll/closing.h"
#include "platform/formats/latvian.h"

namespace meldrux {
namespace {

using testing::HasSubstr;

// A changes row of 42 columns for the time-sheet number, with these cells changed.
std::vector<QVariant> Changes(const QVariant& tab_number,
                              const std::vector<std::pair<int, QVariant>>& cells) {
  std::vector<QVariant> row(42);
  row[0] = "Bērziņa Anna";
  row[3] = tab_number;
  for (const auto& [at, value] : cells) row[at] = value;
  return row;
}

class ChangeImport : public ImportTest, public testing::WithParamInterface<WorkbookKind> {
 protected:
  const int anna = Hire();
  const int tab_number = RowOf("N_KADRI", anna).Int("TAB_NR");
};

// The first column holds names, so the heading rule looks at the time-sheet numbers. Those of
// the open month are saved as their forms save them; a study leave that ends before it starts the
// form refuses, and it is left out.
TEST_P(ChangeImport, MakesAnEventOfEachFilledPairInTheMonthItStarts) {
  for (const QDate holiday : {QDate(2024, 3, 29), QDate(2024, 4, 1)}) {
    AddRow("N_SVETKI", {{"VEIDS", 1}, {"DATUMS", holiday}, {"NOS", "Lieldienas"}});
  }
  Choose({std::vector<QVariant>(42, "virsraksts"),
          Changes(tab_number, {{4, QDate(2024, 3, 25)},
                               {5, "10.04.2024"},
                               {8, "02.02.2024"},
                               {9, ""},
                               {18, QDate(2024, 3, 20)},
                               {19, QDate(2024, 3, 15)},
                               {22, QDate(2024, 5, 6)},
                               {23, QDate(2024, 5, 8)},
                               {26, " 12.03.2024 "},
                               {27, QDate(2024, 3, 12)}}),
          Changes(999, {{4, QDate(2024, 3, 1)}, {5, QDate(2024, 3, 2)}})},
         GetParam());
  user.Expect("Dati ielādēti, bet izlaisti ieraksti: 2.");
  ImportChanges();

  const Rows events = Db().Select(
      "SELECT * FROM A_IZM WHERE ISKADRI = :k AND ISIM <> 23 ORDER BY ISN", {{"k", anna}});
  ASSERT_EQ(events.size(), 3u);
  const Row& vacation = events[0];
  EXPECT_EQ(vacation.Int("ISIM"), 2);
  EXPECT_EQ(vacation.Int("KODS1"), 0);
  EXPECT_EQ(vacation.Date("DAT_S"), QDate(2024, 3, 25));
  EXPECT_EQ(vacation.Date("DAT_B"), QDate(2024, 4, 10));
  EXPECT_EQ(vacation.Date("DATUMS"), QDate(2024, 3, 1));
  EXPECT_EQ(vacation.Date("DAT_3"), QDate(2024, 3, 1));
  // As many days as the form is given for it to end there: the two holidays lengthen it.
  EXPECT_EQ(vacation.Text("TXT2"), "15");
  EXPECT_EQ(vacation.Text("YESNO1"), "F");
  EXPECT_EQ(vacation.Text("IZM_TEXT"), "Kārtējais atvaļinājums:  25.03.2024-10.04.2024");
  const Row& trip = events[1];
  EXPECT_EQ(trip.Int("ISIM"), 24);
  EXPECT_EQ(trip.Int("KODS1"), 7);
  EXPECT_EQ(trip.Date("DATUMS"), QDate(2024, 5, 1));
  const Row& donor = events[2];
  EXPECT_EQ(donor.Int("ISIM"), 40);
  EXPECT_EQ(donor.Int("KODS1"), 41);
  EXPECT_TRUE(donor.IsNull("TXT2"));
  EXPECT_EQ(donor.Text("IZM_TEXT"),
            "Attaisnots kavējums: \"Donoru diena \". [12.03.2024-12.03.2024]");
  EXPECT_EQ(DayText(GetKadriTabele(anna).Day(12)), "DD");

  const QString tab = QString::number(tab_number);
  EXPECT_EQ(AuditNotes("A_IZM"),
            (QStringList{
                "Izmaiņu imports no .XLS faila: Sāk importu!",
                "Izmaiņu imports no .XLS faila: Ieimportēts atvaļinājums: tab.nr.: " + tab +
                    "; Datums no: 25.03.2024; Datums lidz: 10.04.2024",
                "Izmaiņu imports no .XLS faila: Ieimportēts komandējums: tab.nr.: " + tab +
                    "; Datums no: 06.05.2024; Datums lidz: 08.05.2024",
                "Izmaiņu imports no .XLS faila: Ieimportēts attaisnots kavējums: \"Donoru diena\": "
                "tab.nr.: " +
                    tab + "; Datums no: 12.03.2024; Datums lidz: 12.03.2024",
                "Izmaiņu imports no .XLS faila: Darbinieks ar tab.nr. 999 nav atrasts!!!",
                "Izmaiņu imports no .XLS faila: Pabeidz importu!",
            }));
}

INSTANTIATE_TEST_SUITE_P(BothKinds, ChangeImport,
                         testing::Values(WorkbookKind::Xls, WorkbookKind::Xlsx), KindName);

TEST_F(ImportTest, WritesASickLeaveSheetWithItsOwnCodes) {
  const int anna = Hire();
  Choose({std::vector<QVariant>(42, "virsraksts"),
          Changes(RowOf("N_KADRI", anna).Int("TAB_NR"), {{8, QDate(2024, 3, 4)},
                                                         {9, QDate(2024, 3, 8)},
                                                         {14, "01.06.2024"},
                                                         {15, "15.10.2024"}})});
  user.Expect("Dati veiksmīgi ielādēti.");
  ImportChanges();
  const Rows events = Db().Select(
      "SELECT * FROM A_IZM WHERE ISKADRI = :k AND ISIM <> 23 ORDER BY ISN", {{"k", anna}});
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].Int("ISIM"), 3);
  EXPECT_EQ(events[0].Int("KODS"), 1);
  EXPECT_EQ(events[0].Int("KODS5"), 1);
  EXPECT_TRUE(events[0].IsNull("KODS1"));
  EXPECT_TRUE(events[0].IsNull("TXT2"));
  EXPECT_EQ(events[0].Text("IZM_TEXT"),
            "Darba nespējas lapa B:  04.03.2024-08.03.2024, izmaksāt Mar 2024");
  EXPECT_EQ(events[1].Int("KODS1"), 2);
  EXPECT_EQ(events[1].Text("YESNO1"), "T");
}

// A change that the database refuses is left out whole, even once its row is written and its days
// are being marked: the only change of a record with the record, one of several alone.
TEST_F(ImportTest, AChangeTheDatabaseRefusesLeavesNothingOfIt) {
  const int anna = Hire();
  const int peteris = Hire({.name = "Pēteris"});
  Db().ExecuteScript(QString(R"(
      CREATE EXCEPTION REFUSED 'Netiek pieņemts.';
      SET TERM ^ ;
      CREATE TRIGGER A_IZM_REFUSED FOR A_IZM BEFORE INSERT OR UPDATE AS BEGIN
        IF ((NEW.ISIM = 23 AND NEW.ISKADRI = %1) OR NEW.ISIM = 24) THEN EXCEPTION REFUSED;
      END^)")
                         .arg(anna));
  const TimeSheet before = GetKadriTabele(anna);
  const auto tab = [](int employee) { return RowOf("N_KADRI", employee).Int("TAB_NR"); };
  Choose({std::vector<QVariant>(42, "virsraksts"),
          Changes(tab(anna), {{26, QDate(2024, 3, 12)}, {27, QDate(2024, 3, 12)}}),
          Changes(tab(peteris), {{22, QDate(2024, 3, 4)},
                                 {23, QDate(2024, 3, 5)},
                                 {26, QDate(2024, 3, 13)},
                                 {27, QDate(2024, 3, 13)}})});
  user.Expect("Dati ielādēti, bet izlaisti ieraksti: 2.");
  ImportChanges();

  EXPECT_EQ(CountRows("A_IZM WHERE ISKADRI = :k AND ISIM <> 23", {{"k", anna}}), 0);
  EXPECT_EQ(GetKadriTabele(anna), before);
  EXPECT_EQ(
      ColumnTexts("SELECT ISIM FROM A_IZM WHERE ISKADRI = :k ORDER BY ISIM", {{"k", peteris}}),
      QStringList({"23", "40"}));
  EXPECT_EQ(DayText(GetKadriTabele(peteris).Day(13)), "DD");
  EXPECT_EQ(AuditNotes("A_IZM"),
            (QStringList{"Izmaiņu imports no .XLS faila: Sāk importu!",
                         "Izmaiņu imports no .XLS faila: Ieimportēts attaisnots kavējums: "
                         "\"Donoru diena\": tab.nr.: " +
                             QString::number(tab(peteris)) +
                             "; Datums no: 13.03.2024; Datums lidz: 13.03.2024",
                         "Izmaiņu imports no .XLS faila: Pabeidz importu!"}));
}

// Each pay line of the open month: its code and amount.
QString PayLines(int employee) {
  QStringList lines;
  for (const Row& line :
       Db().Select("SELECT s.sifrs, l.summa FROM a_ppm l JOIN n_sifrs s ON s.isn = l.issifrs "
                   "WHERE l.iskadri = :k ORDER BY s.sifrs, l.summa",
                   {{"k", employee}})) {
    lines << line.Text("SIFRS") + " " + FormatNumber(line.Double("SUMMA"), 2);
  }
  return lines.join("; ");
}

QStringList SheetDays(int employee) {
  QStringList days;
  const TimeSheet sheet = GetKadriTabele(employee);
  for (int day = 1; day <= 31; ++day) days << DayText(sheet.Day(day));
  return days;
}

// A vacation of the open month from the sheet takes its days out of the salary, as the same
// vacation entered in its form does; it used to be paid on top of the whole month's salary.
TEST_F(ImportTest, AVacationOfTheOpenMonthIsPaidAsTheSameOneEnteredInItsForm) {
  const int anna = Hire({.salary = 800.37});
  const int dace = Hire({.name = "Dace", .salary = 800.37, .personal_code = "020280-12345"});
  Choose({std::vector<QVariant>(42, "virsraksts"),
          Changes(RowOf("N_KADRI", anna).Int("TAB_NR"),
                  {{4, QDate(2024, 3, 11)}, {5, QDate(2024, 3, 22)}})});
  user.Expect("Dati veiksmīgi ielādēti.");
  ImportChanges();

  EventRow vacation;
  vacation.Start(EventKind::Vacation, dace);
  vacation.Set({{"DAT_S", QDate(2024, 3, 11)}, {"TXT2", "12"}, {"KODS1", 0}});
  SaveEvent(vacation);

  const QStringList days = SheetDays(anna);
  EXPECT_EQ(days.mid(10, 12).join(u' '), "AT AT AT AT AT BR BR AT AT AT AT AT");
  EXPECT_EQ(days, SheetDays(dace));
  ASSERT_TRUE(AprVudu(anna));
  ASSERT_TRUE(AprVudu(dace));
  // 800.37 for the 11 of the month's 21 working days that are no vacation.
  EXPECT_TRUE(PayLines(anna).contains("01 419,24")) << PayLines(anna).toStdString();
  EXPECT_EQ(PayLines(anna), PayLines(dace));
}

// Absences of the next month are saved as their forms save them too: once the open month closes,
// their days are out of the next month's salary. Stored as the sheet gave them, a trip, study
// leave and a donor day were paid on top of the whole month's salary.
TEST_F(ImportTest, AbsencesOfTheNextMonthArePaidAsEnteredInTheirForms) {
  const int anna = Hire({.salary = 800.37});
  Choose({std::vector<QVariant>(42, "virsraksts"),
          Changes(RowOf("N_KADRI", anna).Int("TAB_NR"), {{18, QDate(2024, 4, 15)},
                                                         {19, QDate(2024, 4, 16)},
                                                         {22, QDate(2024, 4, 8)},
                                                         {23, QDate(2024, 4, 10)},
                                                         {26, QDate(2024, 4, 17)},
                                                         {27, QDate(2024, 4, 17)}})});
  user.Expect("Dati veiksmīgi ielādēti.");
  ImportChanges();
  user.Expect("aprēķinu?", Answer::Yes);
  ASSERT_TRUE(AprVudu());
  user.Expect("Noslēgt", Answer::Yes);
  user.Expect("NOSLĒGŠANA!", Answer::Ok);
  ASSERT_TRUE(NoslVudu());
  ASSERT_EQ(OpenMonth(), QDate(2024, 4, 1));

  const QStringList days = SheetDays(anna);
  EXPECT_EQ(days.mid(7, 10).join(u' '), "KM KM KM 8 8 BR BR MA MA DD")
      << days.join(u' ').toStdString();
  ASSERT_TRUE(AprVudu(anna));
  // 800.37 for the 16 of April's 22 working days that the six days away leave: 582.09.
  EXPECT_TRUE(PayLines(anna).contains("01 582,09")) << PayLines(anna).toStdString();
}

// Each change is an event to enter: a sheet of one more than the bound is refused before any is.
TEST_F(ImportTest, RefusesASheetOfMoreChangesThanItsBound) {
  const int anna = Hire();
  const int tab_number = RowOf("N_KADRI", anna).Int("TAB_NR");
  const QDate day(2024, 3, 12);
  WorkbookRows rows{std::vector<QVariant>(42, "virsraksts")};
  rows.resize(1 + 10000, Changes(tab_number, {{4, day}, {5, day}, {24, day}, {25, day}}));
  rows.push_back(Changes(tab_number, {{26, day}, {27, day}}));
  const QString path = Choose(rows, WorkbookKind::Xlsx);
  EXPECT_EQ(ErrorOf(ImportChanges),
            "Failu " + path + " nevar nolasīt: tā lapā ir vairāk nekā 20000 izmaiņu.");
  EXPECT_EQ(CountRows("A_IZM WHERE ISIM <> 23"), 0);
  EXPECT_EQ(AuditNotes("A_IZM"), QStringList{});
}

// A change that runs longer than 36 months, to the calendar's end say, would make a time sheet for
// each of its months: the sheet is refused before any of it is entered, naming the row and the
// bound. One a day shorter is entered.
TEST_F(ImportTest, RefusesAChangeLongerThanAnyAbsenceBeforeAnyIsEntered) {
  const int anna = Hire();
  const int tab_number = RowOf("N_KADRI", anna).Int("TAB_NR");
  const QDate day(2024, 3, 12);
  const auto sheet = [&](QDate last) {
    return Choose(
        {std::vector<QVariant>(42, "virsraksts"), Changes(tab_number, {{24, day}, {25, day}}),
         Changes(tab_number, {{12, day}, {13, last}})},
        WorkbookKind::Xlsx);
  };
  for (const QDate last : {QDate(9999, 12, 31), QDate(2027, 3, 12)}) {
    SCOPED_TRACE(last.toString(Qt::ISODate).toStdString());
    sheet(last);
    EXPECT_EQ(ErrorOf(ImportChanges),
              QString("Lapas 3. rindā (tab.nr. \"%1\") izmaiņa \"Bērna kopšanas atvaļinājums\" "
                      "12.03.2024-%2 ir garāka par 36 mēnešiem, un tik garu to neielādē; nekas no "
                      "faila netika saglabāts.")
                  .arg(tab_number)
                  .arg(FormatDate(last)));
    EXPECT_EQ(CountRows("A_IZM WHERE ISIM <> 23"), 0);
    EXPECT_EQ(CountRows("A_IZM"), 0);
    EXPECT_EQ(AuditNotes("A_IZM"), QStringList{});
  }
  sheet(QDate(2027, 3, 11));
  user.Expect("Dati veiksmīgi ielādēti.");
  ImportChanges();
  EXPECT_EQ(CountRows("A_IZM WHERE ISIM = 2 AND DAT_B = :b", {{"b", QDate(2027, 3, 11)}}), 1);
}

class PaymentImport : public ImportTest, public testing::WithParamInterface<WorkbookKind> {
 protected:
  // Tab number, two columns unread, personal code, amount.
  std::vector<QVariant> Payment(int employee, const QVariant& amount) {
    const Row row = RowOf("N_KADRI", employee);
    return {row.Int("TAB_NR"), "", "", row.Text("PER_KODS"), amount};
  }

  ChosenPayCode Code(const QString& code) {
    const Row row =
        Db().SelectOne("SELECT ISN, SIFRS, PM, NOS FROM N_SIFRS WHERE SIFRS = :c", {{"c", code}});
    return {row.Int("ISN"), row.Text("SIFRS"), row.Text("PM"), row.Text("NOS")};
  }

  QStringList Events() {
    QStringList texts;
    for (const Row& event : Db().Select("SELECT * FROM A_IZM ORDER BY ISN")) {
      texts << QString("%1 %2 %3 %4")
                   .arg(event.Int("ISIM"))
                   .arg(FormatMoney(event.Double("SUMMA")),
                        event.Date("DATUMS").toString(Qt::ISODate), event.Text("IZM_TEXT"));
    }
    return texts;
  }

  const int anna = Hire();
  const int janis = Hire({.name = "Jānis", .personal_code = "020285-10101"});
};

TEST_P(PaymentImport, PaysEachRowUnderTheChosenCode) {
  const int long_name =
      AddRow("N_SIFRS", {{"SIFRS", "GARA"}, {"PM", "+"}, {"PLUS", 1}, {"NOS", QString(50, u'Ā')}});
  Choose({{"Tab.nr.", "", "", "Personas kods", "Summa"},
          Payment(anna, 150),
          Payment(janis, -50),
          Payment(janis, Formula("100+50", 150)),
          {12345, "", "", "010101-00000", 10}},
         GetParam());
  user.Expect("Dati ielādēti, bet izlaisti ieraksti: 1.");
  ImportPayments(Code("PM"));
  EXPECT_EQ(Events(),
            (QStringList{
                "1 150,00 2024-03-01 Summa (EUR): Prēmija (150,00 EUR) [01.03.2024-31.03.2024]",
                "1 0,00 2024-03-01 Summa (EUR): Prēmija (0,00 EUR) [01.03.2024-31.03.2024]",
                "1 150,00 2024-03-01 Summa (EUR): Prēmija (150,00 EUR) [01.03.2024-31.03.2024]",
            }));
  EXPECT_EQ(AuditNotes("A_IZM").value(1),
            "Maksājumu/Ieturējumu imports no .XLS faila: Ieimportēts: \"Prēmija\": personas kods: "
            "010190-12345; Summa: 150");
  EXPECT_EQ(AuditNotes("A_IZM").value(4),
            "Maksājumu/Ieturējumu imports no .XLS faila: Darbinieks ar personas kodu 010101-00000 "
            "nav atrasts!!!");

  // A description longer than its column is cut, as the event forms cut it, and the payment stays.
  Choose({{"Tab.nr.", "", "", "Personas kods", "Summa"}, Payment(anna, 1500)}, GetParam());
  user.Expect("Dati veiksmīgi ielādēti.");
  ImportPayments(Code("GARA"));
  const Row paid = Db().SelectOne("SELECT * FROM A_IZM WHERE KODS = :k", {{"k", long_name}});
  EXPECT_EQ(paid.Double("SUMMA"), 1500);
  EXPECT_EQ(paid.Text("IZM_TEXT").size(), 100);
}

// A formula saved without its result, or one that gives an error, holds no amount to pay: the
// import stops at its row, and the rows before it stay. Such a cell where the import reads nothing
// is no matter, nor is a row that holds nothing else.
TEST_P(PaymentImport, StopsAtAnAmountThatIsAFormulaWithoutItsResultOrAnError) {
  struct {
    const char* why;
    FormulaCell amount;
    const char* error;
  } cases[] = {
      {"no result", {"40+2"}, "Lapas 3. rindā, kolonnā E: formulai nav saglabāta rezultāta"},
      {"an error", {"1/0", {}, {}, "#DIV/0!"}, "Lapas 3. rindā, kolonnā E: šūnā ir kļūda #DIV/0!."},
  };
  const QString paid =
      "1 150,00 2024-03-01 Summa (EUR): Prēmija (150,00 EUR) [01.03.2024-31.03.2024]";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Db().Execute("DELETE FROM A_IZM");
    const QVariant amount = QVariant::fromValue(c.amount);
    Choose(
        {{"Tab.nr.", "", "", "Personas kods", "Summa"}, Payment(anna, 150), Payment(janis, amount)},
        GetParam());
    EXPECT_THAT(ErrorOf([&] { ImportPayments(Code("PM")); }).toStdString(), HasSubstr(c.error));
    EXPECT_EQ(Events(), QStringList{paid});

    Db().Execute("DELETE FROM A_IZM");
    auto unread = Payment(janis, 150);
    unread[1] = amount;
    Choose({{"Tab.nr.", "", "", "Personas kods", "Summa"},
            Payment(anna, 150),
            unread,
            {QVariant(), QVariant(), amount}},
           GetParam());
    user.Expect("Dati veiksmīgi ielādēti.");
    ImportPayments(Code("PM"));
    EXPECT_EQ(Events(), (QStringList{paid, paid}));
  }
}

INSTANTIATE_TEST_SUITE_P(BothKinds, PaymentImport,
                         testing::Values(WorkbookKind::Xls, WorkbookKind::Xlsx), KindName);

TEST_F(PaymentImport, WithholdsUnderADeductionCodeAndTellsOfAnAmountThatIsNoNumberOrNone) {
  Choose({{"Tab.nr.", "", "", "Personas kods", "Summa"},
          Payment(anna, "150,5"),
          Payment(janis, "daudz"),
          Payment(janis, QVariant())});
  const QString tab_number = RowOf("N_KADRI", janis).Text("TAB_NR");
  user.Expect("Kļūda iegūstot datus Summas lauka darbiniekam ar tebeles Nr:\n" + tab_number + "\n" +
              tab_number);
  user.Expect("Dati veiksmīgi ielādēti.");
  ImportPayments(Code("AV"));
  EXPECT_EQ(Events(), (QStringList{"11 150,50 2024-03-01 Avanss 150,50 EUR [01.03.2024-31.03.2024]",
                                   "11 0,00 2024-03-01 Avanss 0,00 EUR [01.03.2024-31.03.2024]",
                                   "11 0,00 2024-03-01 Avanss 0,00 EUR [01.03.2024-31.03.2024]"}));
  const Row deduction = Db().SelectOne("SELECT * FROM A_IZM ORDER BY ISN");
  EXPECT_TRUE(deduction.IsNull("KODS2"));
  EXPECT_TRUE(deduction.IsNull("KODS3"));
}

// A payment imported after the calculation would otherwise never be paid.
TEST_F(PaymentImport, SetsACalculatedEmployeeBackToBeCalculated) {
  user.Expect("aprēķinu?", Answer::Yes);
  ASSERT_TRUE(AprVudu());
  Choose({{"Tab.nr.", "", "", "Personas kods", "Summa"}, Payment(anna, 55)});
  user.Expect("Dati veiksmīgi ielādēti.");
  ImportPayments(Code("PM"));
  EXPECT_EQ(RowOf("N_KADRI", anna).Int("APR_STATUS"), 0);
  EXPECT_EQ(RowOf("N_KADRI", janis).Int("APR_STATUS"), 1);
  EXPECT_EQ(DataUnitXE().Parameters().Int("APR_STATUS"), 3);
}

TEST_F(ImportTest, SetsBankAccountsAndStopsAtOneThatIsTooLong) {
  const int anna = Hire({.more = {{"BANK_KONTS", "LV11OLD"}}});
  const int janis = Hire({.personal_code = "020285-10101", .more = {{"BANK_KONTS", "LV22OLD"}}});
  const int ilze = Hire({.personal_code = "030385-10101", .more = {{"BANK_KONTS", "LV33OLD"}}});
  const auto tab = [](int employee) { return RowOf("N_KADRI", employee).Int("TAB_NR"); };
  Choose({{"Tab.nr.", "", "", "", "Konts"},
          {tab(anna), "", "", "", " LV00X "},
          {tab(janis), "", "", "", QVariant()},
          {tab(ilze), "", "", "", QString(24, u'1')}},
         WorkbookKind::Xlsx);
  EXPECT_THAT(ErrorOf(ImportBankAccounts).toStdString(), HasSubstr("ir garāks par 23 zīmēm"));
  EXPECT_EQ(RowOf("N_KADRI", anna).Text("BANK_KONTS"), "LV00X");
  EXPECT_EQ(RowOf("N_KADRI", janis).Text("BANK_KONTS"), "");
  EXPECT_EQ(RowOf("N_KADRI", ilze).Text("BANK_KONTS"), "LV33OLD");
  // What went before the stop is committed, not left for a later commit to carry.
  Db().Rollback();
  EXPECT_EQ(RowOf("N_KADRI", anna).Text("BANK_KONTS"), "LV00X");
}

}  // namespace
}  // namespace meldrux
