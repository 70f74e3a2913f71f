#include "platform/widgets/db_rich_edit.h"

#include "platform/formats/rtf.h"
#include "platform/widgets/window.h"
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

}  // namespace
}  // namespace meldrux
