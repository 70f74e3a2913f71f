#include "app/command_line.h"

#include <iostream>

#include "app/database_list.h"
#include "platform/host/error.h"
#include "userreports/free_data.h"

namespace meldrux {
namespace {

constexpr int kWrongUse = 2;
constexpr char kUsage[] =
    "meldrux\n"
    "    Sāk darbu.\n"
    "meldrux --add-database NOSAUKUMS CEĻŠ\n"
    "    Pievieno sarakstam datu bāzi: failu vai serveris:fails. Ja tās nav, to izveido.\n"
    "meldrux --free-db-script\n"
    "    Izvada skriptu, ar kuru izveido brīvo atskaišu datu bāzi serverī.\n";

}  // namespace

int RunCommandLine(const QStringList& arguments) {
  if (arguments.size() == 3 && arguments[0] == "--add-database") {
    if (!Guarded([&] { AddDatabase(arguments[1], arguments[2]); })) return EXIT_FAILURE;
    std::cout << "Datu bāze \"" << arguments[1].toStdString() << "\" ir sarakstā.\n";
    return EXIT_SUCCESS;
  }
  if (arguments == QStringList{"--free-db-script"}) {
    QString script;
    if (!Guarded([&] { script = FreeDatabaseScript(); })) return EXIT_FAILURE;
    std::cout << script.toStdString();
    return EXIT_SUCCESS;
  }
  const bool asked = arguments == QStringList{"--help"};
  (asked ? std::cout : std::cerr) << kUsage;
  return asked ? EXIT_SUCCESS : kWrongUse;
}

}  // namespace meldrux
