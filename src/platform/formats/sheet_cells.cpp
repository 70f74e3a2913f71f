#include "platform/formats/sheet_cells.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/formats/latvian.h"

namespace meldrux {
namespace workbook {
namespace {

bool ColumnBefore(const SheetCell& a, const SheetCell& b) { return a.column < b.column; }

// A text longer than this, blanks and all, is no number: a cell may hold 32,767 characters.
constexpr qsizetype kLongestNumberText = 100;

// The characters of a block of the cells' own texts: some tens of blocks at most.
constexpr qsizetype kBlock = qsizetype(1) << 20;
static_assert(kBlock >= workbook_limits::kTextCharacters);
static_assert(workbook_limits::kTextCharacters <= std::numeric_limits<quint16>::max());

// Whether the text is blanks or nothing, and the number it reads as.
void LookAt(QStringView text, SheetCell& cell) {
  cell.blank = std::ranges::all_of(text, [](QChar c) { return c.isSpace(); });
  if (text.size() > kLongestNumberText) return;
  if (const auto number = ParseNumber(text)) {
    cell.reads_as_number = true;
    cell.number = *number;
  }
}

}  // namespace

bool IsDateFormat(int format_id, const QString& code) {
  // The built-in formats of dates and times.
  if ((format_id >= 14 && format_id <= 22) || (format_id >= 27 && format_id <= 36) ||
      (format_id >= 45 && format_id <= 47) || (format_id >= 50 && format_id <= 58)) {
    return true;
  }
  // Of the first section only, before any ";": quoted texts, escaped characters, bracketed colours
  // or conditions, and the characters after "_" and "*" say nothing of dates. An opening quote or
  // bracket that is never closed is a character like any other. Each closing one is looked for
  // once from where the search last ended, so that a code of many "[" and no "]" is read once,
  // not once for each "[".
  const qsizetype end = [&] {
    const qsizetype section = code.indexOf(u';');
    return section < 0 ? code.size() : section;
  }();
  qsizetype next_quote = -1;
  qsizetype next_bracket = -1;
  // The first place at or after `from` that holds `wanted`, or `end`; `found` keeps the last
  // answer, which serves every later `from` up to it.
  const auto find = [&](QChar wanted, qsizetype from, qsizetype& found) {
    if (found < from && found != end) {
      found = from;
      while (found < end && code[found] != wanted) ++found;
    }
    return found;
  };
  for (qsizetype at = 0; at < end; ++at) {
    const QChar c = code[at];
    if (c == u'"' || c == u'[') {
      const qsizetype close =
          c == u'"' ? find(u'"', at + 1, next_quote) : find(u']', at + 1, next_bracket);
      if (close < end) at = close;
    } else if (c == u'\\' || c == u'_' || c == u'*') {
      // The character after it, but not the end of a line.
      if (at + 1 < end && code[at + 1] != u'\n') ++at;
    } else if (c == u'd' || c == u'D' || c == u'y' || c == u'Y') {
      return true;
    }
  }
  return false;
}

SheetCell NumberCell(double value, bool is_date, bool from_1904) {
  if (!is_date) return {.number = value, .kind = SheetCell::Kind::Number};
  // The 1904 system counts from 1 January 1904, which is day 1462 of the other.
  constexpr double kDaysFrom1900To1904 = 1462;
  const double serial = from_1904 ? value + kDaysFrom1900To1904 : value;
  const QDate date = DateOfSerial(serial);
  // The spreadsheet program shows no date for it either, but the number in hashes.
  if (!date.isValid()) return {.number = value, .kind = SheetCell::Kind::Number};
  return {.number = serial, .date = date, .kind = SheetCell::Kind::Date};
}

SheetCell SheetReading::SharedText(QString text) {
  KeepText(text);
  return sheet.texts->SharedCell(std::move(text));
}

SheetCell SheetReading::OwnText(const QString& text, SheetCell::Kind kind) {
  KeepText(text);
  return sheet.texts->OwnCell(text, kind);
}

void SheetReading::PlaceCell(int row, SheetCell cell) {
  // Every cell that the sheet writes is read, whether it stays or not.
  if (++cells_ > workbook_limits::kSheetCells) {
    throw Unreadable(path_,
                     QString("tā lapā ir vairāk nekā %1 šūnu").arg(workbook_limits::kSheetCells));
  }
  sheet.width = std::max(sheet.width, cell.column + 1);
  if (cell.kind == SheetCell::Kind::Empty) return;
  if (int(sheet.rows.size()) <= row) {
    sheet.rows.resize(row + 1);
    unordered_.resize(row + 1);
  }
  auto& cells = sheet.rows[row];
  if (cells.empty() || cells.back().column < cell.column) {
    cells.push_back(std::move(cell));
    return;
  }
  // A cell written again takes the place of the earlier one; a row still in order finds it at
  // once. A row written from right to left is put in order at the end, not cell by cell, which
  // would take time in the square of its cells; until then the later of two cells stands.
  if (!unordered_[row]) {
    const auto place = std::ranges::lower_bound(cells, cell, ColumnBefore);
    if (place->column == cell.column) {
      *place = std::move(cell);
      return;
    }
    unordered_[row] = true;
  }
  cells.push_back(std::move(cell));
}

QString TextTooLong() {
  return QString("kāds tā teksts ir garāks par %1 rakstzīmēm")
      .arg(workbook_limits::kTextCharacters);
}

Error FormatTooLong(const QString& path) {
  return Unreadable(path, QString("kāda tās skaitļu formāta kods ir garāks par %1 rakstzīmēm")
                              .arg(workbook_limits::kNameCharacters));
}

void SheetReading::CheckTextLength(qsizetype length) const {
  if (length > workbook_limits::kTextCharacters) throw Unreadable(path_, TextTooLong());
}

void SheetReading::KeepText(const QString& text) {
  CheckTextLength(text.size());
  characters_ += text.size();
  if (characters_ > workbook_limits::kWorkbookCharacters) {
    throw Unreadable(path_, QString("tā tekstos kopā ir vairāk nekā %1 rakstzīmju")
                                .arg(workbook_limits::kWorkbookCharacters));
  }
}

SheetRows SheetReading::Finish() {
  for (size_t row = 0; row < sheet.rows.size(); ++row) {
    if (!unordered_[row]) continue;
    auto& cells = sheet.rows[row];
    std::ranges::stable_sort(cells, ColumnBefore);
    // Of two cells in one place, the one written later stands.
    auto kept = cells.begin();
    for (auto cell = cells.begin(); cell != cells.end(); ++cell) {
      if (std::next(cell) != cells.end() && std::next(cell)->column == cell->column) continue;
      if (kept != cell) *kept = std::move(*cell);
      ++kept;
    }
    cells.erase(kept, cells.end());
  }
  return std::move(sheet);
}

QString CellName(int row, int column) {
  QString letters;
  for (int rest = column + 1; rest > 0; rest = (rest - 1) / 26) {
    letters.prepend(QChar(u'A' + (rest - 1) % 26));
  }
  return letters + QString::number(row + 1);
}

QString OutsideTheGrid(const QString& cell, int columns, int rows) {
  return QString("%1 ir ārpus lapas, kurā var būt %2 kolonnas un %3 rindas")
      .arg(cell)
      .arg(columns)
      .arg(rows);
}

}  // namespace workbook

QString SheetTexts::Of(const SheetCell& cell) const {
  if (cell.kind != SheetCell::Kind::Text && cell.kind != SheetCell::Kind::Error) return {};
  if (cell.shared_text) return shared_[cell.text];
  if (cell.text_length == 0) return QString("");
  const std::u16string& block = blocks_[cell.text / workbook::kBlock];
  return QStringView(block.data() + cell.text % workbook::kBlock, cell.text_length).toString();
}

SheetCell SheetTexts::SharedCell(QString text) {
  SheetCell cell{
      .text = quint32(shared_.size()), .kind = SheetCell::Kind::Text, .shared_text = true};
  workbook::LookAt(text, cell);
  shared_.push_back(std::move(text));
  return cell;
}

SheetCell SheetTexts::OwnCell(QStringView text, SheetCell::Kind kind) {
  Q_ASSERT(text.size() <= workbook_limits::kTextCharacters);
  SheetCell cell{.text_length = quint16(text.size()), .kind = kind};
  if (kind == SheetCell::Kind::Text) workbook::LookAt(text, cell);
  if (text.isEmpty()) return cell;
  if (blocks_.empty() || blocks_.back().size() + text.size() > size_t(workbook::kBlock)) {
    blocks_.emplace_back().reserve(workbook::kBlock);
  }
  std::u16string& block = blocks_.back();
  cell.text = quint32(qsizetype(blocks_.size() - 1) * workbook::kBlock + qsizetype(block.size()));
  block.append(text.utf16(), text.size());
  return cell;
}

QDate DateOfSerial(double serial) {
  // The days a spreadsheet program shows as dates, from 0.1.1900 to 31.12.9999; NaN is none.
  constexpr double kDaysTo10000 = 2'958'466;
  if (!(serial >= 0 && serial < kDaysTo10000)) return {};
  // Day 60 is 29 February 1900, a day that never was; the days before it come one later.
  constexpr int kFalseLeapDay = 60;
  const auto day = static_cast<qint64>(std::floor(serial));
  return QDate(1899, 12, 30).addDays(day < kFalseLeapDay ? day + 1 : day);
}

}  // namespace meldrux
