#include "core/ui/process_form.h"

#include <QPushButton>

#include "platform/host/settings.h"
#include "support/test.h"

namespace meldrux {
namespace {

using ProcessForm = Test;

TEST_F(ProcessForm, KeepsTheNewestLinesOfWhatWasSaidWhileItShowed) {
  TProcessForm& form = *CheckProcessForm(nullptr);
  const auto& lines = Find<QListWidget>(form, "MsgListBox");
  const int height = form.height();
  msg("Nobody sees this");
  {
    const ProgressScope operation;
    ProcessForm_ShowProgress(10);
    ProcessForm_ShowProgress(300);
    for (int i = 1; i <= 201; ++i) {
      msg(QString("Darbinieks %1").arg(i));
      ProcessForm_StepBy();
    }
    Snapshot(form);
    EXPECT_EQ(Find<QProgressBar>(form, "ProgressBar").value(), 201);
    EXPECT_EQ(form.height(), height + 17);
  }
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.height(), height);
  EXPECT_EQ(lines.item(0)->text(), "Darbinieks 101");
  EXPECT_EQ(lines.currentItem()->text(), "Darbinieks 201");
}

// While an operation offers its stop, the window alone takes input, and grows by the button.
TEST_F(ProcessForm, OffersTheStopOfAnOperationAndThenIsAsBefore) {
  TProcessForm& form = *CheckProcessForm(nullptr);
  form.Show();
  QCoreApplication::processEvents();
  const QRect before = form.geometry();
  const int list_height = Find<QListWidget>(form, "MsgListBox").height();
  form.hide();
  int stops = 0;
  {
    const StopOffer stop([&] { ++stops; });
    const ProgressScope operation;
    EXPECT_EQ(form.windowModality(), Qt::ApplicationModal);
    QCoreApplication::processEvents();
    EXPECT_EQ(Find<QListWidget>(form, "MsgListBox").height(), list_height);
    Click(form, "StopButton");
    Press(form, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());  // The operation ends, and hides it.
  }
  EXPECT_EQ(stops, 2);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.windowModality(), Qt::NonModal);
  EXPECT_EQ(form.geometry(), before);
  EXPECT_FALSE(Find<QPushButton>(form, "StopButton").isVisibleTo(&form));
}

TEST_F(ProcessForm, ADoubleClickEnlargesItAndAnotherPutsItBack) {
  TProcessForm& form = *CheckProcessForm(nullptr);
  form.Show();
  const QRect normal = form.geometry();
  QWidget* list = Find<QListWidget>(form, "MsgListBox").viewport();
  QTest::mouseDClick(list, Qt::LeftButton);
  EXPECT_EQ(form.windowTitle(), "Procesa logs [x2]");
  EXPECT_NE(form.geometry(), normal);
  QTest::mouseDClick(list, Qt::LeftButton);
  EXPECT_EQ(form.geometry(), normal);
}

TEST_F(ProcessForm, RemembersOnlyItsNormalPlace) {
  for (const bool large : {true, false}) {
    TProcessForm& form = *CheckProcessForm(nullptr);
    form.Show();
    if (large) QTest::mouseDClick(Find<QListWidget>(form, "MsgListBox").viewport(), Qt::LeftButton);
    DestroyWindows();
    EXPECT_EQ(RegValueExists("ProcessFormWidth"), !large);
  }
}

}  // namespace
}  // namespace meldrux
