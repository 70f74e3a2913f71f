#pragma once

#include <QProcess>

#include "platform/host/files.h"
#include "support/test.h"

// A Firebird server of the test's own, as the program meets one where several users share the
// payroll: in a folder of its own, with its own accounts, listening on 127.0.0.1 alone.

namespace meldrux {

// The password that the program gives the server until the administrator sets another.
inline constexpr char kServerPassword[] = "plovdaxun";

class LoopbackServer {
 public:
  LoopbackServer();
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // Why it is not running; empty when it is.
  QString Failure() const { return failure_; }

  // "127.0.0.1/port:" and the file in the server's folder.
  QString DatabasePath(const QString& name) const;

  // Runs a script in the server's command-line tool as its administrator, with the arguments
  // given before it; gives what the tool said, and fails the test when the tool fails.
  QString Isql(const QStringList& arguments, const QString& script) const;

  // As the administrator stops the service.
  void Stop();

 private:
  PrivateFolder home_;
  const int port_;
  QProcessEnvironment environment_;
  QProcess server_;
  QString failure_;
};

// A test on a new payroll database behind a loopback server, logged in as the administrator.
// Without a server to run, the test is skipped; where the environment sets
// MELDRUX_SERVER_TESTS=required, as the project's CI does, it fails instead.
class ServerTest : public Test {
 protected:
  void SetUp() override;

  LoopbackServer server;
  const QString payroll = server.DatabasePath("meldrux.fdb");
};

}  // namespace meldrux
