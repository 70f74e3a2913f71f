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

ReportReading::ReportReading()
    : stop_([this] {
        stopped_ = true;
        FreeData().Reports().Cancel();
      }) {
  msg("Veido atskaiti...");
}

ReportReading::~ReportReading() {
  Guarded([] { FreeData().Reports().Rollback(); });
}

Result ReportReading::Select(const QString& sql, const Params& params) const {
  const auto stop = [] {
    msg("Atskaites veidošana pārtraukta.");
    return Abort();
  };
  // A press that the engine no longer saw, since the rows had come or the next statement of a
  // printout had not yet begun, stops it as well.
  if (stopped_) throw stop();
  if (sql.trimmed().isEmpty()) throw Error("Vaicājums ir tukšs.");
  try {
    Result result = FreeData().Reports().RunSelect(
        sql, params,
        LongRead{.most_rows = kMostReportRows,
                 .most_bytes = qint64(kMostReportMegabytes) << 20,
                 .most_blob_bytes = qint64(kMostReportPictureMegabytes) << 20});
    if (stopped_) throw stop();
    return result;
  } catch (const DbError& error) {
    const QLocale latvian(QLocale::Latvian, QLocale::Latvia);
    switch (error.Cause()) {
      case DbError::Kind::Cancelled:
        throw stop();
      case DbError::Kind::TooManyRows:
        throw Error(QString("Atskaitē ir vairāk nekā %1 rindu; sašauriniet to.")
                        .arg(latvian.toString(kMostReportRows)),
                    error.Details());
      case DbError::Kind::TooMuchData:
        throw Error(QString("Atskaitē ir vairāk nekā %1 MB datu; sašauriniet to.")
                        .arg(kMostReportMegabytes),
                    error.Details());
      case DbError::Kind::TooManyBlobBytes:
        throw Error(QString("Atskaitē ir vairāk nekā %1 MB attēlu un citu bināro datu; "
                            "sašauriniet to.")
                        .arg(kMostReportPictureMegabytes),
                    error.Details());
      default:
        throw;
    }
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
