#include "core/amount_in_words.h"

#include "support/test.h"

namespace meldrux {
namespace {

TEST(AmountsInWords, AreSpelledWithTheirOddBlanks) {
  const struct {
    double amount;
    const char* currency;
    const char* text;
  } cases[] = {
      {1234.56, "EUR", " Viens tūkstotis divi simti trīsdesmit četri EUR piecdesmit  seši  centi"},
      {-21.01, "", " Divdesmit viens EUR  viens  cents"},
      {11.11, "eur", " Vienpadsmit EUR vienpadsmit   centi"},
      {400, "", " Četri simti EUR  00 centi"},
      {11000, "", " Vienpadsmit tūkstoši EUR  00 centi"},
      {1000110, "", " Viens miljons viens simts desmit EUR  00 centi"},
      {2021000.01, "LVL", " Divi miljoni divdesmit viens tūkstotis LVL  viens  santīmi"},
      {0.25, "", "** Nulle EUR divdesmit  pieci  centi"},
      {0.999, "", " Viens EUR  00 centi"},
      {5, "GBP", " Pieci GBP  00 "},
      {0, "LVL", " 0 lati 0 santīmi"},
      {0, "GBP", "0 GBP 0 pence"},
      {0.004, "USD", " 0 EUR 0 centi"},
      {1e9, "", " 0 EUR 0 centi"},
  };
  for (const auto& c : cases) EXPECT_EQ(AmountInWords(c.amount, c.currency, "pence"), c.text);
}

}  // namespace
}  // namespace meldrux
