// SPDX-License-Identifier: GPL-3.0-or-later
// The program's entry: the command line first, then the rack.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/window/application_setup.h"
#include "shell/command_line.h"
#include "shell/launch_files.h"
#include "shell/lifecycle.h"

int main(int argc, char** argv) {
  const CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (line.action) {
    case CommandLineAction::ShowHelp:
      std::fputs(HelpText().c_str(), stdout);
      return std::fflush(stdout) == 0 ? 0 : 1;
    case CommandLineAction::ShowVersion:
      std::fputs(VersionText().c_str(), stdout);
      return std::fflush(stdout) == 0 ? 0 : 1;
    case CommandLineAction::Refuse:
      std::fprintf(stderr, "jov300: %s (see 'jov300 --help')\n", line.problem.c_str());
      return kExitBadArguments;
    case CommandLineAction::Run:
      break;
  }
  // A file that cannot be opened is said here too, for a start from a
  // terminal; the rack that takes the files tells it in a message box, and
  // opens the others.
  const LaunchFileSorting sorting = SortLaunchFiles(line.files);
  for (const std::string& problem : sorting.problems) std::fprintf(stderr, "jov300: %s\n", problem.c_str());
  SetUpApplication({.toolkitArguments = line.toolkitArguments, .desktopEntry = JOV_APP_ID});
  return RackMain(sorting);
}
