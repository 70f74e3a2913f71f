#include "platform/db/record.h"

#include "platform/formats/latvian.h"
#include "platform/host/error.h"

namespace meldrux {
namespace {

// Names of columns are ASCII.
std::string Capitals(QAnyStringView name) {
  std::string capitals;
  name.visit([&](auto view) {
    for (const auto character : view) {
      const char ascii = QChar(character).toLatin1();
      capitals += ascii >= 'a' && ascii <= 'z' ? static_cast<char>(ascii - 'a' + 'A') : ascii;
    }
  });
  return capitals;
}

ColumnType TypeOf(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
      return ColumnType::Integer;
    case QMetaType::Double:
      return ColumnType::Number;
    case QMetaType::QDate:
      return ColumnType::Date;
    case QMetaType::QByteArray:
      return ColumnType::Blob;
    default:
      return ColumnType::Text;
  }
}

bool IsSet(const QVariant& flag) {
  if (flag.typeId() != QMetaType::QString) return flag.toDouble() != 0;
  const QString text = flag.toString();
  return text == u"T" || text == u"1";
}

}  // namespace

Columns::Columns(std::initializer_list<Column> columns) {
  for (const Column& column : columns) Add(column);
}

void Columns::Add(Column column) {
  column.name = column.name.toUpper();
  indexes_.emplace(Capitals(column.name), Count());
  columns_.push_back(std::move(column));
}

int Columns::Find(QAnyStringView name) const {
  // Names are looked up for every value read or set: a short one is put in capitals in place.
  constexpr qsizetype kShortName = 64;
  if (name.size() > kShortName) {
    const auto found = indexes_.find(Capitals(name));
    return found == indexes_.end() ? -1 : found->second;
  }
  char capitals[kShortName];
  qsizetype size = 0;
  name.visit([&](auto view) {
    for (const auto character : view) {
      const char ascii = QChar(character).toLatin1();
      capitals[size++] =
          ascii >= 'a' && ascii <= 'z' ? static_cast<char>(ascii - 'a' + 'A') : ascii;
    }
  });
  const auto found = indexes_.find(std::string_view(capitals, size));
  return found == indexes_.end() ? -1 : found->second;
}

int Columns::IndexOf(QAnyStringView name) const {
  const int index = Find(name);
  if (index < 0) throw Error(QString("Lauks %1 nav atrasts.").arg(name.toString()));
  return index;
}

int Record::Int(QAnyStringView name) const { return static_cast<int>(Double(name)); }

double Record::Double(QAnyStringView name) const {
  const QVariant value = Value(name);
  if (value.typeId() == QMetaType::QString) return ParseNumber(value.toString()).value_or(0);
  return value.toDouble();
}

QString Record::Text(QAnyStringView name) const { return ValueText(Value(name)); }

QDate Record::Date(QAnyStringView name) const {
  const QVariant value = Value(name);
  return value.typeId() == QMetaType::QString ? ParseDate(value.toString()) : value.toDate();
}

bool Record::Flag(QAnyStringView name) const { return IsSet(Value(name)); }

QByteArray Record::Bytes(QAnyStringView name) const { return Value(name).toByteArray(); }

Row::Row(std::shared_ptr<const Columns> columns, QVariantList values)
    : columns_(std::move(columns)), values_(std::move(values)) {
  values_.resize(columns_->Count());
}

Row Row::Of(const Params& values) {
  auto columns = std::make_shared<Columns>();
  QVariantList list;
  for (const auto& [name, value] : values) {
    columns->Add({.name = name, .type = TypeOf(value)});
    list << value;
  }
  return {std::move(columns), std::move(list)};
}

QVariant Row::Value(QAnyStringView name) const {
  return columns_ ? values_[columns_->IndexOf(name)] : Null();
}

void Row::Set(const Param& value) {
  if (!Has(value.name)) {
    auto wider = std::make_shared<Columns>(Layout());
    wider->Add({.name = value.name, .type = TypeOf(value.value)});
    *this = Row(std::move(wider), values_);
  }
  values_[columns_->IndexOf(value.name)] = value.value;
}

const Columns& Row::Layout() const {
  static const Columns kNone;
  return columns_ ? *columns_ : kNone;
}

QString ValueText(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Double:
      return FormatNumber(value.toDouble());
    case QMetaType::QDate:
      return FormatDate(value.toDate());
    default:
      return value.toString();
  }
}

bool SameValue(const QVariant& a, const QVariant& b) {
  if (!a.isValid() || !b.isValid()) return a.isValid() == b.isValid();
  if (a.typeId() == b.typeId()) return a == b;
  if (b.typeId() == QMetaType::Bool) return IsSet(a) == b.toBool();
  if (a.typeId() == QMetaType::Bool) return SameValue(b, a);
  return ValueText(a) == ValueText(b);
}

}  // namespace meldrux
