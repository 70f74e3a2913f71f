#include "platform/printing/exports.h"

namespace meldrux::print {
namespace {

// Narrower than most printed letters, so that a column's text ends before the next column starts.
constexpr double kLetterWidth = 1.5;
// Small print, such as a total squeezed into its column, needs narrower letters to stay there; the
// pages are then written wider, down to letters half as wide.
constexpr double kLetterStep = 0.05;
constexpr int kNarrowerSteps = 15;

// One line of fixed-pitch letters, filled from the left.
class LetterLine {
 public:
  // A text that would run into the one before it is moved on, and counted.
  void Put(const QString& text, qsizetype start, int& moved) {
    const qsizetype free = text_.isEmpty() ? 0 : text_.size() + 1;
    if (free > 0 && start < free) ++moved;
    text_ = text_.leftJustified(std::max(start, free)) + text;
  }
  const QString& text() const { return text_; }

 private:
  QString text_;
};

// Where a line of an item begins in letters of `width`, aligned in its box as it is in print.
qsizetype StartOf(const Item& item, const TextLine& line, const Page& page, double width) {
  const double left = (line.rect.left() - page.body.left()) / width;
  const double right = (line.rect.right() - page.body.left()) / width;
  const qsizetype size = line.text.size();
  switch (item.align) {
    case Align::Left:
      return qRound(left);
    case Align::Right:
      return qRound(right) - size;
    case Align::Centre:
      break;
  }
  return qRound((left + right - size) / 2);
}

QStringList LinesOf(const Band& band, const Page& page, double width, int& moved) {
  QStringList lines;
  for (const auto& row : band.ItemRows()) {
    std::vector<LetterLine> row_lines;
    for (const Item* item : row) {
      row_lines.resize(std::max(row_lines.size(), item->lines.size()));
      for (size_t i = 0; i < item->lines.size(); ++i) {
        const TextLine& line = item->lines[i];
        row_lines[i].Put(line.text, StartOf(*item, line, page, width), moved);
      }
    }
    for (const LetterLine& line : row_lines) lines << line.text();
  }
  return lines;
}

QString ProseLineOf(const Band& band) {
  QString line;
  for (const Item& run : band.items) line += run.text;
  return line;
}

// The pages' texts, and how many of them had to be moved off their places.
std::pair<QStringList, int> Written(const Pages& pages, double width) {
  QStringList texts;
  int moved = 0;
  for (const Page& page : pages) {
    QStringList lines;
    for (const Band& band : page.bands) {
      if (band.role == Role::PageFooter) lines << QString();
      lines += band.is_prose() ? QStringList{ProseLineOf(band)} : LinesOf(band, page, width, moved);
    }
    texts << lines.join(u'\n') + u'\n';
  }
  return {texts, moved};
}

}  // namespace

// The letters are as wide as lets every text keep its place under its column, when some width
// does; otherwise as wide as moves the fewest.
QByteArray PlainTextOf(const QString&, const Pages& pages) {
  auto best = Written(pages, kLetterWidth);
  for (int step = 1; best.second > 0 && step <= kNarrowerSteps; ++step) {
    auto written = Written(pages, kLetterWidth - step * kLetterStep);
    if (written.second < best.second) best = std::move(written);
  }
  return best.first.join(u'\f').toLocal8Bit();
}

}  // namespace meldrux::print
