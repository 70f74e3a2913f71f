#include "platform/widgets/db_rich_edit.h"

#include <QApplication>
#include <QClipboard>

#include "platform/formats/rtf.h"
#include "platform/widgets/window.h"
#include "support/scripted_user.h"
#include "support/test.h"
#include "support/windows.h"

namespace meldrux {
namespace {

struct BoundRichText : DatabaseTest {
  BoundRichText()
      : DatabaseTest("CREATE TABLE NOTES (ISN INTEGER, NAME VARCHAR(9), TEXT BLOB SUB_TYPE 0);") {}
};

TEST_F(BoundRichText, RewritesTheTextOnlyWhenItWasChanged) {
  const QByteArray foreign = R"({\rtf1{\pict 0102}R\'eega\par})";
  Db().Insert("NOTES", {{"ISN", 1}, {"TEXT", foreign}});
  const auto stored = [] { return Db().SelectValue("SELECT TEXT FROM NOTES").toByteArray(); };
  DataSet rows({.sql = "SELECT * FROM NOTES", .table = "NOTES"});
  rows.Open();
  Window window(nullptr, "Notes", "");
  auto* text = new DbRichEdit(rows, "TEXT");
  SetContent(&window, text);
  window.Show();
  text->setFocus();
  EXPECT_EQ(text->toPlainText(), "Rīga");

  rows.Edit();
  rows.Set("NAME", "a");
  rows.Post();
  EXPECT_EQ(stored(), foreign);

  rows.Edit();
  TypeKeys(window, "x");
  rows.Cancel();
  EXPECT_EQ(text->toPlainText(), "Rīga");

  rows.Edit();
  TypeKeys(window, "Vec");
  rows.Flush();
  TypeKeys(window, "-");
  rows.Post();
  EXPECT_EQ(RtfPlainText(stored()), "Vec-Rīga");
}

// Plain text pasted is counted as a document of its own, as pasted HTML is: past a bound the paste
// is refused by the bound's words and the text stays as it was.
TEST(RichText, RefusesAPlainPastePastABound) {
  ScriptedUser user;
  RichEdit text;
  const struct {
    const char* what;
    QString pasted;
    bool refused;
  } cases[] = {
      {"lines at the bound", QString("x\n").repeated(99'999) + "x", false},
      {"one line more", QString("x\n").repeated(100'000), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    text.SetRtf("{\\rtf1 a}");
    text.moveCursor(QTextCursor::End);
    QApplication::clipboard()->setText(c.pasted);
    if (c.refused) user.Expect("Dokumentu nevar parādīt: tajā ir vairāk nekā 100000 rindkopu");
    text.paste();
    EXPECT_EQ(text.toPlainText(), c.refused ? "a" : "a" + c.pasted);
  }
}

}  // namespace
}  // namespace meldrux
