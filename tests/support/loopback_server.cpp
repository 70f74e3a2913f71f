#include "support/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QThread>

#include "core/database_creation.h"
#include "core/rights.h"

namespace meldrux {
namespace {

QString FirstExisting(const QStringList& candidates) {
  for (const QString& path : candidates) {
    if (QFileInfo(path).isFile() || QFileInfo(path).isDir()) return path;
  }
  return {};
}

// Where the installed client keeps its messages, plugins and character sets.
QString InstalledFirebird() {
  QStringList candidates;
  for (const QString& architecture : QDir("/usr/lib").entryList({"*-linux-gnu"}, QDir::Dirs)) {
    candidates << "/usr/lib/" + architecture + "/firebird/3.0";
  }
  candidates << "/usr/lib/firebird/3.0"
             << "/opt/firebird";
  for (const QString& root : candidates) {
    if (QFile::exists(root + "/firebird.msg")) return root;
  }
  return {};
}

// A port that nobody listens on just now.
int FreePort() {
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  bind(probe, reinterpret_cast<sockaddr*>(&address), length);
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  close(probe);
  return ntohs(address.sin_port);
}

bool Listens(int port) {
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool connected = connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(probe);
  return connected;
}

// What the tool said and whether it ended well.
std::pair<bool, QString> RunIsql(const QProcessEnvironment& environment,
                                 const QStringList& arguments, const QString& script) {
  QProcess isql;
  isql.setProcessEnvironment(environment);
  isql.setProcessChannelMode(QProcess::MergedChannels);
  isql.start("isql-fb", QStringList{"-q", "-bail"} + arguments);
  isql.write(script.toUtf8());
  isql.closeWriteChannel();
  const bool finished = isql.waitForFinished(60'000);
  const QString said = isql.error() == QProcess::FailedToStart ? "isql-fb: " + isql.errorString()
                                                               : QString::fromUtf8(isql.readAll());
  return {finished && isql.exitStatus() == QProcess::NormalExit && isql.exitCode() == 0, said};
}

}  // namespace

LoopbackServer::LoopbackServer()
    : port_(FreePort()), environment_(QProcessEnvironment::systemEnvironment()) {
  const QString program = FirstExisting(
      {qEnvironmentVariable("MELDRUX_FIREBIRD_SERVER"), "/usr/sbin/firebird", "/usr/sbin/fbserver",
       InstalledFirebird() + "/bin/firebird", "/opt/firebird/bin/firebird"});
  const QString installed = InstalledFirebird();
  if (program.isEmpty() || installed.isEmpty()) {
    failure_ = "no Firebird server is installed (package firebird3.0-server)";
    return;
  }
  const QDir home(home_.Path());
  home.mkpath("lock");
  home.mkpath("intl");
  for (const char* name : {"plugins", "plugins.conf", "firebird.msg"}) {
    QFile::link(installed + "/" + name, home.filePath(name));
  }
  for (const QString& name : QDir(installed + "/intl").entryList(QDir::Files)) {
    QFile::copy(installed + "/intl/" + name, home.filePath("intl/" + name));
  }
  const QString security = home.filePath("security3.fdb");
  WriteWholeFile(home.filePath("firebird.conf"), QString("ServerMode = Super\n"
                                                         "RemoteServicePort = %1\n"
                                                         "RemoteBindAddress = 127.0.0.1\n"
                                                         "SecurityDatabase = %2\n"
                                                         "AuthServer = Srp\n"
                                                         "UserManager = Srp\n")
                                                     .arg(port_)
                                                     .arg(security)
                                                     .toUtf8());
  environment_.insert("FIREBIRD", home.path());
  environment_.insert("FIREBIRD_LOCK", home.filePath("lock"));
  environment_.insert("FIREBIRD_TMP", home.path());

  // The accounts: a database of its own, made by the engine in the command-line tool.
  const auto [made, said] = RunIsql(environment_, {},
                                    QString("CREATE DATABASE '%1' USER 'SYSDBA';\n"
                                            "CREATE USER SYSDBA PASSWORD '%2' USING PLUGIN Srp;\n"
                                            "COMMIT;\n")
                                        .arg(security, kServerPassword));
  if (!made || !QFile::exists(security)) {
    failure_ = "the server's accounts could not be made: " + said;
    return;
  }

  server_.setProcessEnvironment(environment_);
  server_.setProcessChannelMode(QProcess::MergedChannels);
  server_.start(program, {});
  for (int tries = 0; tries < 200 && !Listens(port_); ++tries) QThread::msleep(50);
  if (!Listens(port_)) failure_ = "the server did not start: " + server_.readAll();
}

LoopbackServer::~LoopbackServer() { Stop(); }

QString LoopbackServer::DatabasePath(const QString& name) const {
  return QString("127.0.0.1/%1:%2").arg(port_).arg(home_.File(name));
}

QString LoopbackServer::Isql(const QStringList& arguments, const QString& script) const {
  const auto [ran, said] = RunIsql(environment_, arguments, script);
  EXPECT_TRUE(ran) << said.toStdString();
  return said;
}

void LoopbackServer::Stop() {
  if (server_.state() == QProcess::NotRunning) return;
  server_.terminate();
  if (!server_.waitForFinished(10'000)) {
    server_.kill();
    server_.waitForFinished();
  }
}

void ServerTest::SetUp() {
  if (!server.Failure().isEmpty()) {
    if (qEnvironmentVariable("MELDRUX_SERVER_TESTS") == "required") {
      FAIL() << server.Failure().toStdString();
    }
    GTEST_SKIP() << server.Failure().toStdString();
  }
  CreatePayrollDatabase(payroll, QDate(2024, 3, 1));
  ASSERT_TRUE(data_module.SetDatabaseNameXE(payroll));
  data_module.UserName = kAdministrator;
}

}  // namespace meldrux
