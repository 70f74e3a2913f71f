#include <QTest>
#include <QTextEdit>

#include "personnel/documents_fixture.h"
#include "personnel/employee_windows.h"
#include "personnel/ui/documents_window.h"
#include "personnel/ui/launchers.h"
#include "platform/host/files.h"
#include "support/printouts.h"
#include "support/sample_documents.h"
#include "support/windows.h"

// Documents at and past the bounds of what a document may hold, in every window that shows one.

namespace meldrux {
namespace {

const QString kTooManyLines =
    "Dokumentu nevar parādīt: tajā ir vairāk nekā 100000 rindkopu un rindu pārnesumu.";
const QString kTooManyRuns =
    "Dokumentu nevar parādīt: tajā ir vairāk nekā 100000 atšķirīgi noformētu teksta posmu.";

QTextEdit& TextIn(QWidget& window, const QString& name) { return Find<QTextEdit>(window, name); }

// Empty, saying why, and closed to typing.
void ExpectRefused(QWidget& window, const QString& pane, const QString& why) {
  SCOPED_TRACE(pane.toStdString());
  QTextEdit& text = TextIn(window, pane);
  EXPECT_TRUE(text.document()->isEmpty());
  EXPECT_EQ(text.placeholderText(), why);
  EXPECT_TRUE(text.isReadOnly());
  Snapshot(window, window.objectName() + "_" + pane + "_refused");
}

class StoredDocuments : public DocumentsTest {
 protected:
  int AddDocument(const QByteArray& text) const {
    return AddRow("A_DOK", {{"ISKADRI", anna},
                            {"ISPAVELE", order},
                            {"DOK_NR", "1"},
                            {"DOK_DAT", QDate(2024, 6, 3)},
                            {"DOK_NOS", "Rīkojums"},
                            {"DOK_TEXT", text}});
  }

  static TDokForm& OpenDocuments() {
    TDokForm& window = *SingleWindow<TDokForm>(nullptr);
    window.Show();
    return window;
  }

  static QByteArray StoredText() {
    return Db().SelectValue("SELECT DOK_TEXT FROM A_DOK").toByteArray();
  }

  QString File(const char* name, const QByteArray& content) const {
    WriteWholeFile(folder.File(name), content);
    return folder.File(name);
  }

  const int anna = Hire();
  const int order = AddTemplate("Rīkojums", "Nr.{DOK_NR}", "CH_PIENEM");
};

TEST_F(StoredDocuments, OnePastABoundIsShownNowhereAndStaysAsStored) {
  const QByteArray lines = RtfOfLineBreaks(100'001);
  AddDocument(lines);
  const QByteArray runs = RtfOfRuns(100'001);
  Db().Execute("UPDATE N_PAVELE SET PAV_TEXT = :T", {{"T", runs}});
  TDokForm& window = OpenDocuments();
  ExpectRefused(window, "DOK_TEXT", kTooManyLines);

  user.Expect(kTooManyLines);
  Click(window, "TextButton");
  EXPECT_FALSE(ShownWindow("EditForm"));
  user.Expect(kTooManyLines);
  Click(window, "PrintToolButton");
  EXPECT_FALSE(ShownWindow("Preview"));

  // The rest of the row is saved without it.
  Click(window, "Dok_LabotSB");
  Type(window, "DOK_NOS", "Cits");
  Click(window, "Dok_SaglabatSB");
  EXPECT_EQ(Db().SelectValue("SELECT DOK_NOS FROM A_DOK").toString(), "Cits");
  EXPECT_EQ(StoredText(), lines);
  ExpectRefused(window, "DOK_TEXT", kTooManyLines);

  Window& templates = *CheckPaveleForm(nullptr);
  templates.Show();
  ExpectRefused(templates, "TextDBRichEdit", kTooManyRuns);
  EXPECT_EQ(Db().SelectValue("SELECT PAV_TEXT FROM N_PAVELE").toByteArray(), runs);
}

TEST_F(StoredDocuments, TheEditorLoadsAContractAndSavesOnlyWhatCanBeReadAgain) {
  AddDocument(R"({\rtf1 Vecais\par})");
  TDokForm& window = OpenDocuments();
  const QString contract = File("ligums.rtf", RealContract());
  const QString past = File("garais.rtf", RtfOfParagraphs(100'001));
  const QString at = File("robeza.rtf", RtfOfLineBreaks(100'000));
  WhenShown("EditForm", [&](QWidget& editor) {
    QTextEdit& text = TextIn(editor, "DBRichEdit");
    user.WillChoose(contract);
    Click(editor, "LoadToolButton");
    EXPECT_TRUE(text.toPlainText().startsWith("1. Darba devējs un darbinieks\n1.1. vienojas par"));
    EXPECT_EQ(text.document()->blockCount(), 841);
    text.moveCursor(QTextCursor::End);
    TypeKeys(editor, " Beigas");
    Click(editor, "SaveToolButton");
    const QString saved = text.toPlainText();
    EXPECT_TRUE(saved.endsWith("Darbinieks Beigas"));
    EXPECT_EQ(RtfPlainText(StoredText()), saved);

    // Refused at once, and the text stays as it was, with the user's change.
    TypeKeys(editor, "!");
    user.WillChoose(past);
    user.Expect(kTooManyLines);
    Click(editor, "LoadToolButton");
    EXPECT_EQ(text.toPlainText(), saved + "!");
    EXPECT_EQ(TextOf(editor, "StatusBar"), "Labots");

    // One paragraph more than the file held is more than a document may hold.
    user.WillChoose(at);
    Click(editor, "LoadToolButton");
    EXPECT_EQ(text.document()->blockCount(), 1'000);
    text.moveCursor(QTextCursor::Start);
    Press(editor, Qt::Key_Return);
    user.Expect(
        "Dokumentu nevar saglabāt: tajā ir vairāk nekā 100000 rindkopu un rindu "
        "pārnesumu.");
    Click(editor, "SaveToolButton");
    EXPECT_EQ(RtfPlainText(StoredText()), saved);
    user.Expect("Vai saglabāt izmaiņas?", Answer::No);
    Press(editor, Qt::Key_Escape);
  });
  Click(window, "TextButton");
  EXPECT_TRUE(ReadPreview([&] { Click(window, "PrintToolButton"); }).Has("100.4. "));
}

class StoredNotes : public EmployeeWindowsTest {};

TEST_F(StoredNotes, TheCardSaysWhyItShowsNoNotesPastABound) {
  const QByteArray notes = RtfOfLineBreaks(100'001);
  const int anna = Hire();
  Db().Execute("UPDATE N_KADRI SET PIEZIMES = :T WHERE ISN = :ISN", {{"T", notes}, {"ISN", anna}});
  QWidget& card = OpenCard();
  Choose(card, "KartePC", "Personas dati");
  ExpectRefused(card, "PIEZIMES", kTooManyLines);
  user.Expect(kTooManyLines);
  QTest::mouseDClick(TextIn(card, "PIEZIMES").viewport(), Qt::LeftButton);
  EXPECT_FALSE(ShownWindow("EditForm"));
  EXPECT_EQ(Db().SelectValue("SELECT PIEZIMES FROM N_KADRI").toByteArray(), notes);
}

}  // namespace
}  // namespace meldrux
