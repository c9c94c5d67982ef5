// SPDX-License-Identifier: GPL-3.0-or-later
// jov300-mci: sends media control command strings to this platform's devices
// and prints one line per command (see README.md).
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "enhancement/enhancement.h"
#include "platform/core/messages.h"
#include "platform/core/post.h"
#include "platform/mci/mci.h"
#include "platform/mci/mci_parser.h"
#include "platform/mci/mci_text.h"
#include "platform/media/cd_drive.h"
#include "platform/media/shared_engine.h"
#include "platform/media/wave_file.h"
#include "platform/ports/port_factory.h"
#include "tools/mci/stop_signals.h"

namespace {

struct Notice {
  unsigned code;
  unsigned deviceId;
};

struct NoticeQueue {
  std::mutex mutex;
  std::condition_variable arrived;
  std::deque<Notice> notices;
  int stopSignal = 0;                   // SIGINT, SIGTERM or SIGHUP came: the program ends
  std::shared_ptr<AudioEngine> engine;  // whose waits a stop signal ends
};

// Never destroyed: the signal watcher may still use it while the program exits.
NoticeQueue& Queue() {
  static NoticeQueue* queue = new NoticeQueue;
  return *queue;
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

// Prints the notices that have come; returns how many. Called with the queue locked.
std::size_t PrintNoticesLocked(NoticeQueue& queue) {
  const std::size_t count = queue.notices.size();
  for (const Notice& notice : queue.notices) std::printf("notify %s %u\n", CodeName(notice.code), notice.deviceId);
  queue.notices.clear();
  std::fflush(stdout);
  return count;
}

std::size_t PrintNotices() {
  NoticeQueue& queue = Queue();
  std::lock_guard lock(queue.mutex);
  return PrintNoticesLocked(queue);
}

// Waits until a notice or a stop signal comes, or the deadline passes; false at the deadline.
bool WaitForNotice(std::chrono::steady_clock::time_point deadline) {
  NoticeQueue& queue = Queue();
  std::unique_lock lock(queue.mutex);
  return queue.arrived.wait_until(lock, deadline, [&] { return !queue.notices.empty() || queue.stopSignal != 0; });
}

int StopSignal() {
  NoticeQueue& queue = Queue();
  std::lock_guard lock(queue.mutex);
  return queue.stopSignal;
}

// Lines of standard input, read by a thread of their own so that notices are
// printed as they come, not when the next line arrives.
struct InputLines {
  std::deque<std::string> lines;
  bool ended = false;
};

InputLines& Input() {
  static InputLines input;
  return input;
}

// A line keeps at most this much: one byte beyond the longest command (and
// room for its CR) is enough for the parser to refuse it as too long, so a
// line of any length costs no more memory than this.
constexpr std::size_t kLineKept = kMciMaxCommandBytes + 2;

void ReadInput() {
  NoticeQueue& queue = Queue();
  const auto push = [&](std::string line) {
    std::lock_guard lock(queue.mutex);
    Input().lines.push_back(std::move(line));
    queue.arrived.notify_all();
  };
  std::string line;
  bool pending = false;  // bytes of a line without its newline yet
  std::vector<char> block(1 << 16);
  for (;;) {
    const ssize_t got = read(STDIN_FILENO, block.data(), block.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    const char* at = block.data();
    const char* const end = at + got;
    while (at < end) {
      const auto* newline = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
      const char* const stop = newline != nullptr ? newline : end;
      const auto room = kLineKept - std::min(kLineKept, line.size());
      line.append(at, std::min(room, static_cast<std::size_t>(stop - at)));
      pending = true;
      if (newline == nullptr) break;
      push(std::move(line));
      line.clear();
      pending = false;
      at = newline + 1;
    }
  }
  if (pending) push(std::move(line));  // a last line without its newline
  std::lock_guard lock(queue.mutex);
  Input().ended = true;
  queue.arrived.notify_all();
}

// The next line of input, printing every notice that comes while it is awaited;
// false at the end of the input or on a stop signal.
bool NextLine(std::string& line, std::size_t& received) {
  NoticeQueue& queue = Queue();
  std::unique_lock lock(queue.mutex);
  InputLines& input = Input();
  while (true) {
    received += PrintNoticesLocked(queue);
    if (queue.stopSignal != 0) return false;
    if (!input.lines.empty()) {
      line = std::move(input.lines.front());
      input.lines.pop_front();
      return true;
    }
    if (input.ended) return false;
    queue.arrived.wait(lock);
  }
}

// Seconds for --timeout: a whole number from 0 to a year, digits only; false for anything else.
bool ParseTimeout(const char* text, double& seconds) {
  constexpr unsigned long kLongest = 366UL * 24 * 3600;
  const std::size_t digits = std::strspn(text, "0123456789");
  if (digits == 0 || text[digits] != '\0' || digits > 9) return false;
  const unsigned long value = std::strtoul(text, nullptr, 10);
  if (value > kLongest) return false;
  seconds = static_cast<double>(value);
  return true;
}

// True when command opens the cdaudio device (its drive report then says what was tried).
bool OpensCd(const MciCommand& command) {
  if (command.verb != MciVerb::Open) return false;
  if (command.Has(MciKeyword::Type)) return EqualsIgnoringCase(command.Value(MciKeyword::Type).text, "cdaudio");
  return !command.deviceQuoted && EqualsIgnoringCase(command.device, "cdaudio");
}

// Any non-null value will do: notices come back through RecordNotice, not a real window.
WindowHandle ToolWindow() { return reinterpret_cast<WindowHandle>(static_cast<std::uintptr_t>(1)); }

void Usage() {
  std::fprintf(stderr,
               "usage: jov300-mci [--null] [--enhancement] [--timeout SECONDS] [--verbose] [COMMAND...]\n"
               "Sends each COMMAND (or each line of standard input) and prints its reply or error.\n");
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> commands;
  bool nullOutput = false;
  bool verbose = false;
  bool enhancement = false;
  double timeoutSeconds = 3600.0;
  bool options = true;
  const char* badTimeout = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (options && arg == "--") {
      options = false;
    } else if (options && arg == "--null") {
      nullOutput = true;
    } else if (options && arg == "--enhancement") {
      enhancement = true;
    } else if (options && arg == "--verbose") {
      verbose = true;
    } else if (options && arg == "--timeout" && i + 1 < argc) {
      ++i;
      if (!ParseTimeout(argv[i], timeoutSeconds)) badTimeout = argv[i];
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
  if (badTimeout != nullptr) {
    std::fprintf(stderr, "jov300-mci: --timeout takes seconds from 0 to 31622400, not \"%s\"\n", badTimeout);
    return 64;
  }
  const bool fromInput = commands.empty();

  // What a save of an earlier run left when it was killed goes, as at the program's start.
  RemoveKilledSaveLeftovers();
  SetMessagePoster(&RecordNotice);
  AudioDeviceSettings settings = ReadAudioDeviceSettings();
  settings.nullOutput = nullOutput;
  std::string report;
  // Before the engine starts its threads, so that none of them takes the signals.
  WatchStopSignals([](int signal) {
    NoticeQueue& queue = Queue();
    std::lock_guard lock(queue.mutex);
    queue.stopSignal = signal;
    queue.arrived.notify_all();
    if (queue.engine != nullptr) queue.engine->EndWaits();  // a command's wait ends now
  });
  std::shared_ptr<AudioEngine> engine = AudioEngine::CreateForDevices(settings, &report);
  {
    NoticeQueue& queue = Queue();
    std::lock_guard lock(queue.mutex);
    queue.engine = engine;
    if (queue.stopSignal != 0) engine->EndWaits();
  }
  InstallAudioEngine(engine);
  if (verbose) std::fprintf(stderr, "jov300-mci: %s\n", report.c_str());
  if (enhancement) {
    // The stored effect mode into the sound chip, as the program's start-up does.
    RestoreEnhancement();
    if (verbose) std::fprintf(stderr, "jov300-mci: %s\n", PortBackendReport().c_str());
  }

  int status = 0;
  std::size_t expected = 0;
  std::size_t received = 0;
  std::size_t lineNumber = 0;
  // Far beyond any reply (the longest are file names), so none is ever cut.
  std::vector<char> reply(1 << 20);
  std::string cdReportShown;
  auto run = [&](const std::string& command) {
    // The string sent ends at its first NUL; a line holding one is not the command it looks like.
    if (command.find('\0') != std::string::npos) {
      std::printf("error: line %zu holds a NUL byte and was not sent\n", lineNumber);
      std::fflush(stdout);
      status = 1;
      return;
    }
    const unsigned error =
        mciSendString(command.c_str(), reply.data(), static_cast<unsigned>(reply.size()), ToolWindow());
    if (StopSignal() != 0) return;  // a wait cut short by the signal is no answer
    MciCommand parsed;
    const bool understood = ParseMciCommand(command, parsed) == 0;
    if (error == 0) {
      std::printf("%s\n", reply.data());
      if (std::strlen(reply.data()) + 4 >= reply.size()) {
        std::fprintf(stderr, "jov300-mci: the reply was cut to %zu bytes\n", std::strlen(reply.data()));
      }
      if (understood && parsed.Has(MciKeyword::Notify) && !parsed.allDevices) ++expected;
    } else {
      char text[256];
      if (!mciGetErrorString(error, text, sizeof text)) std::snprintf(text, sizeof text, "unknown error");
      std::vector<char> detail(4096);
      const unsigned detailLength = mciGetErrorDetail(detail.data(), static_cast<unsigned>(detail.size()));
      if (detailLength > 0) {
        std::printf("error %u: %s (%s)\n", error, text, detail.data());
      } else {
        std::printf("error %u: %s\n", error, text);
      }
      status = 1;
    }
    std::fflush(stdout);
    const std::string cdReport = LastCdDriveReport();
    if (verbose && !cdReport.empty() && (cdReport != cdReportShown || (understood && OpensCd(parsed)))) {
      std::fprintf(stderr, "jov300-mci: %s\n", cdReport.c_str());
      cdReportShown = cdReport;
    }
    received += PrintNotices();
  };

  if (fromInput) {
    std::thread reader(ReadInput);
    std::string line;
    while (NextLine(line, received)) {
      ++lineNumber;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const std::size_t first = line.find_first_not_of(" \t");
      if (first == std::string::npos || line[first] == '#') continue;
      run(line);
    }
    // The input may stay open after a stop signal; the reader is left to the process's end.
    if (StopSignal() != 0) {
      reader.detach();
    } else {
      reader.join();
    }
  } else {
    for (const std::string& command : commands) {
      if (StopSignal() != 0) break;
      ++lineNumber;
      run(command);
    }
  }

  // Every accepted command with "notify" brings one notice; wait for the rest.
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<long long>(timeoutSeconds * 1000));
  while (received < expected && StopSignal() == 0) {
    if (!WaitForNotice(deadline)) {
      std::fprintf(stderr, "jov300-mci: %zu notice(s) did not come in time\n", expected - received);
      return 2;
    }
    received += PrintNotices();
  }
  mciSendString("close all", nullptr, 0, nullptr);
  if (const int signal = StopSignal(); signal != 0) {
    // The devices are closed; the engine, the last holder of the audio output, goes with it.
    InstallAudioEngine(nullptr);
    {
      NoticeQueue& queue = Queue();
      std::lock_guard lock(queue.mutex);
      queue.engine.reset();
    }
    engine.reset();
    EndBySignal(signal);
  }
  return status;
}
