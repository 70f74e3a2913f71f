#pragma once

#include <QValidator>

namespace meldrux {

// Turns what is typed into capitals.
class Capitals : public QValidator {
 public:
  using QValidator::QValidator;

  State validate(QString& text, int&) const override {
    text = text.toUpper();
    return Acceptable;
  }
};

}  // namespace meldrux
