#include "personnel/ui/rich_text_report.h"

#include <QTextDocument>

#include "core/ui/printouts.h"
#include "platform/db/database.h"
#include "platform/db/sql_text.h"
#include "platform/formats/rtf.h"

namespace meldrux {

void TEditReport::SetData(const QString& table, const QString& column, int key) {
  const QString sql = "SELECT %1 FROM %2 WHERE ISN = :ISN";
  Richtext = Db().SelectValue(sql.arg(CheckedName(column), CheckedName(table)), {{"ISN", key}})
                 .toByteArray();
}

void TEditReport::EditReportPreview(QWidget* owner) const {
  Printout printout({.title = "Dokuments", .size = 12, .margins = {25, 15, 15, 15}});
  printout.SetPageHeader([logo = CompanyLogo()](int) { return logo; });
  if (PageNumbers) {
    printout.SetPageFooter([](int page) { return print::Text(QString::number(page)).Centre(); });
  }
  QTextDocument text;
  ReadRtf(Richtext, text);
  printout.AddRichText(text);
  ShowReport(owner, std::move(printout));
}

}  // namespace meldrux
