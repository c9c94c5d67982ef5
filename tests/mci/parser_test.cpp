// SPDX-License-Identifier: GPL-3.0-or-later
// The command-string parser: words and quoting, keywords of several words,
// values, and the errors a malformed string gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mci/mci.h"
#include "platform/mci/mci_parser.h"
#include "platform/mci/mci_quote.h"
#include "platform/mci/mci_tokenizer.h"
#include "tests/media/media_test_support.h"

namespace {

// Feeds command strings to the tokenizer and the parser and compares what comes back, without
// opening a device. The tokenizer tests check each word together with its quoted flag. The parser
// tests build on that distinction, since a quoted word is taken as a name even where it spells a
// keyword. Malformed strings are paired with the code they must give, and the remaining tests read
// the fields of the filled command. Several of these parse into the same command object again, so
// a parse must not keep results of the one before.
struct TokenCase {
  const char* text;
  std::vector<std::string> words;
  // Runs parallel to words: entry i says whether word i was written in quotes.
  std::vector<bool> quoted;
};

void PrintTo(const TokenCase& c, std::ostream* os) { *os << c.text; }

class TokenizerTest : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TokenizerTest, SplitsWords) {
  const TokenCase& c = GetParam();
  std::vector<MciToken> tokens;
  ASSERT_EQ(TokenizeMciCommand(c.text, tokens), 0u);
  // Stops the test on a different count, since the loop would otherwise read past the end of the
  // expected words.
  ASSERT_EQ(tokens.size(), c.words.size());
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    EXPECT_EQ(tokens[i].text, c.words[i]) << i;
    EXPECT_EQ(tokens[i].quoted, c.quoted[i]) << i;
  }
}

// Inside quotes a doubled quote stands for one quote, while backslashes and line breaks are kept
// as they are. An empty pair of quotes still counts as a word, but a string of blanks gives none.
INSTANTIATE_TEST_SUITE_P(
    Words, TokenizerTest,
    ::testing::Values(TokenCase{"play  tape1\tnotify\r\n", {"play", "tape1", "notify"}, {false, false, false}},
                      TokenCase{"open \"/music/my song.wav\" alias a",
                                {"open", "/music/my song.wav", "alias", "a"},
                                {false, true, false, false}},
                      TokenCase{"open \"say \"\"hi\"\".wav\"", {"open", "say \"hi\".wav"}, {false, true}},
                      TokenCase{"open \"\"", {"open", ""}, {false, true}},
                      TokenCase{"open \"C:\\SOUNDS\\A.WAV\"", {"open", "C:\\SOUNDS\\A.WAV"}, {false, true}},
                      TokenCase{"open C:\\SOUNDS\\A.WAV", {"open", "C:\\SOUNDS\\A.WAV"}, {false, false}},
                      TokenCase{"open \"Musik/Grüße – 日本.wav\"", {"open", "Musik/Grüße – 日本.wav"}, {false, true}},
                      TokenCase{"open \"line\nbreak\"", {"open", "line\nbreak"}, {false, true}},
                      TokenCase{"   ", {}, {}}),
    [](const auto& info) { return CaseName(info.param.text, info.index); });

struct BadCase {
  const char* text;
  unsigned error;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.text; }

class ParserErrorTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(ParserErrorTest, Rejects) {
  MciCommand command;
  EXPECT_EQ(ParseMciCommand(GetParam().text, command), GetParam().error) << GetParam().text;
}

// In the case with \"\"b.wav\"\" the last two quotes form one literal quote, so the string never
// closes. 4294967296 is one more than a 32-bit unsigned number holds. Repeating notify is a
// duplicate, while "to start" and "to 5" are different keywords that exclude each other. Notify is
// no status item, so "status tape1 notify" still lacks its parameter.
INSTANTIATE_TEST_SUITE_P(
    Errors, ParserErrorTest,
    ::testing::Values(
        BadCase{"", MCIERR_MISSING_COMMAND}, BadCase{" \t ", MCIERR_MISSING_COMMAND},
        BadCase{"jump tape1", MCIERR_UNKNOWN_COMMAND}, BadCase{"\"play\" tape1", MCIERR_UNKNOWN_COMMAND},
        BadCase{"play", MCIERR_MISSING_DEVICE_NAME}, BadCase{"open \"a.wav", MCIERR_NO_CLOSING_QUOTE},
        BadCase{"open \"a \"\"b.wav\"\"", MCIERR_NO_CLOSING_QUOTE},
        BadCase{"open a\"b.wav\" alias x", MCIERR_MISPLACED_QUOTE},
        BadCase{"open \"a\"b.wav alias x", MCIERR_MISPLACED_QUOTE},
        BadCase{"play tape1 quickly", MCIERR_UNKNOWN_KEYWORD}, BadCase{"play tape1 \"notify\"", MCIERR_UNKNOWN_KEYWORD},
        BadCase{"play tape1 from", MCIERR_MISSING_PARAMETER}, BadCase{"play tape1 from ten", MCIERR_BAD_NUMBER},
        BadCase{"play tape1 from -5", MCIERR_BAD_NUMBER}, BadCase{"play tape1 from 4294967296", MCIERR_BAD_NUMBER},
        BadCase{"play tape1 from 1::2", MCIERR_BAD_NUMBER}, BadCase{"play tape1 from 1:2:3:4:5", MCIERR_BAD_NUMBER},
        BadCase{"play tape1 to 5:", MCIERR_BAD_NUMBER},
        BadCase{"open new type waveaudio alias a buffer four", MCIERR_BAD_NUMBER},
        BadCase{"play tape1 notify notify", MCIERR_DUPLICATE_KEYWORD},
        BadCase{"seek tape1 to start to end", MCIERR_KEYWORDS_NOT_COMPATIBLE},
        BadCase{"seek tape1 to start to 5", MCIERR_KEYWORDS_NOT_COMPATIBLE},
        BadCase{"status tape1 length position", MCIERR_KEYWORDS_NOT_COMPATIBLE},
        BadCase{"status tape1", MCIERR_MISSING_PARAMETER}, BadCase{"status tape1 notify", MCIERR_MISSING_PARAMETER},
        BadCase{"status all mode", MCIERR_CANNOT_USE_ALL}, BadCase{"save tape2 notify x.wav", MCIERR_UNKNOWN_KEYWORD},
        BadCase{"set tape1 time", MCIERR_UNKNOWN_KEYWORD}),
    [](const auto& info) { return CaseName(info.param.text, info.index); });

// Verb and keywords are recognised in any case, but a value keeps its spelling: the type comes
// back as WaveAudio, not in lower case.
TEST(ParserTest, OpenWithQuotedElementTypeAndAlias) {
  MciCommand command;
  ASSERT_EQ(ParseMciCommand("OPEN \"/tmp/a b.wav\" Type WaveAudio ALIAS tape1", command), 0u);
  EXPECT_EQ(command.verb, MciVerb::Open);
  EXPECT_EQ(command.device, "/tmp/a b.wav");
  EXPECT_TRUE(command.deviceQuoted);
  EXPECT_FALSE(command.openNew);
  EXPECT_EQ(command.Value(MciKeyword::Type).text, "WaveAudio");
  EXPECT_EQ(command.Value(MciKeyword::Alias).text, "tape1");
}

TEST(ParserTest, OpenNewRecording) {
  MciCommand command;
  ASSERT_EQ(ParseMciCommand("open new type waveaudio alias tape2 buffer 4", command), 0u);
  EXPECT_TRUE(command.openNew);
  EXPECT_EQ(command.Value(MciKeyword::Buffer).number, 4u);
  // Quoted, "new" is a file of that name.
  ASSERT_EQ(ParseMciCommand("open \"new\" type waveaudio alias tape2", command), 0u);
  // The first parse set openNew in this same object, so the second has to clear it.
  EXPECT_FALSE(command.openNew);
  EXPECT_EQ(command.device, "new");
}

TEST(ParserTest, NameThatLooksLikeKeywordsIsOnlyAName) {
  // Every dangerous word of a name stays inside the name when it is quoted.
  const std::string name = "/x/notify wait alias tape2 type sequencer \"all\".wav";
  MciCommand command;
  // The name itself contains quotes, which MciQuote has to write so that they do not end the
  // quoted word early.
  ASSERT_EQ(ParseMciCommand("open " + MciQuote(name) + " type waveaudio alias tape1", command), 0u);
  EXPECT_EQ(command.device, name);
  EXPECT_FALSE(command.Has(MciKeyword::Notify));
  EXPECT_FALSE(command.Has(MciKeyword::Wait));
  // The name also holds "alias tape2" and "type sequencer", so reading keywords out of it would
  // give those values instead.
  EXPECT_EQ(command.Value(MciKeyword::Alias).text, "tape1");
  EXPECT_EQ(command.Value(MciKeyword::Type).text, "waveaudio");

  // Quoting is what makes this a file name. Unquoted, as in the error case "save tape2 notify
  // x.wav", the word is taken as the keyword and x.wav is then refused.
  ASSERT_EQ(ParseMciCommand("save tape2 " + MciQuote("notify"), command), 0u);
  EXPECT_TRUE(command.hasFileName);
  EXPECT_EQ(command.fileName, "notify");
  EXPECT_FALSE(command.Has(MciKeyword::Notify));
}

TEST(ParserTest, QuoteRoundTripsAwkwardNames) {
  // The list covers the spots where quoting can break: names made only of quotes, a quote at the
  // end, an empty name, blanks at both ends, and a final backslash that would swallow the closing
  // quote if it were an escape.
  const std::string names[] = {
      "plain.wav",         "with blank.wav",    "\"", "\"\"", "a\"b\"c", "end\"", "trailing \\", "tab\there", "",
      "日本語 テスト.wav", "  lead and trail  "};
  for (const std::string& name : names) {
    MciCommand command;
    // The notify after the name shows that the quoted word ended where it should and that parsing
    // went on behind it.
    ASSERT_EQ(ParseMciCommand("save tape2 " + MciQuote(name) + " notify", command), 0u) << name;
    EXPECT_EQ(command.fileName, name);
    EXPECT_TRUE(command.Has(MciKeyword::Notify));
  }
}

// Words that belong together form one item, as in "number of tracks" or "start position". "length
// track 3" is different: an item followed by a keyword that carries its own number.
TEST(ParserTest, KeywordsOfSeveralWordsAndTheirValues) {
  MciCommand command;
  ASSERT_EQ(ParseMciCommand("status cdaudio number of tracks", command), 0u);
  EXPECT_EQ(command.item, MciItem::NumberOfTracks);
  ASSERT_EQ(ParseMciCommand("status cdaudio length track 3", command), 0u);
  EXPECT_EQ(command.item, MciItem::Length);
  EXPECT_EQ(command.Value(MciKeyword::Track).number, 3u);
  ASSERT_EQ(ParseMciCommand("status cdaudio start position", command), 0u);
  EXPECT_EQ(command.item, MciItem::StartPosition);
  ASSERT_EQ(ParseMciCommand("status cdaudio media present", command), 0u);
  EXPECT_EQ(command.item, MciItem::MediaPresent);
  ASSERT_EQ(ParseMciCommand("capability cdaudio can eject", command), 0u);
  EXPECT_EQ(command.item, MciItem::CanEject);
  ASSERT_EQ(ParseMciCommand("set cdaudio time format tmsf", command), 0u);
  EXPECT_EQ(command.Value(MciKeyword::TimeFormat).text, "tmsf");
  ASSERT_EQ(ParseMciCommand("set cdaudio door open", command), 0u);
  EXPECT_TRUE(command.Has(MciKeyword::DoorOpen));
  ASSERT_EQ(ParseMciCommand("set tape1 time format ms", command), 0u);
  EXPECT_EQ(command.Value(MciKeyword::TimeFormat).text, "ms");
}

TEST(ParserTest, PositionsWithColons) {
  MciCommand command;
  ASSERT_EQ(ParseMciCommand("play cdaudio from 3:0:0 to 3:4:59 notify", command), 0u);
  const MciValue& from = command.Value(MciKeyword::From);
  const MciValue& to = command.Value(MciKeyword::To);
  // The fields keep the written order, so 3:4:59 gives 3, 4 and 59 with a count of 3.
  EXPECT_EQ(from.fieldCount, 3u);
  EXPECT_EQ(from.fields[0], 3u);
  EXPECT_EQ(to.fieldCount, 3u);
  EXPECT_EQ(to.fields[1], 4u);
  EXPECT_EQ(to.fields[2], 59u);
  EXPECT_TRUE(command.Has(MciKeyword::Notify));
  // This is the largest 32-bit unsigned number and is still accepted. A number without colons
  // counts as a position of one field.
  ASSERT_EQ(ParseMciCommand("seek tape1 to 4294967295", command), 0u);
  EXPECT_EQ(command.Value(MciKeyword::To).number, 4294967295u);
  EXPECT_EQ(command.Value(MciKeyword::To).fieldCount, 1u);
}

TEST(ParserTest, SeekToStartIsAFlagNotAValue) {
  MciCommand command;
  ASSERT_EQ(ParseMciCommand("seek tape1 to start", command), 0u);
  EXPECT_TRUE(command.Has(MciKeyword::ToStart));
  // To stays unset, so code that looks for a target number does not find one when the target is
  // the start.
  EXPECT_FALSE(command.Has(MciKeyword::To));
  ASSERT_EQ(ParseMciCommand("seek tape1 TO END wait", command), 0u);
  EXPECT_TRUE(command.Has(MciKeyword::ToEnd));
  EXPECT_TRUE(command.Has(MciKeyword::Wait));
}

TEST(ParserTest, AllOnlyWhereTheVerbTakesIt) {
  MciCommand command;
  ASSERT_EQ(ParseMciCommand("close all", command), 0u);
  EXPECT_TRUE(command.allDevices);
  ASSERT_EQ(ParseMciCommand("close \"all\"", command), 0u);
  // The quoted word is a device name, and the flag set by the previous parse must be gone.
  EXPECT_FALSE(command.allDevices);
}

}  // namespace
