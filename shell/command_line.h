// SPDX-License-Identifier: GPL-3.0-or-later
// The program's command line: its own options, Qt's options (handed on to
// Qt), and the media files to open. Read once, before anything else starts;
// `--help` and `--version` need no display.
//
// Thread: the main thread, before start-up.
#pragma once

#include <string>
#include <vector>

enum class CommandLineAction {
  Run,          // start the rack
  ShowHelp,     // print HelpText() and end with 0
  ShowVersion,  // print VersionText() and end with 0
  Refuse,       // print the problem in one line and end with 2
};

struct CommandLine {
  CommandLineAction action = CommandLineAction::Run;
  // Qt's own options in the order given, in Qt's one-dash form, each value in
  // an element of its own: {"-platform", "wayland", "-reverse"}.
  std::vector<std::string> toolkitArguments;
  // The operands in the order given (after "--" every argument is one): the
  // files to open, each on the player its kind belongs to.
  std::vector<std::string> files;
  // For Refuse: what is wrong, e.g. "unknown option '--bogus'".
  std::string problem;
};

// `arguments` without the program's name. The first of --help, --version or
// a problem, left to right, decides; nothing after it is looked at.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

std::string HelpText();  // several lines, each ending in '\n'
// The version on the first line, then the licence.
std::string VersionText();

// The exit status of a command line that ends the program before start-up.
constexpr int kExitBadArguments = 2;
