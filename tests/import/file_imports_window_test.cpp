#include <QComboBox>
#include <QFileInfo>
#include <QTabWidget>
#include <QTest>
#include <functional>

#include "core/event_kind.h"
#include "import/import_fixture.h"
#include "import/ui/launchers.h"
#include "platform/formats/dbase.h"
#include "platform/host/files.h"
#include "platform/host/settings.h"

namespace meldrux {
namespace {

QDate Mar(int day) { return {2024, 3, day}; }

// The imports of the "Citi dati" tab that read time sheets and the state's files, each started
// as the user starts it, with the file chosen in the file chooser. Open month March 2024; Anna has
// tab number 17.
class FileImportWindow : public ImportTest {
 protected:
  FileImportWindow() {
    window.hide();
    window.Show();
    Find<QTabWidget>(window, "MainPageControl").setCurrentWidget(&Find(window, "CitiDatiTabSheet"));
  }

  // The user will choose a file of this name and content in the next file chooser.
  QString WillChoose(const QString& name, const QByteArray& content) {
    const QString path = folder.File(name);
    WriteWholeFile(path, content);
    user.WillChoose(path);
    return path;
  }

  QString SheetDays() const {
    const QString days =
        Db().SelectValue("SELECT txt1 FROM a_izm WHERE iskadri = :k AND isim = 23", {{"k", anna}})
            .toString();
    QStringList codes;
    for (const QChar day : days.left(5)) codes << QString::number(day.unicode());
    return codes.join(u',');
  }

  int anna = Hire({.personal_code = "010180-12345", .more = {{"TAB_NR", 17}}});
  Window& window = *CheckImportForm(nullptr);
};

TEST_F(FileImportWindow, LoadsADbaseTimeSheetWithItsProgressAndRemembersTheFolder) {
  DbaseTable table({{"tabeles", DbaseField::Number, 5},
                    {"N1", DbaseField::Number, 3},
                    {"N2", DbaseField::Number, 3},
                    {"nakts_st", DbaseField::Number, 3},
                    {"virsst", DbaseField::Number, 3}});
  table.AddRecord({17, 38, 4, 0, 0});
  const QString path = WillChoose("laiki.dbf", table.Bytes(Mar(1)));
  user.Expect("Dati veiksmīgi ielādēti.");
  Click(window, "TabelesDatiSpeedButton");
  EXPECT_EQ(user.last_request.filters.value(user.last_request.filter), "DBF files (*.dbf)|*.dbf");
  EXPECT_EQ(SheetDays(), "38,4,7,7,7");
  EXPECT_FALSE(ProgressShown());
  EXPECT_EQ(RegReadString("tab_dir", "Imp"), QFileInfo(path).absolutePath());
  EXPECT_EQ(AuditNotes("A_IZM"), QStringList("Tabeles imports no .DBF faila: Sāk importu!"));

  // A table that lacks a field it needs is refused in the error box, and the run is undone.
  DbaseTable lacking({{"tabeles", DbaseField::Number, 5}, {"N1", DbaseField::Number, 3}});
  lacking.AddRecord({17, 68});
  WillChoose("bez_laukiem.dbf", lacking.Bytes(Mar(1)));
  user.Expect("nakts_st");
  QTest::mouseClick(&Find(window, "TabelesDatiLabel"), Qt::LeftButton);
  EXPECT_EQ(SheetDays(), "38,4,7,7,7");
  EXPECT_FALSE(ProgressShown());

  WillChoose("tukss.dbf", DbaseTable({{"tabeles", DbaseField::Number, 5}}).Bytes(Mar(1)));
  user.Expect("Fails tukšs!!");
  Click(window, "TabelesDatiSpeedButton");

  // A workbook given the table's name is no empty table.
  for (const WorkbookKind kind : {WorkbookKind::Xls, WorkbookKind::Xlsx}) {
    const QString workbook = folder.File(kind == WorkbookKind::Xls ? "lapa1.dbf" : "lapa2.dbf");
    WriteWorkbook(workbook, kind, {{"tabeles", "N1"}, {17, 38}});
    user.WillChoose(workbook);
    user.Expect("Fails " + workbook + " nav dBASE tabula.");
    Click(window, "TabelesDatiSpeedButton");
  }
  EXPECT_EQ(SheetDays(), "38,4,7,7,7");
}

TEST_F(FileImportWindow, LoadsACsvTimeSheetIntoTheChosenMonthOrRefusesItsFileWhole) {
  auto& month = Find<QComboBox>(window, "NoComboBox");
  EXPECT_EQ(month.currentData().toDate(), Mar(1));
  WillChoose("tabele.csv", "Tabeles nr;Vārds;1;2;3\r\n17;Anna;8;SL;BR\r\n");
  user.Expect("Dati veiksmīgi ielādēti.");
  QTest::mouseClick(&Find(window, "Label1"), Qt::LeftButton);
  EXPECT_EQ(user.last_request.filters.value(user.last_request.filter), "CSV files (*.csv)|*.csv");
  EXPECT_EQ(SheetDays(), "38,2,7");
  EXPECT_FALSE(RegReadString("tab_dir2", "Imp").isEmpty());

  struct {
    const char* what;
    QByteArray file;
    const char* told;
  } refused[] = {
      {"a header without days", "Tabeles nr;Vārds;Pirmā\r\n17;Anna;8\r\n", "nav šūnas \"1\""},
      {"a tab number that is no number", "Tabeles nr;1;2\r\n17;4;4\r\nx;8;8\r\n",
       "Kļūda! Datu imports pārtraukts!"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    WillChoose("atteikts.csv", c.file);
    user.Expect(c.told);
    Click(window, "btTabeleCSV");
    EXPECT_EQ(SheetDays(), "38,2,7");
  }

  // Cancelling the choice of file does nothing and leaves the folder as it was.
  RegWriteString("/kur/citur", "tab_dir2", "Imp");
  user.WillChoose({});
  Click(window, "btTabeleCSV");
  EXPECT_EQ(RegReadString("tab_dir2", "Imp"), "/kur/citur");
}

TEST_F(FileImportWindow, LoadsTaxBookletsOrNothingOfABrokenFile) {
  const int audit_rows = CountRows("O_LOG");
  const QByteArray booklet =
      "<gigvs>\r\n<gigv>\r\n<pers_kods>01018012345</pers_kods>\r\n"
      "<numurs_reg>GR-5</numurs_reg>\r\n<datums_no>2024-01-01</datums_no>\r\n"
      "<pensija>\r\n<pens_veids>Vecuma pensija</pens_veids>\r\n"
      "<datums_no>2024-01-01</datums_no>\r\n</pensija>\r\n</gigv>\r\n</gigvs>\r\n";
  WillChoose("gramatinas.xml", booklet);
  user.Expect("Dati veiksmīgi ielādēti.");
  Click(window, "SpeedButton2");
  EXPECT_EQ(user.last_request.filters.value(user.last_request.filter), "XML files (*.xml)|*.xml");
  const Row card = RowOf("N_KADRI", anna);
  EXPECT_EQ(card.Text("GR_KODS"), "GR-5");
  EXPECT_EQ(card.Text("PENSIONARS"), "T");
  EXPECT_FALSE(RegReadString("tab_dir3", "Imp").isEmpty());

  QByteArray broken = booklet;
  broken.replace("GR-5", "GR-6")
      .replace("<datums_no>2024-01-01</datums_no>\r\n<pensija>", "<pensija>");
  WillChoose("salauzts.xml", broken);
  user.Expect("Kļūda! Datu imports pārtraukts!");
  QTest::mouseClick(&Find(window, "Label2"), Qt::LeftButton);
  EXPECT_EQ(RowOf("N_KADRI", anna).Text("GR_KODS"), "GR-5");
  EXPECT_EQ(CountRows("O_LOG"), audit_rows);
}

// Files of the state written in another layout of the same XML are not read; they used to be
// reported as loaded.
TEST_F(FileImportWindow, SaysSoWhenNoRecordOfAStateFileCouldBeRead) {
  const QByteArray booklet =
      "<gigvs>\r\n<gigv>\r\n<pers_kods>01018012345</pers_kods>\r\n"
      "<numurs_reg>GR-5</numurs_reg>\r\n<datums_no>2024-01-01</datums_no>\r\n</gigv>\r\n"
      "</gigvs>\r\n";
  QByteArray on_one_line = booklet;
  QByteArray with_attribute = booklet;
  QByteArray values_apart = booklet;
  struct {
    const char* layout;
    const char* button;
    QByteArray file;
  } cases[] = {
      {"a booklet on one line", "SpeedButton2", on_one_line.replace("\r\n", "")},
      {"an attribute on the record", "SpeedButton2",
       with_attribute.replace("<gigv>", "<gigv nr=\"1\">")},
      {"values on lines of their own", "SpeedButton2",
       values_apart.replace("<pers_kods>01018012345", "<pers_kods>\r\n01018012345\r\n")},
      {"certificates on one line", "SpeedButton7",
       "<Certificates><CertificateData><PersonID>01018012345</PersonID><RegistrationNumber>B1"
       "</RegistrationNumber><StartDate>2024-03-04</StartDate><EndDate>2024-03-05</EndDate>"
       "</CertificateData></Certificates>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout);
    WillChoose("cits.xml", c.file);
    user.Expect("Failā nav atrasts neviens ieraksts.");
    Click(window, c.button);
  }
  EXPECT_EQ(RowOf("N_KADRI", anna).Text("GR_KODS"), "");
  EXPECT_EQ(CountRows("A_IZM WHERE ISIM = 3"), 0);

  // A record of nobody on the register is read all the same.
  QByteArray of_nobody = booklet;
  WillChoose("citam.xml", of_nobody.replace("01018012345", "31129912345"));
  user.Expect("Dati veiksmīgi ielādēti.");
  Click(window, "SpeedButton2");
}

QByteArray Certificates(const QString& body) {
  return ("<Certificates>\n" + body + "</Certificates>\n").toUtf8();
}

QString Certificate(const QString& number, const QString& from, const QString& to) {
  return "<CertificateData>\n<PersonID>01018012345</PersonID>\n<RegistrationNumber>" + number +
         "</RegistrationNumber>\n<CertificateType>B</CertificateType>\n<StartDate>" + from +
         "</StartDate>\n<EndDate>" + to + "</EndDate>\n</CertificateData>\n";
}

TEST_F(FileImportWindow, LoadsSickLeaveCertificatesWithoutAuditRowsAndTellsWhatItLeftOut) {
  const int audit_rows = CountRows("O_LOG");
  WillChoose("lapas.xml", Certificates(Certificate("B1", "2024-03-04", "2024-03-05") +
                                       Certificate("B2", "2024-03-07", "")));
  user.Expect("Slimības lapai Nr B2 nav aizpildīts beigu datums, netiks ielasīta !!!");
  user.Expect("Dati veiksmīgi ielādēti.");
  Click(window, "SpeedButton7");
  EXPECT_EQ(ColumnTexts("SELECT izm_text FROM a_izm WHERE isim = 3"),
            QStringList("Darba nespējas lapa B:  04.03.2024-05.03.2024, izmaksāt Mar 2024"));
  EXPECT_EQ(SheetDays(), "38,7,7,3,3");
  EXPECT_EQ(CountRows("O_LOG"), audit_rows);

  WillChoose("bez_sakuma.xml", Certificates(Certificate("B3", "", "2024-03-12")));
  user.Expect("Kļūda! Datu imports pārtraukts!\nPaziņojums :\nNav derīgs datums");
  QTest::mouseClick(&Find(window, "Label7"), Qt::LeftButton);
  EXPECT_EQ(CountRows("A_IZM WHERE ISIM = 3"), 1);
}

// A file may bring only so many records, however few bytes each takes: one past the bound is
// refused before anything of it is written, one at it is read. Each file's first record is Anna's
// and the rest are empty, so that they cost the import little.
TEST_F(FileImportWindow, RefusesAFileOfMoreRecordsThanItsBoundAndWritesNothingOfIt) {
  const auto booklet = [](const QByteArray& number, const QByteArray& inside) {
    return "<gigvs>\r\n<gigv>\r\n<pers_kods>01018012345</pers_kods>\r\n<numurs_reg>" + number +
           "</numurs_reg>\r\n<datums_no>2024-01-01</datums_no>\r\n" + inside +
           "</gigv>\r\n</gigvs>\r\n";
  };
  struct {
    const char* what;
    const char* button;
    int most;
    const char* told;
    std::function<QByteArray(int records)> file;
    std::function<bool()> written;
  } cases[] = {
      {"time-sheet lines, the header among them", "btTabeleCSV", 100000, "rindu",
       [](int lines) {
         return "Tabeles nr;1\r\n17;8\r\n" + QByteArray("\r\n").repeated(lines - 2);
       },
       [&] { return !SheetDays().isEmpty(); }},
      {"booklet records", "SpeedButton2", 50000, "ierakstu, apgādājamo un atvieglojumu",
       [&](int records) {
         return booklet("GR-7", QByteArray("</gigv>\r\n<gigv>\r\n").repeated(records - 1));
       },
       [&] { return RowOf("N_KADRI", anna).Text("GR_KODS") == "GR-7"; }},
      {"a booklet's dependants and reliefs, the records among them", "SpeedButton2", 50000,
       "ierakstu, apgādājamo un atvieglojumu",
       [&](int entries) {
         // Her dependant and pensions of no kind, then records of nobody, each with as many
         // pensions as its lines allow.
         QByteArray inside =
             "<apgadajamais>\r\n<datums_no>2024-01-01</datums_no>\r\n</apgadajamais>\r\n";
         for (int entry = 2; entry < entries; ++entry) {
           inside += entry % 300 == 0 ? "</gigv>\r\n<gigv>\r\n" : "<pensija>\r\n</pensija>\r\n";
         }
         return booklet("GR-8", inside);
       },
       [&] { return RowOf("N_KADRI", anna).Text("GR_KODS") == "GR-8"; }},
      {"certificates", "SpeedButton7", 40000, "slimības lapu",
       [](int certificates) {
         return Certificates(
             Certificate("B1", "2024-03-04", "2024-03-05") +
             QString("<CertificateData>\n</CertificateData>\n").repeated(certificates - 1));
       },
       [&] { return CountRows("A_IZM WHERE ISIM = 3") == 1; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = WillChoose("daudz.txt", c.file(c.most + 1));
    user.Expect(QString("Failu %1 nevar nolasīt: tajā ir vairāk nekā %2 %3.")
                    .arg(path)
                    .arg(c.most)
                    .arg(c.told));
    Click(window, c.button);
    EXPECT_FALSE(c.written());
    WillChoose("daudz.txt", c.file(c.most));
    user.Expect("Dati veiksmīgi ielādēti.");
    Click(window, c.button);
    EXPECT_TRUE(c.written());
  }
}

}  // namespace
}  // namespace meldrux
