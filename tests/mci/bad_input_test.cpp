// SPDX-License-Identifier: GPL-3.0-or-later
// Command strings no caller means: far too long ones, and the words left
// beyond an error's code.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/mci/mci_parser.h"
#include "platform/mci/mci_quote.h"
#include "tests/mci/mci_fixture.h"

namespace {

class BadInputTest : public MciTest {};

TEST_F(BadInputTest, ACommandLongerThanAnyRealOneIsRefusedBeforeParsing) {
  // A line of 40 MB once cost gigabytes of words before anything looked at it.
  const std::string huge = "play " + std::string(40u << 20, 'x');
  EXPECT_EQ(Error(huge), MCIERR_COMMAND_TOO_LONG);
  MciCommand parsed;
  EXPECT_EQ(ParseMciCommand(huge, parsed), MCIERR_COMMAND_TOO_LONG);

  // The limit leaves room for a quoted path of PATH_MAX bytes of quotes.
  const std::string quotes = MciQuote(std::string(4096, '"'));
  EXPECT_EQ(Error("open " + quotes + " type waveaudio alias " + quotes), MCIERR_FILE_NOT_FOUND);
  std::string atLimit = "status " + std::string(kMciMaxCommandBytes - 12, 'y') + " mode";
  ASSERT_EQ(atLimit.size(), kMciMaxCommandBytes);
  EXPECT_EQ(Error(atLimit), MCIERR_UNKNOWN_DEVICE);
  EXPECT_EQ(Error(atLimit + " "), MCIERR_COMMAND_TOO_LONG);
}

TEST_F(BadInputTest, ErrorDetailBelongsToTheLatestCommand) {
  char detail[256] = "untouched";
  // A save refused for its target says which and why.
  Reply("open new type waveaudio alias tape2");
  EXPECT_EQ(Error("save tape2 " + MciQuote(dir.Path() + "/none/x.wav")), MCIERR_FILE_WRITE);
  EXPECT_GT(mciGetErrorDetail(detail, sizeof detail), 0u);
  EXPECT_NE(std::string(detail).find(dir.Path() + "/none"), std::string::npos) << detail;
  // The next command, whatever it is, starts without it.
  Reply("status tape2 mode");
  EXPECT_EQ(mciGetErrorDetail(detail, sizeof detail), 0u);
  EXPECT_STREQ(detail, "");
}

TEST_F(BadInputTest, ADamagedMp3IsToldWithItsName) {
  // An MPEG frame header and nothing a decoder can use after it.
  std::string bytes = "\xff\xfb\x90\x64";
  for (int i = 0; i < 3000; ++i) bytes.push_back(static_cast<char>((i * 37) & 0x7f));
  const std::string path = dir.File("damaged.mp3");
  std::ofstream(path, std::ios::binary) << bytes;

  const unsigned error = Error("open " + MciQuote(path) + " type waveaudio alias x");
  char detail[512];
  mciGetErrorDetail(detail, sizeof detail);
  EXPECT_EQ(error, MCIERR_FILE_CORRUPT);
  EXPECT_EQ(std::string(detail).rfind(path + ": ", 0), 0u) << detail;
}

}  // namespace
