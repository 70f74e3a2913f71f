#pragma once

#include "platform/db/record.h"

namespace meldrux {

class Workbook;

// The rows of a report's result as a workbook, under the columns' titles, and a new sheet under the
// same titles at each 65,000th row. Numbers and dates are cells of their type; any other value is
// a text of at most 255 characters.
Workbook ResultWorkbook(const QStringList& titles, const Rows& rows);
// Writes that workbook whole, or leaves what was there.
void SaveResultWorkbook(const QString& path, const QStringList& titles, const Rows& rows);

}  // namespace meldrux
