#pragma once

#include <QString>
#include <QStringList>

namespace meldrux {

// Files that repeat one kind of record many times over, measured at two sizes to show that an
// import's time grows with its file and not faster. Each kind ends in its count of records:
//
// "csv-repeated-N": a CSV time sheet of N lines, all of the company's first employee.
// "dbf-repeated-N": a dBASE time sheet of N records, all of him.
// "dependants-N": tax booklets of his with N dependants from one day, each of another name, 200 a
//   record.
// "certificates-N": N sick-leave certificates of two days, spread over the company's employees.
// "certificates-no-end-N": N certificates of his without an end date.
//
// N is one of 10000 and 40000 (20000 for the last).
QStringList BenchGrowthKinds();

// Writes the file of that kind, of the open company's employees; false for a kind there is none of.
bool WriteBenchGrowth(const QString& kind, const QString& path);

// Imports the file of that kind as its button does on the open company, and prints how many
// message boxes the user was shown and the last of them (outcome=...), the time and the peak of the
// import. False for a kind there is none of.
bool ImportBenchGrowth(const QString& kind, const QString& path);

}  // namespace meldrux
