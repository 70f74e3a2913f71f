#pragma once

#include <QByteArray>
#include <QDate>
#include <QStringList>

#include "import/state_xml_lines.h"

// The state's file of sick-leave certificates: each new, valid certificate of an employee found by
// his personal code becomes a sick-leave sheet, entered as the sick-leave form enters one: its days
// marked, the vacations it falls into cut.

namespace meldrux {

struct SickLeaveImportResult {
  // Certificates read that name a person, on the register or not: none when the file is written
  // in a layout other than one element a line.
  int read = 0;
  int written = 0;
  // Certificates that could not be taken, each a sentence for the user: the first of them, as many
  // as one message shows, and how many more there were.
  static constexpr int kLeftOutShown = 20;
  QStringList left_out;
  int more_left_out = 0;
  // Those whose pay of the month is closed: their sheets are entered all the same.
  ClosedPayList closed_pay;
};

// One transaction: all of it, or nothing when it throws. A certificate of nobody on the register,
// one annulled and one already entered (by its number) pass without a word. `entered_for` is the
// open month as the import began: when another user has closed it since, nothing is written
// (MonthClosedForEntry). A certificate of more lines than a record may hold, or whose number is
// longer than its column, refuses the file (RecordRefused).
SickLeaveImportResult ImportSickLeaveCertificates(const QByteArray& file, QDate entered_for);

}  // namespace meldrux
