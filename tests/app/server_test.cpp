#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QProcess>
#include <QThread>

#include "core/data_module.h"
#include "core/database_creation.h"
#include "core/months.h"
#include "payroll/ui/launchers.h"
#include "platform/host/files.h"
#include "registers/ui/launchers.h"
#include "support/builders.h"
#include "support/test.h"

// The program as several users run it: each copy connected to one database behind a Firebird
// server, here a server of the test's own on the loopback interface.

namespace meldrux {
namespace {

// The password that the program gives the server until the administrator sets another.
constexpr char kServerPassword[] = "plovdaxun";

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

// A Firebird server in a folder of its own, with its own accounts, listening on 127.0.0.1 alone.
class LoopbackServer {
 public:
  LoopbackServer() {
    const QString program =
        FirstExisting({qEnvironmentVariable("MELDRUX_FIREBIRD_SERVER"), "/usr/sbin/firebird",
                       "/usr/sbin/fbserver", InstalledFirebird() + "/bin/firebird",
                       "/opt/firebird/bin/firebird"});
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

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("FIREBIRD", home.path());
    environment.insert("FIREBIRD_LOCK", home.filePath("lock"));
    environment.insert("FIREBIRD_TMP", home.path());

    // The accounts: a database of its own, made by the engine in the command-line tool.
    QProcess isql;
    isql.setProcessEnvironment(environment);
    isql.start("isql-fb", {"-q"});
    isql.write(QString("CREATE DATABASE '%1' USER 'SYSDBA';\n"
                       "CREATE USER SYSDBA PASSWORD '%2' USING PLUGIN Srp;\n"
                       "COMMIT;\n")
                   .arg(security, kServerPassword)
                   .toUtf8());
    isql.closeWriteChannel();
    if (!isql.waitForFinished(30'000) || isql.exitCode() != 0 || !QFile::exists(security)) {
      failure_ = "the server's accounts could not be made: " + isql.readAllStandardError();
      return;
    }

    server_.setProcessEnvironment(environment);
    server_.setProcessChannelMode(QProcess::MergedChannels);
    server_.start(program, {});
    for (int tries = 0; tries < 200 && !Listens(port_); ++tries) QThread::msleep(50);
    if (!Listens(port_)) failure_ = "the server did not start: " + server_.readAll();
  }

  ~LoopbackServer() { Stop(); }

  // Why it is not running; empty when it is.
  QString Failure() const { return failure_; }

  // "127.0.0.1/port:" and the file in the server's folder.
  QString DatabasePath(const QString& name) const {
    return QString("127.0.0.1/%1:%2").arg(port_).arg(home_.File(name));
  }

  // As the administrator stops the service.
  void Stop() {
    if (server_.state() == QProcess::NotRunning) return;
    server_.terminate();
    if (!server_.waitForFinished(10'000)) {
      server_.kill();
      server_.waitForFinished();
    }
  }

 private:
  PrivateFolder home_;
  const int port_ = FreePort();
  QProcess server_;
  QString failure_;
};

class OnServer : public Test {
 protected:
  void SetUp() override {
    if (!server.Failure().isEmpty()) GTEST_SKIP() << server.Failure().toStdString();
    CreatePayrollDatabase(path, QDate(2024, 3, 1));
    ASSERT_TRUE(data_module.SetDatabaseNameXE(path));
    data_module.UserName = kAdministrator;
  }

  LoopbackServer server;
  const QString path = server.DatabasePath("meldrux.fdb");
};

TEST_F(OnServer, TwoCopiesSeeEachOthersSavesAndTheMonthIsClosedByOneAlone) {
  Database other;
  other.Connect(PayrollAddress(path));

  const int unit = AddRow("N_STRV", {{"STRV_NOS", "Birojs"}});
  EXPECT_EQ(other.SelectValue("SELECT STRV_NOS FROM N_STRV WHERE ISN = :k", {{"k", unit}}),
            "Birojs");
  other.Execute("UPDATE N_STRV SET STRV_NOS = 'Noliktava' WHERE ISN = :k", {{"k", unit}});
  // Not yet committed: the other copy's change is its own.
  EXPECT_EQ(RowOf("N_STRV", unit).Text("STRV_NOS"), "Birojs");
  other.Commit();
  EXPECT_EQ(RowOf("N_STRV", unit).Text("STRV_NOS"), "Noliktava");

  Hire({.salary = 1000, .unit = "Noliktava"});
  Window& calculation = *CheckAprekinsForm(nullptr);
  calculation.Show();
  user.Expect("Veikt aprēķinu?", Answer::Yes);
  Click(calculation, "AprBitBtn");
  user.Expect("Ar programmu strādā vēl kāds!");
  Click(calculation, "NoslBitBtn");
  EXPECT_EQ(OpenMonth(), QDate(2024, 3, 1));

  other.Disconnect();
  user.Expect("Noslēgt tekošo mēnesi?", Answer::Yes);
  user.Expect("NOSLĒGŠANA!", Answer::Ok);
  Click(calculation, "NoslBitBtn");
  EXPECT_EQ(OpenMonth(), QDate(2024, 4, 1));
}

TEST_F(OnServer, AStoppedServerUnderAnOpenEditIsToldAndNothingBreaks) {
  AddRow("N_STRV", {{"STRV_NOS", "Birojs"}});
  ClassifierWindow& window = *CheckStrvForm(nullptr);
  window.Show();
  Type(window, "STRV_NOS", "Galvenais birojs");

  server.Stop();
  user.Expect("Nav savienojuma ar datu bāzi.");
  Press(window, Qt::Key_F2);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(TextOf(window, "STRV_NOS"), "Galvenais birojs");
}

}  // namespace
}  // namespace meldrux
