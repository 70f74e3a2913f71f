#pragma once

#include <QByteArray>
#include <QDate>

#include "import/state_xml_lines.h"

// The state's file of salary tax booklets: for each employee found by his personal code, the
// booklet's number and validity on his card, his pension and disability flags, and his tax reliefs.

namespace meldrux {

struct BookletImportResult {
  // The records read that name a person, on the register or not: none when the file is written in
  // a layout other than one element a line.
  int records = 0;
  // Those found whose pay of the month is closed: their booklets are entered all the same.
  ClosedPayList closed_pay;
};

// One transaction: all of it, or nothing when it throws. Records of nobody on the register pass.
// `entered_for` is the open month as the import began: when another user has closed it since,
// nothing is written (MonthClosedForEntry). A record that gives one of its fields twice, holds more
// lines than a record may, or a value longer than its column refuses the file (RecordRefused).
BookletImportResult ImportTaxBooklets(const QByteArray& file, QDate entered_for);

}  // namespace meldrux
