// SPDX-License-Identifier: GPL-3.0-or-later
// Error codes and their texts through mciGetErrorString.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "platform/mci/mci.h"

namespace {

// Checks the lookup of error texts from MCIERR_BASE up to but not including MCIERR_END, then with
// numbers outside that range and with buffers too small for the text.
TEST(ErrorTextTest, EveryCodeHasItsOwnText) {
  std::set<std::string> texts;
  for (unsigned code = MCIERR_BASE; code < MCIERR_END; ++code) {
    char text[256] = "untouched";
    ASSERT_TRUE(mciGetErrorString(code, text, sizeof text)) << code;
    EXPECT_GT(std::strlen(text), 10u) << code;
    // The second member of insert's result is false when the set already holds the text, so two
    // codes sharing one fail here.
    EXPECT_TRUE(texts.insert(text).second) << "same text twice: " << text;
  }
  char text[64];
  EXPECT_TRUE(mciGetErrorString(0, text, sizeof text));
}

TEST(ErrorTextTest, UnknownNumbersAreRefusedAndLeaveTheBuffer) {
  // MCIERR_BASE - 1 and MCIERR_END lie directly outside the range, which catches a bound that is
  // off by one.
  for (unsigned code : {1u, MCIERR_BASE - 1, static_cast<unsigned>(MCIERR_END), 0xFFFFFFFFu}) {
    char text[32] = "untouched";
    EXPECT_FALSE(mciGetErrorString(code, text, sizeof text)) << code;
    EXPECT_STREQ(text, "untouched");
  }
}

TEST(ErrorTextTest, TextIsCutToTheBuffer) {
  char text[8];
  std::memset(text, 'x', sizeof text);
  ASSERT_TRUE(mciGetErrorString(MCIERR_UNKNOWN_DEVICE, text, sizeof text));
  EXPECT_EQ(std::strlen(text), 7u);
  char one[1] = {'x'};
  ASSERT_TRUE(mciGetErrorString(MCIERR_UNKNOWN_DEVICE, one, 1));
  EXPECT_EQ(one[0], '\0');
}

}  // namespace
