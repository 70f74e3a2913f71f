#pragma once

#include "core/data_module.h"
#include "platform/widgets/db_controls.h"

// Controls on the program's current employee.

namespace meldrux {

inline DataSet& CurrentEmployee() { return DataUnitXE().KadriQuery; }

DbEdit* EmployeeEdit(const QString& field);
// For the one digit that follows a salary's cents.
DbEdit* ThirdDecimalEdit(const QString& field);
QLabel* DialogHeading(const QString& text);

// Runs `show` now and whenever the field may have another value, for as long as `owner` lives.
void FollowField(QObject* owner, const QString& field, const std::function<void()>& show);

// Takes over what is typed; throws, with the focus on it, when the surname or the name is missing.
void RequireEmployeeNames();
// Throws when the current employee is one that the database does not have yet.
void RequireSavedEmployee();

}  // namespace meldrux
