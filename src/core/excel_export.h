#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "platform/formats/workbook.h"

namespace meldrux {

// Dates are written as the text that the caller gives. Only a long text may pass 255 characters.
enum class XlsType { Text = 1, Integer = 3, Float = 6, Date = 9, LongText = 15 };

// "Summa (EUR) %" becomes "Summa__EUR__Proc".
QString CleanColumnName(const QString& name);

// Writes rows of named columns into a workbook, under a row of the names in capitals. It throws
// nothing: it shows its own failures, so that the printout it mirrors can go on.
class TExcelExport {
 public:
  // The new file takes the old one's place when the writer closes, keeping who may read it; closed
  // without a row, the writer removes the old file and makes none. A file that cannot be replaced
  // is told of at once and left as it was. A name without a folder is a file in the user's
  // temporary folder.
  explicit TExcelExport(const QString& file_name);
  // Closes, unless a failure has cut the rows short.
  ~TExcelExport();
  TExcelExport(const TExcelExport&) = delete;
  TExcelExport& operator=(const TExcelExport&) = delete;

  const QString& Path() const { return path_; }

  // Columns added after the first row are ignored.
  void AddColumn(const QString& column, XlsType type);
  // A number may have either decimal mark. An unknown column is ignored.
  void SetValue(const QString& column, const QString& value);
  void SetValue(const QString& column, double value);

  // Writes the values set and empties them; an empty number is 0.
  void WriteRow();
  void WriteRowToSheet(const QString& sheet);

  // Saves the file. True when it is there and holds every row.
  bool Close();

 private:
  struct XLSRecord {
    QString sheet;
    QString name;
    QString value;
    XlsType type;
  };

  void StartSheet();
  std::optional<QVariantList> TakeRow();
  void GiveUp(const QString& reason);

  QString path_;
  QString sheet_;
  std::vector<XLSRecord> columns_;
  std::optional<Workbook> workbook_;
  int rows_ = 0;
  bool finished_ = false;
  bool lost_rows_ = false;
  bool saved_ = false;
  int failures_at_start_ = std::uncaught_exceptions();
};

}  // namespace meldrux
