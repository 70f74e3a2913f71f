#include "platform/printing/page_search.h"

#include "platform/printing/text_metrics.h"

namespace meldrux::print {
namespace {

// A match that a line break runs through is shown by the whole item.
std::vector<QRectF> AreasIn(const Item& item, const QString& text, TextMetrics& metrics) {
  std::vector<QRectF> areas;
  if (!item.text.contains(text, Qt::CaseInsensitive)) return areas;
  for (const TextLine& line : item.lines) {
    const QStringView whole = line.text;
    for (qsizetype at = 0; (at = whole.indexOf(text, at, Qt::CaseInsensitive)) >= 0;
         at += text.size()) {
      areas.emplace_back(line.rect.left() + metrics.Width(item.typeface, whole.first(at)),
                         line.rect.top(), metrics.Width(item.typeface, whole.mid(at, text.size())),
                         line.rect.height());
    }
  }
  if (areas.empty()) areas.push_back(item.rect);
  return areas;
}

}  // namespace

std::vector<Match> FindText(const Pages& pages, const QString& text) {
  std::vector<Match> matches;
  if (text.isEmpty()) return matches;
  TextMetrics metrics;
  for (size_t page = 0; page < pages.size(); ++page) {
    for (const Band& band : pages[page].bands) {
      for (const Item& item : band.items) {
        for (const QRectF& area : AreasIn(item, text, metrics)) {
          matches.push_back({int(page), area.translated(0, band.top)});
        }
      }
    }
  }
  return matches;
}

}  // namespace meldrux::print
