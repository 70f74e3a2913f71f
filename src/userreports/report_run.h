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

// A report's rows are held in memory, in the result window and its workbook: past this many, the
// report asks to be narrowed rather than fill the memory.
inline constexpr int kMostReportRows = 300000;

// The statement the report runs: its own SQL, or the one its definition makes.
QString ReportStatement(const ReportSource& report);

// Every SELECT that the user wrote, or made in the designer, runs here: as the reports user, who
// may only read, in a transaction that is rolled back once the rows are read. A statement that
// does not only read is refused before it runs, and so is an empty one. Meanwhile the progress
// window offers "Pārtraukt", which stops the statement in the database and the run without a word
// (Abort); more than kMostReportRows rows stop it with a message.
Result RunReportSelect(const QString& sql, const Params& params = {});

// The report's statement, run by RunReportSelect.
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
