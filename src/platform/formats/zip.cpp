#include "platform/formats/zip.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <memory>

#include "platform/host/error.h"

namespace meldrux {
namespace {

// The strongest level takes several times as long over a large database, for little.
constexpr int kDeflateLevel = 6;

using Archive = std::unique_ptr<zip_t, decltype(&zip_discard)>;

Error Failure(const QString& archive_path, const QString& reason) {
  return Error(QString("Neizdevās izveidot arhīvu %1: %2").arg(archive_path, reason));
}

Archive Create(const QString& path) {
  int code = 0;
  Archive archive(zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code),
                  zip_discard);
  if (archive) return archive;
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  const QString reason = zip_error_strerror(&error);
  zip_error_fini(&error);
  throw Failure(path, reason);
}

bool Add(zip_t* archive, const QString& file) {
  zip_source_t* source = zip_source_file(archive, QFile::encodeName(file).constData(), 0, -1);
  if (!source) return false;
  const zip_int64_t index =
      zip_file_add(archive, qUtf8Printable(QFileInfo(file).fileName()), source, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    zip_source_free(source);
    return false;
  }
  return zip_set_file_compression(archive, index, ZIP_CM_DEFLATE, kDeflateLevel) == 0;
}

}  // namespace

void ZipFiles(const QString& archive_path, const QStringList& files, Readers readers) {
  // Closing an archive without entries would delete the old one and report success.
  if (files.isEmpty()) throw Failure(archive_path, "nav neviena faila");
  Archive archive = Create(archive_path);
  for (const QString& file : files) {
    if (!Add(archive.get(), file)) {
      throw Failure(archive_path, file + ": " + zip_strerror(archive.get()));
    }
  }
  // The file that closing writes takes its mode from the mask, and is renamed into place at once.
  const mode_t mask = readers == Readers::OwnerOnly ? ::umask(S_IRWXG | S_IRWXO) : 0;
  const int closed = zip_close(archive.get());
  if (readers == Readers::OwnerOnly) {
    ::umask(mask);
    QFile::setPermissions(archive_path, QFile::ReadOwner | QFile::WriteOwner);
  }
  if (closed != 0) throw Failure(archive_path, zip_strerror(archive.get()));
  std::ignore = archive.release();  // Closing has freed it.
}

QStringList UnfinishedArchives(const QString& archive_path) {
  const QFileInfo archive(archive_path);
  // Closing writes the archive's name with six letters or digits after a dot.
  const QRegularExpression unfinished(
      QString("^%1\\.[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(archive.fileName())));
  QStringList found;
  for (const QFileInfo& file : archive.dir().entryInfoList(QDir::Files | QDir::Hidden)) {
    if (!file.isSymLink() && file.ownerId() == ::geteuid() &&
        unfinished.match(file.fileName()).hasMatch()) {
      found << file.filePath();
    }
  }
  return found;
}

QStringList ZipEntryNames(const QString& archive_path, int most) {
  // Opened without waiting for a writer, should the path be a pipe, and read only if plain.
  const int descriptor =
      ::open(QFile::encodeName(archive_path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return {};
  const std::unique_ptr<const int, void (*)(const int*)> closing(
      &descriptor, [](const int* open) { ::close(*open); });
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return {};
  const qint64 size = status.st_size;
  const auto read_at = [&](qint64 offset, qint64 count) {
    QByteArray bytes;
    if (offset < 0 || count < 0 || offset + count > size) return bytes;
    bytes.resize(qsizetype(count));
    qint64 taken = 0;
    while (taken < count) {
      const ssize_t step =
          ::pread(descriptor, bytes.data() + taken, size_t(count - taken), off_t(offset + taken));
      if (step < 0 && errno == EINTR) continue;
      if (step <= 0) return QByteArray();
      taken += step;
    }
    return bytes;
  };

  // The directory's end record is the last thing in the archive, but for a comment.
  constexpr qint64 kEndRecord = 22;
  constexpr qint64 kField = 0xFFFF;
  const qint64 tail_size = std::min(size, kEndRecord + kField);
  const QByteArray tail = read_at(size - tail_size, tail_size);
  const qsizetype end = tail.lastIndexOf(QByteArrayView("PK\x05\x06", 4));
  if (end < 0 || end + kEndRecord > tail.size()) return {};
  const auto at = [](const QByteArray& bytes, qsizetype offset, int width) -> quint64 {
    if (offset < 0 || offset + width > bytes.size()) return ~quint64(0);
    quint64 value = 0;
    for (int i = width - 1; i >= 0; --i) value = value << 8 | quint8(bytes[offset + i]);
    return value;
  };
  quint64 entries = at(tail, end + 10, 2);
  quint64 directory_size = at(tail, end + 12, 4);
  quint64 directory_at = at(tail, end + 16, 4);
  // An archive of a file of 4 GB or more gives its directory in a record of larger fields, which
  // the 20 bytes before the end record locate.
  if (entries == 0xFFFF || directory_size == 0xFFFFFFFF || directory_at == 0xFFFFFFFF) {
    constexpr qint64 kLocator = 20;
    constexpr qint64 kLargeEndRecord = 56;
    if (end < kLocator || tail.mid(end - kLocator, 4) != QByteArrayView("PK\x06\x07", 4)) return {};
    const quint64 record_at = at(tail, end - kLocator + 8, 8);
    if (record_at > quint64(size)) return {};
    const QByteArray record = read_at(qint64(record_at), kLargeEndRecord);
    if (!record.startsWith(QByteArrayView("PK\x06\x06", 4))) return {};
    entries = at(record, 32, 8);
    directory_size = at(record, 40, 8);
    directory_at = at(record, 48, 8);
  }
  // What the directory claims is checked before any of it is read: an archive of a million
  // entries would otherwise be listed whole.
  constexpr quint64 kEntryHead = 46;
  if (entries > quint64(std::max(most, 0)) ||
      directory_size > entries * (kEntryHead + 3 * kField) || directory_at > quint64(size) ||
      directory_size > quint64(size) - directory_at) {
    return {};
  }
  const QByteArray directory = read_at(qint64(directory_at), qint64(directory_size));
  QStringList names;
  qsizetype entry = 0;
  for (quint64 i = 0; i < entries; ++i) {
    if (directory.mid(entry, 4) != QByteArrayView("PK\x01\x02", 4)) return {};
    const quint64 name_size = at(directory, entry + 28, 2);
    const quint64 rest = at(directory, entry + 30, 2) + at(directory, entry + 32, 2);
    if (entry + qsizetype(kEntryHead + name_size) > directory.size()) return {};
    names << QString::fromUtf8(directory.mid(entry + qsizetype(kEntryHead), qsizetype(name_size)));
    entry += qsizetype(kEntryHead + name_size + rest);
  }
  return names;
}

}  // namespace meldrux
