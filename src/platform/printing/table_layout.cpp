#include "platform/printing/table_layout.h"

#include <numeric>

namespace meldrux::print {
namespace {

constexpr Pen kRowPen = {0.1, kGrey};
constexpr double kEmptyColumnWidth = 3;
// One endless word, such as a file's path, is broken rather than let squeeze the other columns.
constexpr double kWidestWholeWord = 50;
// Parts a column that ends at its right from one that starts at its left.
constexpr double kGutter = 2;

Box OneOrDown(std::vector<Box> lines) {
  return lines.size() == 1 ? std::move(lines.front()) : Down(std::move(lines));
}

}  // namespace

TableLayout::TableLayout(const TablePlan& plan, const Look& look, double width,
                         Typesetter& typesetter)
    : plan_(plan),
      look_(look),
      width_(plan.style().shape.width > 0 ? std::min(plan.style().shape.width, width) : width),
      typesetter_(typesetter) {
  for (const auto& column : plan.columns_) {
    const size_t index = columns_.size();
    if (index == 0 || column.line != columns_.back().plan->line) lines_.push_back({index, index});
    ++lines_.back().end;
    columns_.push_back({.plan = &column,
                        .caption = column.caption.split(u'|'),
                        .numeric = column.row_numbers || column.style.look.mask.has_value()});
  }

  const Range all{0, plan.row_count_};
  if (std::ranges::none_of(plan.groups_, &TablePlan::GroupPlan::captions)) AddCaptions();
  AddGroups(0, all);
  if (plan.totals_.label) {
    AddTotals(plan.totals_, all);
    entries_.back().kind = Kind::Closing;
  } else if (plan.ruling == Ruling::Rows && !entries_.empty() &&
             entries_.back().kind == Kind::Row) {
    entries_.back().style.shape.sides |= kBottom;
    entries_.back().style.shape.pen = plan.heavy_pen;
  }

  MeasureColumns();
  for (const Range& line : lines_) {
    const auto columns = std::span(columns_).subspan(line.begin, line.end - line.begin);
    AddGutters(columns);
    ShareWidth(columns);
  }
}

void TableLayout::ForEachBand(const std::function<void(const Box&, const Placement&)>& take) {
  for (; !entries_.empty(); entries_.pop_front()) {
    Entry& entry = entries_.front();
    take(BandOf(entry, entries_.size() > 1 ? &entries_[1] : nullptr), entry.placement);
  }
}

void TableLayout::AddGroups(size_t level, Range rows) {
  if (level == plan_.groups_.size()) {
    for (size_t row = rows.begin; row < rows.end; ++row) AddRow(row);
    return;
  }
  Range group{rows.begin, rows.begin};
  QVariant group_key;
  for (; group.end < rows.end; ++group.end) {
    const QVariant key = plan_.groups_[level].key(group.end);
    // NULL and an empty text are the same key.
    const bool same = key == group_key || key.toString() == group_key.toString();
    if (!same && group.end > group.begin) {
      AddGroup(level, group);
      group.begin = group.end;
    }
    group_key = key;
  }
  if (group.end > group.begin) AddGroup(level, group);
}

void TableLayout::AddGroup(size_t level, Range rows) {
  const TablePlan::GroupPlan& group = plan_.groups_[level];
  // A group that starts a page takes the headers it follows at once along with it, so the break
  // comes before them; where they open the table, it stays under what precedes the table.
  size_t break_at = entries_.size();
  while (break_at > 0 && entries_[break_at - 1].placement.keep_with_next) --break_at;
  const size_t first_entry = entries_.size();
  if (group.restarts_numbers) row_number_ = 0;
  if (group.header) AddFree(group.header(rows), true);
  if (group.captions) AddCaptions();
  AddGroups(level + 1, rows);
  if (group.totals.label) AddTotals(group.totals, rows);
  if (group.footer) AddFree(group.footer(rows), false);
  if (group.new_page && break_at > 0 && first_entry < entries_.size()) {
    entries_[break_at].placement.new_page = true;
  }
}

void TableLayout::AddRow(size_t row) {
  TableRow printed;
  printed.cells.reserve(columns_.size());
  for (const Column& column : columns_) {
    const auto& plan = *column.plan;
    printed.cells.push_back(plan.row_numbers ? Box(row_number_ + 1)
                            : plan.value     ? plan.value(row)
                                             : Box());
  }
  if (plan_.on_row_) plan_.on_row_(row, printed);
  for (size_t i = 0; i < columns_.size(); ++i) {
    const Box& cell = printed.cells.at(i);
    if (cell.is_number()) columns_[i].numeric = true;
    if (columns_[i].plan->totalled) {
      columns_[i].numbers.push_back(cell.is_number() ? cell.value().toDouble() : 0);
    }
  }

  for (Box& child : printed.above) AddFree(std::move(child), true);
  if (!printed.style().shape.hidden) {
    ++row_number_;
    Dress(printed.cells);
    entries_.push_back(
        {.kind = Kind::Row,
         .placement = {.role = Role::Detail, .keep_with_next = !printed.below.empty()},
         .style = printed.style(),
         .cells = std::move(printed.cells)});
  }
  for (Box& child : printed.below) AddFree(std::move(child), false);
}

void TableLayout::AddTotals(const TablePlan::TotalsPlan& totals, Range rows) {
  Entry entry{.kind = Kind::Totals, .style = totals.style, .box = totals.label(rows)};
  for (const Column& column : columns_) {
    if (column.plan->total) {
      entry.cells.push_back(column.plan->total(rows));
    } else if (column.plan->totalled) {
      const auto numbers = column.numbers.begin();
      entry.cells.emplace_back(std::accumulate(numbers + rows.begin, numbers + rows.end, 0.0));
    } else {
      entry.cells.emplace_back();
    }
  }
  Dress(entry.cells);
  entries_.push_back(std::move(entry));
}

void TableLayout::AddCaptions() {
  if (plan_.caption_style_.shape.hidden) return;
  entries_.push_back({Kind::Captions, {.role = Role::ColumnHeader, .keep_with_next = true}});
}

void TableLayout::AddFree(Box box, bool keep_with_next) {
  entries_.push_back(
      {.kind = Kind::Free, .placement = {.keep_with_next = keep_with_next}, .box = std::move(box)});
}

// Gives each cell the style of its column, where it has none of its own.
void TableLayout::Dress(std::vector<Box>& cells) const {
  for (size_t i = 0; i < columns_.size(); ++i) {
    const Style& column = columns_[i].plan->style;
    Style& cell = cells[i].style();
    cell.look = cell.look.Within(column.look);
    cell.shape.indent += column.shape.indent;
    cell.shape.hidden |= column.shape.hidden;
    if (!cell.shape.fill) cell.shape.fill = column.shape.fill;
    if (cell.shape.sides == kNoSide) cells[i].Frame(column.shape.sides, column.shape.pen);
  }
}

void TableLayout::MeasureColumns() {
  const Look caption_look = plan_.caption_style_.look.Within(look_);
  for (Column& column : columns_) {
    const WidthRange caption = typesetter_.Measure(column.caption.last(), caption_look);
    const double least = std::max(caption.least, kEmptyColumnWidth);
    column.content = {least, least};
    column.caption_width = caption.natural;
  }
  for (const Entry& entry : entries_) {
    const Look look = entry.style.look.Within(look_);
    for (size_t i = 0; i < entry.cells.size(); ++i) {
      if (columns_[i].plan->style.shape.width > 0) continue;
      const WidthRange cell = typesetter_.Measure(entry.cells[i], look);
      WidthRange& content = columns_[i].content;
      content = {std::max(content.least, std::min(cell.least, kWidestWholeWord)),
                 std::max(content.natural, cell.natural)};
    }
  }
}

void TableLayout::AddGutters(std::span<Column> line) const {
  for (size_t i = 1; i < line.size() && plan_.ruling != Ruling::Grid; ++i) {
    Column& column = line[i];
    if (line[i - 1].align() != Align::Right || column.align() != Align::Left) continue;
    column.gutter = kGutter;
    column.content = {column.content.least + kGutter, column.content.natural + kGutter};
    column.caption_width += kGutter;
  }
}

// Room goes first to whole words and numbers, then to unwrapped rows, then to unwrapped captions;
// the rest fills the page.
void TableLayout::ShareWidth(std::span<Column> line) {
  const auto is_fixed = [](const Column& column) { return column.plan->style.shape.width > 0; };
  double room = width_;
  for (Column& column : line) {
    column.width = is_fixed(column) ? column.plan->style.shape.width : column.content.least;
    room -= column.width;
  }
  if (room < 0) {
    for (Column& column : line) column.width *= width_ / (width_ - room);
    return;
  }

  // Small wants are met in full; the large ones share what is left.
  const auto grow_towards = [&](auto target) {
    std::vector<std::pair<double, Column*>> wants;
    for (Column& column : line) {
      const double want = target(column) - column.width;
      if (!is_fixed(column) && want > 0) wants.emplace_back(want, &column);
    }
    std::ranges::sort(wants);
    for (size_t i = 0; i < wants.size(); ++i) {
      const double given = std::min(wants[i].first, room / (wants.size() - i));
      wants[i].second->width += given;
      room -= given;
    }
  };
  grow_towards([](const Column& column) { return column.content.natural; });
  grow_towards([](const Column& column) { return column.caption_width; });

  const auto weight = [&](const Column& column) {
    const Shape& shape = column.plan->style.shape;
    return is_fixed(column) || shape.fit ? 0 : column.width * shape.share;
  };
  double weights = 0;
  for (const Column& column : line) weights += weight(column);
  if (weights == 0) return;
  for (Column& column : line) column.width += room * weight(column) / weights;
}

double TableLayout::WidthOf(Range columns) const {
  double width = 0;
  for (size_t i = columns.begin; i < columns.end; ++i) width += columns_[i].width;
  return width;
}

Box TableLayout::Cell(Box cell, double width) const {
  if (plan_.ruling == Ruling::Grid) {
    if (cell.style().shape.hidden) cell = Box();
    if (cell.style().shape.sides == kNoSide) cell.Frame();
  }
  cell.Width(width);
  return cell;
}

Box TableLayout::CaptionCell(const Column& column, const QString& text) const {
  Box cell = Text(text).Hide(column.plan->style.shape.hidden).Indent(column.gutter);
  if (!plan_.caption_style_.look.align) {
    cell.style().look.align = plan_.ruling == Ruling::Grid ? Align::Centre : column.align();
  }
  return Cell(std::move(cell), column.width);
}

Box TableLayout::CaptionLevel(Range columns, qsizetype level) const {
  const auto is_upper = [&](size_t i) { return columns_[i].caption.size() > level + 1; };
  Box row = Across();
  for (Range run{columns.begin, columns.begin}; run.begin < columns.end; run.begin = run.end) {
    const QString& text = columns_[run.end++].caption[level];
    if (!is_upper(run.begin)) {
      row.Add(CaptionCell(columns_[run.begin], text));
      continue;
    }
    while (run.end < columns.end && is_upper(run.end) && columns_[run.end].caption[level] == text) {
      ++run.end;
    }
    Box upper = Text(text).Centre();
    if (plan_.ruling == Ruling::Rows) upper.Frame(kBottom, kRowPen);
    row.Add(Down({Cell(upper, WidthOf(run)), CaptionLevel(run, level + 1)}).Width(WidthOf(run)));
  }
  return row;
}

Box TableLayout::CaptionsBox() const {
  std::vector<Box> lines;
  int number = plan_.first_column_number.value_or(0);
  for (const Range& line : lines_) {
    lines.push_back(CaptionLevel(line, 0));
    if (!plan_.first_column_number) continue;
    Box& numbers = lines.emplace_back(Across());
    for (size_t i = line.begin; i < line.end; ++i) {
      numbers.Add(CaptionCell(columns_[i], QString::number(number++)));
    }
  }
  Box captions = Down(std::move(lines));
  captions.style() = plan_.caption_style_;
  if (!captions.style().look.vertical_align) {
    plan_.ruling == Ruling::Grid ? captions.Middle() : captions.Bottom();
  }
  if (plan_.ruling == Ruling::Rows) captions.Frame(kTop | kBottom, plan_.heavy_pen);
  return captions;
}

// The label of totals takes the place of the columns before the first total.
Box TableLayout::CellsBox(Entry& entry) const {
  std::vector<Box> lines;
  for (const Range& line : lines_) {
    std::vector<Box> cells;
    cells.reserve(line.end - line.begin);
    size_t first = line.begin;
    if (entry.kind != Kind::Row) {
      while (first < line.end && !columns_[first].plan->totalled) ++first;
      if (line.begin > 0 && first == line.end) continue;
      Box label = line.begin == 0 ? std::move(entry.box) : Box();
      if (first > line.begin) {
        cells.push_back(Cell(std::move(label), WidthOf({line.begin, first})));
      } else if (line.begin == 0) {
        lines.push_back(Cell(std::move(label), WidthOf(line)));
      }
    }
    for (size_t i = first; i < line.end; ++i) {
      entry.cells[i].style().shape.indent += columns_[i].gutter;
      cells.push_back(Cell(std::move(entry.cells[i]), columns_[i].width));
    }
    lines.push_back(Across(std::move(cells)));
  }
  Box box = OneOrDown(std::move(lines));
  box.style() = entry.style;
  return box;
}

Box TableLayout::BandOf(Entry& entry, const Entry* next) const {
  Box box = entry.kind == Kind::Captions ? CaptionsBox()
            : entry.kind == Kind::Free   ? std::move(entry.box)
                                         : CellsBox(entry);
  const Shape& shape = box.style().shape;
  if (plan_.ruling == Ruling::Rows && shape.sides == kNoSide) {
    if (entry.kind == Kind::Closing) box.Frame(kTop, plan_.heavy_pen);
    if (entry.kind == Kind::Totals) box.Frame(kTop);
    if (entry.kind == Kind::Row && next && next->kind == Kind::Row) box.Frame(kBottom, kRowPen);
  }
  if (shape.width == 0 && !shape.fit) {
    double widest = 0;
    for (const Range& line : lines_) widest = std::max(widest, WidthOf(line));
    box.Width(widest);
  }
  return box;
}

}  // namespace meldrux::print
