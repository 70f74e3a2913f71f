#pragma once

#include "platform/db/database.h"
#include "platform/host/progress.h"

namespace meldrux {

enum class ReportKind { Designer = 0, Sql = 1 };

// What a row of the report list holds, saved or not.
struct ReportSource {
  ReportKind kind = ReportKind::Designer;
  QString sql;
  QString definition;
};

// A report's rows are held in memory, in the result window and its workbook: past this many, or
// past this many megabytes of their values as they are held, the report asks to be narrowed rather
// than fill the memory.
inline constexpr int kMostReportRows = 300000;
inline constexpr int kMostReportMegabytes = 256;
// Of pictures and other binary values, apart: 300 employees' photos from a camera are some 500 MB.
inline constexpr int kMostReportPictureMegabytes = 1024;

// The statement the report runs: its own SQL, or the one its definition makes.
QString ReportStatement(const ReportSource& report);

// Every SELECT that the user wrote, or made in the designer, or put in a template's data block,
// runs through a ReportReading: as the reports user, who may only read, in one transaction that is
// rolled back when the reading ends. While it lives, the progress window offers "Pārtraukt".
class ReportReading {
 public:
  ReportReading();
  ~ReportReading();
  ReportReading(const ReportReading&) = delete;
  ReportReading& operator=(const ReportReading&) = delete;

  // A statement that does not only read is refused before it runs, and so is an empty one.
  // "Pārtraukt" stops it in the database and the command without a word (Abort), and more than
  // kMostReportRows rows, or more than kMostReportMegabytes of them, or than
  // kMostReportPictureMegabytes of pictures, stop it with a message. The
  // windows answer meanwhile. Once "Pārtraukt" is pressed, every statement of the reading stops so.
  Result Select(const QString& sql, const Params& params = {}) const;

 private:
  bool stopped_ = false;
  StopOffer stop_;
  ProgressScope shown_;
};

// One statement in a reading of its own.
Result RunReportSelect(const QString& sql, const Params& params = {});

// The report's statement, run by RunReportSelect.
Result RunReport(const ReportSource& report);

}  // namespace meldrux
