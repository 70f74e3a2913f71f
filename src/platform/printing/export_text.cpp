#include "platform/printing/exports.h"

namespace meldrux::print {
namespace {

// Narrower than most printed letters, so that a column's text ends before the next column starts.
constexpr double kLetterWidth = 1.5;

void Put(QString& line, const QString& text, const Item& item, const Page& page) {
  const int first = qRound((item.rect.left() - page.body.left()) / kLetterWidth);
  const int end = qRound((item.rect.right() - page.body.left()) / kLetterWidth) - 1;
  const qsizetype wanted = first + qsizetype(AlignedOffset(end - first - text.size(), item.align));
  const qsizetype free = line.isEmpty() ? 0 : line.size() + 1;
  line = line.leftJustified(std::max(wanted, free)) + text;
}

QStringList LinesOf(const Band& band, const Page& page) {
  QStringList lines;
  for (const auto& row : band.ItemRows()) {
    QStringList row_lines;
    for (const Item* item : row) {
      row_lines.resize(std::max<qsizetype>(row_lines.size(), item->lines.size()));
      for (size_t i = 0; i < item->lines.size(); ++i) {
        Put(row_lines[i], item->lines[i].text, *item, page);
      }
    }
    lines += row_lines;
  }
  return lines;
}

QString ProseLineOf(const Band& band) {
  QString line;
  for (const Item& run : band.items) line += run.text;
  return line;
}

}  // namespace

QByteArray PlainTextOf(const QString&, const Pages& pages) {
  QStringList texts;
  for (const Page& page : pages) {
    QStringList lines;
    for (const Band& band : page.bands) {
      if (band.role == Role::PageFooter) lines << QString();
      lines += band.is_prose() ? QStringList{ProseLineOf(band)} : LinesOf(band, page);
    }
    texts << lines.join(u'\n') + u'\n';
  }
  return texts.join(u'\f').toLocal8Bit();
}

}  // namespace meldrux::print
