#pragma once

#include <QString>

namespace meldrux {

// An amount, without its sign, as payment documents spell it out: " Divi simti EUR  00 centi". The
// text starts with a blank and has doubled ones. No currency means the euro; `sub_unit` is only for
// a zero in a currency that is not known here.
QString AmountInWords(double amount, const QString& currency = {}, const QString& sub_unit = {});

}  // namespace meldrux
