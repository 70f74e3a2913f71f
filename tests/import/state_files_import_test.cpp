#include <thread>

#include "core/event_kind.h"
#include "core/months.h"
#include "core/worktime/employee_work_time.h"
#include "events/event_rules.h"
#include "import/booklet_import.h"
#include "import/file_imports.h"
#include "import/sick_leave_import.h"
#include "import/time_sheet_import.h"
#include "payroll/calculation_run.h"
#include "platform/formats/latvian.h"
#include "platform/formats/windows1257.h"
#include "platform/host/files.h"
#include "support/payroll_fixture.h"

namespace meldrux {
namespace {

QDate Mar(int day) { return {2024, 3, day}; }

// The imports of the open month, as the window starts them.
int ReadBooklets(const QByteArray& file) { return ImportTaxBooklets(file, OpenMonth()).records; }
SickLeaveImportResult ReadCertificates(const QByteArray& file) {
  return ImportSickLeaveCertificates(file, OpenMonth());
}

// March 2024 is open; Anna's personal code is stored with its hyphen.
class StateFileImport : public PayrollTest {
 protected:
  Rows Reliefs() const {
    return Db().Select("SELECT * FROM a_izm WHERE iskadri = :k AND isim = 21 ORDER BY dat_s",
                       {{"k", anna}});
  }

  int anna = Hire({.personal_code = "010180-12345"});
};

QByteArray Booklet(const QString& code, const QString& blocks) {
  return QString(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gigvs>\r\n  <gigv>\r\n"
             "    <pers_kods>%1</pers_kods>\r\n    <numurs_reg>GR-77</numurs_reg>\r\n"
             "    <datums_no>2023-01-01</datums_no>\r\n    <datums_lidz></datums_lidz>\r\n%2"
             "  </gigv>\r\n</gigvs>\r\n")
      .arg(code, blocks)
      .toUtf8();
}

const QString kDisabled =
    "    <pensija>\r\n      <pens_veids>2. grupas invaliditāte</pens_veids>\r\n"
    "      <datums_no>2023-03-01</datums_no>\r\n      <datums_lidz>2023-05-31</datums_lidz>\r\n"
    "    </pensija>\r\n"
    "    <papildu_atvieglojums>\r\n      <spnos_veids>2. grupas invalīds</spnos_veids>\r\n"
    "      <datums_no>2023-01-01</datums_no>\r\n      <datums_lidz>2023-12-31</datums_lidz>\r\n"
    "    </papildu_atvieglojums>\r\n";

TEST_F(StateFileImport, ABookletSetsTheCardAndGivesDisabilityOnlyWhereNoPensionDoes) {
  ChangeRow("N_KADRI", anna, {{"STATUS", "K"}});
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    ReadBooklets(Booklet("01018012345", kDisabled));
    const Rows reliefs = Reliefs();
    ASSERT_EQ(reliefs.size(), 3u);
    struct {
      QDate from, to;
      bool pension;
    } expected[] = {{{2023, 1, 1}, {2023, 2, 28}, false},
                    {{2023, 3, 1}, {2023, 5, 31}, true},
                    {{2023, 6, 1}, {2023, 12, 31}, false}};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(reliefs[i].Date("DAT_S"), expected[i].from);
      EXPECT_EQ(reliefs[i].Date("DAT_B"), expected[i].to);
      EXPECT_EQ(reliefs[i].Flag("YESNO2"), expected[i].pension);
      EXPECT_TRUE(reliefs[i].Flag("YESNO1"));
      EXPECT_EQ(reliefs[i].Int("KODS1"), 2);
    }
    EXPECT_EQ(reliefs[0].Text("IZM_TEXT"), "Invalīds. [01.01.2023-28.02.2023]");
    EXPECT_EQ(reliefs[1].Text("IZM_TEXT"), "Invalīds; Saņem pensiju. [01.03.2023-31.05.2023]");
  }
  const Row card = RowOf("N_KADRI", anna);
  EXPECT_EQ(card.Int("INVALIDS"), 1);
  EXPECT_EQ(card.Int("IR_NEAPL_MIN"), 0);
  EXPECT_EQ(card.Date("IZB_GRAM"), QDate(2100, 1, 1));
  EXPECT_EQ(card.Text("GR_KODS"), "GR-77");
  EXPECT_EQ(card.Text("STATUS"), "G");
}

// Her card is written once for the file: what her records mark on it stays, and her last record's
// booklet is the one it keeps, also when that one ended before March.
TEST_F(StateFileImport, HerRecordsMarkHerCardAndTheLastGivesItsBooklet) {
  ChangeRow("N_KADRI", anna, {{"STATUS", "K"}});
  const QString old_age =
      "    <pensija>\r\n      <pens_veids>Vecuma pensija</pens_veids>\r\n    </pensija>\r\n";
  const QByteArray file =
      Booklet("01018012345", old_age +
                                 "  </gigv>\r\n  <gigv>\r\n"
                                 "    <pers_kods>01018012345</pers_kods>\r\n"
                                 "    <numurs_reg>GR-78</numurs_reg>\r\n"
                                 "    <datums_no>2020-01-01</datums_no>\r\n"
                                 "    <datums_lidz>2020-12-31</datums_lidz>\r\n");
  EXPECT_EQ(ReadBooklets(file), 2);
  const Row card = RowOf("N_KADRI", anna);
  EXPECT_EQ(card.Text("GR_KODS"), "GR-78");
  EXPECT_EQ(card.Date("IZB_GRAM"), QDate(2020, 12, 31));
  EXPECT_EQ(card.Text("STATUS"), "G");
  EXPECT_TRUE(card.Flag("PENSIONARS"));
  EXPECT_EQ(card.Int("IR_NEAPL_MIN"), 0);
}

// What an import writes for a calculated employee changes his pay: he is to be calculated again.
TEST_F(StateFileImport, AnImportSetsACalculatedEmployeeBack) {
  ChangeRow("N_KADRI", anna, {{"TAB_NR", 17}});
  const struct {
    const char* what;
    std::function<void()> import;
  } cases[] = {
      {"a tax booklet", [] { ReadBooklets(Booklet("01018012345", kDisabled)); }},
      {"a time sheet", [] { ImportCsvTimeSheets("Tabeles nr;1;2\r\n17;8;4\r\n", Mar(1)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const UnitOfWork undone;
    user.Expect("aprēķinu?", Answer::Yes);
    ASSERT_TRUE(AprVudu());
    ASSERT_EQ(RowOf("N_KADRI", anna).Int("APR_STATUS"), 1);
    c.import();
    EXPECT_EQ(RowOf("N_KADRI", anna).Int("APR_STATUS"), 0);
    // She was the one calculated, so the calculation counts as not made.
    EXPECT_EQ(DataUnitXE().Parameters().Int("APR_STATUS"), 0);
  }
}

TEST_F(StateFileImport, ABookletsOtherReliefsAreKeptApartAndReadAgainInPlace) {
  const QString blocks =
      "    <apgadajamais>\r\n      <vards_uzvards>Jānis Bērziņš</vards_uzvards>\r\n"
      "      <datums_no>2024-01-01</datums_no>\r\n    </apgadajamais>\r\n"
      "    <apgadajamais>\r\n      <datums_no>2024-01-01</datums_no>\r\n    </apgadajamais>\r\n"
      "    <prognozetais_mnm>\r\n      <veids>Prognozētais mēneša neapliekamais "
      "minimums</veids>\r\n"
      "      <summa>12.50</summa>\r\n      <datums_no>2024-01-01</datums_no>\r\n"
      "      <datums_lidz>2024-12-31</datums_lidz>\r\n    </prognozetais_mnm>\r\n";
  // The same dependant's relief, entered by hand, is brought up to date; another is left alone.
  AddEvent(anna, EventKind::Relief,
           {{"DAT_S", QDate(2024, 1, 1)},
            {"DAT_B", QDate(2024, 6, 30)},
            {"KODS", 1},
            {"IZM_TEXT", "Apgādājamais: Jānis Bērziņš. [01.01.2024-30.06.2024]"}});
  AddEvent(anna, EventKind::Relief,
           {{"DAT_S", QDate(2024, 1, 1)},
            {"DAT_B", QDate(2024, 6, 30)},
            {"KODS", 1},
            {"IZM_TEXT", "Apgādājamais: Jānis Bērziņš jaunākais. [01.01.2024-30.06.2024]"}});
  for (const QByteArray& file :
       {Booklet("01018012345", blocks),
        ToWindows1257(QString::fromUtf8(Booklet("01018012345", blocks)))}) {
    ReadBooklets(file);
  }
  const Rows reliefs = Reliefs();
  QStringList texts;
  for (const Row& relief : reliefs) {
    texts << relief.Text("IZM_TEXT") + " " + relief.Date("DAT_B").toString("dd.MM.yyyy");
  }
  // The nameless dependant is told from nobody, so each reading enters him anew.
  EXPECT_THAT(texts,
              testing::UnorderedElementsAre(
                  "Apgādājamais: Jānis Bērziņš. [01.01.2024-01.01.2100] 01.01.2100",
                  "Apgādājamais: Jānis Bērziņš jaunākais. [01.01.2024-30.06.2024] 30.06.2024",
                  "Apgādājamais: . [01.01.2024-01.01.2100] 01.01.2100",
                  "Apgādājamais: . [01.01.2024-01.01.2100] 01.01.2100",
                  "Prognozētais mēneša neapliekamais minimums 31.12.2024"));
  EXPECT_EQ(CountRows("A_IZM WHERE ISIM = 21 AND YESNO4 = 'T' AND NEAPL_MIN = 12.5"), 1);
}

TEST_F(StateFileImport, ADependantWhoseNameFillsTheTextIsReadAgainInPlace) {
  const QString name = "Anna Marija " + QString(90, u'ā');
  const QByteArray file =
      Booklet("01018012345", "    <apgadajamais>\r\n      <vards_uzvards>" + name +
                                 "</vards_uzvards>\r\n"
                                 "      <datums_no>2024-01-01</datums_no>\r\n"
                                 "    </apgadajamais>\r\n");
  ReadBooklets(file);
  ReadBooklets(file);
  const Rows reliefs = Reliefs();
  ASSERT_EQ(reliefs.size(), 1u);
  EXPECT_EQ(reliefs[0].Text("IZM_TEXT"), ("Apgādājamais: " + name).left(100));
}

// A dependant given twice in one file is one relief, brought up to date by his second block, also
// with a relief of another kind from his day written between them.
TEST_F(StateFileImport, ADependantGivenTwiceInOneFileIsOneRelief) {
  const auto dependant = [](const QString& name, const QString& until) {
    return "    <apgadajamais>\r\n      <vards_uzvards>" + name +
           "</vards_uzvards>\r\n      <datums_no>2024-01-01</datums_no>\r\n"
           "      <datums_lidz>" +
           until + "</datums_lidz>\r\n    </apgadajamais>\r\n";
  };
  const QString blocks =
      dependant("Zoë Bērziņa", "") + dependant("", "") +
      "    <prognozetais_mnm>\r\n      <veids>Minimums</veids>\r\n      <summa>10</summa>\r\n"
      "      <datums_no>2024-01-01</datums_no>\r\n    </prognozetais_mnm>\r\n" +
      dependant("Zoë Bērziņa", "2024-06-30") + dependant("Zoë", "2024-05-31") + dependant("", "");
  const QByteArray file = Booklet("01018012345", blocks);
  for (int reading = 1; reading <= 2; ++reading) {
    SCOPED_TRACE(reading);
    ReadBooklets(file);
    QStringList texts;
    for (const Row& relief : Reliefs()) {
      texts << relief.Text("IZM_TEXT") + " " + FormatDate(relief.Date("DAT_B"));
    }
    // The nameless dependant is told from nobody, so each block enters him anew.
    QStringList expected = {"Apgādājamais: Zo? Bērziņa. [01.01.2024-30.06.2024] 30.06.2024",
                            "Apgādājamais: Zo?. [01.01.2024-31.05.2024] 31.05.2024",
                            "Minimums 01.01.2100"};
    for (int nameless = 0; nameless < 2 * reading; ++nameless) {
      expected << "Apgādājamais: . [01.01.2024-01.01.2100] 01.01.2100";
    }
    EXPECT_THAT(texts, testing::UnorderedElementsAreArray(expected));
  }
}

// The database keeps Windows-1257 alone: a letter outside it used to refuse the whole file.
TEST_F(StateFileImport, ANameWithALetterTheCodePageLacksIsKeptWithAQuestionMark) {
  const QString booklet = QString::fromUtf8(
      Booklet("01018012345",
              "    <apgadajamais>\r\n      <vards_uzvards>Zoë Bērziņa</vards_uzvards>\r\n"
              "      <datums_no>2024-01-01</datums_no>\r\n    </apgadajamais>\r\n"));
  QByteArray utf16(reinterpret_cast<const char*>(booklet.utf16()), booklet.size() * 2);
  struct {
    const char* encoding;
    QByteArray file;
  } cases[] = {{"UTF-8", booklet.toUtf8()},
               {"UTF-8 with its mark", "\xEF\xBB\xBF" + booklet.toUtf8()},
               {"UTF-16 with its mark", "\xFF\xFE" + utf16}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.encoding);
    EXPECT_EQ(ReadBooklets(c.file), 1);
    const Rows reliefs = Reliefs();
    ASSERT_EQ(reliefs.size(), 1u);
    EXPECT_EQ(reliefs[0].Text("IZM_TEXT"), "Apgādājamais: Zo? Bērziņa. [01.01.2024-01.01.2100]");
  }
}

TEST_F(StateFileImport, ABookletOfNobodyOrABrokenOneLeavesEverythingAsItWas) {
  ReadBooklets(Booklet("", kDisabled));
  ReadBooklets(Booklet("010180-12345", kDisabled));
  EXPECT_EQ(Reliefs().size(), 0u);
  QByteArray broken = Booklet("01018012345", kDisabled);
  broken.replace("<datums_no>2023-01-01</datums_no>\r\n    <datums_lidz>", "<datums_lidz>");
  EXPECT_THROW(ReadBooklets(broken), Error);
  EXPECT_EQ(Reliefs().size(), 0u);
  EXPECT_EQ(RowOf("N_KADRI", anna).Int("INVALIDS"), 0);
}

QByteArray Certificates(const QStringList& certificates) {
  QString text = "<?xml version=\"1.0\"?>\n<Certificates>\n";
  for (const QString& certificate : certificates) text += certificate;
  return (text + "</Certificates>\n").toUtf8();
}

QString Certificate(const QString& number, const QString& from, const QString& to,
                    const QString& status = "Izsniegta") {
  return "<CertificateData>\n <PersonID>01018012345</PersonID>\n <RegistrationNumber>" + number +
         "</RegistrationNumber>\n <CertificateType>A</CertificateType>\n <StartDate>" + from +
         "</StartDate>\n <EndDate>" + to + "</EndDate>\n <StatusText>" + status +
         "</StatusText>\n</CertificateData>\n";
}

// Each sheet keeps her time sheets as they stood before it: the open month's with the sheets before
// it marked on it, a closed month's as the month was closed, for each of her sheets in it.
TEST_F(StateFileImport, EachCertificateKeepsTheTimeSheetsAsTheyStoodBeforeIt) {
  DayString february = GetKadriTabele(anna, {.month = QDate(2024, 2, 1)}).days;
  february.SetCode(5, DayCode::Vacation);
  AddClosedMonth(anna, QDate(2024, 2, 1), {}, {{"TABELE", february.Text()}});
  const DayString march = GetKadriTabele(anna).days;
  ASSERT_EQ(ReadCertificates(Certificates({Certificate("F1", "2024-02-12", "2024-02-13"),
                                           Certificate("F2", "2024-02-27", "2024-03-05"),
                                           Certificate("M1", "2024-03-11", "2024-03-12")}))
                .written,
            3);
  const auto kept = [](const QString& number) {
    return Db().SelectOne("SELECT * FROM a_izm WHERE numurs = :number", {{"number", number}});
  };
  EXPECT_EQ(kept("F1").Text("TXT1"), february.Text());
  EXPECT_EQ(kept("F1").Text("TXT1_MEN2"), "");
  EXPECT_EQ(kept("F2").Text("TXT1"), february.Text());
  EXPECT_EQ(kept("F2").Text("TXT1_MEN2"), march.Text());
  const DayString before_m1(kept("M1").Text("TXT1"));
  EXPECT_EQ(DayText({before_m1.Code(4)}), "SL");
  EXPECT_EQ(before_m1.Code(11), march.Code(11));
  EXPECT_EQ(DayText({GetKadriTabele(anna).days.Code(11)}), "SL");
}

// The import holds her once for all her sheets: the first sets her back, and the second, saved
// while she waits to be calculated, marks its days as well.
TEST_F(StateFileImport, TheSheetsOfACalculatedEmployeeSetHerBackAndAreAllSaved) {
  user.Expect("aprēķinu?", Answer::Yes);
  ASSERT_TRUE(AprVudu());
  ASSERT_EQ(RowOf("N_KADRI", anna).Int("APR_STATUS"), 1);
  const SickLeaveImportResult result =
      ReadCertificates(Certificates({Certificate("A1", "2024-03-13", "2024-03-14"),
                                     Certificate("A2", "2024-03-20", "2024-03-21")}));
  EXPECT_EQ(result.written, 2);
  EXPECT_EQ(RowOf("N_KADRI", anna).Int("APR_STATUS"), 0);
  EXPECT_EQ(DataUnitXE().Parameters().Int("APR_STATUS"), 0);
  const TimeSheet sheet = GetKadriTabele(anna);
  QStringList days;
  for (const int day : {13, 14, 20, 21}) days << DayText(sheet.Day(day));
  EXPECT_EQ(days.join(u' '), "SL SL SL SL");
}

TEST_F(StateFileImport, ACertificateCutsTheVacationAsTheFormDoesAndIsPaidTheSame) {
  const auto enter = [this](EventKind kind, const Params& values) {
    EventRow event;
    event.Start(kind, anna);
    event.Set(values);
    SaveEvent(event);
  };
  enter(EventKind::Vacation, {{"DAT_S", Mar(11)}, {"TXT2", "12"}, {"KODS1", 0}});
  enter(EventKind::Vacation, {{"DAT_S", Mar(27)}, {"TXT2", "1"}, {"KODS1", 0}});
  const QByteArray file = Certificates({Certificate("A1", "2024-03-13", "2024-03-15"),
                                        Certificate("A2", "2024-03-27", "2024-03-28"),
                                        Certificate("A3", "2024-03-04", "2024-03-05", "Anulēta"),
                                        Certificate("A4", "2024-03-06", "")});
  const SickLeaveImportResult result = ReadCertificates(file);
  EXPECT_EQ(result.written, 2);
  EXPECT_EQ(result.left_out,
            QStringList("Slimības lapai Nr A4 nav aizpildīts beigu datums, netiks ielasīta !!!"));
  EXPECT_EQ(ReadCertificates(file).written, 0);

  QStringList vacations;
  for (const Row& vacation : Db().Select(
           "SELECT * FROM a_izm WHERE iskadri = :k AND isim = 2 ORDER BY dat_s", {{"k", anna}})) {
    vacations << FormatDate(vacation.Date("DAT_S")) + "-" + FormatDate(vacation.Date("DAT_B")) +
                     " " + vacation.Text("TXT2");
  }
  EXPECT_EQ(vacations, QStringList({"11.03.2024-12.03.2024 2", "16.03.2024-22.03.2024 7"}));
  QStringList days;
  const TimeSheet sheet = GetKadriTabele(anna);
  for (int day = 11; day <= 22; ++day) days << DayText(sheet.Day(day));
  EXPECT_EQ(days.join(u' '), "AT AT SL SL SL BR BR AT AT AT AT AT");
  EXPECT_EQ(CountRows("A_IZM WHERE ISIM = 3 AND NUMURS = 'A1' AND DAT_3 = :m", {{"m", Mar(1)}}), 1);

  // The same sheet typed into the form over the same vacation is paid to the cent alike.
  ASSERT_TRUE(AprVudu(anna));
  const auto pay = [](int employee) {
    QStringList lines;
    for (const Row& line :
         Db().Select("SELECT s.sifrs, l.summa FROM a_ppm l JOIN n_sifrs s ON s.isn = l.issifrs "
                     "WHERE l.iskadri = :k ORDER BY s.sifrs, l.summa",
                     {{"k", employee}})) {
      lines << line.Text("SIFRS") + " " + FormatNumber(line.Double("SUMMA"), 2);
    }
    return lines.join("; ");
  };
  const int twin = Hire({.name = "Dace", .personal_code = "020280-12345"});
  EventRow vacation;
  vacation.Start(EventKind::Vacation, twin);
  vacation.Set({{"DAT_S", Mar(11)}, {"TXT2", "12"}, {"KODS1", 0}});
  SaveEvent(vacation);
  EventRow lone_day;
  lone_day.Start(EventKind::Vacation, twin);
  lone_day.Set({{"DAT_S", Mar(27)}, {"TXT2", "1"}, {"KODS1", 0}});
  SaveEvent(lone_day);
  for (const Period& period : {Period{Mar(13), Mar(15)}, Period{Mar(27), Mar(28)}}) {
    EventRow sick;
    sick.Start(EventKind::SickLeave, twin);
    sick.Set({{"DAT_S", period.from}, {"DAT_B", period.to}, {"KODS", 0}});
    SaveEvent(sick);
  }
  ASSERT_TRUE(AprVudu(twin));
  EXPECT_NE(pay(anna), "");
  EXPECT_EQ(pay(anna), pay(twin));
}

// No good value is that long: such a one is known by its start where that is all that is read of
// it, and is refused where it is to be stored whole.
TEST_F(StateFileImport, CertificatesWithoutAnEndAreToldInOneMessage) {
  QStringList certificates;
  for (int number = 1; number <= 22; ++number) {
    certificates << Certificate("N" + QString::number(number), "2024-03-04", "");
  }
  const QString path = folder.File("lapas.xml");
  WriteWholeFile(path, Certificates(certificates));
  user.WillChoose(path);
  user.Expect(
      "Slimības lapai Nr N20 nav aizpildīts beigu datums, netiks ielasīta !!!\n… un vēl 2.");
  user.Expect("Dati veiksmīgi ielādēti.");
  ImportSickLeaveFile();
  const QStringList lines = user.seen.front().split('\n');
  ASSERT_EQ(lines.size(), 21);
  EXPECT_EQ(lines.front(), "Slimības lapai Nr N1 nav aizpildīts beigu datums, netiks ielasīta !!!");
  EXPECT_EQ(CountRows("A_IZM WHERE ISIM = 3"), 0);
}

TEST_F(StateFileImport, AValueOfAHundredThousandLettersIsKnownByItsStartOrRefused) {
  const QString name(100000, u'ē');
  // A byte of the code page among the UTF-8: the file is read in the code page, and the
  // name's UTF-8 (of bytes that the code page has each a letter for) is made letters again.
  const QByteArray booklet =
      "<!-- \xE2 -->\r\n" +
      Booklet("01018012345", "    <apgadajamais>\r\n      <vards_uzvards>" + name +
                                 "</vards_uzvards>\r\n"
                                 "      <datums_no>2024-01-01</datums_no>\r\n"
                                 "    </apgadajamais>\r\n");
  EXPECT_EQ(ReadBooklets(booklet), 1);
  const Rows reliefs = Reliefs();
  ASSERT_EQ(reliefs.size(), 1u);
  EXPECT_EQ(reliefs[0].Text("IZM_TEXT"), ("Apgādājamais: " + name).left(100));

  // Read by its first ten characters, a date is a date whatever follows.
  const QString letters(100000, u'x');
  const SickLeaveImportResult result =
      ReadCertificates(Certificates({Certificate("A1", "2024-03-13" + letters, "2024-03-15")}));
  EXPECT_EQ(result.written, 1);
  EXPECT_EQ(CountRows("A_IZM WHERE ISIM = 3 AND DAT_S = :d", {{"d", Mar(13)}}), 1);

  const struct {
    const char* what;
    std::function<void()> import;
  } refused[] = {
      {"a booklet's number",
       [&] { ReadBooklets(Booklet("01018012345", "").replace("GR-77", letters.toUtf8())); }},
      {"a certificate's number",
       [&] { ReadCertificates(Certificates({Certificate(letters, "2024-03-04", "2024-03-05")})); }},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    try {
      c.import();
      ADD_FAILURE();
    } catch (const RecordRefused& error) {
      EXPECT_THAT(error.Message().toStdString(),
                  testing::HasSubstr(" numurs \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx…\" ir "
                                     "garāks par "));
      EXPECT_EQ(error.Details(), "");
    }
  }
}

// The state's files as the window imports them: what the user reads, and what is stored.
class StateFileWindow : public StateFileImport {
 protected:
  // Imports the file through its button and gives what the user was told, each box a line; an error
  // box is to be `refused`.
  QString Imported(bool booklets, const QByteArray& file, const QString& refused = {}) {
    const QString path = folder.File(QString("fails%1.xml").arg(++files_));
    WriteWholeFile(path, file);
    user.WillChoose(path);
    user.AnswerOthers(Answer::Ok);
    if (!refused.isEmpty()) user.Expect(refused);
    const qsizetype before = user.seen.size();
    booklets ? ImportTaxBookletFile() : ImportSickLeaveFile();
    EXPECT_EQ(user.details.mid(before).join(""), "") << "no engine text, no SQL";
    return user.seen.mid(before).join("\n");
  }

  // What the imports may write.
  static QStringList Written() {
    return ColumnTexts(
        "SELECT ISIM || '|' || COALESCE(NUMURS, '') || '|' || COALESCE(IZM_TEXT, '') FROM A_IZM "
        "UNION ALL SELECT COALESCE(GR_KODS, '') || '|' || APR_STATUS FROM N_KADRI",
        {});
  }

  static QString Dependant(const QString& name, const QString& more = "") {
    return "    <apgadajamais>\r\n      <vards_uzvards>" + name +
           "</vards_uzvards>\r\n      <datums_no>2024-01-01</datums_no>\r\n" + more +
           "    </apgadajamais>\r\n";
  }

 private:
  int files_ = 0;
};

constexpr char kStopped[] = "Kļūda! Datu imports pārtraukts!\n";

// A record that gives one of its fields twice, holds more lines than a record may, or a value
// longer than its column refuses the whole file in the program's words, naming the record and the
// bound; nothing of the records before it is written. At the bounds they are read.
TEST_F(StateFileWindow, ARecordPastItsBoundsRefusesTheFileNamingIt) {
  const QByteArray good = Booklet("01018012345", Dependant("Jānis"));
  const QString second_record =
      "  </gigv>\r\n  <gigv>\r\n    <pers_kods>01018012345</pers_kods>\r\n";
  const auto booklet = [&](const QString& blocks) {
    // A good record first, whose reliefs must not stay.
    return Booklet("01018012345", Dependant("Jānis") + second_record + blocks);
  };
  const QString number15(15, u'7');
  const QString number50(50, u'7');
  const struct {
    const char* what;
    bool booklets;
    QByteArray file;
    QString told;
  } cases[] = {
      {"his code twice", true, booklet("    <pers_kods>01018012345</pers_kods>\r\n"),
       "Faila 2. grāmatiņas ierakstā (personas kods \"01018012345\") lauks <pers_kods> ir "
       "norādīts vairāk nekā vienu reizi."},
      {"the booklet's number twice", true,
       booklet(QString("    <numurs_reg>GR-1</numurs_reg>\r\n").repeated(2)),
       "Faila 2. grāmatiņas ierakstā (personas kods \"01018012345\") lauks <numurs_reg> ir "
       "norādīts vairāk nekā vienu reizi."},
      {"a dependant's day twice", true,
       booklet(Dependant("Ilze", "      <datums_no>2024-02-01</datums_no>\r\n")),
       "Faila 2. grāmatiņas ierakstā (personas kods \"01018012345\") lauks <datums_no> ir "
       "norādīts vairāk nekā vienu reizi."},
      {"a record of 1,001 lines", true, booklet(QString("\r\n").repeated(1000)),
       "Faila 2. grāmatiņas ierakstā ir vairāk nekā 1000 rindu."},
      {"a booklet's number of 16", true,
       Booklet("01018012345", Dependant("Jānis")).replace("GR-77", "7777777777777777"),
       "Algas nodokļu grāmatiņas (personas kods \"01018012345\") numurs \"7777777777777777\" ir "
       "garāks par 15 rakstzīmēm, un tik garu to nevar saglabāt."},
      {"a certificate of 1,001 lines", false,
       Certificates({Certificate("A1", "2024-03-13", "2024-03-15"),
                     Certificate("A2", "2024-03-18", "2024-03-19")
                         .replace("<CertificateData>\n",
                                  "<CertificateData>\n" + QString("\n").repeated(995))}),
       "Faila 2. slimības lapā ir vairāk nekā 1000 rindu."},
      {"a certificate's number of 51", false,
       Certificates({Certificate("A1", "2024-03-13", "2024-03-15"),
                     Certificate(QString(51, u'7'), "2024-03-18", "2024-03-19")}),
       "Slimības lapas numurs \"7777777777777777777777777777777777777777…\" ir garāks par 50 "
       "rakstzīmēm, un tik garu to nevar saglabāt."},
  };
  const QStringList before = Written();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Imported(c.booklets, c.file, kStopped + c.told), kStopped + c.told);
    EXPECT_EQ(Written(), before);
  }
  // At their bounds: 1,000 lines, and numbers as long as their columns.
  EXPECT_EQ(Imported(true, Booklet("01018012345", QString("\r\n").repeated(996))
                               .replace("GR-77", number15.toUtf8())),
            "Dati veiksmīgi ielādēti.");
  EXPECT_EQ(RowOf("N_KADRI", anna).Text("GR_KODS"), number15);
  EXPECT_EQ(Imported(false, Certificates({Certificate(number50, "2024-03-13", "2024-03-15")})),
            "Dati veiksmīgi ielādēti.");
  EXPECT_EQ(CountRows("A_IZM WHERE NUMURS = :n", {{"n", number50}}), 1);
}

// A record of someone not on the register is passed over with its blocks, and so is a dependant
// given before her code: their dates are theirs, not the record's, and the file is read.
TEST_F(StateFileWindow, AStrangersRecordAndABlockBeforeHerCodeArePassedOverSilently) {
  const QStringList before = Written();
  EXPECT_EQ(Imported(true, Booklet("99999999999", Dependant("Jānis") + kDisabled)),
            "Dati veiksmīgi ielādēti.");
  EXPECT_EQ(Written(), before);
  QByteArray late_code = Booklet("01018012345", Dependant("Jānis"));
  late_code.replace("    <pers_kods>01018012345</pers_kods>\r\n", "")
      .replace("  </gigv>", "    <pers_kods>01018012345</pers_kods>\r\n  </gigv>");
  EXPECT_EQ(Imported(true, late_code), "Dati veiksmīgi ielādēti.");
  const Row card = RowOf("N_KADRI", anna);
  EXPECT_EQ(card.Text("GR_KODS"), "GR-77");
  EXPECT_EQ(card.Date("IESN_GRAM"), QDate(2023, 1, 1));
  EXPECT_EQ(Reliefs().size(), 0u);
}

// A date whose year is not four digits, or before any state file's, is refused in the program's
// words wherever either file gives one, before the database meets it; nothing is written.
TEST_F(StateFileImport, ADateOfANegativeOrAnAncientYearRefusesTheFile) {
  const struct {
    const char* what;
    std::function<void()> import;
    QString date;
  } cases[] = {
      {"the booklet's first day",
       [] {
         ReadBooklets(Booklet("01018012345", kDisabled)
                          .replace("<datums_no>2023-01-01", "<datums_no>-001-01-01"));
       },
       "-001-01-01"},
      {"a block's last day",
       [] { ReadBooklets(Booklet("01018012345", kDisabled).replace("2023-05-31", "-023-05-31")); },
       "-023-05-31"},
      {"a certificate's first day",
       [] { ReadCertificates(Certificates({Certificate("A1", "-001-03-13", "2024-03-15")})); },
       "-001-03-13"},
      {"a certificate's last day",
       [] { ReadCertificates(Certificates({Certificate("A1", "2024-03-13", "-024-03-15")})); },
       "-024-03-15"},
      {"a year before 1900",
       [] { ReadCertificates(Certificates({Certificate("A1", "1899-12-31", "2024-03-15")})); },
       "1899-12-31"},
      {"a year with a blank",
       [] { ReadCertificates(Certificates({Certificate("A1", " 024-03-13", "2024-03-15")})); },
       " 024-03-13"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.import();
      ADD_FAILURE();
    } catch (const Error& refused) {
      EXPECT_EQ(refused.Message(), "Nav derīgs datums: \"" + c.date + "\"");
      EXPECT_EQ(refused.Details(), "") << "no engine text, no SQL";
    }
    EXPECT_EQ(CountRows("A_IZM"), 0);
    EXPECT_EQ(RowOf("N_KADRI", anna).Text("GR_KODS"), "");
  }
}

// A certificate longer than 36 months, to the calendar's end say, would make a time sheet for each
// of its months: the file is refused in the program's words, naming it and the bound, and nothing
// of it is written. One a day shorter is read.
TEST_F(StateFileWindow, ACertificateLongerThanAnyAbsenceRefusesTheFile) {
  const QStringList before = Written();
  for (const QString last : {"9999-12-31", "2027-03-13"}) {
    SCOPED_TRACE(last.toStdString());
    const QString told = kStopped + QString(
                                        "Slimības lapas Nr \"A2\" periods 13.03.2024-%1 ir "
                                        "garāks par 36 mēnešiem, un tik garu to neielādē.")
                                        .arg(FormatDate(QDate::fromString(last, Qt::ISODate)));
    EXPECT_EQ(Imported(false,
                       Certificates({Certificate("A1", "2024-03-04", "2024-03-05"),
                                     Certificate("A2", "2024-03-13", last)}),
                       told),
              told);
    EXPECT_EQ(Written(), before);
  }
  EXPECT_EQ(Imported(false, Certificates({Certificate("A2", "2024-03-13", "2027-03-12")})),
            "Dati veiksmīgi ielādēti.");
  EXPECT_EQ(CountRows("A_IZM WHERE NUMURS = 'A2'"), 1);
}

// Another user closes March while the import is on its way: it waits for his closing to end, and
// then writes nothing, and says where the file can go.
TEST_F(StateFileWindow, AnImportStartedBeforeAnotherUserClosedTheMonthWritesNothing) {
  const QString told = kStopped + QString("Cits lietotājs tikko noslēdza mēnesi ") +
                       MonthCaption(Mar(1)) +
                       ", tāpēc nekas netika saglabāts. To var ievadīt tagad atvērtajā mēnesī " +
                       MonthCaption(QDate(2024, 4, 1)) + ".";
  const QStringList before = Written();
  for (const bool booklets : {true, false}) {
    SCOPED_TRACE(booklets ? "booklets" : "certificates");
    Database other;
    other.Connect(Db().Address());
    other.SelectValue("SELECT MEN_S FROM N_PRM WITH LOCK");
    other.Execute("UPDATE N_PRM SET MEN_S = :s, MEN_B = :b",
                  {{"s", QDate(2024, 4, 1)}, {"b", QDate(2024, 4, 30)}});
    ALittleLater closed([&] { other.Commit(); });
    const QString said =
        Imported(booklets,
                 booklets ? Booklet("01018012345", kDisabled)
                          : Certificates({Certificate("A1", "2024-03-13", "2024-03-15")}),
                 told);
    closed.Wait();
    EXPECT_EQ(said, told);
    EXPECT_EQ(Written(), before);
    Db().Execute("UPDATE N_PRM SET MEN_S = :s, MEN_B = :b", {{"s", Mar(1)}, {"b", Mar(31)}});
    Db().Commit();
  }
}

// Whose pay of March is closed gets his booklet and his sheets all the same, stays closed, and is
// named in one notice, the first twenty of them and how many more.
TEST_F(StateFileWindow, ThoseWhosePayIsClosedAreToldOfInOneNotice) {
  QStringList certificates, names;
  for (int n = 1; n <= 22; ++n) {
    const QString code = QString("0101%1-12345").arg(n + 10);
    const int employee =
        n == 1 ? anna : Hire({.surname = QString("Kļava%1").arg(n), .personal_code = code});
    ChangeRow("N_KADRI", employee, {{"APR_STATUS", CalculationStatus::Closed}});
    certificates << Certificate(QString("C%1").arg(n), "2024-03-13", "2024-03-15")
                        .replace("01018012345", QString(code).remove(u'-'));
    if (n == 1) certificates.back().replace(QString(code).remove(u'-'), "01018012345");
    const Row card = RowOf("N_KADRI", employee);
    names << card.Text("UZVARDS") + " " + card.Text("VARDS");
  }
  const QString notice = "Šo darbinieku alga par " + MonthCaption(Mar(1)) +
                         " jau ir noslēgta; to vairs nepārrēķina, un šīs izmaiņas tajā "
                         "neparādīsies:\n";
  EXPECT_EQ(Imported(false, Certificates(certificates)),
            notice + names.mid(0, 20).join('\n') + "\n… un vēl 2.\nDati veiksmīgi ielādēti.");
  EXPECT_EQ(CountRows("A_IZM WHERE ISIM = 3"), 22);
  // One of them is told of as the event's form tells of her.
  EXPECT_EQ(Imported(true, Booklet("01018012345", kDisabled)),
            ClosedPayStays(names[0], Mar(1)) + "\nDati veiksmīgi ielādēti.");
  EXPECT_EQ(RowOf("N_KADRI", anna).Text("GR_KODS"), "GR-77");
  EXPECT_EQ(RowOf("N_KADRI", anna).Int("APR_STATUS"), int(CalculationStatus::Closed));
}

// Another user's run has claimed her and not let go: the import waits for it, and then sets her
// back, so that her booklet is calculated.
TEST_F(StateFileWindow, AnImportWaitsForARunsClaimAndSetsHerBack) {
  user.Expect("aprēķinu?", Answer::Yes);
  ASSERT_TRUE(AprVudu());
  Database other;
  other.Connect(Db().Address());
  other.Execute("UPDATE N_KADRI SET APR_STATUS = 1 WHERE ISN = :k", {{"k", anna}});
  ALittleLater let_go([&] { other.Commit(); });
  const QString said = Imported(true, Booklet("01018012345", kDisabled));
  let_go.Wait();
  EXPECT_EQ(said, "Dati veiksmīgi ielādēti.");
  EXPECT_EQ(RowOf("N_KADRI", anna).Int("APR_STATUS"), 0);
  EXPECT_EQ(Reliefs().size(), 3u);
}

}  // namespace
}  // namespace meldrux
