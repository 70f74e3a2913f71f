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

Result RunReportSelect(const QString& sql, const Params& params) {
  if (sql.trimmed().isEmpty()) throw Error("Vaicājums ir tukšs.");
  Database& reports = FreeData().Reports();
  const StopOffer stop([&reports] { reports.Cancel(); });
  const ProgressScope shown;
  msg("Veido atskaiti...");
  try {
    Result result = reports.RunSelect(sql, params, LongRead{.most_rows = kMostReportRows});
    reports.Rollback();
    msg(QString("Nolasīto rindu skaits: %1.").arg(result.rows.size()));
    return result;
  } catch (const DbError& error) {
    Guarded([&] { reports.Rollback(); });
    if (error.Cause() == DbError::Kind::Cancelled) {
      msg("Atskaites veidošana pārtraukta.");
      throw Abort();
    }
    if (error.Cause() == DbError::Kind::TooManyRows) {
      const QString most = QLocale(QLocale::Latvian, QLocale::Latvia).toString(kMostReportRows);
      throw Error(QString("Atskaitē ir vairāk nekā %1 rindu; sašauriniet to.").arg(most),
                  error.Details());
    }
    throw;
  } catch (...) {
    Guarded([&] { reports.Rollback(); });
    throw;
  }
}

Result RunReport(const ReportSource& report) { return RunReportSelect(ReportStatement(report)); }

}  // namespace meldrux

namespace meldrux {

ReportReading::~ReportReading() {
  Guarded([] { FreeData().Reports().Rollback(); });
}

Result ReportReading::Select(const QString& sql, const Params& params) const {
  return FreeData().Reports().RunSelect(sql, params);
}

}  // namespace meldrux
