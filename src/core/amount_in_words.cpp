#include "core/amount_in_words.h"

#include <QHash>

#include "platform/formats/latvian.h"

namespace meldrux {
namespace {

constexpr double kSmallest = 0.01;
constexpr double kLargest = 999'999'999.99;
constexpr char kEuro[] = "EUR";
constexpr char kNoEuros[] = " 0 EUR 0 centi";

// The tables below are read by one digit.
constexpr const char* kUnits[] = {"",       "viens ", "divi ",    "trīs ",   "četri ",
                                  "pieci ", "seši ",  "septiņi ", "astoņi ", "deviņi "};
constexpr const char* kTeens[] = {"desmit ",       "vienpadsmit ", "divpadsmit ", "trīspadsmit ",
                                  "četrpadsmit ",  "piecpadsmit ", "sešpadsmit ", "septiņpadsmit ",
                                  "astoņpadsmit ", "deviņpadsmit "};
constexpr const char* kTens[] = {"",
                                 "",
                                 "divdesmit ",
                                 "trīsdesmit ",
                                 "četrdesmit ",
                                 "piecdesmit ",
                                 "sešdesmit ",
                                 "septiņdesmit ",
                                 "astoņdesmit ",
                                 "deviņdesmit "};

bool IsTeen(int number) { return number % 100 / 10 == 1; }

// 1, 21 and 101 take the singular; 11 does not.
bool IsSingular(int number) { return number % 10 == 1 && !IsTeen(number); }

QString TensWord(int number) {
  return IsTeen(number) ? kTeens[number % 10] : kTens[number % 100 / 10];
}

QString UnitsWord(int number) { return IsTeen(number) ? "" : kUnits[number % 10]; }

// Up to 999, with what it counts.
QString GroupText(int number, const char* singular = "", const char* plural = "") {
  if (number == 0) return {};
  QString text;
  if (const int hundreds = number / 100) {
    text = QString(kUnits[hundreds]) + (hundreds == 1 ? "simts " : "simti ");
  }
  return text + TensWord(number) + UnitsWord(number) + (IsSingular(number) ? singular : plural);
}

QString CentsText(int cents, const QString& currency) {
  static const QHash<QString, QString> kSubUnits = {
      {kEuro, "centi"}, {"USD", "centi"}, {"DEM", "feniņi"}, {"LVL", "santīmi"}, {"SEK", "ēras"}};
  const QString word = currency == kEuro && IsSingular(cents) ? "cents" : kSubUnits.value(currency);
  if (cents == 0) return " 00 " + word;
  return TensWord(cents) + " " + UnitsWord(cents) + " " + word;
}

QString ZeroText(const QString& currency, const QString& sub_unit) {
  static const QHash<QString, QString> kZeros = {{kEuro, kNoEuros},
                                                 {"USD", " 0 USD 0 centi"},
                                                 {"LVL", " 0 lati 0 santīmi"},
                                                 {"SEK", "0 kronas 0 ēras"}};
  return kZeros.value(currency, QString("0 %1 0 %2").arg(currency, sub_unit));
}

}  // namespace

QString AmountInWords(double amount, const QString& currency, const QString& sub_unit) {
  const QString code = currency.isEmpty() ? kEuro : currency.toUpper();
  amount = std::abs(amount);
  if (amount == 0) return ZeroText(code, sub_unit);
  if (!(amount >= kSmallest && amount <= kLargest)) return kNoEuros;

  const qint64 all_cents = std::llround(RoundTo(amount, 2) * 100);
  const int whole = static_cast<int>(all_cents / 100);
  const QString cents = CentsText(static_cast<int>(all_cents % 100), code);
  if (whole == 0) return "** Nulle " + code + " " + cents;

  QString words = GroupText(whole / 1'000'000, "miljons ", "miljoni ") +
                  GroupText(whole / 1000 % 1000, "tūkstotis ", "tūkstoši ") +
                  GroupText(whole % 1000);
  words[0] = words[0].toUpper();
  return " " + words + code + " " + cents;
}

}  // namespace meldrux
