#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

#include "platform/formats/windows1257.h"

// How the banks' text files lay out their values.

namespace meldrux {

// A tab or a line break would part a field or add a line in a bank's file: each is a blank there.
QString OneLine(const QString& value);
// Left-aligned and padded with blanks to at least `width`; a longer value stays whole.
QString AtLeast(const QString& value, int width);
// Left-aligned in exactly `width`: padded or cut.
QString PadRight(const QString& value, int width);
// "1234,50", "-12,50": two decimals, no thousands, a decimal comma.
QString BankAmount(double amount);

struct BankFile {
  QString path;
  QByteArray bytes;
};

// Files that the bank takes together. Each is written whole beside its old self first, and only
// when all of them are there do they replace what was at their paths: a failure leaves every old
// file as it was. Throws an Error with `cannot_open` when a file cannot be made, and "Ieraksta
// kļūda!" when it cannot be written.
void WriteBankFiles(const std::vector<BankFile>& files,
                    const QString& cannot_open = "Kļūda atverot failu!");

}  // namespace meldrux
