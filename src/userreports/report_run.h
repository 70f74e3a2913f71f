#pragma once

#include "platform/db/database.h"

namespace meldrux {

enum class ReportKind { Designer = 0, Sql = 1 };

// What a row of the report list holds, saved or not.
struct ReportSource {
  ReportKind kind = ReportKind::Designer;
  QString sql;
  QString definition;
};

// The statement the report runs: its own SQL, or the one its definition makes.
QString ReportStatement(const ReportSource& report);

// Runs the report as the reports user, who may only read, and rolls back after the rows are read.
// A statement that does not only read is refused before it runs.
Result RunReport(const ReportSource& report);

}  // namespace meldrux

namespace meldrux {

// Reads as RunReport does, as the reports user, for as many statements as a printout needs: all
// in one transaction, rolled back when the reading ends.
class ReportReading {
 public:
  ReportReading() = default;
  ~ReportReading();
  ReportReading(const ReportReading&) = delete;
  ReportReading& operator=(const ReportReading&) = delete;

  // A statement that does not only read is refused before it runs.
  Result Select(const QString& sql, const Params& params) const;
};

}  // namespace meldrux
