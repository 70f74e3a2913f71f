#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVariant>
#include <vector>

// dBASE tables, as banks' programs read them: dBASE III records with Windows-1257 text.

namespace meldrux {

struct DbaseField {
  enum Type : char { Text = 'C', Date = 'D', Number = 'N' };

  QString name;  // At most ten letters; written in capitals.
  Type type = Text;
  int width = 0;  // Dates are always eight wide.
  int decimals = 0;
};

// A whole table, built in memory and written in one step.
//
//   DbaseTable table({{"ID", DbaseField::Text, 5}, {"AMOUNT", DbaseField::Number, 20, 2}});
//   table.AddRecord({"1", 12.5});
//   WriteWholeFile(path, table.Bytes(Today()));
class DbaseTable {
 public:
  explicit DbaseTable(std::vector<DbaseField> fields);

  // A value for each field, in their order: a text is cut to its field, a date or a number fills
  // a field of its kind, and an empty value leaves the field blank.
  void AddRecord(const std::vector<QVariant>& values);
  int RecordCount() const { return static_cast<int>(records_.size()); }

  // The file's bytes; `updated` goes into its header.
  QByteArray Bytes(QDate updated) const;

 private:
  QByteArray FieldBytes(const DbaseField& field, const QVariant& value) const;

  std::vector<DbaseField> fields_;
  std::vector<QByteArray> records_;
  int record_length_ = 1;  // The deletion mark comes first.
};

}  // namespace meldrux
