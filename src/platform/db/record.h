#pragma once

#include <QAnyStringView>
#include <QDate>
#include <QList>
#include <QVariant>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace meldrux {

// NULL is the invalid QVariant. Other values are int, double, QString, QDate and QByteArray.
inline QVariant Null() { return {}; }

// A value under the name of its parameter or column. An enum goes as its number; no date and an
// empty optional go as NULL; a bool goes as 1 or 0, or to a text column as "T" or "F".
struct Param {
  template <class T>
  Param(QString name, const T& value) : name(std::move(name)), value(ToValue(value)) {}

  template <class T>
  static QVariant ToValue(const T& value) {
    if constexpr (std::is_enum_v<T>) {
      return static_cast<int>(value);
    } else if constexpr (requires { value.has_value(); }) {
      return value ? ToValue(*value) : Null();
    } else if constexpr (std::is_same_v<T, QDate>) {
      return value.isValid() ? QVariant(value) : Null();
    } else {
      return QVariant(value);
    }
  }

  QString name;
  QVariant value;
};
using Params = std::vector<Param>;

enum class ColumnType { Integer, Number, Text, Date, Blob, TextBlob };

struct Column {
  QString name;  // In capitals.
  ColumnType type = ColumnType::Text;
  int size = 0;  // The characters of a text, 0 for any number; the bytes of an integer.
  bool nullable = true;
  QString table;   // Where the value is stored; empty for an expression.
  QString origin;  // Its name there.

  bool IsBlob() const { return type == ColumnType::Blob || type == ColumnType::TextBlob; }
};

// The columns of a result, found by name in any case. Of two with one name the first is found.
class Columns {
 public:
  Columns() = default;
  Columns(std::initializer_list<Column> columns);

  void Add(Column column);
  int Count() const { return static_cast<int>(columns_.size()); }
  const Column& operator[](int index) const { return columns_[index]; }
  // -1 when there is none.
  int Find(QAnyStringView name) const;
  // Throws when there is none.
  int IndexOf(QAnyStringView name) const;
  bool HasRepeatedNames() const { return indexes_.size() != columns_.size(); }

  auto begin() const { return columns_.begin(); }
  auto end() const { return columns_.end(); }

 private:
  // Looked up by a view of the name, which need not be made a string.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
  };

  std::vector<Column> columns_;
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> indexes_;
};

// Named values: a row of a result, or the current row of a data set. NULL reads as 0, false, the
// empty text or no date; ask IsNull where that matters. An unknown name throws.
class Record {
 public:
  virtual ~Record() = default;
  virtual QVariant Value(QAnyStringView name) const = 0;

  virtual bool IsNull(QAnyStringView name) const { return !Value(name).isValid(); }
  // A fraction is cut off.
  int Int(QAnyStringView name) const;
  double Double(QAnyStringView name) const;
  // CHAR comes without its padding, VARCHAR as it is; numbers and dates in their Latvian form.
  QString Text(QAnyStringView name) const;
  QDate Date(QAnyStringView name) const;
  // Set when it is "T", "1" or a number other than 0.
  bool Flag(QAnyStringView name) const;
  QByteArray Bytes(QAnyStringView name) const;

  template <class Enum>
  Enum As(QAnyStringView name) const {
    return static_cast<Enum>(Int(name));
  }

 protected:
  Record() = default;
  Record(const Record&) = default;
  Record& operator=(const Record&) = default;
};

// One row, cheap to copy. The default row stands for "no row": false, and NULL under every name.
class Row : public Record {
 public:
  Row() = default;
  Row(std::shared_ptr<const Columns> columns, QVariantList values);
  // A row made in memory: Row::Of({{"NOS", "Kopā"}, {"SUMMA", total}}).
  static Row Of(const Params& values);

  explicit operator bool() const { return columns_ != nullptr; }
  QVariant Value(QAnyStringView name) const override;
  bool Has(QAnyStringView name) const { return columns_ && columns_->Find(name) >= 0; }
  // Changes this copy only; a name that the row lacks is added to it.
  void Set(const Param& value);

  const Columns& Layout() const;
  const QVariantList& Values() const { return values_; }
  void SetAt(int index, QVariant value) { values_[index] = std::move(value); }

 private:
  std::shared_ptr<const Columns> columns_;
  QVariantList values_;
};
using Rows = std::vector<Row>;

// The text of a value as Record::Text gives it.
QString ValueText(const QVariant& value);

// Whether two values are the same, a number or a flag in whichever form it is held.
bool SameValue(const QVariant& a, const QVariant& b);

}  // namespace meldrux
