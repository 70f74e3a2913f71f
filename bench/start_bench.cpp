// meldrux_start_bench FILE: starts the real program offscreen on the database, types the
// administrator's login as soon as the login dialog shows, and tells how long the dialog took to
// appear after the process started, and the main window after the login was confirmed.

#include <unistd.h>

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTimer>
#include <iostream>

#include "app/ui/main_form.h"
#include "app/ui/start_up.h"
#include "core/data_module.h"
#include "platform/host/files.h"
#include "platform/host/settings.h"
#include "platform/widgets/application.h"

namespace {

// Seconds since the process was started, from the kernel's own record of it.
double SinceProcessStart() {
  const QList<QByteArray> stat = meldrux::ReadWholeFile("/proc/self/stat").split(' ');
  const QList<QByteArray> uptime = meldrux::ReadWholeFile("/proc/uptime").split(' ');
  // The fields after the parenthesised name; the 22nd is the start in clock ticks since boot.
  const double started = stat.value(21).toDouble() / static_cast<double>(sysconf(_SC_CLK_TCK));
  return uptime.value(0).toDouble() - started;
}

QWidget* ShownWindow(const QString& name) {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->objectName() == name && window->isVisible()) return window;
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "meldrux_start_bench FILE\n";
    return 2;
  }
  const QString database = QFile::decodeName(argv[1]);
  const meldrux::PrivateFolder home;
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
    qputenv(name, QFile::encodeName(home.Path()));
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");

  const meldrux::Application application(argc, argv);
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.Path());
  meldrux::RegWriteString(database, "Darbs", "Db");
  meldrux::RegWriteInt(0, "datu_bazes_index");
  meldrux::TDataUnitXE data_module;

  double to_login = 0;
  QElapsedTimer since_ok;
  QTimer typist;
  QObject::connect(&typist, &QTimer::timeout, [&] {
    QWidget* login = ShownWindow("PasswordForm");
    if (!login) return;
    typist.stop();
    to_login = SinceProcessStart();
    since_ok.start();
    login->findChild<QAbstractButton*>("OkBitBtn")->click();
  });
  typist.start(1);

  meldrux::TMainForm* main_form = meldrux::StartProgram();
  QApplication::processEvents();
  const double to_main_window = since_ok.isValid() ? since_ok.nsecsElapsed() / 1e9 : 0;
  if (!main_form || !main_form->isVisible()) {
    std::cerr << "The main window did not open.\n";
    return 1;
  }
  std::cout << "login_dialog_seconds=" << to_login << " main_window_seconds=" << to_main_window
            << std::endl;
  meldrux::DestroyWindows();
  return 0;
}
