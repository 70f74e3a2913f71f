#include "platform/widgets/application.h"

#include <QComboBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QStandardPaths>

#include "platform/host/error.h"

namespace meldrux {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  setOrganizationName("Pordelt");
  setApplicationName("Meldrux");

  QLocale::setDefault(QLocale(QLocale::Latvian, QLocale::Latvia));
  if (translator_.load(QLocale(), "qtbase", "_",
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    installTranslator(&translator_);
  }

  QIcon::setThemeSearchPaths(QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, "icons",
                                                       QStandardPaths::LocateDirectory));
  QIcon::setThemeName("breeze");
}

bool Application::EscapeClosesPopup(QObject* receiver, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::KeyRelease) {
    return false;
  }
  if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape) return false;
  if (type == QEvent::ShortcutOverride) escape_closed_popup_ = false;  // A new press begins.
  // The press and the release of the key that closed it.
  if (escape_closed_popup_ && type != QEvent::ShortcutOverride) {
    if (type == QEvent::KeyRelease) escape_closed_popup_ = false;
    event->accept();
    return true;
  }
  QWidget* popup = activePopupWidget();
  auto* widget = qobject_cast<QWidget*>(receiver);
  if (!popup || !widget || popup == widget || popup->isAncestorOf(widget)) return false;
  if (auto* list = qobject_cast<QComboBox*>(popup->parentWidget())) {
    list->hidePopup();
  } else {
    popup->close();
  }
  escape_closed_popup_ = true;
  event->accept();
  return true;
}

bool Application::notify(QObject* receiver, QEvent* event) {
  if (EscapeClosesPopup(receiver, event)) return true;
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    Guarded([] { throw; });
    return true;
  }
}

}  // namespace meldrux
