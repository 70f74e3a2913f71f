#include <gtest/gtest.h>

#include <QApplication>

#include "platform/host/files.h"

int main(int argc, char** argv) {
  // Nothing of the user's is touched, and nothing appears on the user's screen.
  const meldrux::PrivateFolder home;
  for (const char* name :
       {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
    qputenv(name, QFile::encodeName(home.Path()));
  }
  qunsetenv("FIREBIRD");
  qputenv("QT_QPA_PLATFORM", "offscreen");

  testing::InitGoogleTest(&argc, argv);
  const QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
