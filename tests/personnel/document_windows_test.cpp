#include "core/event_kind.h"
#include "personnel/documents_fixture.h"
#include "personnel/ui/document_panel.h"
#include "personnel/ui/documents_window.h"
#include "personnel/ui/launchers.h"
#include "support/printouts.h"
#include "support/windows.h"

namespace meldrux {
namespace {

class DocumentWindows : public DocumentsTest {
 protected:
  int AddDocument(int employee, const QString& number, QDate date = {2024, 6, 3}) const {
    return AddRow("A_DOK", {{"ISKADRI", employee},
                            {"ISPAVELE", order},
                            {"DOK_NR", number},
                            {"DOK_DAT", date},
                            {"DOK_NOS", "Rīkojums " + number},
                            {"DOK_TEXT", QByteArray(R"({\rtf1 Vecais\par})")}});
  }

  static TDokForm& OpenDocuments(int employee = 0, int document = 0) {
    TDokForm& window = *SingleWindow<TDokForm>(nullptr);
    window.KadriIsn = employee;
    window.DokIsn = document;
    window.Show();
    return window;
  }

  static void InEditor(QWidget& window, std::function<void(QWidget&)> work) {
    WhenShown("EditForm", std::move(work));
    Click(window, "TextButton");
  }

  static QString Shown(QWidget& window, const QString& name = "DBRichEdit") {
    return Find<QTextEdit>(window, name).toPlainText();
  }

  const int anna = Hire();
  const int order = AddTemplate("Rīkojums", "Nr.{DOK_NR}:{VARDS}{UZVARDS}", "CH_PIENEM");
};

TEST_F(DocumentWindows, ANewDocumentIsFilledOnceWhicheverCommandSavesIt) {
  AddDocument(anna, "1");
  LogInWith({{Right::Documents, "RN"}});
  TDokForm& window = OpenDocuments(anna);
  const auto begin = [&] {
    Click(window, "Dok_JaunsSB");
    Choose(window, "ISPAVELE", "Rīkojums");
  };

  begin();
  Type(window, "DOK_DAT", "03.06.2024");
  Click(window, "Dok_SaglabatSB");
  EXPECT_EQ(Shown(window, "DOK_TEXT"), "Nr.  57: Anna Bērziņa");
  EXPECT_EQ(ColumnTexts("SELECT DARBIBA FROM O_LOG WHERE BAZE = 'A_DOK' ORDER BY ISN"),
            QStringList({"Pievieno", "Labo", "Izlabo"}));
  Snapshot(window);

  begin();
  Type(window, "DOK_NR", "120");
  user.Expect("Vai saglabāt izmaiņas?", Answer::Yes);
  const Printed printed = ReadPreview([&] { Trigger(window, "Drukāt (ar lappušu numerācju)"); });
  EXPECT_EQ(printed.Lines(), QStringList({"Nr.  120: Anna Bērziņa", "1"}));

  begin();
  InEditor(window, [](QWidget& editor) {
    EXPECT_EQ(Shown(editor), "Nr.  121: Anna Bērziņa");
    EXPECT_TRUE(Find<QTextEdit>(editor, "DBRichEdit").isReadOnly());  // She may only add.
  });

  begin();
  Type(window, "DOK_NR", "7-p");
  user.Expect("Vai saglabāt izmaiņas?", Answer::Yes);
  window.close();
  EXPECT_EQ(DocumentText("7-p"), "Nr.  7-p: Anna Bērziņa");
  EXPECT_EQ(Series(), "122/5");
}

TEST_F(DocumentWindows, ABrokenTemplateLeavesTheTypedRowAndTheSeries) {
  AddTemplate("Bojāts", "{VARDS");
  TDokForm& window = OpenDocuments(anna);
  Choose(window, "ISPAVELE", "Bojāts");
  Type(window, "DOK_NOS", "Mans");
  user.Expect("KĻŪDA: Kļūda, apstrādājot dokumenta formu.");
  Click(window, "Dok_SaglabatSB");
  EXPECT_EQ(GridTexts(window, "DokDBSortGrid"), QStringList{"57||Mans|Bērziņa"});

  // It is no longer new, so a sound template does not give it a text either.
  Click(window, "Dok_LabotSB");
  Choose(window, "ISPAVELE", "Rīkojums");
  Click(window, "Dok_SaglabatSB");
  EXPECT_EQ(DocumentText("57"), "");
  EXPECT_EQ(Series(), "57/5");
}

TEST_F(DocumentWindows, ATextThatCannotBeWrittenIsReportedAndLeavesTheSeries) {
  Db().Execute("CREATE EXCEPTION NO_TEXT 'Teksts netiek pieņemts'");
  Db().Execute(R"(CREATE TRIGGER NO_TEXT FOR A_DOK BEFORE UPDATE AS
                  BEGIN IF (NEW.DOK_TEXT IS NOT NULL) THEN EXCEPTION NO_TEXT; END)");
  Db().Commit();
  TDokForm& window = OpenDocuments(anna);
  Choose(window, "ISPAVELE", "Rīkojums");
  Type(window, "DOK_NOS", "Mans");
  user.Expect("Teksts netiek pieņemts");
  Click(window, "Dok_SaglabatSB");
  EXPECT_EQ(GridTexts(window, "DokDBSortGrid"), QStringList{"57||Mans|Bērziņa"});
  EXPECT_EQ(DocumentText("57"), "");
  EXPECT_EQ(Series(), "57/5");
}

TEST_F(DocumentWindows, FindsSortsAndFilters) {
  const int janis = Hire({.name = "Jānis", .surname = "Ozols", .to = QDate(2024, 5, 2)});
  AddDocument(anna, "10");
  AddDocument(janis, "2", QDate(2024, 5, 2));
  TDokForm& window = OpenDocuments(0, AddDocument(anna, "3"));
  const auto current = [&] { return TextOf(window, "DOK_NR"); };
  EXPECT_EQ(current(), "3");

  ClickTitle(window, "DokDBSortGrid", "UZVARDS");
  Type(window, "FindDOK_NR", "1");
  EXPECT_EQ(current(), "10");
  Press(window, Qt::Key_PageDown);
  EXPECT_EQ(current(), "3");
  Type(window, "FindDOK_DAT", "02.05.2024");
  EXPECT_EQ(TextOf(window, "ISKADRI"), "Ozols Jānis (02.05.2024)");
  Type(window, "FindUZVARDS", "bē");
  EXPECT_EQ(current(), "10");

  Type(window, "FindUZVARDS", "Ozols");
  Press(window, Qt::Key_Return);
  EXPECT_EQ(GridTexts(window, "DokDBSortGrid"), QStringList{"2|02.05.2024|Rīkojums 2|Ozols"});
  Type(window, "FindUZVARDS", "");
  EXPECT_EQ(GridTexts(window, "DokDBSortGrid").size(), 3);
}

TEST_F(DocumentWindows, GivingUpTheTextKeepsTheRowsOtherChanges) {
  AddDocument(anna, "1");
  TDokForm& window = OpenDocuments();
  InEditor(window, [](QWidget&) {});
  EXPECT_FALSE(Find(window, "Dok_SaglabatSB").isEnabled());

  Click(window, "Dok_LabotSB");
  Type(window, "DOK_NOS", "Cits");
  Type(window, "DOK_NR", "");
  InEditor(window, [this](QWidget& editor) {
    TypeKeys(editor, "x");
    EXPECT_EQ(TextOf(editor, "StatusBar"), "Labots");
    Click(editor, "UndoToolButton");
    EXPECT_EQ(Shown(editor), "Vecais");
    EXPECT_EQ(TextOf(editor, "StatusBar"), "");
    TypeKeys(editor, "y");
    user.Expect("Lauks \"Dokumenta nr.\" ir jāaizpilda.");
    Click(editor, "SaveToolButton");
    EXPECT_EQ(Shown(editor), "yVecais");
    user.Expect("Vai saglabāt izmaiņas?", Answer::No);
    EXPECT_TRUE(ReadPreview([&] { Click(editor, "PrintToolButton"); }).Has("Vecais"));
    user.Expect("Vai saglabāt izmaiņas?", Answer::No);
    Press(editor, Qt::Key_Escape);
  });
  Type(window, "DOK_NR", "2");
  Click(window, "Dok_SaglabatSB");
  const Row stored = Db().SelectOne("SELECT * FROM A_DOK");
  EXPECT_EQ(stored.Text("DOK_NOS"), "Cits");
  EXPECT_EQ(stored.Bytes("DOK_TEXT"), R"({\rtf1 Vecais\par})");
}

// While the editor is open its text is the only copy laid out; the pane behind it shows the text
// again, as it is saved, once the editor closes, and the editor's preview prints what is stored.
TEST_F(DocumentWindows, ThePaneShowsTheTextAgainAsTheEditorLeftIt) {
  AddDocument(anna, "1");
  TDokForm& window = OpenDocuments();
  InEditor(window, [&](QWidget& editor) {
    EXPECT_EQ(Shown(window, "DOK_TEXT"), "");
    EXPECT_TRUE(ReadPreview([&] { Click(editor, "PrintToolButton"); }).Has("Vecais"));
    TypeKeys(editor, "x");
    Click(editor, "SaveToolButton");
    TypeKeys(editor, "y");
    Click(editor, "UndoToolButton");
    EXPECT_EQ(Shown(window, "DOK_TEXT"), "");
    EXPECT_EQ(ReadPreview([&] { Click(editor, "PrintToolButton"); }).Lines(),
              QStringList({"xVecais", "1"}));
    Press(editor, Qt::Key_Escape);
  });
  EXPECT_EQ(Shown(window, "DOK_TEXT"), "xVecais");
  InEditor(window, [](QWidget& editor) { Press(editor, Qt::Key_Escape); });
  EXPECT_EQ(Shown(window, "DOK_TEXT"), "xVecais");
}

TEST_F(DocumentWindows, AKindAndATemplateMadeInTheirWindowsGiveADocument) {
  Window& kinds = *CheckDokVeidsForm(nullptr);
  kinds.Show();
  Click(kinds, "DokVeids_JaunsSB");
  Type(kinds, "NosaukumsDBEdit", "Prēmija");
  Click(kinds, "CH_MAKSAJ");
  Click(kinds, "DokVeids_SaglabatSB");
  Snapshot(kinds);
  kinds.close();

  Window& templates = *CheckPaveleForm(nullptr);
  templates.Show();
  Click(templates, "Pavele_JaunsSB");
  Type(templates, "NosDBE", "Par prēmiju");
  Choose(templates, "PAV_VEIDS", "Prēmija");
  WriteWholeFile(folder.File("a.rtf"), R"({\rtf1 \par Piem\'e7rot no\{DATUMS\}.\par})");
  InEditor(templates, [this](QWidget& editor) {
    user.WillChoose(folder.File("a.rtf"));
    Click(editor, "LoadToolButton");
    Click(editor, "AlignCenterToolButton");
    WhenShown("FontDialog", [](QWidget& dialog) {
      auto& fonts = dynamic_cast<QFontDialog&>(dialog);
      QFont larger = fonts.currentFont();
      larger.setPointSize(16);
      fonts.setCurrentFont(larger);
      fonts.accept();
    });
    Click(editor, "FontToolButton");
    Trigger(editor, "Bold");
    Trigger(editor, "Uzvārds");
    Click(editor, "InsToolButton");
    Snapshot(editor);
    user.Expect("Vai saglabāt izmaiņas?", Answer::Yes);
    Click(editor, "CloseToolButton");
  });
  Snapshot(templates);

  const Rows offered = OfferedTemplates(DocumentUse::Payment);
  ASSERT_EQ(offered.size(), 1u);
  AddEventDocument({.choice = {offered[0].Int("ISN"), "8"}, .employee = anna});
  EXPECT_EQ(DocumentText("8"), " Bērziņa Bērziņa\nPiemērot no 20.06.2024.");
  const Printed printed = ReadPreview([] { Click(OpenDocuments(), "PrintToolButton"); });
  printed.Snapshot("document");
  const print::Item& heading = printed.ItemOf(printed.Lines().first());
  EXPECT_TRUE(heading.typeface.bold);
  EXPECT_FALSE(heading.typeface.italic);
  EXPECT_EQ(heading.typeface.size, 16);
  EXPECT_GT(heading.rect.left(), 80);  // Centred.
}

TEST_F(DocumentWindows, ThePanelProposesADocumentOrShowsTheEventsOwn) {
  const int contract = AddTemplate("Līgums", "", "CH_PIENEM2");
  Window hiring(nullptr, "HiringPanel", "");
  auto* panel = new DocumentPanel(DocumentUse::Hiring, [] { return QDate(2024, 6, 3); });
  SetContent(&hiring, VBox({"Pieņemts darbinieks:", panel}));
  panel->Reset();
  hiring.Show();
  const int closed_height = hiring.height();
  EXPECT_EQ(panel->Choice().number, "");
  Click(hiring, "ViewSpeedButton");
  Snapshot(hiring);
  const auto told = [](const DocumentChoice& c) {
    return std::tuple(c.template_key, c.number, c.date);
  };
  EXPECT_EQ(told(panel->Choice()), told({order, "57", QDate(2024, 6, 3)}));
  EXPECT_EQ(told(panel->ContractChoice()), told({contract, "5", QDate(2024, 6, 3)}));
  Click(hiring, "HideSpeedButton");
  EXPECT_EQ(hiring.height(), closed_height);

  // The template is not one that vacations are offered, and still stays the document's.
  const int event = AddEvent(anna, EventKind::Vacation);
  AddTemplate("Atvaļinājums", "");
  AddEventDocument({.choice = {order, "9", QDate(2024, 6, 4)}, .employee = anna, .event = event});
  DocumentPanel vacation(DocumentUse::Vacation);
  vacation.Reset(event);
  EXPECT_EQ(TextOf(vacation, "DokBitButton"), "<< Dokuments");
  EXPECT_EQ(told(vacation.Choice()), told({order, "9", QDate(2024, 6, 4)}));
  vacation.Reset();
  EXPECT_EQ(vacation.Choice().number, "");
}

TEST_F(DocumentWindows, TheSummaryListsThePeriodsDocumentsByPerson) {
  AddEventDocument({.choice = {order, "57", QDate(2024, 6, 30)},
                    .employee = anna,
                    .days = {QDate(2024, 7, 1), QDate(2024, 7, 14)},
                    .period = {QDate(2024, 1, 1), QDate(2024, 12, 31)}});
  AddDocument(anna, "5", QDate(2024, 6, 1));
  AddDocument(anna, "4", QDate(2024, 5, 31));
  AddDocument(anna, "3", QDate());
  const int janis = Hire({.name = "Jānis", .surname = "Ozols", .personal_code = ""});
  AddDocument(janis, "6");
  AddDocument(Hire({.name = "Ilze", .surname = "Zara", .personal_code = ""}), "7");
  // Anna again, under her new name: one person, one group.
  AddDocument(Hire({.surname = "Kalna"}), "8");

  WhenShown("fmDokKopReport", [](QWidget& dialog) {
    Snapshot(dialog);
    const Printed printed = ReadPreview([&] { Click(dialog, "VeidotBB"); });
    printed.Snapshot("documents_summary");
    EXPECT_TRUE(printed.Has("Dokumentu kopsavilkums (01.06.2024 - 30.06.2024)"));
    EXPECT_EQ(printed.Lines().filter(QRegularExpression("Vārds|Rīkojums")),
              QStringList({
                  "Vārds, uzvārds: | Anna Bērziņa | Personas kods: | 010190-12345",
                  "5 | 01.06.2024 | Rīkojums 5",
                  "57 | 30.06.2024 | 01.07.2024 | 14.07.2024 | 01.01.2024 | 31.12.2024 | Rīkojums",
                  "8 | 03.06.2024 | Rīkojums 8",
                  "Vārds, uzvārds: | Jānis Ozols | Personas kods:",
                  "6 | 03.06.2024 | Rīkojums 6",
                  "Vārds, uzvārds: | Ilze Zara | Personas kods:",
                  "7 | 03.06.2024 | Rīkojums 7",
              }));
  });
  DokKopReport_Load(nullptr);

  const Printed own = ReadPreview([&] { ShowReport_DokKops(nullptr, janis, WholeMonth(Today())); });
  EXPECT_EQ(own.Lines().filter("Rīkojums"), QStringList{"6 | 03.06.2024 | Rīkojums 6"});
}

}  // namespace
}  // namespace meldrux
