#pragma once

#include <QString>
#include <QStringList>

namespace meldrux {

// Workbooks and archives whose counts reach far beyond what any program saves: what the reading of
// an import and the backup's look at an archive path are measured on.
//
// "relationships": 8.5 million relationships of the book's part.
// "both-relationships": 4 million in the package's own and as many in the book's.
// "number-formats": 6 million number formats of the workbook's own.
// "cell-styles": 6 million cell styles.
// "entries": a package of 600,000 empty entries beside its parts.
// "namespaces": 250 elements within each other, each declaring 99 namespaces, in a sheet of
//   569 KB.
// "namespaces-in-bounds": a sheet that declares as many namespaces as it may, on its first
//   element, and names 2 million elements by the prefix found last among them.
// "xls-styles": a binary workbook of 7 million cell style records.
// "archive-entries": a ZIP archive of 1,000,000 empty entries.
// "long-targets": 250 relationships of the book's part, each with a target of a million letters.
// "long-format": a number format whose code is a megabyte of "[" and '"' in turn, none closed.
QStringList BenchCountKinds();

// Writes the file of that kind; false for a kind there is none of.
bool WriteBenchCount(const QString& kind, const QString& path);

// Looks at the archive as the backup does at its archive path, and prints what it found with the
// time and the peak.
void CheckBenchArchive(const QString& path);

}  // namespace meldrux
