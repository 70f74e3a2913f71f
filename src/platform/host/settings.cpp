#include "platform/host/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QUrl>
#include <map>

#include "platform/host/error.h"
#include "platform/host/files.h"

namespace meldrux {
namespace {

// QSettings sorts its keys, takes slashes for folders and reads every number back as a text, so a
// value is kept as a list of these.
enum Item { kType, kData, kPosition, kName, kItemCount };
constexpr char kInteger[] = "integer";
constexpr char kText[] = "text";

QString Key(const QString& name) {
  return name.isEmpty() ? "%" : QString::fromLatin1(QUrl::toPercentEncoding(name.toLower(), " "));
}

class Section {
 public:
  explicit Section(const QString& section) : settings_("Pordelt", "Meldrux") {
    settings_.setFallbacksEnabled(false);
    if (!section.isEmpty()) settings_.beginGroup(Key(section));
  }

  QString File() const { return settings_.fileName(); }

  // Empty when there is no such value.
  QStringList Entry(const QString& name) const { return EntryAt(Key(name)); }

  std::multimap<int, QString> NamesByPosition() const {
    std::multimap<int, QString> names;
    for (const QString& key : settings_.childKeys()) {
      const QStringList entry = EntryAt(key);
      if (!entry.isEmpty()) names.emplace(entry[kPosition].toInt(), entry[kName]);
    }
    return names;
  }

  void Write(const QString& name, const char* type, const QString& data) {
    const QStringList old = Entry(name);
    const QString position = old.isEmpty() ? QString::number(NextPosition()) : old[kPosition];
    const QStringList entry{type, data, position, name};
    if (entry == old) return;
    KeepPrivate();
    settings_.setValue(Key(name), entry);
  }

  void Remove(const QString& name) { settings_.remove(Key(name)); }

 private:
  QStringList EntryAt(const QString& key) const {
    const QStringList entry = settings_.value(key).toStringList();
    return entry.size() == kItemCount ? entry : QStringList();
  }

  int NextPosition() const {
    const auto names = NamesByPosition();
    return names.empty() ? 0 : names.rbegin()->first + 1;
  }

  // The file holds the server's password. QSettings keeps the permissions of a file that exists.
  void KeepPrivate() {
    constexpr auto kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;
    QFile file(File());
    if (file.exists()) {
      file.setPermissions(kOwnerOnly);
      return;
    }
    QDir().mkpath(QFileInfo(file).path());
    // Not left empty: QSettings takes an empty file for one it is creating, and opens it to all.
    if (file.open(QIODevice::NewOnly, kOwnerOnly)) file.write("[General]\n");
    file.close();
    settings_.sync();
  }

  QSettings settings_;
};

// What the settings store writes is text. QSettings itself takes most other bytes for values of
// its own, and would write its reading of them over the file.
bool IsText(const QByteArray& content) {
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString text = utf8(content);
  return !utf8.hasError() && std::ranges::none_of(text, [](QChar c) {
    return c.category() == QChar::Other_Control && c != u'\n' && c != u'\r' && c != u'\t';
  });
}

}  // namespace

int RegReadInt(const QString& name, const QString& section) {
  const QStringList entry = Section(section).Entry(name);
  bool is_number = false;
  const int value = entry.value(kData).toInt(&is_number);
  return is_number && entry[kType] == kInteger ? value : -1;
}

QString RegReadString(const QString& name, const QString& section) {
  const QStringList entry = Section(section).Entry(name);
  return entry.value(kType) == kText ? entry[kData] : QString();
}

bool RegValueExists(const QString& name, const QString& section) {
  return !Section(section).Entry(name).isEmpty();
}

void RegWriteInt(int value, const QString& name, const QString& section) {
  Section(section).Write(name, kInteger, QString::number(value));
}

void RegWriteString(const QString& value, const QString& name, const QString& section) {
  Section(section).Write(name, kText, value);
}

void RegDeleteValue(const QString& name, const QString& section) { Section(section).Remove(name); }

QStringList RegGetValueNames(const QString& section) {
  QStringList names;
  for (const auto& [position, name] : Section(section).NamesByPosition()) names << name;
  return names;
}

QString SettingsFile() { return Section({}).File(); }

// The file the settings store reads, found without reading it: the store reads its file as it is
// made, and the organisation's own file, which the program never writes, lies beside its folder.
QString SettingsFilePath() {
  const QSettings organisation(QSettings::NativeFormat, QSettings::UserScope, "Pordelt");
  return QFileInfo(organisation.fileName()).dir().filePath("Pordelt/Meldrux.conf");
}

void RequireReadableSettings() {
  // Looked at before the settings store reads it, which it would do whole, whatever it is.
  const QString path = SettingsFilePath();
  const auto refuse = [&] {
    throw Error(QString("Iestatījumus nevar nolasīt no faila %1. Fails ir atstāts, kā bija: "
                        "salabojiet to vai atjaunojiet no kopijas un sāciet programmu vēlreiz.")
                    .arg(path));
  };
  const QFileInfo file(path);
  if (!file.exists()) return;
  QByteArray content;
  try {
    // The database list, the folders last chosen and the windows' places: some kilobytes.
    constexpr int kMostSettingsMegabytes = 4;
    content = ReadIncomingFile(path, kMostSettingsMegabytes);
  } catch (const Error&) {
    refuse();
  }
  if (!IsText(content)) refuse();
  const QSettings settings("Pordelt", "Meldrux");
  if (settings.status() != QSettings::NoError) refuse();
}

}  // namespace meldrux
