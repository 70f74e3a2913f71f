#pragma once

#include "platform/printing/page.h"
#include "platform/printing/table.h"
#include "platform/printing/typesetter.h"

namespace meldrux::print {

// Runs a table's code over its rows, finds the widths of its columns, and gives out its bands.
class TableLayout {
 public:
  struct Placement {
    Role role = Role::Body;
    bool new_page = false;
    bool keep_with_next = false;
  };

  TableLayout(const TablePlan& plan, const Look& look, double width, Typesetter& typesetter);

  // Gives the bands away, so it is called once.
  void ForEachBand(const std::function<void(const Box&, const Placement&)>& take);

 private:
  using Range = TablePlan::Range;

  enum class Kind { Captions, Row, Totals, Free, Closing };
  struct Entry {
    Kind kind;
    Placement placement;
    Style style;
    std::vector<Box> cells;  // of a row or of totals, one for each column
    Box box;                 // a free band, or the label of totals
  };
  struct Column {
    const TablePlan::ColumnPlan* plan;
    QStringList caption;  // by level
    bool numeric = false;
    WidthRange content;
    double caption_width = 0;
    double width = 0;
    double gutter = 0;
    std::vector<double> numbers;  // by row, in a column with a total

    Align align() const {
      return plan->style.look.align.value_or(numeric ? Align::Right : Align::Left);
    }
  };

  void AddGroups(size_t level, Range rows);
  void AddGroup(size_t level, Range rows);
  void AddRow(size_t row);
  void AddTotals(const TablePlan::TotalsPlan& totals, Range rows);
  void AddCaptions();
  void AddFree(Box box, bool keep_with_next);
  void Dress(std::vector<Box>& cells) const;

  void MeasureColumns();
  void AddGutters(std::span<Column> line) const;
  void ShareWidth(std::span<Column> line);

  Box CaptionsBox() const;
  Box CaptionLevel(Range columns, qsizetype level) const;
  Box CaptionCell(const Column& column, const QString& text) const;
  Box CellsBox(Entry& entry) const;
  Box Cell(Box cell, double width) const;
  Box BandOf(Entry& entry, const Entry* next) const;
  double WidthOf(Range columns) const;

  const TablePlan& plan_;
  const Look look_;
  const double width_;
  Typesetter& typesetter_;

  std::vector<Column> columns_;
  std::vector<Range> lines_;  // of columns
  std::deque<Entry> entries_;
  int row_number_ = 0;
};

}  // namespace meldrux::print
