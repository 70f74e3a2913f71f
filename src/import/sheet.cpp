#include "import/sheet.h"

#include <algorithm>
#include <cmath>

#include "platform/formats/latvian.h"
#include "platform/formats/text.h"
#include "platform/host/error.h"

namespace meldrux {
namespace {

// Up to this, a whole number is written with all its digits.
constexpr double kLargestWhole = 1e15;

bool IsWhole(double value) { return value == std::floor(value) && std::abs(value) < kLargestWhole; }

// "A", "B", ... "AA": the column as the spreadsheet program names it.
QString ColumnName(int position) {
  QString name;
  for (int rest = position + 1; rest > 0; rest = (rest - 1) / 26) {
    name.prepend(QChar(u'A' + (rest - 1) % 26));
  }
  return name;
}

std::optional<double> NumberOf(const SheetCell& cell) {
  switch (cell.kind) {
    case SheetCell::Kind::Number:
    case SheetCell::Kind::Date:
      return cell.number;
    case SheetCell::Kind::Text:
      // Read when the text was, once for all the cells that show it.
      return cell.reads_as_number ? std::optional(cell.number) : std::nullopt;
    case SheetCell::Kind::Empty:
    case SheetCell::Kind::NoResult:
    case SheetCell::Kind::Error:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

const SheetCell& SheetRecord::Cell(int position) const {
  if (position >= width_) {
    throw Error(QString("Lapā ir %1 kolonnas, bet importam vajag vismaz %2.")
                    .arg(width_)
                    .arg(position + 1));
  }
  const SheetCell& cell = Stored(position);
  // What the user sees in such a cell is not in the file, and no value stands in for it.
  if (cell.kind == SheetCell::Kind::NoResult) {
    throw Error(QString("Lapas %1. rindā, kolonnā %2: formulai nav saglabāta rezultāta; "
                        "atveriet failu izklājlapu programmā un saglabājiet to vēlreiz.")
                    .arg(line_)
                    .arg(ColumnName(position)));
  }
  if (cell.kind == SheetCell::Kind::Error) {
    const QString name = texts_->Of(cell);
    throw Error(QString("Lapas %1. rindā, kolonnā %2: šūnā ir kļūda%3.")
                    .arg(line_)
                    .arg(ColumnName(position), name.isEmpty() ? "" : " " + ShownValue(name)));
  }
  return cell;
}

const SheetCell& SheetRecord::Stored(int position) const {
  static const SheetCell kEmpty;
  const auto found = std::ranges::lower_bound(cells_, position, {}, &SheetCell::column);
  return found != cells_.end() && found->column == position ? *found : kEmpty;
}

void SheetRecord::Refuse(int position, const QString& what) const {
  throw Error(QString("Lapas %1. rindā, kolonnā %2: \"%3\" %4.")
                  .arg(line_)
                  .arg(ColumnName(position), ShownValue(Text(position)), what));
}

QString SheetRecord::Text(int position) const {
  const SheetCell& cell = Cell(position);
  switch (cell.kind) {
    case SheetCell::Kind::Text:
      return texts_->Of(cell);
    case SheetCell::Kind::Number:
      if (IsWhole(cell.number)) return QString::number(qint64(cell.number));
      return FormatNumber(cell.number);
    case SheetCell::Kind::Date:
      return FormatDate(cell.date);
    case SheetCell::Kind::Empty:
    case SheetCell::Kind::NoResult:
    case SheetCell::Kind::Error:
      return {};
  }
  return {};
}

double SheetRecord::Number(int position) const {
  const SheetCell& cell = Cell(position);
  if (cell.kind == SheetCell::Kind::Empty ||
      (cell.kind == SheetCell::Kind::Text && texts_->Length(cell) == 0)) {
    return 0;
  }
  const auto number = NumberOf(cell);
  if (!number) Refuse(position, "nav skaitlis");
  return *number;
}

bool SheetRecord::IsEmpty(int position) const {
  // As its text would tell, without writing a number or a date out: a long sheet asks this of
  // every cell. A formula without its result, or an error, stops the import here, as it does
  // wherever its cell is read.
  const SheetCell& cell = Cell(position);
  switch (cell.kind) {
    case SheetCell::Kind::Text:
      return cell.blank;
    case SheetCell::Kind::Date:
      return !cell.date.isValid();
    case SheetCell::Kind::Number:
      return false;
    case SheetCell::Kind::Empty:
    case SheetCell::Kind::NoResult:
    case SheetCell::Kind::Error:
      return true;
  }
  return true;
}

bool SheetRecord::IsNumber(int position) const { return NumberOf(Cell(position)).has_value(); }

int SheetRecord::Integer(int position) const {
  const double number = Number(position);
  if (!IsWhole(number) || std::abs(number) > std::numeric_limits<int>::max()) {
    Refuse(position, "nav vesels skaitlis");
  }
  return int(number);
}

int SheetRecord::Key(int position) const {
  if (Text(position).isEmpty()) Refuse(position, "nav ieraksta atslēga");
  return Integer(position);
}

QDate SheetRecord::Date(int position) const {
  const SheetCell& cell = Cell(position);
  switch (cell.kind) {
    case SheetCell::Kind::Date:
      return cell.date;
    case SheetCell::Kind::Number: {
      const QDate date = DateOfSerial(cell.number);
      if (!date.isValid()) Refuse(position, "nav datums");
      return date;
    }
    case SheetCell::Kind::Text: {
      if (texts_->Length(cell) == 0) return DayZero();
      const QDate date = ParseDate(texts_->Of(cell));
      if (!date.isValid()) Refuse(position, "nav datums");
      return date;
    }
    case SheetCell::Kind::Empty:
    case SheetCell::Kind::NoResult:
    case SheetCell::Kind::Error:
      return DayZero();
  }
  return DayZero();
}

ImportSheet::ImportSheet(SheetRows rows) {
  for (size_t row = 1; row < rows.rows.size(); ++row) {
    auto& cells = rows.rows[row];
    // A formula filled down past the data, without its result or with an error there, makes no
    // record of a row that holds nothing else.
    const bool empty = std::ranges::all_of(cells, [](const SheetCell& cell) {
      return cell.kind == SheetCell::Kind::Empty || cell.kind == SheetCell::Kind::NoResult ||
             cell.kind == SheetCell::Kind::Error ||
             (cell.kind == SheetCell::Kind::Text && cell.blank);
    });
    if (!empty) records_.emplace_back(std::move(cells), int(row) + 1, rows.width, rows.texts);
  }
  // Those whose first column is no number come first, as a database orders them. A first column
  // that cannot be read stops the import when the record's turn comes, not here.
  std::ranges::stable_sort(records_, [](const SheetRecord& a, const SheetRecord& b) {
    const auto a_number = NumberOf(a.Stored(0));
    const auto b_number = NumberOf(b.Stored(0));
    if (a_number.has_value() != b_number.has_value()) return !a_number;
    return a_number && *a_number < *b_number;
  });
}

ImportSheet ImportSheet::Read(const QString& path) { return ImportSheet(ReadFirstSheet(path)); }

void ImportSheet::SkipHeading(int column) {
  if (records_.empty()) return;
  const SheetRecord& first = records_.front();
  const auto number = ParseNumber(first.Text(column));
  if (!number || *number != std::floor(*number)) records_.erase(records_.begin());
}

}  // namespace meldrux
