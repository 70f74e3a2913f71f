#pragma once

#include <QDate>

// The imports of files that are no workbooks, as the import window runs them: each asks for its
// file in the folder of the last one of its kind, and ends with a message saying how it went.

namespace meldrux {

// The open month's time sheets from a dBASE table of day codes.
void ImportDbaseTimeSheetFile();
// The time sheets of `month`, open or closed, from a semicolon-separated file.
void ImportCsvTimeSheetFile(QDate month);
// The state's file of salary tax booklets.
void ImportTaxBookletFile();
// The state's file of sick-leave certificates.
void ImportSickLeaveFile();

}  // namespace meldrux
