#pragma once

#include <QString>
#include <optional>

// Backups are made by the database's own program, gbak, and packed into ZIP archives.

namespace meldrux {

struct BackupSettings {
  QString archive;
  bool name_by_date = false;
  bool all_databases = false;  // Each into a folder of its name, beside `archive`.
  bool daily = false;
  QString daily_time;  // As it was typed: "19:00".

  static BackupSettings Stored();
  void Store() const;
};

// The archive of the same folder that is named after today. Empty for an empty name.
QString DatedArchiveName(const QString& archive);
// Empty when the user cancels.
QString ChooseArchive(const QString& start);

enum class Replacing { Ask, Silently };

// Asks for what the settings lack, stores the archive's name, and tells of each archive that could
// not be made; the one that was there then stays. An archive replaces only an earlier archive, and
// only a database file's is refused. True when all were made.
bool RunBackup(const BackupSettings& settings, Replacing replacing = Replacing::Ask);

// What backups killed half way left: in the temporary folder, and beside the archive.
void RemoveAbandonedBackups();

// Starts the daily backup. To be asked once in every minute.
class BackupSchedule {
 public:
  void Tick();

 private:
  std::optional<QString> refused_time_;  // The user has been told of this one.
};

}  // namespace meldrux
