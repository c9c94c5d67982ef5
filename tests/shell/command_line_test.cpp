// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the command line: what each argument list makes the program do,
// what it hands to Qt, which files it keeps, and how it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/command_line.h"

namespace {

using Strings = std::vector<std::string>;

// One command line and what reading it must give. The toolkit and file lists are compared only
// where the action is Run; for the other actions both results must be empty, whatever the row
// says.
struct CommandLineCase {
  const char* what;
  Strings arguments;
  CommandLineAction action;
  // What Qt is to receive: names with one dash, and each value as an entry of its own, so
  // "--platform=xcb" becomes "-platform", "xcb".
  Strings toolkit;
  Strings files;
  // Empty unless the action is Refuse, and compared on every row, so a successful reading must
  // leave no message behind.
  const char* problem;
};

// Arguments are read from left to right and the first deciding one ends the reading: "--help"
// before "--bogus" shows the help, the other way round it refuses. A refusal repeats the option as
// typed. For a known flag with an unwanted value it quotes the name alone ('--reverse'), for an
// unknown option the whole argument ('--frob=1').
const CommandLineCase kCases[] = {
    {"nothing starts the rack", {}, CommandLineAction::Run, {}, {}, ""},
    {"long help", {"--help"}, CommandLineAction::ShowHelp, {}, {}, ""},
    {"short help", {"-h"}, CommandLineAction::ShowHelp, {}, {}, ""},
    {"long version", {"--version"}, CommandLineAction::ShowVersion, {}, {}, ""},
    {"short version", {"-v"}, CommandLineAction::ShowVersion, {}, {}, ""},
    {"help ends the reading", {"--help", "--bogus"}, CommandLineAction::ShowHelp, {}, {}, ""},
    {"a problem before help wins",
     {"--bogus", "--help"},
     CommandLineAction::Refuse,
     {},
     {},
     "unknown option '--bogus'"},
    {"the first of help and version wins", {"--version", "--help"}, CommandLineAction::ShowVersion, {}, {}, ""},

    {"Qt's option in one-dash form",
     {"-platform", "wayland"},
     CommandLineAction::Run,
     {"-platform", "wayland"},
     {},
     ""},
    {"Qt's option in two-dash form goes to Qt with one",
     {"--platform", "offscreen:configfile=/tmp/s.json"},
     CommandLineAction::Run,
     {"-platform", "offscreen:configfile=/tmp/s.json"},
     {},
     ""},
    {"a value after '='", {"--platform=xcb"}, CommandLineAction::Run, {"-platform", "xcb"}, {}, ""},
    {"one dash and '='", {"-style=fusion"}, CommandLineAction::Run, {"-style", "fusion"}, {}, ""},
    {"an empty value after '=' is a value",
     {"-platformtheme="},
     CommandLineAction::Run,
     {"-platformtheme", ""},
     {},
     ""},
    {"Qt's flags", {"-reverse", "--nograb"}, CommandLineAction::Run, {"-reverse", "-nograb"}, {}, ""},
    {"X11 options keep their order",
     {"-display", ":1", "-name", "rack", "-geometry", "+10+20"},
     CommandLineAction::Run,
     {"-display", ":1", "-name", "rack", "-geometry", "+10+20"},
     {},
     ""},
    {"a flag refuses a value",
     {"--reverse=yes"},
     CommandLineAction::Refuse,
     {},
     {},
     "option '--reverse' takes no value"},
    {"our flag refuses a value", {"--help=all"}, CommandLineAction::Refuse, {}, {}, "option '--help' takes no value"},
    {"a missing value at the end",
     {"-platform"},
     CommandLineAction::Refuse,
     {},
     {},
     "option '-platform' needs a value"},
    {"an option is no value",
     {"--platform", "--help"},
     CommandLineAction::Refuse,
     {},
     {},
     "option '--platform' needs a value"},
    {"an empty next argument is no value",
     {"-style", ""},
     CommandLineAction::Refuse,
     {},
     {},
     "option '-style' needs a value"},

    {"an unknown short option", {"-x"}, CommandLineAction::Refuse, {}, {}, "unknown option '-x'"},
    {"short options do not combine", {"-hv"}, CommandLineAction::Refuse, {}, {}, "unknown option '-hv'"},
    {"our long options take two dashes", {"-help"}, CommandLineAction::Refuse, {}, {}, "unknown option '-help'"},
    {"names are not abbreviated", {"--vers"}, CommandLineAction::Refuse, {}, {}, "unknown option '--vers'"},
    {"names match with their case",
     {"--PLATFORM", "xcb"},
     CommandLineAction::Refuse,
     {},
     {},
     "unknown option '--PLATFORM'"},
    {"a lone dash", {"-"}, CommandLineAction::Refuse, {}, {}, "unknown option '-'"},
    {"the whole argument is quoted", {"--frob=1"}, CommandLineAction::Refuse, {}, {}, "unknown option '--frob=1'"},
    {"an empty argument", {""}, CommandLineAction::Refuse, {}, {}, "an empty argument is no file name"},

    {"files in order",
     {"song.wav", "tune.mid", "disc.cue"},
     CommandLineAction::Run,
     {},
     {"song.wav", "tune.mid", "disc.cue"},
     ""},
    {"options and files mix",
     {"a.wav", "-platform", "xcb", "b.mid"},
     CommandLineAction::Run,
     {"-platform", "xcb"},
     {"a.wav", "b.mid"},
     ""},
    {"after '--' every argument is a file",
     {"--", "--help", "-", "-platform"},
     CommandLineAction::Run,
     {},
     {"--help", "-", "-platform"},
     ""},
    {"a file name with blanks and '='", {"/music/a b=c.wav"}, CommandLineAction::Run, {}, {"/music/a b=c.wav"}, ""},
};

TEST(CommandLine, EachArgumentListGivesItsAction) {
  for (const CommandLineCase& c : kCases) {
    // Names the row in any failure, since all rows share the same checks.
    SCOPED_TRACE(c.what);
    const CommandLine line = ParseCommandLine(c.arguments);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.problem, c.problem);
    if (c.action == CommandLineAction::Run) {
      EXPECT_EQ(line.toolkitArguments, c.toolkit);
      EXPECT_EQ(line.files, c.files);
    } else {
      // Nothing is started on an ended command line, so nothing half-read
      // may be passed on.
      EXPECT_TRUE(line.toolkitArguments.empty());
      EXPECT_TRUE(line.files.empty());
    }
  }
}

TEST(CommandLine, VersionIsTheFirstLineAndTheLicenceFollows) {
  const std::string text = VersionText();
  const std::string first = text.substr(0, text.find('\n'));
  // With a start position of 0, rfind can match only at the beginning, which makes it a prefix
  // test.
  EXPECT_EQ(first.rfind("jov300 (JOV300 Sound Utility) ", 0), 0u) << text;
  // sizeof counts the terminating null too, so for this 29-character name it gives 30, the index
  // just past the blank, where the version starts. Another blank from there on would mean that
  // more words follow the version.
  EXPECT_EQ(first.find(' ', sizeof "jov300 (JOV300 Sound Utility)"), std::string::npos) << "the version ends the line";
  EXPECT_NE(text.find("GPL-3.0-or-later"), std::string::npos) << text;
  EXPECT_EQ(text.back(), '\n');
}

TEST(CommandLine, HelpFitsATerminal) {
  const std::string text = HelpText();
  EXPECT_EQ(text.rfind("Usage: jov300 ", 0), 0u);
  std::size_t start = 0;
  // Walks the text line by line: start is the first character of a line and end its newline, so
  // their difference is the length without the newline.
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    // This has to stop the test and not just record a failure: npos + 1 wraps to 0, and the loop
    // would begin again at the top without end.
    ASSERT_NE(end, std::string::npos) << "the help does not end in a new line";
    // 79 keeps the last column of an 80-column terminal free. Bytes are counted, so a character of
    // several bytes weighs more than the one column it fills.
    EXPECT_LE(end - start, 79u) << text.substr(start, end - start);
    start = end + 1;
  }
}

}  // namespace
