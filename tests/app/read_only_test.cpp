#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <optional>
#include <set>

#include "app/main_form_fixture.h"
#include "core/event_kind.h"
#include "platform/host/files.h"
#include "platform/printing/preview_window.h"
#include "support/workbooks.h"

// A user who may look at everything and change nothing: every command of the main menu either
// refuses or opens its window, and in none of them does adding, editing, saving or deleting reach
// the database.

namespace meldrux {
namespace {

// Every table's rows, as text, but the log of what users did and the tables left out.
QStringList Everything(const QStringList& left_out = {}) {
  QStringList dump;
  for (const QString& table : ColumnTexts(R"(
           SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS
           WHERE RDB$SYSTEM_FLAG = 0 AND RDB$VIEW_BLR IS NULL AND RDB$RELATION_NAME <> 'O_LOG'
           ORDER BY 1)")) {
    if (left_out.contains(table)) continue;
    for (const Row& row : Db().Select("SELECT * FROM " + table)) {
      QString text = table;
      for (const QVariant& value : row.Values()) text += "|" + ValueText(value);
      dump << text;
    }
  }
  dump.sort();
  return dump;
}

// Says yes to everything, as a careless user would, and chooses no file unless told which.
class CarelessUser : public Prompter {
 public:
  Answer Ask(const Prompt& prompt) override {
    seen << prompt.text;
    return prompt.buttons == Buttons::Ok || prompt.buttons == Buttons::OkCancel ? Answer::Ok
                                                                                : Answer::Yes;
  }
  QString Choose(FileChoice choice, const FileRequest&) override {
    return choice == FileChoice::Open ? to_open : choice == FileChoice::Save ? to_save : QString();
  }
  bool OpenInDesktop(const QString&) override { return true; }

  QStringList seen;
  QString to_open;
  QString to_save;

 private:
  Seam<Prompter> installed_{*this};
};

void CollectCommands(const std::vector<MenuItem>& items, std::vector<MenuItem>& commands) {
  for (const MenuItem& item : items) {
    if (item.launch && !item.hidden) commands.push_back(item);
    CollectCommands(item.items, commands);
  }
}

// Tries every way of changing rows that a window offers: a new row, an edit, typing into every box
// and ticking every box, saving, and deleting.
void TryToChange(QWidget& window) {
  const auto trigger = [&](const QString& text) {
    for (QAction* action : window.findChildren<QAction*>()) {
      if (action->text().remove(u'&') == text && action->isEnabled()) action->trigger();
    }
  };
  const auto type_everywhere = [&] {
    for (QLineEdit* box : window.findChildren<QLineEdit*>()) {
      if (box->isVisible() && box->isEnabled() && !box->isReadOnly()) {
        box->setFocus();
        QTest::keyClicks(box, "7");
        QTest::keyClick(box, Qt::Key_Tab);
      }
    }
    for (QCheckBox* box : window.findChildren<QCheckBox*>()) {
      if (box->isVisible() && box->isEnabled()) box->click();
    }
  };
  type_everywhere();
  trigger("Saglabāt");
  trigger("Labot");
  type_everywhere();
  trigger("Saglabāt");
  trigger("Jauns");
  type_everywhere();
  trigger("Saglabāt");
  trigger("Dzēst");
  // Dialogs save on their OK button.
  for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
    const QString text = button->text().remove(u'&').trimmed();
    if (button->isVisible() && button->isEnabled() &&
        (text.compare("OK", Qt::CaseInsensitive) == 0 || text == "Saglabāt")) {
      button->click();
    }
  }
}

// Presses every button of a window but those that leave it, as a user trying what each does. A
// printout's preview is only looked at: its buttons print and export what the window made. The
// presses wait for the event loop, where the windows that they open are visited in turn.
void PressEverything(QWidget& window) {
  if (dynamic_cast<PreviewWindow*>(&window)) return;
  for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
    const QString text = button->text().remove(u'&').trimmed();
    if (text == "Aizvērt" || text == "Atcelt" || text == "Atlikt" || text == "Iziet") continue;
    QTimer::singleShot(0, button, [button] {
      if (button->isVisible() && button->isEnabled()) button->click();
    });
  }
}

class ReadOnlyUser : public MainFormTest {
 protected:
  ReadOnlyUser() {
    SetCompany();
    AddCompanyAccount();
    const int anna = Hire({.salary = 1200});
    AddPayment(anna, "PM", 100);
    AddEvent(anna, EventKind::Relief, {{"KODS", 1}, {"KODS2", 1}});
    AddClosedMonth(anna, QDate(2024, 2, 1), {{.code = "01", .amount = 1200, .days = 21}});
    LogInWith({});
    for (const Row& right : Db().Select("SELECT KODS FROM N_RIGHTS")) {
      data_module.RightsRtypes[right.Int("KODS")] = "R";
    }
    before = Everything(left_out);
    careless.emplace();
    qApp->removeEventFilter(&modal_watcher);
  }

  // Does `action`, tries to change something in every window that it opens, closes them, and
  // expects the database as it was. The windows open before are left open.
  void TryFrom(const std::function<void()>& action,
               const std::function<void(QWidget&)>& try_to_change = TryToChange) {
    std::set<QWidget*> visited;
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window->isVisible()) visited.insert(window);
    }
    QTimer visitor;
    On(&visitor, &QTimer::timeout, &visitor, [&] {
      for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == &main_form || !window->isVisible() || visited.contains(window)) continue;
        visited.insert(window);
        ++windows;
        try_to_change(*window);
        // After what the window left waiting in the event loop.
        QTimer::singleShot(0, window, [window] { window->close(); });
      }
    });
    visitor.start(5);
    action();
    for (int round = 0; round < 20; ++round) QCoreApplication::processEvents();
    visitor.stop();
    ExpectNothingChanged();
  }

  void ExpectNothingChanged() {
    Db().Commit();
    const QStringList after = Everything(left_out);
    QStringList changed;
    std::ranges::set_symmetric_difference(before, after, std::back_inserter(changed));
    EXPECT_THAT(changed, testing::IsEmpty());
    before = after;
  }

  QStringList left_out;
  QStringList before;
  std::optional<CarelessUser> careless;
  int windows = 0;
};

TEST_F(ReadOnlyUser, ChangesNothingFromAnyMenu) {
  std::vector<MenuItem> commands;
  CollectCommands(MainMenu(), commands);
  for (const MenuItem& command : commands) {
    // The one command for which looking is not enough is leaving the program.
    if (command.name == "IzietSpBtClick") continue;
    SCOPED_TRACE(command.caption.toStdString());
    TryFrom([&] { Trigger(main_form, command.name); });
  }
  EXPECT_GT(windows, 20);
}

// The state reports, surveys, working-time reports and imports, each of their buttons pressed, with
// a file to save into and a workbook to import: every file is made, and nothing is imported.
TEST_F(ReadOnlyUser, ChangesNothingWithTheButtonsOfTheReportsAndImports) {
  // The working calendar keeps a schedule's month the first time anything works it out, for
  // whoever asks: that is no change of the user's.
  left_out = {"N_DGR_TABELE"};
  before = Everything(left_out);
  careless->to_open = folder.File("vienibas.xls");
  WriteWorkbook(careless->to_open, WorkbookKind::Xls, {{"Kods", "Nosaukums"}, {77, "Noliktava"}});
  careless->to_save = folder.File("fails.xml");
  for (const char* command :
       {"Virsstunduatskaites1Click", "Slimbaslapuatskaites1Click", "MMForeignReportCl",
        "Brdinjumukopsavilkums1Click", "Prskatsparienkumanodokasummm1Click",
        "Ceturkaprskatspardarbu1Click", "Prskatspardarbasamaksasstruktru2Click", "MMZinasCl",
        "MMDarbLaikUzkTabCl", "Prskatsparautomobiuizmantoanupersongmvajadzbm1Click",
        "MMDatImportsCl"}) {
    SCOPED_TRACE(command);
    TryFrom([&] { Trigger(main_form, command); }, PressEverything);
  }
  EXPECT_GT(windows, 11);
  EXPECT_TRUE(careless->seen.contains("Jums nav tiesību importēt datus."))
      << careless->seen.join('\n').toStdString();
}

// A file that cannot be written, in a folder that is not there, or a spreadsheet mirror whose
// folder is taken by a file: the user is told, no file is left and no success is claimed.
TEST_F(ReadOnlyUser, MakesNoFileWhereNoneCanBeWritten) {
  left_out = {"N_DGR_TABELE"};
  before = Everything(left_out);
  const QString missing = folder.File("nav/fails.xml");
  careless->to_save = missing;
  const QString mirrors = UserDataFolder() + "/temp";
  QDir(mirrors).removeRecursively();
  {
    QFile taken(mirrors);
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
  }
  for (const char* command :
       {"Virsstunduatskaites1Click", "Slimbaslapuatskaites1Click", "MMForeignReportCl",
        "Prskatsparienkumanodokasummm1Click", "Ceturkaprskatspardarbu1Click",
        "Prskatspardarbasamaksasstruktru2Click", "MMZinasCl",
        "Prskatsparautomobiuizmantoanupersongmvajadzbm1Click"}) {
    SCOPED_TRACE(command);
    TryFrom([&] { Trigger(main_form, command); }, PressEverything);
  }
  EXPECT_FALSE(QFileInfo::exists(missing));
  EXPECT_TRUE(QFileInfo(mirrors).isFile());
  const QStringList failures = careless->seen.filter("Neizdevās saglabāt failu");
  const QStringList mirror_failures = careless->seen.filter("Kļūda veidojot XLS failu");
  // The two surveys, the notices' list, the cars, the sick-leave file and the overtime's mirror;
  // there is no notice to declare, no sick-leave line to mirror and no non-resident.
  EXPECT_EQ(failures.size(), 6) << careless->seen.join('\n').toStdString();
  EXPECT_EQ(mirror_failures.size(), 1) << careless->seen.join('\n').toStdString();
  for (const QString& seen : careless->seen) {
    EXPECT_FALSE(seen.contains("izveidot") || seen.contains("izveide") ||
                 seen.contains("veiksmīgi"))
        << seen.toStdString();
  }
}

// The card, the events, the pay lines and the archive open from the employee list's buttons.
TEST_F(ReadOnlyUser, ChangesNothingBesideTheEmployeeList) {
  Click(main_form, "DarbinkiSpBt");
  QCoreApplication::processEvents();
  QWidget* list = ShownWindow("KadriForm");
  ASSERT_TRUE(list);
  for (const auto& [button, name] : kListCompanions) {
    SCOPED_TRACE(name);
    Click(*list, button);
    QCoreApplication::processEvents();
    QWidget* window = ShownWindow(name);
    ASSERT_TRUE(window);
    TryFrom([&] {
      TryToChange(*window);
      if (QWidget* tools = ShownWindow("ToolsForm")) TryToChange(*tools);
    });
    if (ShownWindow(name)) Click(*list, button);
    QCoreApplication::processEvents();
  }
}

}  // namespace
}  // namespace meldrux
