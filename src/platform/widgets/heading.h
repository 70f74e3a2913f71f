#pragma once

#include <QLabel>

namespace meldrux {

// The large line at the top of a window.
inline QLabel* WindowHeading(const QString& text) {
  auto* label = new QLabel(text);
  QFont font = label->font();
  font.setPointSizeF(font.pointSizeF() * 1.3);
  font.setBold(true);
  label->setFont(font);
  return label;
}

}  // namespace meldrux
