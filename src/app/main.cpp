#include "app/command_line.h"
#include "app/ui/start_up.h"
#include "platform/widgets/application.h"

int main(int argc, char** argv) {
  // Commands need no display, so that they can be given on a server.
  if (argc > 1 && QByteArrayView(argv[1]).startsWith("--")) {
    const QCoreApplication application(argc, argv);
    return meldrux::RunCommandLine(QCoreApplication::arguments().mid(1));
  }
  const meldrux::Application application(argc, argv);
  return meldrux::RunProgram();
}
