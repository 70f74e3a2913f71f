#pragma once

#include "core/audit.h"

namespace meldrux {

struct NotePart {
  QString label;
  QString field;
  QString if_empty;
};

// An audit note of labels, each followed by its field's text, with nothing between the parts.
inline AuditNote LabelledNote(std::vector<NotePart> parts) {
  return [parts = std::move(parts)](const Record& row) {
    QString note;
    for (const auto& [label, field, if_empty] : parts) {
      note += label + (row.IsNull(field) ? if_empty : row.Text(field));
    }
    return note;
  };
}

}  // namespace meldrux
