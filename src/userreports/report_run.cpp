#include "userreports/report_run.h"

#include <QLocale>

#include "platform/host/progress.h"
#include "userreports/free_data.h"
#include "userreports/query_builder.h"

namespace meldrux {

QString ReportStatement(const ReportSource& report) {
  if (report.kind == ReportKind::Sql) return report.sql;
  // The catalogue is read once for the whole statement.
  return BuildReportSql(report.definition, Catalogue::Read(FreeData().FreeDatabase)).join("\n");
}

ReportReading::ReportReading() : stop_([] { FreeData().Reports().Cancel(); }) {
  msg("Veido atskaiti...");
}

ReportReading::~ReportReading() {
  Guarded([] { FreeData().Reports().Rollback(); });
}

Result ReportReading::Select(const QString& sql, const Params& params) const {
  if (sql.trimmed().isEmpty()) throw Error("Vaicājums ir tukšs.");
  try {
    return FreeData().Reports().RunSelect(sql, params, LongRead{.most_rows = kMostReportRows});
  } catch (const DbError& error) {
    if (error.Cause() == DbError::Kind::Cancelled) {
      msg("Atskaites veidošana pārtraukta.");
      throw Abort();
    }
    if (error.Cause() != DbError::Kind::TooManyRows) throw;
    const QString most = QLocale(QLocale::Latvian, QLocale::Latvia).toString(kMostReportRows);
    throw Error(QString("Atskaitē ir vairāk nekā %1 rindu; sašauriniet to.").arg(most),
                error.Details());
  }
}

Result RunReportSelect(const QString& sql, const Params& params) {
  const ReportReading reading;
  Result result = reading.Select(sql, params);
  msg(QString("Nolasīto rindu skaits: %1.").arg(result.rows.size()));
  return result;
}

Result RunReport(const ReportSource& report) { return RunReportSelect(ReportStatement(report)); }

}  // namespace meldrux
