#include "platform/widgets/dialog_prompter.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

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

// The chooser is our own whatever the desktop, so it speaks Latvian with its filters too; Esc
// leaves it choosing nothing, and Enter takes the folder it stands in.
TEST_F(FileDialog, SpeaksLatvianLeavesWithEscAndTakesAFolderWithEnter) {
  const FileRequest request = {.title = "Fails",
                               .path = folder.Path(),
                               .filters = {"XML files (*.xml)|*.xml", "All files (*.*)|*.*"}};
  for (const FileChoice choice : {FileChoice::Open, FileChoice::Save, FileChoice::Folder}) {
    SCOPED_TRACE(static_cast<int>(choice));
    QStringList texts;
    WhenShown("FileDialog", [&](QWidget& dialog) {
      for (const auto* label : dialog.findChildren<QLabel*>()) texts << label->text();
      for (const auto* button : dialog.findChildren<QPushButton*>()) texts << button->text();
      for (const auto* list : dialog.findChildren<QComboBox*>("fileTypeCombo")) {
        for (int i = 0; i < list->count(); ++i) texts << list->itemText(i);
      }
      Press(dialog, choice == FileChoice::Folder ? Qt::Key_Return : Qt::Key_Escape);
    });
    const QString chosen = DialogPrompter().Choose(choice, request);
    EXPECT_EQ(chosen, choice == FileChoice::Folder ? folder.Path() : QString());
    for (const char* english : {"Look in:", "File name:", "Files of type:", "&Open", "&Save",
                                "Cancel", "XML files (*.xml *.XML)", "All files (*)"}) {
      EXPECT_FALSE(texts.contains(english)) << english;
    }
    if (choice != FileChoice::Folder) {
      EXPECT_TRUE(texts.contains("XML faili (*.xml *.XML)")) << texts.join(u'|').toStdString();
      EXPECT_TRUE(texts.contains("Visi faili (*)"));
    }
  }
}

}  // namespace
}  // namespace meldrux
