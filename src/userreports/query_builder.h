#pragma once

#include <QDate>

#include "userreports/catalogue.h"

namespace meldrux {

// The five lines of the SELECT of a designer's report: the columns, FROM, WHERE, GROUP BY and
// ORDER BY, each empty when it has nothing. Tables come in by their shown columns, joined by their
// reference columns; a value of a condition becomes a literal of its column's type, or an Error.
QStringList BuildReportSql(const QString& definition, const Catalogue& catalogue);

// A condition's value as a literal of the column's type, or an Error that says what is wrong.
QString ConditionLiteral(const QString& type, const QString& value);

// A condition's date, day first whatever mark parts it, with or without its quotes; no date when
// the value is none.
QDate ConditionDate(const QString& value);

}  // namespace meldrux
