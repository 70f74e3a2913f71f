#pragma once

#include <deque>
#include <functional>
#include <span>

#include "platform/printing/box.h"

// A list is declared by its columns, groups and totals. Columns are as wide as their content
// needs, captions come again on every page, and a heading is never left alone at a page's foot.
//
//   print::Table table(Db().Select(sql));  // or a std::vector of any struct
//   table.RowNumbers("Nr.");
//   table.Column("Uzvārds", "UZVARDS");  // a field, or &Payment::surname
//   table.Column("Periods|no", "DAT_S");
//   table.Column("Periods|līdz", "DAT_B");
//   table.Column("Likme", [](const Row& row) { return row.Text("TL") == "T" ? "X" : "";
//   }).Centre(); table.Column("Summa", "SUMMA").Mask(print::kMoney).Total();
//   table.GroupBy("ISSTRV").Heading("STRV_NOS").Totals("Kopā struktūrvienībā");
//   table.Totals("KOPĀ").Size(12);
//   printout.Add(table);
//
// A `source` is a field name, a pointer to a member, or a function of the row that gives a text, a
// number, a date or a Box. Each is called exactly once for a row, from left to right.
namespace meldrux::print {

enum class Ruling {
  Rows,  // heavy lines around the captions and under the list, thin ones between rows
  Grid,  // a frame around every cell
  None
};

// One row about to be printed. Its style holds for all its cells; a hidden row gets no number but
// still counts in the totals.
class TableRow : public Styled<TableRow> {
 public:
  // By the order in which the columns were declared.
  Box& operator[](size_t column) { return cells.at(column); }
  Style& style() { return style_; }
  const Style& style() const { return style_; }

  std::vector<Box> cells;
  // Child bands of the table's whole width.
  std::vector<Box> above, below;

 private:
  Style style_;
};

// Sets the style of a part of a table.
class StyleHandle : public Styled<StyleHandle> {
 public:
  explicit StyleHandle(Style& style) : style_(&style) {}
  Style& style() { return *style_; }

 private:
  Style* style_;
};

// What a Table declares, whatever the type of its rows.
class TablePlan : public Styled<TablePlan> {
 public:
  struct Range {
    size_t begin = 0, end = 0;
  };
  struct ColumnPlan {
    QString caption;
    int line = 0;
    Style style;
    bool row_numbers = false;
    std::function<Box(size_t row)> value;
    bool totalled = false;
    std::function<Box(Range)> total;
  };
  struct TotalsPlan {
    std::function<Box(Range)> label;
    Style style{.look = {.bold = true}};
  };
  struct GroupPlan {
    std::function<QVariant(size_t row)> key;
    std::function<Box(Range)> header, footer;
    TotalsPlan totals;
    bool new_page = false, captions = false, restarts_numbers = false;
  };

  TablePlan(const TablePlan&) = delete;
  TablePlan& operator=(const TablePlan&) = delete;

  // The look of the captions, which are bold by default. Hide() leaves them out.
  StyleHandle Captions() { return StyleHandle(caption_style_); }
  // The columns declared from here on make another line of every row, with widths of their own.
  void NextLine() { ++line_; }
  // A row with the totals of the whole list, printed even when the list is empty.
  StyleHandle Totals(const Box& label) {
    totals_.label = [label](Range) { return label; };
    return StyleHandle(totals_.style);
  }

  Style& style() { return style_; }
  const Style& style() const { return style_; }

  Ruling ruling = Ruling::Rows;
  Pen heavy_pen = {0.4, kNavy};
  bool repeats_captions = true;
  // Under the captions a row numbers the columns, from this number on.
  std::optional<int> first_column_number;

 protected:
  explicit TablePlan(size_t row_count) : row_count_(row_count) {}

  ColumnPlan& AddColumn(const QString& caption) {
    return columns_.emplace_back(ColumnPlan{.caption = caption, .line = line_});
  }

  std::deque<GroupPlan> groups_;
  std::function<void(size_t row, TableRow&)> on_row_;

 private:
  friend class TableLayout;

  size_t row_count_;
  std::deque<ColumnPlan> columns_;
  Style style_;
  Style caption_style_{.look = {.bold = true}};
  TotalsPlan totals_;
  int line_ = 0;
};

template <class Source, class T>
auto ValueOf(const Source& source, const T& row) {
  if constexpr (std::is_invocable_v<const Source&, const T&>) {
    return std::invoke(source, row);
  } else {
    return row.Value(source);
  }
}

// The sum of a source over rows, for a footer or a summary of one's own.
template <class Source>
double Sum(const std::ranges::range auto& rows, const Source& source) {
  double sum = 0;
  for (const auto& row : rows) sum += QVariant(ValueOf(source, row)).toDouble();
  return sum;
}

template <class T>
class Table : public TablePlan {
 public:
  using Span = std::span<const T>;

  // Width() fixes a column's width; Fit() keeps it from growing to fill the page; Hide() leaves
  // its place blank. Fill() and Frame() go to each of its cells.
  class ColumnOptions : public Styled<ColumnOptions> {
   public:
    ColumnOptions(const Table& table, ColumnPlan& plan) : table_(&table), plan_(&plan) {}
    Style& style() { return plan_->style; }

    // Rows of totals show the sum of the numbers in this column; a text adds nothing.
    ColumnOptions& Total() { return this->Set(plan_->totalled, true); }
    // Rows of totals show what `total` makes of the Span of their rows.
    ColumnOptions& Total(auto total) {
      plan_->total = table_->OfRows(total);
      return Total();
    }

   private:
    const Table* table_;
    ColumnPlan* plan_;
  };

  class GroupOptions {
   public:
    GroupOptions(const Table& table, GroupPlan& plan) : table_(&table), plan_(&plan) {}

    // The usual header: a source of the group's first row, bold on light grey.
    GroupOptions& Heading(auto source) {
      return Header([source](Span rows) {
        return Box(ValueOf(source, rows.front())).Left().Bold().Fill(kLightGrey);
      });
    }
    // Any band, made by a function of the Span of the group's rows.
    GroupOptions& Header(auto header) { return Set(plan_->header, table_->OfRows(header)); }
    GroupOptions& Footer(auto footer) { return Set(plan_->footer, table_->OfRows(footer)); }
    // A row with the group's totals, before its footer. The label is a text, a Box, or a function
    // of the Span.
    GroupOptions& Totals(auto label) { return Set(plan_->totals.label, table_->OfRows(label)); }
    GroupOptions& OnNewPage(bool on = true) { return Set(plan_->new_page, on); }
    // The captions stand under each header of this group instead of above the list.
    GroupOptions& WithCaptions() { return Set(plan_->captions, true); }
    GroupOptions& RestartNumbers() { return Set(plan_->restarts_numbers, true); }

   private:
    GroupOptions& Set(auto& member, auto value) {
      member = std::move(value);
      return *this;
    }

    const Table* table_;
    GroupPlan* plan_;
  };

  explicit Table(std::vector<T> rows) : TablePlan(rows.size()), rows_(std::move(rows)) {}

  // In a caption "|" parts the levels: neighbours share the upper levels they have in common.
  ColumnOptions Column(const QString& caption, auto source) {
    ColumnPlan& plan = AddColumn(caption);
    plan.value = [this, source](size_t row) { return Box(ValueOf(source, rows_[row])); };
    return {*this, plan};
  }
  // An empty column, to be filled in by hand or by OnRow.
  ColumnOptions Column(const QString& caption) { return {*this, AddColumn(caption)}; }
  ColumnOptions RowNumbers(const QString& caption) {
    ColumnPlan& plan = AddColumn(caption);
    plan.row_numbers = true;
    return ColumnOptions(*this, plan).Fit();
  }

  // A group ends where its key changes, so the rows come sorted. The first group is the outermost.
  GroupOptions GroupBy(auto source) {
    GroupPlan& plan = groups_.emplace_back();
    plan.key = [this, source](size_t row) { return Box(ValueOf(source, rows_[row])).value(); };
    return {*this, plan};
  }

  // Called once for each row, after its cells are made, to change or hide it or them.
  void OnRow(std::function<void(const T&, TableRow&)> change) {
    on_row_ = [this, change](size_t row, TableRow& printed) { change(rows_[row], printed); };
  }

  const std::vector<T>& rows() const { return rows_; }

 private:
  template <class Make>
  std::function<Box(Range)> OfRows(Make make) const {
    if constexpr (std::is_invocable_v<Make, Span>) {
      return [this, make](Range range) {
        return Box(make(Span(rows_).subspan(range.begin, range.end - range.begin)));
      };
    } else {
      return [box = Box(make)](Range) { return box; };
    }
  }

  std::vector<T> rows_;
};

}  // namespace meldrux::print
