#pragma once

#include <QString>
#include <QVariant>
#include <compare>
#include <map>

namespace meldrux {

struct CellStyle {
  enum class Align { Natural, Left, Center, Right };

  bool bold = false;
  bool italic = false;
  bool wrap = false;
  Align align = Align::Natural;
  int decimals = -1;  // Of a number; as many as it takes when negative.

  auto operator<=>(const CellStyle&) const = default;
};

// An Office Open XML workbook, kept in memory until it is saved. Cells go to its last sheet.
class Workbook {
 public:
  // The name is made fit for a sheet: at most 31 characters, none of them one of []:*?/\.
  explicit Workbook(const QString& sheet_name = {});

  // A sheet without a name is "Sheet" and its number: "Sheet2" for the second.
  void AddSheet(const QString& name = {});
  int SheetCount() const { return static_cast<int>(sheets_.size()); }

  // Rows and columns count from 0. A number stays a number and a QDate a date; all else is text,
  // never a formula. NULL leaves the cell empty.
  void Set(int row, int column, const QVariant& value, const CellStyle& style = {});
  void SetColumnWidth(int column, double characters) { sheets_.back().widths[column] = characters; }

  // Both throw an Error when the workbook cannot be made.
  QByteArray Bytes() const;
  // Writes the file whole, or leaves what was there.
  void Save(const QString& path) const;

 private:
  struct Cell {
    int row;
    int column;
    QVariant value;
    CellStyle style;
  };
  struct Sheet {
    QString name;
    std::vector<Cell> cells;
    std::map<int, double> widths;
  };

  std::vector<Sheet> sheets_;
};

// What workbooks killed while they were being made left in the temporary folder: they hold the
// employees' names, personal codes and pay.
void RemoveAbandonedWorkbooks();

}  // namespace meldrux
