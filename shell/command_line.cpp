// SPDX-License-Identifier: GPL-3.0-or-later
// The table of command-line options and the reading of the command line.
#include "shell/command_line.h"

#include <algorithm>
#include <utility>

#ifndef JOV_VERSION
#error "JOV_VERSION must be defined by the build"
#endif

namespace {

// Turns the argument list into a CommandLine and builds the help and version texts. One option
// table serves both jobs: ParseCommandLine looks arguments up in it by name or by letter and acts
// on the row's effect, and HelpText prints the same rows, so a new row is both accepted and
// listed. Nothing here prints or ends the program; the outcome goes back to the caller in the
// action field.
enum class OptionEffect {
  ShowHelp,
  ShowVersion,
  ToToolkit,  // one of Qt's own: handed to Qt with its value
};

// The order of the rows matters: a lookup returns the first match, and HelpText starts the Qt
// heading at the first ToToolkit row, so the program's own options have to stay ahead of Qt's. A
// valueName makes the value mandatory, while nullptr makes a given value an error.
struct ProgramOption {
  const char* name;       // the long name, without dashes
  char shortName;         // 0: none
  const char* valueName;  // nullptr: a flag; else the value's name in the help
  OptionEffect effect;
  const char* help;
};

// Our own options take two dashes (and have a one-letter form); Qt's take
// one or two, as Qt itself reads them. Qt's X11-only options pass on every
// platform: on another one Qt leaves them unused.
static const ProgramOption kOptions[] = {
    {.name = "help",
     .shortName = 'h',
     .valueName = nullptr,
     .effect = OptionEffect::ShowHelp,
     .help = "show this help and exit"},
    {.name = "version",
     .shortName = 'v',
     .valueName = nullptr,
     .effect = OptionEffect::ShowVersion,
     .help = "show the version and exit"},

    {.name = "platform",
     .shortName = 0,
     .valueName = "NAME[:OPTIONS]",
     .effect = OptionEffect::ToToolkit,
     .help = "the window system: wayland, xcb (X11), offscreen"},
    {.name = "platformpluginpath",
     .shortName = 0,
     .valueName = "DIR",
     .effect = OptionEffect::ToToolkit,
     .help = "where Qt looks for window system plugins"},
    {.name = "platformtheme",
     .shortName = 0,
     .valueName = "NAME",
     .effect = OptionEffect::ToToolkit,
     .help = "the desktop theme for dialogs"},
    {.name = "plugin",
     .shortName = 0,
     .valueName = "NAME",
     .effect = OptionEffect::ToToolkit,
     .help = "load an extra Qt plugin (an input device)"},
    {.name = "display",
     .shortName = 0,
     .valueName = "DISPLAY",
     .effect = OptionEffect::ToToolkit,
     .help = "the X display to use (xcb)"},
    {.name = "qwindowgeometry",
     .shortName = 0,
     .valueName = "GEOMETRY",
     .effect = OptionEffect::ToToolkit,
     .help = "where the rack opens, e.g. +100+50"},
    {.name = "geometry",
     .shortName = 0,
     .valueName = "GEOMETRY",
     .effect = OptionEffect::ToToolkit,
     .help = "the same (xcb)"},
    {.name = "qwindowtitle",
     .shortName = 0,
     .valueName = "TITLE",
     .effect = OptionEffect::ToToolkit,
     .help = "another title for the rack's window"},
    {.name = "title",
     .shortName = 0,
     .valueName = "TITLE",
     .effect = OptionEffect::ToToolkit,
     .help = "the same (xcb)"},
    {.name = "qwindowicon",
     .shortName = 0,
     .valueName = "FILE",
     .effect = OptionEffect::ToToolkit,
     .help = "the default window icon"},
    {.name = "icon", .shortName = 0, .valueName = "FILE", .effect = OptionEffect::ToToolkit, .help = "the same (xcb)"},
    {.name = "name",
     .shortName = 0,
     .valueName = "NAME",
     .effect = OptionEffect::ToToolkit,
     .help = "the instance name in the window class (xcb)"},
    {.name = "style",
     .shortName = 0,
     .valueName = "STYLE",
     .effect = OptionEffect::ToToolkit,
     .help = "the widget style of dialogs, e.g. fusion"},
    {.name = "stylesheet",
     .shortName = 0,
     .valueName = "FILE",
     .effect = OptionEffect::ToToolkit,
     .help = "a Qt style sheet for dialogs"},
    {.name = "reverse",
     .shortName = 0,
     .valueName = nullptr,
     .effect = OptionEffect::ToToolkit,
     .help = "lay dialogs out right to left"},
    {.name = "session",
     .shortName = 0,
     .valueName = "ID",
     .effect = OptionEffect::ToToolkit,
     .help = "the session the session manager restores"},
    {.name = "nograb",
     .shortName = 0,
     .valueName = nullptr,
     .effect = OptionEffect::ToToolkit,
     .help = "never grab the mouse or keyboard (debugging)"},
    {.name = "widgetcount",
     .shortName = 0,
     .valueName = nullptr,
     .effect = OptionEffect::ToToolkit,
     .help = "count widgets left at exit (debugging)"},
};

// With one dash only the ToToolkit rows match: "-help" finds nothing, while "-style" and "--style"
// find the same row. The comparison is exact, so abbreviations and other letter cases are unknown
// options.
const ProgramOption* FindByName(const std::string& name, bool oneDash) {
  for (const ProgramOption& option : kOptions) {
    if (name == option.name && (!oneDash || option.effect == OptionEffect::ToToolkit)) return &option;
  }
  return nullptr;
}

const ProgramOption* FindByLetter(char letter) {
  for (const ProgramOption& option : kOptions) {
    // Without the test for 0, a NUL character as the letter would match the first row that has no
    // short form.
    if (option.shortName != 0 && option.shortName == letter) return &option;
  }
  return nullptr;
}

// Starts from a fresh CommandLine, so files and Qt options gathered before the problem are
// dropped.
CommandLine Refused(std::string problem) {
  CommandLine line;
  line.action = CommandLineAction::Refuse;
  line.problem = std::move(problem);
  return line;
}

// Also a fresh result: "a.wav --help" comes back with ShowHelp and an empty file list.
CommandLine Ended(CommandLineAction action) {
  CommandLine line;
  line.action = action;
  return line;
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

}  // namespace

// For example, {"--style=fusion", "a.wav", "--", "-b.wav"} gives toolkitArguments {"-style",
// "fusion"}, files {"a.wav", "-b.wav"} and the default action Run.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Comes before the test for ended options, so an empty argument is refused even after "--".
    // Further down it would pass for a file, since its first character reads as NUL and not as a
    // dash.
    if (argument.empty()) return Refused("an empty argument is no file name");
    if (optionsEnded || argument[0] != '-') {
      line.files.push_back(argument);
      continue;
    }
    // Only the first "--" gets here; a second one is already taken as a file name above.
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }

    // "--name", "--name=value", "-name", "-name=value" or "-x".
    const bool twoDashes = argument.size() > 2 && argument[1] == '-';
    // A lone "-" leaves an empty body, matches no option and is refused as unknown; it does not
    // stand for standard input.
    const std::string body = argument.substr(twoDashes ? 2 : 1);
    const std::size_t equals = body.find('=');
    // Without an '=' the position is npos and the name is the whole body. Only the first '='
    // splits, so "--title=a=b" has the value "a=b".
    const std::string name = body.substr(0, equals);
    // The option with its dashes as typed but without the value, for the messages: "--help=x" has
    // 8 characters and a body of 6, so 2 dashes are put back before "help".
    const std::string spelled = argument.substr(0, argument.size() - body.size()) + name;
    const ProgramOption* option = nullptr;
    if (twoDashes) {
      option = FindByName(name, false);
    } else if (name.size() == 1 && equals == std::string::npos) {
      // Letters cannot be bundled or given a value: "-hv" and "-h=1" are looked up as one-dash
      // names instead, find no row and are refused.
      option = FindByLetter(name[0]);
    } else if (!name.empty()) {
      option = FindByName(name, true);
    }
    if (option == nullptr) return Refused("unknown option " + Quoted(argument));

    std::string value;
    const bool hasValue = equals != std::string::npos;
    if (option->valueName == nullptr) {
      // Even "--reverse=" is refused, because the '=' counts and not the text after it.
      if (hasValue) return Refused("option " + Quoted(spelled) + " takes no value");
    } else if (hasValue) {
      // The '=' form takes what follows as it is, so it can pass an empty value or one that begins
      // with a dash, as in "--title=-x".
      value = body.substr(equals + 1);
    } else if (i + 1 < arguments.size() && !arguments[i + 1].empty() && arguments[i + 1][0] != '-') {
      // A value that looks like an option is more likely a forgotten value.
      value = arguments[++i];
    } else {
      // Reached when the option is the last argument or the next one is empty or begins with a
      // dash: "-style --help" ends here and shows no help.
      return Refused("option " + Quoted(spelled) + " needs a value");
    }

    switch (option->effect) {
      case OptionEffect::ShowHelp:
        return Ended(CommandLineAction::ShowHelp);
      case OptionEffect::ShowVersion:
        return Ended(CommandLineAction::ShowVersion);
      case OptionEffect::ToToolkit:
        // However it was typed, the option goes on with one dash and its value as a separate
        // element.
        line.toolkitArguments.push_back(std::string("-") + option->name);
        if (option->valueName != nullptr) line.toolkitArguments.push_back(value);
        break;
    }
  }
  return line;
}

std::string HelpText() {
  std::string text =
      "Usage: jov300 [OPTION...] [FILE...]\n"
      "The JOV300 Sound Utility: a CD player, two wave cassette decks, a MIDI deck\n"
      "and a six-channel mixer in one rack.\n"
      "\n"
      "A sound file opens on TAPE I, a MIDI file on the MIDI deck, and a .cue disc\n"
      "image is the CD until the rack closes. A rack that runs already takes them.\n";
  // Builds the left column of a row, such as "  -h, --help" or "  -style STYLE". The six spaces
  // used when there is no letter are as wide as "  -h, ", so the long names line up.
  const auto column = [](const ProgramOption& option) {
    // Qt's options have no short form and are listed under their own heading.
    std::string left;
    if (option.effect == OptionEffect::ToToolkit) {
      left = std::string("  -") + option.name;
    } else {
      left = option.shortName != 0 ? std::string("  -") + option.shortName + ", --" : "      --";
      left += option.name;
    }
    if (option.valueName != nullptr) left += std::string(" ") + option.valueName;
    return left;
  };
  // The widest left column has to be known before the first row is printed. It also keeps the
  // padding below from wrapping around, as no column is longer than width.
  std::size_t width = 0;
  for (const ProgramOption& option : kOptions) width = std::max(width, column(option).size());
  bool toolkitHeading = false;
  text += "\nOptions:\n";
  for (const ProgramOption& option : kOptions) {
    if (option.effect == OptionEffect::ToToolkit && !toolkitHeading) {
      text += "\nQt's options (one dash or two), passed on to Qt:\n";
      toolkitHeading = true;
    }
    const std::string left = column(option);
    // With the present rows width is 27, from "  -qwindowgeometry GEOMETRY"; "  -h, --help" has 12
    // characters and gets 27 + 2 - 12 = 17 spaces.
    text += left + std::string(width + 2 - left.size(), ' ') + option.help + "\n";
  }
  text +=
      "\nSettings live in $XDG_CONFIG_HOME/jov300 (~/.config/jov300 by default).\n"
      "See jov300(1) for more.\n";
  return text;
}

// JOV_VERSION is joined to a std::string, so the build has to define it as quoted text; a bare
// number would not compile.
std::string VersionText() {
  return std::string("jov300 (JOV300 Sound Utility) ") + JOV_VERSION +
         "\n"
         "License GPL-3.0-or-later: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}
