#include "platform/formats/zip.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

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

QStringList ZipEntryNames(const QString& archive_path) {
  int code = 0;
  const Archive archive(zip_open(QFile::encodeName(archive_path).constData(), ZIP_RDONLY, &code),
                        zip_discard);
  if (!archive) return {};
  QStringList names;
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    names << QString::fromUtf8(zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), 0));
  }
  return names;
}

}  // namespace meldrux
