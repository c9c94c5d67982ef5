// jov300-mci: sends media control command strings to this platform's devices
// and prints one line per command (see README.md).
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iostream>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/messages.h"
#include "platform/core/post.h"
#include "platform/mci/mci.h"
#include "platform/mci/mci_parser.h"
#include "platform/media/shared_engine.h"

namespace {

struct Notice {
  unsigned code;
  unsigned deviceId;
};

struct NoticeQueue {
  std::mutex mutex;
  std::condition_variable arrived;
  std::deque<Notice> notices;
};

NoticeQueue& Queue() {
  static NoticeQueue queue;
  return queue;
}

bool RecordNotice(WindowHandle, unsigned message, WParam wParam, LParam lParam) {
  if (message != MM_MCINOTIFY) return false;
  NoticeQueue& queue = Queue();
  {
    std::lock_guard lock(queue.mutex);
    queue.notices.push_back({static_cast<unsigned>(wParam), LowWord(static_cast<std::uintptr_t>(lParam))});
  }
  queue.arrived.notify_all();
  return true;
}

const char* CodeName(unsigned code) {
  switch (code) {
    case MCI_NOTIFY_SUCCESSFUL:
      return "successful";
    case MCI_NOTIFY_SUPERSEDED:
      return "superseded";
    case MCI_NOTIFY_ABORTED:
      return "aborted";
    case MCI_NOTIFY_FAILURE:
      return "failure";
    default:
      return "unknown";
  }
}

// Prints the notices that have come; returns how many.
std::size_t PrintNotices() {
  NoticeQueue& queue = Queue();
  std::lock_guard lock(queue.mutex);
  const std::size_t count = queue.notices.size();
  for (const Notice& notice : queue.notices) std::printf("notify %s %u\n", CodeName(notice.code), notice.deviceId);
  queue.notices.clear();
  std::fflush(stdout);
  return count;
}

// Waits until a notice comes or the deadline passes; false at the deadline.
bool WaitForNotice(std::chrono::steady_clock::time_point deadline) {
  NoticeQueue& queue = Queue();
  std::unique_lock lock(queue.mutex);
  return queue.arrived.wait_until(lock, deadline, [&] { return !queue.notices.empty(); });
}

// Any non-null value will do: notices come back through RecordNotice, not a real window.
WindowHandle ToolWindow() { return reinterpret_cast<WindowHandle>(static_cast<std::uintptr_t>(1)); }

void Usage() {
  std::fprintf(stderr,
               "usage: jov300-mci [--null] [--timeout SECONDS] [--verbose] [COMMAND...]\n"
               "Sends each COMMAND (or each line of standard input) and prints its reply or error.\n");
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> commands;
  bool nullOutput = false;
  bool verbose = false;
  double timeoutSeconds = 3600.0;
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (options && arg == "--") {
      options = false;
    } else if (options && arg == "--null") {
      nullOutput = true;
    } else if (options && arg == "--verbose") {
      verbose = true;
    } else if (options && arg == "--timeout" && i + 1 < argc) {
      timeoutSeconds = std::atof(argv[++i]);
    } else if (options && (arg == "--help" || arg == "-h")) {
      Usage();
      return 0;
    } else if (options && arg.rfind("--", 0) == 0) {
      Usage();
      return 64;
    } else {
      commands.push_back(arg);
    }
  }
  const bool fromInput = commands.empty();

  SetMessagePoster(&RecordNotice);
  AudioDeviceSettings settings = ReadAudioDeviceSettings();
  settings.nullOutput = nullOutput;
  std::string report;
  InstallAudioEngine(AudioEngine::CreateForDevices(settings, &report));
  if (verbose) std::fprintf(stderr, "jov300-mci: %s\n", report.c_str());

  int status = 0;
  std::size_t expected = 0;
  std::size_t received = 0;
  auto run = [&](const std::string& command) {
    char reply[1024];
    const unsigned error = mciSendString(command.c_str(), reply, sizeof reply, ToolWindow());
    if (error == 0) {
      std::printf("%s\n", reply);
      MciCommand parsed;
      if (ParseMciCommand(command, parsed) == 0 && parsed.Has(MciKeyword::Notify) && !parsed.allDevices) ++expected;
    } else {
      char text[256];
      if (!mciGetErrorString(error, text, sizeof text)) std::snprintf(text, sizeof text, "unknown error");
      std::printf("error %u: %s\n", error, text);
      status = 1;
    }
    std::fflush(stdout);
    received += PrintNotices();
  };

  if (fromInput) {
    std::string line;
    while (std::getline(std::cin, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const std::size_t first = line.find_first_not_of(" \t");
      if (first == std::string::npos || line[first] == '#') continue;
      run(line);
    }
  } else {
    for (const std::string& command : commands) run(command);
  }

  // Every accepted command with "notify" brings one notice; wait for the rest.
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<long long>(timeoutSeconds * 1000));
  while (received < expected) {
    if (!WaitForNotice(deadline)) {
      std::fprintf(stderr, "jov300-mci: %zu notice(s) did not come in time\n", expected - received);
      return 2;
    }
    received += PrintNotices();
  }
  mciSendString("close all", nullptr, 0, nullptr);
  return status;
}
