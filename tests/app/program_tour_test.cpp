#include <QPointer>
#include <QTabWidget>
#include <set>

#include "app/main_form_fixture.h"
#include "app/users.h"
#include "core/event_kind.h"
#include "payroll/calculation_run.h"
#include "platform/printing/preview_window.h"
#include "support/printouts.h"

// Opens every command of the main window on a company with a calculated month, as a user would,
// and keeps a picture of each window and of each printout's first page when MELDRUX_SCREENSHOTS
// names a folder.

namespace meldrux {
namespace {

// The windows whose button makes a printout, and that button.
const std::map<QString, QString> kPrintButtons = {
    {"ArhBankSarForm", "VeidotBB"}, {"DarSarForm", "VeidotBB"}, {"fmDokKopReport", "VeidotBB"},
    {"ArhSocNodForm", "btVeidot"},  {"SysLog", "btAtskaite"},
};

void CollectCommands(const std::vector<MenuItem>& items, std::vector<MenuItem>& commands) {
  for (const MenuItem& item : items) {
    if (item.items.empty() && !item.caption.isEmpty() && !item.hidden &&
        item.name != "IzietSpBtClick") {
      commands.push_back(item);
    }
    CollectCommands(item.items, commands);
  }
}

class ProgramTour : public MainFormTest {
 protected:
  ProgramTour() {
    SetCompany();
    AddCompanyAccount();
    const int anna = Hire({.salary = 1200, .unit = "Grāmatvedība"});
    const int janis = Hire(
        {.name = "Jānis", .surname = "Ozols", .salary = 950, .position = "Noliktavas pārzinis"});
    Hire({.name = "Ilze", .surname = "Kalna", .salary = 9.5, .hourly = true, .unit = "Cehs"});
    AddPayment(janis, "PM", 150);
    AddEvent(anna, EventKind::Relief, {{"YESNO4", "T"}, {"NEAPL_MIN", 550}});
    user.Expect("Veikt aprēķinu?", Answer::Yes);
    EXPECT_TRUE(AprVudu());
    // A user of the database, who may change his own password.
    CheckUser(kAdministrator, {});
    BecomeUser(kAdministrator);
    user.AnswerOthers(Answer::Ok);
    // The tour closes what it opens, and needs no script of the windows to come.
    qApp->removeEventFilter(&modal_watcher);
  }

  // Does `action`, and closes every window that it opens, keeping a picture of each under its
  // own name, and of a printout's first page under `name`. A window that makes a printout makes
  // it first.
  int Visit(const QString& name, const std::function<void()>& action) {
    int opened = 0;
    // A timer is not fired again while its own handler runs, so a printout that opens from the
    // handler needs a visitor of its own.
    QTimer visitor;
    On(&visitor, &QTimer::timeout, &visitor, [&] {
      QList<QPointer<QWidget>> windows;
      for (QWidget* window : QApplication::topLevelWidgets()) windows << window;
      for (QWidget* window : windows) {
        if (!window || window == &main_form || !window->isVisible() || visited.contains(window)) {
          continue;
        }
        visited.insert(window);
        ++opened;
        if (auto* preview = dynamic_cast<PreviewWindow*>(window)) {
          ReadPrintout(preview->pages(), name);
        } else {
          const QString picture = window->objectName().isEmpty() ? name : window->objectName();
          Snapshot(*window, picture);
          if (kPrintButtons.contains(window->objectName())) {
            Visit(picture, [&] { Click(*window, kPrintButtons.at(window->objectName())); });
          }
        }
        if (window) window->close();
      }
    });
    visitor.start();
    action();
    QCoreApplication::processEvents();
    return opened;
  }

  void ReadPrintout(const print::Pages& pages, const QString& window) {
    ++printouts;
    EXPECT_FALSE(pages.empty()) << window.toStdString();
    if (!pages.empty()) Printed{.pages = pages}.Snapshot(window + "_page1");
  }

  std::set<QWidget*> visited;
  int printouts = 0;
};

TEST_F(ProgramTour, EveryCommandOpensItsWindowOrSaysItIsNotIncluded) {
  std::vector<MenuItem> commands;
  CollectCommands(MainMenu(), commands);
  commands.push_back(EmployeesCommand());
  commands.push_back(CalculationCommand());
  int not_included = 0;
  for (const MenuItem& command : commands) {
    SCOPED_TRACE(command.caption.toStdString());
    user.seen.clear();
    visited.clear();
    const int opened = Visit(command.name, [&] {
      if (command.name == "DarbinkiSpBtClick") return Click(main_form, "DarbinkiSpBt");
      if (command.name == "AprSpBtClick") return Click(main_form, "AprSpBt");
      Trigger(main_form, command.name);
    });
    const bool said = user.seen.join(u' ').contains(command.caption + "\" nav šīs programmas");
    EXPECT_TRUE(opened > 0 || said);
    not_included += said;
  }
  Snapshot(main_form);
  // The bank list, the declaration, the employee list, the documents' summary and the system log
  // print; 26 of the 61 commands say that they are not part of the program.
  EXPECT_EQ(commands.size(), 61u);
  EXPECT_EQ(printouts, 5);
  EXPECT_EQ(not_included, 26);
}

// The list's companions stand beside it, each in a window of its own.
TEST_F(ProgramTour, TheEmployeeListShowsTheCardTheEventsTheCalculationAndTheArchive) {
  Click(main_form, "DarbinkiSpBt");
  QWidget* list = ShownWindow("KadriForm");
  ASSERT_TRUE(list);
  Snapshot(*list);
  for (const char* companion : {"KarteSB", "IzmSB", "AprSB", "ArhSB"}) {
    SCOPED_TRACE(companion);
    const QWidgetList before = QApplication::topLevelWidgets();
    Click(*list, companion);
    QCoreApplication::processEvents();
    int shown = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (!window->isVisible() || window == list || window == &main_form) continue;
      ++shown;
      auto* pages = window->findChild<QTabWidget*>();
      for (int page = 0; pages && page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        Snapshot(*window, QString("%1_%2").arg(window->objectName()).arg(page + 1));
      }
      if (!pages) Snapshot(*window);
    }
    EXPECT_GT(shown, 0);
    Click(*list, companion);
    QCoreApplication::processEvents();
  }
}

}  // namespace
}  // namespace meldrux
