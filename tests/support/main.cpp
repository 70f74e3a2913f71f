#include <gtest/gtest.h>

#include <iostream>

#include "platform/host/files.h"
#include "platform/widgets/application.h"

namespace {

// The offscreen platform remarks on every window that it cannot raise or size.
void ReportAllButPlatformLimits(QtMsgType, const QMessageLogContext&, const QString& text) {
  if (!text.startsWith("This plugin does not support")) std::cerr << text.toStdString() << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  // Nothing of the user's is touched, and nothing appears on the user's screen.
  const meldrux::PrivateFolder home;
  for (const char* name :
       {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
    qputenv(name, QFile::encodeName(home.Path()));
  }
  qunsetenv("FIREBIRD");
  meldrux::WriteWholeFile(home.File("screen.json"),
                          R"({"screens": [{"name": "desk", "width": 1920, "height": 1080}]})");
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(home.File("screen.json")));

  qInstallMessageHandler(ReportAllButPlatformLimits);
  testing::InitGoogleTest(&argc, argv);
  const meldrux::Application application(argc, argv);
  return RUN_ALL_TESTS();
}
