#pragma once

#include <QString>
#include <QStringList>

// The user's own settings: named integers and texts in sections. The empty section is the
// program's own. Names may hold any character and are compared without regard to case. Reading
// never fails and writing reports nothing; the file is readable by its owner alone.

namespace meldrux {

// -1 when the value is missing or is a text.
int RegReadInt(const QString& name, const QString& section = {});
// Empty when the value is missing or is an integer.
QString RegReadString(const QString& name, const QString& section = {});
bool RegValueExists(const QString& name, const QString& section = {});

void RegWriteInt(int value, const QString& name, const QString& section = {});
void RegWriteString(const QString& value, const QString& name, const QString& section = {});
void RegDeleteValue(const QString& name, const QString& section = {});

// In the order in which the values were first written.
QStringList RegGetValueNames(const QString& section);

QString SettingsFile();

// Throws an Error naming the file when it is there but cannot be read, before anything is written
// over what it holds. No file at all is a first start.
void RequireReadableSettings();

}  // namespace meldrux
