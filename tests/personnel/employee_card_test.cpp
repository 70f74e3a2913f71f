#include <QApplication>
#include <QComboBox>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

#include "personnel/employee_windows.h"
#include "platform/widgets/db_controls.h"
#include "support/photos.h"

namespace meldrux {
namespace {

using testing::ElementsAre;

class EmployeeCard : public EmployeeWindowsTest {
 protected:
  Row Stored() const { return RowOf("N_KADRI", anna); }

  const int anna = Hire({.salary = 700, .more = {{"NEAPL_MIN", 250}, {"ZIME3", 4}}});
  const int janis = Hire({.name = "Jānis", .surname = "Cīrulis"});
};

TEST_F(EmployeeCard, EditsEveryPageAndSavesWithTheToolbarsKeys) {
  const int bank = BankNamed("Otrā banka", "OTRALV22");
  ChangeRow("N_DGR", 1, {{"VIRSST_MEN", 4}, {"DGR_VEIDS", 1}});
  ChangeRow("N_KADRI", anna, {{"WEB_PASSWORD", "slepens"}, {"BANK_PASS", "vārds"}});
  QWidget& card = OpenCard();
  EXPECT_EQ(card.windowTitle(), "Kartīte - Anna Bērziņa");

  Check(card, "PENSIONARS");
  EXPECT_EQ(Tools().windowTitle(), "Ieraksta labošana");
  Type(card, "PAS_SER", "lv");
  Choose(card, "GIM_STAV", "neprecejies (-usies)");
  Type(card, "DZG", "02.02.1992");
  Press(card, Qt::Key_Delete);
  Choose(card, "AT_KATEG", "B");
  Choose(card, "ISBANK_SWIFT", "OTRALV22");
  Choose(card, "AGREEMENT_TYPE", "Autoratlīdzības līgums (izdevumu norma");
  Choose(card, "AUT_IZD_NORMA", "25");
  Type(card, "VIRSST_FROM", "31.10.2024");
  Press(card, Qt::Key_Return);
  EXPECT_EQ(TextOf(card, "DgrNedLabel"), "nedēļu");
  Type(card, "ATV_APG_KOPA", "250,5");  // Still being typed when it is saved.
  Press(card, Qt::Key_F2);

  const Params expected = {{"PENSIONARS", "T"},     {"PAS_SER", "LV"},
                           {"GIM_STAV", 3},         {"DZG", Null()},
                           {"AT_KATEG", "B"},       {"ISBANK", bank},
                           {"AGREEMENT_TYPE", 2},   {"AUT_IZD_NORMA", 25},
                           {"ATV_APG_KOPA", 250.5}, {"VIRSST_TO", QDate(2025, 2, 27)}};
  for (const auto& [field, value] : expected) EXPECT_EQ(Stored().Text(field), ValueText(value));
  EXPECT_EQ(Tools().windowTitle(), "Ieraksta apskats");
  EXPECT_THAT(AuditActions(), ElementsAre("Labo", "Izlabo"));
  for (const char* secret : {"WEB_PASSWORD", "BANK_PASS"}) {
    EXPECT_NE(Find<QLineEdit>(card, secret).displayText(), Stored().Text(secret));
  }

  auto& pages = Find<QTabWidget>(card, "KartePC");
  for (int page = 0; page < pages.count(); ++page) {
    pages.setCurrentIndex(page);
    Snapshot(card, QString("KarteForm_%1").arg(page + 1));
  }
  Snapshot(Tools());

  Click(card, "ISBANK_ClearSB");
  user.Expect("Vai saglabāt izmaiņas?", Answer::Yes);
  Press(card, Qt::Key_PageDown);
  EXPECT_TRUE(Stored().IsNull("ISBANK"));
  EXPECT_EQ(employees.Key(), janis);
  Press(card, Qt::Key_Escape);
  EXPECT_FALSE(card.isVisible());
  EXPECT_FALSE(Find<QAbstractButton>(Shown("KadriForm"), "KarteSB").isChecked());
}

TEST_F(EmployeeCard, AReaderChangesNothing) {
  LogInWith({{Right::Employees, "R"}, {Right::SeeSalary, "R"}});
  QWidget& card = OpenCard();
  Type(card, "VUDU", "9000");
  Click(card, "PENSIONARS");
  for (const Qt::Key key : {Qt::Key_F4, Qt::Key_F6, Qt::Key_F8}) Press(card, key);
  Click(Tools(), "CopySB");
  user.Expect("Brutto alga", Answer::Yes);
  Trigger(card, "Tīrā alga...");

  EXPECT_FALSE(employees.IsEditing());
  EXPECT_EQ(TextOf(card, "VUDU"), "700,00");
  EXPECT_FALSE(Find(card, "PievienotBB").isEnabled());
  Choose(card, "KartePC", "Aprēķina dati");
  EXPECT_FALSE(Find(card, "VAC_DAYS_START").isVisible());
}

TEST_F(EmployeeCard, TakesTheRowThatARegisterIsClosedOn) {
  QWidget& card = OpenCard();
  const int driver = PositionNamed("Šoferis");
  WhenShown("AmatsForm", [](QWidget& positions) {
    Press(positions, Qt::Key_End, Qt::ControlModifier);
    positions.close();
  });
  Click(card, "ISAMATS_ListSB");
  EXPECT_EQ(TextOf(card, "ISAMATS"), "Šoferis");
  Click(Tools(), "SaveSB");
  EXPECT_EQ(Stored().Int("ISAMATS"), driver);

  for (const auto& [button, window] :
       {std::pair{"ISSTRV_ListSB", "StrvForm"}, {"ISDGR_ListSB", "DgrForm"}}) {
    WhenShown(window, [](QWidget& list) { list.close(); });
    Click(card, button);
    EXPECT_FALSE(employees.IsEditing()) << "Closed on the employee's own row: " << window;
  }
}

TEST_F(EmployeeCard, EscOnAnOpenListClosesTheListAlone) {
  QWidget& card = OpenCard();
  // A unit made while the card is open is on its list.
  UnitNamed("Noliktava");
  Type(card, "TELEFONS", "20000000");
  ASSERT_TRUE(employees.IsEditing());
  auto& list = Find<QComboBox>(card, "ISSTRV");
  list.setFocus();
  list.showPopup();
  ASSERT_TRUE(QApplication::activePopupWidget());
  Press(card, Qt::Key_Escape);
  EXPECT_FALSE(QApplication::activePopupWidget());
  EXPECT_TRUE(employees.IsEditing());
  EXPECT_TRUE(card.isVisible());
  EXPECT_GE(list.findText("Noliktava"), 0);
}

TEST_F(EmployeeCard, TheHireDateAndTheNotesOpenAtADoubleClick) {
  QWidget& card = OpenCard();
  EXPECT_FALSE(Find(card, "DAT_NO").isEnabled());
  QTest::mouseDClick(&Find(card, "DatNoLabel"), Qt::LeftButton);
  Type(card, "DAT_NO", "02.03.2021");
  Press(card, Qt::Key_Tab);
  EXPECT_FALSE(Find(card, "DAT_NO").isEnabled());

  Choose(card, "KartePC", "Personas dati");
  WhenShown("EditForm", [this](QWidget& editor) {
    Type(editor, "DBRichEdit", "Strādā attālināti");
    user.AnswerOthers(Answer::Yes);
    editor.close();
  });
  QTest::mouseDClick(Find<QTextEdit>(card, "PIEZIMES").viewport(), Qt::LeftButton);
  EXPECT_EQ(TextOf(card, "PIEZIMES"), "Strādā attālināti");
  EXPECT_EQ(Stored().Date("DAT_NO"), QDate(2021, 3, 2));
  EXPECT_TRUE(Tools().isVisible());
}

TEST_F(EmployeeCard, OffersTheGrossSalaryForTheStoredNetOne) {
  SetRates({{"IEN_NOD", 20}, {"SN_DAR", 10.5}});
  QWidget& card = OpenCard();
  user.Expect("Brutto alga : 907,82", Answer::Yes);
  Trigger(card, "Tīrā alga...");
  EXPECT_EQ(TextOf(card, "VUDU"), "907,82");
  user.Expect("Vispirms jāsaglabā izmaiņas...");
  Trigger(card, "Tīrā alga...");
}

TEST_F(EmployeeCard, AFutureSalaryBecomesTheSalaryOnlyWhenItIsDue) {
  QWidget& card = OpenCard();
  for (const auto& [from, salary] : {std::pair{"15.06.2024", "700,004"}, {"01.06.2024", "8,257"}}) {
    WhenShown("NewVuduForm", [from](QWidget& dialog) {
      Check(dialog, "DatumsDTPCheck");
      Type(dialog, "DatumsDTP", from);
      Check(dialog, "NEW_VUDU_TL");
      Type(dialog, "NEW_ZIME3", "7");
      Type(dialog, "NEW_VUDU", "8,25");
      Snapshot(dialog);
      Press(dialog, Qt::Key_Return);
    });
    Trigger(card, "Jaunā alga no...");
    Click(Tools(), "SaveSB");
    EXPECT_EQ(Stored().Text("NEW_VUDU_DAT"), from);
    EXPECT_EQ(employees.Text("VUDU3"), salary);
  }
  EXPECT_EQ(Stored().Text("TL"), "T");
  const QStringList notes =
      ColumnTexts("SELECT PIEZIMES FROM O_LOG WHERE PIEZIMES LIKE 'Jauna alga%' ORDER BY ISN");
  EXPECT_THAT(
      notes.mid(0, 2),
      ElementsAre(
          "Jauna alga no. Datums: 01.06.2024 ieķeksēts: False jauna alga: 0,00 stundu likme: F",
          "Jauna alga no. Datums: 15.06.2024 ieķeksēts: True jauna alga: 8,25 stundu likme: True"));
}

TEST_F(EmployeeCard, GivesAnEmployeeTheWorkingYearOfHisLatestVacationOrder) {
  ChangeRow("N_KADRI", janis, {{"DAT_NO", QDate(2020, 2, 29)}});
  const int form = AddRow("N_PAVELE", {{"PAV_VEIDS", AddRow("A_DOK_VEIDS", {{"CH_ATVAL", 1}})},
                                       {"PAV_NOS", "Atvaļinājums"}});
  for (const int year : {2023, 2021}) {
    AddRow("A_DOK", {{"ISPAVELE", form},
                     {"ISKADRI", janis},
                     {"DOK_NR", "1"},
                     {"DOK_DAT_NO", QDate(year, 7, 10)}});
  }
  QWidget& card = OpenCard();
  EXPECT_EQ(TextOf(card, "VAC_PERIOD_TO"), "31.12.2020");
  Click(Tools(), "NextSB");
  EXPECT_EQ(TextOf(card, "VAC_PERIOD_FROM"), "28.02.2023");
  EXPECT_EQ(RowOf("N_KADRI", janis).Date("VAC_PERIOD_TO"), QDate(2024, 2, 27));
  Choose(card, "KartePC", "Dokumenti");
  EXPECT_EQ(GridTexts(card, "DokDBGrid").size(), 2);
  Click(Tools(), "PriorSB");
  EXPECT_EQ(GridTexts(card, "DokDBGrid").size(), 0);
}

TEST_F(EmployeeCard, KeepsThePathsOfAttachments) {
  for (const WebStatus status : {WebStatus::Submitted, WebStatus::Approved}) {
    const int request = AddEvent(anna, EventKind::Vacation, {{"WEB_STATUS", status}});
    AddRow("N_KADRI_FAILI", {{"ISKADRI", anna},
                             {"ISIZM", request},
                             {"APRAKSTS", QString("Statuss %1").arg(int(status))},
                             {"FAILS", "/nav/tāda.pdf"}});
  }
  const QString path = folder.File("diploms; $(x).pdf");
  WriteWholeFile(path, "x");
  QWidget& card = OpenCard();
  user.Expect("nav atrasts");
  Click(card, "SkatitiesBB");

  Type(card, "AprakstsEdit", " ");
  user.Expect("Nav ievadīts apraksts!!!!");
  Click(card, "PievienotBB");
  Type(card, "AprakstsEdit", "Diploms");
  user.WillChoose(path);
  Click(card, "OpenFileSB");
  Click(card, "PievienotBB");
  EXPECT_THAT(GridTexts(card, "FailiDBGrid"),
              ElementsAre("|Statuss 3|/nav/tāda.pdf", "20.06.2024|Diploms|" + path));
  Snapshot(card, "KarteForm_attachments");
  Click(card, "SkatitiesBB");
  EXPECT_THAT(user.opened, ElementsAre(path));

  Click(card, "DzestBB");
  EXPECT_EQ(GridTexts(card, "FailiDBGrid").size(), 1);
  EXPECT_TRUE(QFile::exists(path));
}

TEST_F(EmployeeCard, LoadsAndDeletesThePhoto) {
  QImage portrait(90, 120, QImage::Format_RGB32);
  portrait.fill(Qt::darkCyan);
  portrait.save(folder.File("anna.bmp"));
  WriteWholeFile(folder.File("text.bmp"), "no picture");
  Click(OpenCard(), "FotoSB");
  QWidget& photo = Shown("FotoForm");

  user.WillChoose(folder.File("text.bmp"));
  user.Expect("Nepareizs izvēlēta faila formāts!");
  QTest::mouseDClick(&Find(photo, "FOTO"), Qt::LeftButton);
  user.WillChoose(folder.File("anna.bmp"));
  QTest::mouseDClick(&Find(photo, "FOTO"), Qt::LeftButton);
  Press(photo, Qt::Key_F2);
  Snapshot(photo);
  EXPECT_EQ(Stored().Bytes("FOTO"), ReadWholeFile(folder.File("anna.bmp")));

  user.Expect("Nodzēst attēlu?", Answer::Yes);
  Press(photo, Qt::Key_Delete);
  Press(photo, Qt::Key_F2);
  EXPECT_TRUE(Stored().IsNull("FOTO"));
}

// A phone's photo is taken and shown at the window's size, decoded once; a picture whose header
// claims more pixels than a picture may have is refused before any of it is decoded (it cannot be
// decoded at all, which would be refused in other words); a drawing is no picture, whatever its
// name says.
TEST_F(EmployeeCard, TakesAPhoneSPhotoAndRefusesAPictureOfTooManyPixels) {
  struct {
    const char* name;
    QByteArray bytes;
    const char* refusal;  // Empty when the photo is taken.
  } cases[] = {
      {"4000x3000.jpg", CameraPhoto({4000, 3000}), ""},
      {"8000x6000.jpg", CameraPhoto({8000, 6000}), ""},
      {"claimed.jpg", PhotoClaiming({60000, 60000}),
       "Attēlā ir 60000 x 60000 pikseļu, vairāk nekā 100 miljoni, ko var ielādēt."},
      {"drawing.bmp",
       R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="300">)"
       R"(<path d="M0 0 L400 300" stroke="black"/></svg>)",
       "Nepareizs izvēlēta faila formāts!"},
  };
  Click(OpenCard(), "FotoSB");
  QWidget& photo = Shown("FotoForm");
  auto& picture = Find<DbImage>(photo, "FOTO");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteWholeFile(folder.File(c.name), c.bytes);
    const QByteArray before = Stored().Bytes("FOTO");
    user.WillChoose(folder.File(c.name));
    if (*c.refusal != 0) user.Expect(c.refusal);
    QTest::mouseDClick(&picture, Qt::LeftButton);
    const qint64 decoded = picture.Picture().cacheKey();
    Press(photo, Qt::Key_F2);
    if (*c.refusal != 0) {
      EXPECT_EQ(Stored().Bytes("FOTO"), before);
      continue;
    }
    EXPECT_EQ(Stored().Bytes("FOTO"), c.bytes);
    picture.repaint();
    EXPECT_EQ(picture.Picture().cacheKey(), decoded);
    // Of the photo's proportions, as large as the window shows it.
    const QSize shown = picture.Picture().size();
    const QSize room =
        (QSizeF(picture.contentsRect().size()) * picture.devicePixelRatioF()).toSize();
    EXPECT_EQ(shown, QSize(4, 3).scaled(room, Qt::KeepAspectRatio));
  }
}

TEST_F(EmployeeCard, AnotherCardTakesTheToolbarOverForPlainRows) {
  QWidget& card = OpenCard();
  Type(card, "TELEFONS", "29000000");

  DataSet rows({"SELECT * FROM N_SPEC", "N_SPEC"});
  Window other(nullptr, "OtherCard", "Cita kartīte");
  SetContent(&other, new DbEdit(rows, "SPEC_NOS"));
  Db().Execute("DELETE FROM N_SPEC");
  user.Expect("Vai saglabāt izmaiņas?", Answer::Yes);
  BindRecord(&other, rows, "RWND");
  ShowToolsForm();
  other.Show();
  EXPECT_EQ(Stored().Text("TELEFONS"), "29000000");
  EXPECT_FALSE(card.isVisible());

  Type(other, "SPEC_NOS", "Jurists");
  EXPECT_EQ(Tools().windowTitle(), "Jauns ieraksts");
  Press(other, Qt::Key_F2);
  EXPECT_EQ(CountRows("N_SPEC"), 1);
  Press(other, Qt::Key_F8);
  EXPECT_EQ(CountRows("N_SPEC"), 0);
  rows.Close();
  EXPECT_FALSE(other.isVisible());
}

}  // namespace
}  // namespace meldrux
