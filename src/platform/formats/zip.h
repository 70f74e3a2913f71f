#pragma once

#include <QStringList>

namespace meldrux {

// Packs the files, each under its name without folders. The archive is written beside its place and
// then renamed, so a failure, which is thrown as an Error, leaves the archive that was there.
void ZipFiles(const QString& archive_path, const QStringList& files);

}  // namespace meldrux
