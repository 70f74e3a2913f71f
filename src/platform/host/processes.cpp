#include "platform/host/processes.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>

namespace meldrux {

void EndWithThisProgram(QProcess& process) {
  const pid_t parent = ::getpid();
  process.setChildProcessModifier([parent] {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The program may have ended between the fork and the line above.
    if (::getppid() != parent) ::_exit(EXIT_FAILURE);
  });
}

}  // namespace meldrux
