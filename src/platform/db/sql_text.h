#pragma once

#include <QString>
#include <QStringList>

namespace meldrux {

// A statement whose ":name" parameters have become question marks, and their names in order.
struct PositionalSql {
  QString text;
  QStringList names;
};

// Texts and comments are left alone, and so are the body of a block and whole definitions, where
// a colon marks a variable.
PositionalSql ToPositional(const QString& sql);

// The statements of a script, which may change its terminator with SET TERM.
QStringList SplitScript(const QString& script);

// Throws unless `name` is a plain name of a table, column or procedure: names cannot be bound.
const QString& CheckedName(const QString& name);

}  // namespace meldrux
