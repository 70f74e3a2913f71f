#include "platform/widgets/application.h"

#include <QIcon>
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

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    Guarded([] { throw; });
    return true;
  }
}

}  // namespace meldrux
