#include "platform/db/field.h"

#include <cmath>
#include <limits>

#include "platform/formats/latvian.h"
#include "platform/formats/windows1257.h"

namespace meldrux {
namespace {

// No amount, rate or count of a payroll comes near this, and a larger one loses its cents.
constexpr double kLargestNumber = 999'999'999.99;

class Fitter {
 public:
  Fitter(const Column& column, const QString& label) : column_(column), label_(label) {}

  double Number(const QVariant& value) const {
    bool is_number = false;
    const std::optional<double> number =
        IsText(value) ? ParseNumber(value.toString()) : value.toDouble(&is_number);
    if (!number || !(is_number || IsText(value)) || !std::isfinite(*number)) {
      Refuse("ir jāievada skaitlis");
    }
    if (std::abs(*number) > kLargestNumber) Refuse("ievadītais skaitlis ir pārāk liels");
    return *number;
  }

  int Integer(const QVariant& value) const {
    const double number = Number(value);
    if (IsText(value) && number != std::trunc(number)) Refuse("ir jāievada vesels skaitlis");
    const double most = column_.size == sizeof(qint16) ? std::numeric_limits<qint16>::max()
                                                       : std::numeric_limits<int>::max();
    if (std::abs(number) > most) Refuse("ievadītais skaitlis ir pārāk liels");
    return static_cast<int>(std::lround(number));
  }

  QDate Date(const QVariant& value) const {
    const QDate date = IsText(value) ? ParseDate(value.toString()) : value.toDate();
    if (!date.isValid()) Refuse("ir jāievada datums (dd.mm.gggg)");
    return date;
  }

  QString Text(const QVariant& value) const {
    if (value.typeId() == QMetaType::Bool) return value.toBool() ? "T" : "F";
    QString text = ValueText(value);
    if (column_.size > 0 && text.size() > column_.size) {
      Refuse(QString("drīkst būt ne vairāk kā %1 rakstzīmes").arg(column_.size));
    }
    if (column_.table.isEmpty()) return text;
    for (const char32_t character : text.toUcs4()) {
      if (QChar::requiresSurrogates(character) || !ToWindows1257(QChar(character))) {
        Refuse(QString("nevar saglabāt rakstzīmi \"%1\"").arg(QString::fromUcs4(&character, 1)));
      }
    }
    return text;
  }

  static bool IsText(const QVariant& value) { return value.typeId() == QMetaType::QString; }

 private:
  [[noreturn]] void Refuse(const QString& why) const {
    throw FieldError(column_.name, QString("Laukā \"%1\" %2.").arg(label_, why));
  }

  const Column& column_;
  const QString& label_;
};

// Whether it stands for no value: an empty text, or no date. A number is never one, and is not
// made text to find that out.
bool IsBlank(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
      return false;
    case QMetaType::QDate:
      return !value.toDate().isValid();
    default:
      return ValueText(value).trimmed().isEmpty();
  }
}

}  // namespace

QVariant FitToColumn(const QVariant& value, const Column& column, const QString& label) {
  if (!value.isValid()) return value;
  const Fitter fitter(column, label);
  if (column.type == ColumnType::Text || column.type == ColumnType::TextBlob) {
    return fitter.Text(value);
  }
  if (column.type == ColumnType::Blob) return value.toByteArray();
  if (IsBlank(value)) return Null();
  if (column.type == ColumnType::Date) return fitter.Date(value);
  if (column.type == ColumnType::Integer) return fitter.Integer(value);
  return fitter.Number(value);
}

}  // namespace meldrux
