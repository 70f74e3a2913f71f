#include "support/windows.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QtWidgets>
#include <deque>

#include "platform/widgets/db_grid.h"
#include "platform/widgets/window.h"

namespace meldrux {
namespace {

std::deque<std::pair<QString, std::function<void(QWidget&)>>> awaited;

void Activate(QWidget& window) {
  QCoreApplication::processEvents();
  if (QApplication::activeWindow() == window.window()) return;
  window.activateWindow();
  QCoreApplication::processEvents();
  QApplication::setActiveWindow(window.window());
}

template <class Control = QWidget>
Control& Reach(QWidget& window, const QString& name) {
  Control& control = Find<Control>(window, name);
  Activate(*control.window());
  for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
    for (int i = 0; i < tabs->count(); ++i) {
      if (tabs->widget(i)->isAncestorOf(&control)) tabs->setCurrentIndex(i);
    }
  }
  if (!control.isVisible() || !control.isEnabled()) throw Error("Out of the user's reach: " + name);
  if (control.focusPolicy() & Qt::ClickFocus) control.setFocus();
  return control;
}

QWidget* Focused(QWidget& window) {
  Activate(window);
  return window.focusWidget() ? window.focusWidget() : &window;
}

QString Plain(QString caption) { return caption.remove(u'&'); }

void Attend(const QPointer<QWidget>& window) {
  if (!window || !window->isVisible()) return;
  const QString name = window->objectName();
  const auto found =
      std::ranges::find(awaited, name, [](const auto& entry) { return entry.first; });
  if (found == awaited.end()) {
    ADD_FAILURE() << "Unexpected window: " << name.toStdString();
  } else {
    const auto work = found->second;
    awaited.erase(found);
    try {
      Activate(*window);
      work(*window);
    } catch (const std::exception& error) {
      ADD_FAILURE() << "In " << name.toStdString() << ": " << error.what();
    } catch (const Abort&) {
      ADD_FAILURE() << "Aborted in " << name.toStdString();
    }
  }
  if (window && window->isVisible()) window->hide();
}

}  // namespace

void Click(QWidget& window, const QString& button) {
  Reach<QAbstractButton>(window, button).click();
}

void Type(QWidget& window, const QString& control, const QString& text) {
  QWidget& box = Reach(window, control);
  QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
  if (text.isEmpty()) QTest::keyClick(&box, Qt::Key_Backspace);
  TypeKeys(*box.window(), text);
}

void Choose(QWidget& window, const QString& control, const QString& item) {
  QWidget& list = Reach(window, control);
  if (auto* combo = qobject_cast<QComboBox*>(&list); combo && combo->findText(item) >= 0) {
    const int index = combo->findText(item);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    return;
  }
  if (auto* tabs = qobject_cast<QTabWidget*>(&list)) {
    for (int i = 0; i < tabs->count(); ++i) {
      if (Plain(tabs->tabText(i)) == item) return tabs->setCurrentIndex(i);
    }
  } else if (auto* view = qobject_cast<QAbstractItemView*>(&list)) {
    for (int row = 0; row < view->model()->rowCount(); ++row) {
      for (int column = 0; view->model()->hasIndex(row, column); ++column) {
        const QModelIndex cell = view->model()->index(row, column);
        if (cell.data().toString() == item) return view->setCurrentIndex(cell);
      }
    }
  } else {
    for (QRadioButton* button : list.findChildren<QRadioButton*>()) {
      if (Plain(button->text()) != item) continue;
      button->setFocus();
      return button->click();
    }
  }
  throw Error(QString("%1 does not offer \"%2\"").arg(control, item));
}

void Check(QWidget& window, const QString& box, bool checked) {
  auto& button = Reach<QAbstractButton>(window, box);
  if (button.isChecked() != checked) button.click();
}

void Trigger(QWidget& window, const QString& action) {
  Activate(window);
  for (QAction* item : window.actions() + window.findChildren<QAction*>()) {
    if (item->objectName() != action && Plain(item->text()) != action) continue;
    if (item->isEnabled() && item->isVisible() && !item->menu()) return item->trigger();
  }
  throw Error("No such command within the user's reach: " + action);
}

void ClickTitle(QWidget& window, const QString& grid, const QString& field) {
  auto& view = Reach<DbGrid>(window, grid);
  QHeaderView* header = view.horizontalHeader();
  const int column = view.ColumnOf(field);
  view.horizontalScrollBar()->setValue(header->sectionPosition(column));
  const int middle = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, {middle, header->height() / 2});
}

void Press(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QTest::keyClick(Focused(window), key, modifiers);
}

// QTest's own typing knows no Latvian letters.
void TypeKeys(QWidget& window, const QString& text) {
  for (const QChar letter : text) {
    const auto key = static_cast<Qt::Key>(letter.toUpper().unicode());
    QTest::sendKeyEvent(QTest::Click, Focused(window), key, QString(letter), Qt::NoModifier);
  }
}

QString TextOf(const QWidget& window, const QString& control) {
  const QWidget& widget = Find(window, control);
  for (const char* property : {"currentText", "plainText", "text", "title"}) {
    if (widget.property(property).isValid()) return widget.property(property).toString();
  }
  throw Error(control + " shows no text");
}

QStringList GridTexts(const QWidget& window, const QString& grid) {
  const auto& view = Find<QTableView>(window, grid);
  QStringList rows;
  for (int row = 0; row < view.model()->rowCount(); ++row) {
    QStringList cells;
    for (int place = 0; place < view.model()->columnCount(); ++place) {
      const int column = view.horizontalHeader()->logicalIndex(place);
      if (!view.isColumnHidden(column)) cells << view.model()->index(row, column).data().toString();
    }
    rows << cells.join(u'|');
  }
  return rows;
}

void WhenShown(const QString& name, std::function<void(QWidget&)> work) {
  awaited.emplace_back(name, std::move(work));
}

QWidget* ShownWindow(const QString& name) {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible() && window->objectName() == name) return window;
  }
  return nullptr;
}

void Snapshot(QWidget& window, const QString& name) {
  if (qEnvironmentVariable("MELDRUX_SCREENSHOTS").isEmpty()) return;
  QCoreApplication::processEvents();
  SnapshotAsIs(window, name);
}

void SnapshotAsIs(QWidget& window, const QString& name) {
  const QString folder = qEnvironmentVariable("MELDRUX_SCREENSHOTS");
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  const QString file = (name.isEmpty() ? window.objectName() : name) + ".png";
  EXPECT_TRUE(window.grab().save(QDir(folder).filePath(file)));
}

ModalWatcher::ModalWatcher() { qApp->installEventFilter(this); }

ModalWatcher::~ModalWatcher() {
  for (const auto& [name, work] : std::exchange(awaited, {})) {
    ADD_FAILURE() << "This window never came: " << name.toStdString();
  }
}

bool ModalWatcher::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Show || event->spontaneous()) return false;
  // The progress window is modal while it offers to stop an operation, which then closes it.
  if (watched->objectName() == "ProcessForm") return false;
  if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isModal()) {
    // From the window's own event loop, once it runs.
    QTimer::singleShot(0, this, [window = QPointer<QWidget>(dialog)] { Attend(window); });
  }
  return false;
}

Window& ShowAnew(Window* window) {
  window->hide();
  window->Show();
  return *window;
}

}  // namespace meldrux
