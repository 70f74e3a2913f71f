#pragma once

#include "platform/db/record.h"
#include "platform/host/error.h"

namespace meldrux {

// What a data set knows of a field beyond its column.
struct FieldOptions {
  QString label;  // Its name in messages. Forms and grids give theirs to a field that has none.
  QString mask;   // How a number is shown; see FormatMask.
  bool required = false;
};

// A value that its field cannot take.
class FieldError : public Error {
 public:
  FieldError(QString field, QString message)
      : Error(std::move(message)), field_(std::move(field)) {}

  const QString& Field() const { return field_; }

 private:
  QString field_;
};

// The value in the column's own type; a text is read as a Latvian number or date, and a blank one
// is NULL for those. Throws a FieldError that names `label` when the value does not fit.
QVariant FitToColumn(const QVariant& value, const Column& column, const QString& label);

}  // namespace meldrux
