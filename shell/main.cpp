// The program's entry: the command line first, then the rack.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/window/application_setup.h"
#include "shell/command_line.h"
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
  // The players cannot take a file from the command line yet: the rack starts
  // without them, so a launcher that passes files still opens it.
  for (const std::string& file : line.files) {
    std::fprintf(stderr, "jov300: %s: files given on the command line are not opened yet\n", file.c_str());
  }
  SetUpApplication({.toolkitArguments = line.toolkitArguments, .desktopEntry = JOV_APP_ID});
  return RackMain();
}
