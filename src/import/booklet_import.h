#pragma once

#include <QByteArray>

// The state's file of salary tax booklets: for each employee found by his personal code, the
// booklet's number and validity on his card, his pension and disability flags, and his tax reliefs.

namespace meldrux {

// One transaction: all of it, or nothing when it throws. Records of nobody on the register pass.
// The number of records read that name a person, on the register or not: none when the file is
// written in a layout other than one element a line.
int ImportTaxBooklets(const QByteArray& file);

}  // namespace meldrux
