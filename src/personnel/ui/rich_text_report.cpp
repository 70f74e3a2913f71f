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
Printout DocumentPrintout(const QTextDocument& text, bool page_numbers) {
  Printout printout({.title = "Dokuments", .size = 12, .margins = {25, 15, 15, 15}});
  printout.SetPageHeader([logo = CompanyLogo()](int) { return logo; });
  if (page_numbers) {
    printout.SetPageFooter([](int page) { return print::Text(QString::number(page)).Centre(); });
  }
  printout.AddRichText(text);
  return printout;
}

Printout DocumentPrintout(const QByteArray& rtf, bool page_numbers) {
  QTextDocument text;
  ReadRtf(rtf, text);
  return DocumentPrintout(text, page_numbers);
}

}  // namespace

void TEditReport::SetData(const QString& table, const QString& column, int key) {
  stored_ = nullptr;
  const QString sql = "SELECT %1 FROM %2 WHERE ISN = :ISN";
  Richtext = Db().SelectValue(sql.arg(CheckedName(column), CheckedName(table)), {{"ISN", key}})
                 .toByteArray();
}

void TEditReport::SetData(const QTextDocument& stored) {
  Richtext.clear();
  stored_ = &stored;
}

void TEditReport::EditReportPreview(QWidget* owner) const {
  ShowReport(owner, stored_ ? DocumentPrintout(*stored_, PageNumbers)
                            : DocumentPrintout(Richtext, PageNumbers));
}

}  // namespace meldrux
