#include "platform/widgets/dialog_prompter.h"
#include "support/test.h"

namespace meldrux {
namespace {

using FileDialog = Test;

TEST_F(FileDialog, SavesUnderTheNameAsItIsTypedQuotesAndAll) {
  const struct {
    const char *typed, *chosen;
  } cases[] = {{R"(alga "x".xml)", R"(alga "x".xml)"},
               {R"("alga")", R"("alga".xml)"},
               {"alga.xml", "alga.xml"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    WhenShown("FileDialog", [&](QWidget& dialog) {
      Type(dialog, "fileNameEdit", c.typed);
      Press(*dialog.findChild<QWidget*>("fileNameEdit"), Qt::Key_Return);
    });
    EXPECT_EQ(DialogPrompter().Choose(FileChoice::Save, {.title = "Fails",
                                                         .path = folder.Path(),
                                                         .filters = {"XML faili (*.xml)|*.xml"}}),
              folder.File(c.chosen));
  }
}

}  // namespace
}  // namespace meldrux
