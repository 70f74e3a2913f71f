#pragma once

#include <functional>

#include "platform/db/data_set.h"

namespace meldrux {

struct AuditEntry {
  QString action;  // "Pievieno", "Labo", "Izlabo", "Dzēš", "Ielogojas", "Aprēķins"...
  QString table;
  QString note;
  int key = 0;
};

// Writes one row of `O_LOG` under the logged-in user's name and commits all that is pending.
void WriteAuditLog(const AuditEntry& entry);
// The columns of the row of `O_LOG` that WriteAuditLog writes for `entry`, for a statement that
// writes it together with what it logs.
Params AuditValues(const AuditEntry& entry);

// The key that the next row of a table will get if nobody else adds one first. Good for showing
// and logging; the row's real key comes from its insert.
int NextGeneratorKey(const QString& generator);

using AuditNote = std::function<QString(const Record&)>;

// Logs every change of a data set: "Labo" when an edit begins; "Izlabo", "Pievieno" or "Dzēš" with
// the write, in its transaction, so that only what the database took is logged, as it was written.
// `edit_note` is for a "Labo" whose note reads differently.
void AuditChanges(DataSet& rows, const AuditNote& note, const AuditNote& edit_note = {});

// A new row shows the key it is likely to get.
void PredictKeys(DataSet& rows);

}  // namespace meldrux
