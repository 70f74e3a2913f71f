#pragma once

#include <QStringList>

namespace meldrux {

enum class Readers { Everyone, OwnerOnly };

// Packs the files, each under its name without folders. The archive is written beside its place and
// then renamed, so a failure, which is thrown as an Error, leaves the archive that was there.
void ZipFiles(const QString& archive_path, const QStringList& files,
              Readers readers = Readers::Everyone);

// What closing the archive writes beside it before the rename: a program killed meanwhile leaves
// it there. Only the user's own files.
QStringList UnfinishedArchives(const QString& archive_path);

// The names of the archive's entries, found from its directory alone, which is read only when it
// claims at most `most` entries; empty when it claims more, or the path is no plain file, no ZIP
// archive or cannot be read.
QStringList ZipEntryNames(const QString& archive_path, int most);

}  // namespace meldrux
