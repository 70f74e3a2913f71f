#pragma once

#include <QString>

// Files attached to an employee. A file stays where it is; only its path is kept.

namespace meldrux {

// The attachments of the employee `:ISN`, without those of requests that are not approved.
QString AttachmentsSql();

// Both need the right to change employees, and do nothing without it.
void AddAttachment(int employee, const QString& description, const QString& path);
void DeleteAttachment(int key);

// Hands the file to the desktop. Throws when it is not there or nothing opens it.
void OpenAttachment(const QString& path);

}  // namespace meldrux
