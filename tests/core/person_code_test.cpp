#include "core/person_code.h"

#include <gtest/gtest.h>

namespace meldrux {
namespace {

TEST(PersonCode, DropsTheHyphenOnly) {
  EXPECT_EQ(PersonCode("010180-12345"), "01018012345");
  EXPECT_EQ(PersonCode("01018012345"), "01018012345");
  EXPECT_EQ(PersonCode("32111122222 "), "32111122222");
  EXPECT_EQ(PersonCode(""), "");
}

}  // namespace
}  // namespace meldrux
