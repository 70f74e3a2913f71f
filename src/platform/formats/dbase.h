#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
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

// The records a table read may hold, as many as the lines of a CSV time sheet: a time sheet has one
// an employee, 10,000 in a large company, and each costs its import a line in the progress window,
// some 20 µs; a table of 600,000 records took 17 s through the window, and the order of 10 million,
// each of a few bytes, 15 s and many times the file's size.
constexpr qint64 kDbaseRecords = 100'000;

// Which fields of a table its reader keeps: the first, whatever its name, and those named, in any
// letter case. A table may hold two thousand fields; a reader needs a few of them.
struct DbaseFieldChoice {
  bool first = false;
  QStringList names;
};

// A table that another program made, read where its bytes lie: the fields chosen, and the records
// that are not marked deleted, in the file's order. A value is read only when it is asked for, so a
// table costs little more than its bytes however its records fall. Character and numeric fields are
// read as they stand, without the blanks that fill them; dates as yyyyMMdd; text in Windows-1257.
//
//   const QByteArray bytes = ReadIncomingFile(path, 64);
//   const DbaseRecords table = DbaseRecords::Parse(path, bytes, {.names = {"tabeles"}});
//   for (int row = 0; row < table.RecordCount(); ++row) table.Text(row, "tabeles");
class DbaseRecords {
 public:
  // Throws an Error that names the file, `path`, and says what is wrong when the bytes are no dBASE
  // table: among them a table with a field of no width, or with fields that its records cannot
  // hold.
  static DbaseRecords Parse(const QString& path, const QByteArray& bytes,
                            const DbaseFieldChoice& choice);

  // The fields kept, in the table's order.
  const std::vector<DbaseField>& Fields() const { return fields_; }
  int RecordCount() const { return static_cast<int>(records_.size()); }
  // The kept field's place, looked up without regard to letter case; -1 when there is none.
  int FieldIndex(const QString& name) const;
  bool HasField(const QString& name) const { return FieldIndex(name) >= 0; }
  // Throws the Error of Text, naming the file and the field, when the table lacks it.
  void RequireField(const QString& name) const;
  // Throws an Error naming the file and the field when the table lacks it.
  QString Text(int record, const QString& field) const;
  QString Text(int record, int field) const;

 private:
  QString path_;
  QByteArray bytes_;
  std::vector<DbaseField> fields_;
  std::vector<int> offsets_;  // of each kept field within its record
  int header_length_ = 0;
  int record_length_ = 0;
  std::vector<quint32> records_;  // the place of each record kept among the file's records
};

}  // namespace meldrux
