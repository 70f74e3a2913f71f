#include "personnel/ui/rich_text_report.h"

#include <QTextDocument>

#include "core/ui/printouts.h"
#include "platform/db/database.h"
#include "platform/db/sql_text.h"
#include "platform/formats/rtf.h"

namespace meldrux {
namespace {

// The document is needed only while it is laid out: the preview shows the pages, and the text
// read for them is let go of before the preview opens.
Printout DocumentPrintout(const QByteArray& rtf, bool page_numbers) {
  Printout printout({.title = "Dokuments", .size = 12, .margins = {25, 15, 15, 15}});
  printout.SetPageHeader([logo = CompanyLogo()](int) { return logo; });
  if (page_numbers) {
    printout.SetPageFooter([](int page) { return print::Text(QString::number(page)).Centre(); });
  }
  QTextDocument text;
  ReadRtf(rtf, text);
  printout.AddRichText(text);
  return printout;
}

}  // namespace

void TEditReport::SetData(const QString& table, const QString& column, int key) {
  const QString sql = "SELECT %1 FROM %2 WHERE ISN = :ISN";
  Richtext = Db().SelectValue(sql.arg(CheckedName(column), CheckedName(table)), {{"ISN", key}})
                 .toByteArray();
}

void TEditReport::EditReportPreview(QWidget* owner) const {
  ShowReport(owner, DocumentPrintout(Richtext, PageNumbers));
}

}  // namespace meldrux
