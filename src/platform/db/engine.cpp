#include "platform/db/engine.h"

#include <QDir>
#include <csignal>

#include "platform/host/files.h"

namespace meldrux::engine {
namespace {

// Classic mode shares the file between processes: a backup, or a second copy of the program.
constexpr char kConfiguration[] =
    "ServerMode = Classic\n"
    "Providers = Remote,Engine12\n"
    "DefaultDbCachePages = 4096\n"
    "ConnectionTimeout = 15\n";

void WriteIfDifferent(const QString& path, const QByteArray& content) {
  if (!QFile::exists(path) || ReadWholeFile(path) != content) WriteWholeFile(path, content);
}

// The installed engine keeps its locks where only the server's account may write, and its settings
// lock a file for one process. So it gets a home among the user's data. Child processes inherit
// it, as they must: whoever opens the same file has to use the same locks.
void MakeHome() {
  if (qEnvironmentVariableIsSet("FIREBIRD") && qEnvironmentVariableIsSet("FIREBIRD_LOCK")) return;
  const QDir installed(FIREBIRD_ROOT);
  const QDir home(UserDataFolder() + "/firebird");
  home.mkpath("lock");
  home.mkpath("intl");

  WriteIfDifferent(home.filePath("firebird.conf"), kConfiguration);
  for (const char* name : {"plugins", "plugins.conf", "firebird.msg"}) {
    QFile::link(installed.filePath(name), home.filePath(name));
  }
  // Copied, since the engine does not load character sets through a link.
  for (const QString& name : QDir(installed.filePath("intl")).entryList(QDir::Files)) {
    WriteIfDifferent(home.filePath("intl/" + name),
                     ReadWholeFile(installed.filePath("intl/" + name)));
  }
  qputenv("FIREBIRD", QFile::encodeName(home.path()));
  qputenv("FIREBIRD_LOCK", QFile::encodeName(home.filePath("lock")));
}

// What a status vector says: its codes, and the text arguments that follow each.
class Report {
 public:
  explicit Report(const intptr_t* item) {
    for (; *item != isc_arg_end; item += *item == isc_arg_cstring ? 3 : 2) {
      if (*item == isc_arg_gds) entries_.push_back({item[1], {}});
      if (*item == isc_arg_string && !entries_.empty()) {
        entries_.back().second << QString::fromUtf8(reinterpret_cast<const char*>(item[1]));
      }
    }
  }

  bool Has(std::initializer_list<intptr_t> codes) const {
    return std::ranges::any_of(entries_, [&](const auto& entry) {
      return std::ranges::find(codes, entry.first) != codes.end();
    });
  }

  // The last such code's: an exception gives its name first, then its text.
  QString Argument(intptr_t code) const {
    QString argument;
    for (const auto& [entry_code, arguments] : entries_) {
      if (entry_code == code) argument = arguments.value(0);
    }
    return argument;
  }

 private:
  std::vector<std::pair<intptr_t, QStringList>> entries_;
};

std::pair<DbError::Kind, QString> Explain(const Report& report, const QString& server_text) {
  using enum DbError::Kind;
  if (report.Has({isc_except})) return {Raised, report.Argument(isc_random)};
  if (report.Has({isc_foreign_key_references_present})) {
    return {InUse, "Ierakstu nevar dzēst, jo tas tiek izmantots citos ierakstos."};
  }
  if (report.Has({isc_foreign_key})) {
    return {NoTarget, "Ieraksts atsaucas uz datiem, kuru datu bāzē nav."};
  }
  if (report.Has({isc_unique_key_violation, isc_no_dup})) {
    return {Duplicate, "Ieraksts ar šādu vērtību jau ir datu bāzē."};
  }
  if (report.Has({isc_not_valid}) && server_text.contains("*** null ***")) {
    const QString column = report.Argument(isc_not_valid).section(u'.', -1).remove(u'"');
    return {Required, QString("Lauks \"%1\" ir jāaizpilda.").arg(column)};
  }
  if (report.Has({isc_string_truncation})) return {DoesNotFit, "Teksts ir pārāk garš."};
  if (report.Has({isc_transliteration_failed})) {
    return {DoesNotFit, "Tekstā ir rakstzīme, kuru datu bāzē nevar saglabāt."};
  }
  if (report.Has({isc_numeric_out_of_range})) return {DoesNotFit, "Skaitlis ir pārāk liels."};
  if (report.Has({isc_lock_conflict, isc_update_conflict, isc_deadlock, isc_lock_timeout})) {
    return {Conflict, "Šo ierakstu pašlaik maina cits lietotājs. Mēģiniet vēlreiz."};
  }
  if (report.Has({isc_network_error, isc_net_read_err, isc_net_write_err, isc_att_shutdown,
                  isc_shutdown, isc_lost_db_connection})) {
    return {ConnectionLost, "Nav savienojuma ar datu bāzi."};
  }
  return {Other, "Datu bāzes kļūda:\n" + server_text};
}

}  // namespace

Firebird::IMaster& Master() {
  static Firebird::IMaster* const master = [] {
    MakeHome();
    return Firebird::fb_get_master_interface();
  }();
  return *master;
}

void LeaveEndSignalsToTheProgram() {
  for (const int signal : {SIGTERM, SIGINT}) std::signal(signal, SIG_DFL);
}

Firebird::ThrowStatusWrapper* Status() {
  static Firebird::ThrowStatusWrapper status(Master().getStatus());
  return &status;
}

DbError Translate(const Firebird::FbException& failure, const QString& sql) {
  char text[2048];
  Master().getUtilInterface()->formatStatus(text, sizeof text, failure.getStatus());
  const QString server_text = QString::fromUtf8(text);
  const auto [kind, message] = Explain(Report(failure.getStatus()->getErrors()), server_text);
  return {kind, message, (server_text + "\n\n" + sql).trimmed()};
}

}  // namespace meldrux::engine
