#pragma once

#include "platform/widgets/db_controls.h"
#include "platform/widgets/layout.h"

// The kinds of fields that the pages of the employee card are made of.

namespace meldrux {
class ClassifierWindow;
}

namespace meldrux::card {

DbEdit* Money(const QString& field);
DbEdit* Secret(const QString& field);
// The Delete key empties it.
DbEdit* OptionalDay(const QString& field);
DbCheckBox* Flag(const QString& field, const QString& text);
// One of these texts, stored as its place in the list, counted from 1.
DbComboBox* Numbered(const QString& field, const QStringList& texts);
// Any text; these are offered.
DbComboBox* Suggesting(const QString& field, const QStringList& texts);
// "No [ ] līdz [ ]" without its first label.
QLayout* Span(DbEdit* from, const QString& between, DbEdit* to);

// A register that a field of the card refers to.
struct Register {
  const char* field;
  const char* sql;  // The key and the name of every row.
  ClassifierWindow* (*window)(QWidget* owner);
  bool optional = false;
};
// The drop-down list, a button for the register's own window, and for an optional reference one
// that empties it.
QLayout* Reference(const Register& target);

DbLookup* Lookup(const QString& field, const QString& sql);
// Shows the register's window on the field's row and takes the row that it is closed on.
QAbstractButton* PickButton(const Register& target, const QString& hint);
// Enabled while the field refers to something.
QAbstractButton* ClearButton(const QString& field, const QString& hint, const QString& text = {});

// A view of a long text, under a button that opens the editor, as a double click does.
QLayout* LongText(const QString& field, const QString& caption);

}  // namespace meldrux::card
