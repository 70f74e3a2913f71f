#include "userreports/report_run.h"

#include "userreports/free_data.h"
#include "userreports/query_builder.h"

namespace meldrux {

QString ReportStatement(const ReportSource& report) {
  if (report.kind == ReportKind::Sql) return report.sql;
  // The catalogue is read once for the whole statement.
  return BuildReportSql(report.definition, Catalogue::Read(FreeData().FreeDatabase)).join("\n");
}

Result RunReport(const ReportSource& report) {
  const QString sql = ReportStatement(report);
  Database& reports = FreeData().Reports();
  try {
    Result result = reports.RunSelect(sql);
    reports.Rollback();
    return result;
  } catch (...) {
    Guarded([&] { reports.Rollback(); });
    throw;
  }
}

}  // namespace meldrux

namespace meldrux {

ReportReading::~ReportReading() {
  Guarded([] { FreeData().Reports().Rollback(); });
}

Result ReportReading::Select(const QString& sql, const Params& params) const {
  return FreeData().Reports().RunSelect(sql, params);
}

}  // namespace meldrux
