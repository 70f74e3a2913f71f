#include "platform/formats/latvian.h"

#include "platform/formats/text.h"
#include "platform/formats/windows1257.h"
#include "support/test.h"

namespace meldrux {
namespace {

TEST(Latvian, RoundsHalvesAwayFromZero) {
  const struct {
    double value;
    int decimals;
    double rounded;
  } cases[] = {{2.675, 2, 2.68},     {-2.675, 2, -2.68},  {2.674, 2, 2.67},
               {1.005, 2, 1.01},     {0.000000009, 2, 0}, {-0.5, 0, -1},
               {1.4999999951, 0, 2}, {1.4999999, 0, 1},   {1101 * 0.255, 2, 280.76}};
  for (const auto& c : cases) EXPECT_EQ(RoundTo(c.value, c.decimals), c.rounded) << c.value;
}

TEST(Latvian, FormatsByMask) {
  const struct {
    double value;
    const char *mask, *text;
  } cases[] = {{1101 * 0.255, "#0.00", "280,76"},
               {-0.001, "#0.00", "0,00"},
               {-1234567.5, "#,##0.00", "-1 234 567,50"},
               {7.5, "0.###", "7,5"},
               {8, "0.## st.", "8 st."},
               {0, "#", ""},
               {0, "0.00;-0.00;--", "--"},
               {-3, "00;(00)", "(03)"}};
  for (const auto& c : cases) EXPECT_EQ(FormatMask(c.value, c.mask), c.text) << c.mask;
}

TEST(Latvian, ReadsWhatUsersType) {
  EXPECT_EQ(ParseNumber(" 1 234,5"), 1234.5);
  EXPECT_EQ(ParseNumber("-.5"), -0.5);
  EXPECT_EQ(ParseNumber(QString("+12.\t") + QChar(0xa0)), 12);
  for (const char* bad : {"", "-", "1,2,3", "1e3", "nan", "12a", "--1", "1-", "+.", "1\u20032"}) {
    EXPECT_FALSE(ParseNumber(QString::fromUtf8(bad))) << bad;
  }

  for (const char* text : {"01.03.2024", "1.3.24", "01032024", "2024-03-01", "01.03.2024."}) {
    EXPECT_EQ(ParseDate(text), QDate(2024, 3, 1)) << text;
  }
  for (const char* bad : {"30.02.2024", "01.03", "01.03.202"}) EXPECT_EQ(ParseDate(bad), QDate());
}

TEST(Latvian, ReplacesAndEncodesText) {
  EXPECT_EQ(ReplaceChars("1,5  0", ", ", "."), "1.50");
  EXPECT_EQ(ReplaceAll("a   b", "  ", " "), "a b");
  EXPECT_EQ(ReplaceAll("aa", "a", "ab"), "abab");
  EXPECT_EQ(FindNthDelimiter(';', "a;b;c", 2), 4);
  EXPECT_EQ(FindNthDelimiter(';', "a;b;c", 3), 0);
  EXPECT_EQ(ToWindows1257(QString("Āž€Я")), "\xC2\xFE\x80?");
  EXPECT_EQ(FromWindows1257("\xC2\xFE\x80"), "Āž€");
}

}  // namespace
}  // namespace meldrux
