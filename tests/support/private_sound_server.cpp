// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/private_sound_server.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

// Runs a sound server as a child process in a temporary folder, or joins one named by the
// environment, and reads its state by parsing pactl's text. The constructor writes the
// configuration and calls Start, which spawns the server and polls until pactl gets an answer;
// Kill and Start can then be repeated on the same folder and socket. Pactl returns an empty string
// on failure, so the readers built on it give empty lists or false instead of an error.
extern char** environ;

namespace {

// Makes one shell word of any text. A single quote cannot be escaped inside single quotes, so it
// closes the word, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

// The blocks of `pactl list <what>` ("Sink Input #12" up to the next one).
std::vector<std::string> Blocks(const std::string& text, const std::string& head) {
  std::vector<std::string> blocks;
  // Text before the first head is dropped, and the last block runs to the end of the text; without
  // a head the result is empty.
  std::size_t at = text.find(head);
  while (at != std::string::npos) {
    const std::size_t next = text.find(head, at + head.size());
    blocks.push_back(text.substr(at, next == std::string::npos ? std::string::npos : next - at));
    at = next;
  }
  return blocks;
}

// The streams of the program's client, not those of others (a tone fed to a source).
std::vector<std::string> TheProgramsOwn(std::vector<std::string> blocks) {
  std::erase_if(blocks, [](const std::string& b) {
    return b.find("application.name = \"JOV300 Sound Utility\"") == std::string::npos;
  });
  return blocks;
}

// "Volume: front-left: 32768 /  50% / -18.06 dB,   front-right: ..." -> {32768, ...}
std::vector<unsigned> Volumes(const std::string& text) {
  std::vector<unsigned> volumes;
  std::size_t at = 0;
  while ((at = text.find(": ", at)) != std::string::npos) {
    at += 2;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str() + at, &end, 10);
    // A number counts only when " / " follows it. In "Volume: front-left: 32768 /  50%" the first
    // ": " is followed by a name, so strtoul consumes nothing, and the second yields 32768.
    if (end != text.c_str() + at && *end == ' ' && text.compare(end - text.c_str(), 3, " / ") == 0) {
      volumes.push_back(static_cast<unsigned>(value));
    }
  }
  return volumes;
}

}  // namespace

PrivateSoundServer::PrivateSoundServer() {
  if (const char* previous = std::getenv("PULSE_SERVER")) previousServer_ = previous;
  if (const char* external = std::getenv("JOV_TEST_SOUND_SERVER"); external != nullptr && *external != '\0') {
    const std::string address = external;
    socket_ = address.rfind("unix:", 0) == 0 ? address.substr(5) : address;
    setenv("PULSE_SERVER", ("unix:" + socket_).c_str(), 1);
    // external_ is set only after the server has answered, so a dead address leaves Running()
    // false and the reason in problem_.
    external_ = !Pactl({"info"}).empty();
    if (!external_) problem_ = "no sound server answers at " + address;
    return;
  }
  // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
  // literal.
  char pattern[] = "/tmp/jov-sound-server-XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    problem_ = "no temporary folder";
    return;
  }
  root_ = pattern;
  std::filesystem::create_directories(root_ + "/run");
  std::filesystem::create_directories(root_ + "/home");
  std::filesystem::create_directories(root_ + "/state");
  chmod((root_ + "/run").c_str(), 0700);
  socket_ = root_ + "/native";
  std::ofstream config(root_ + "/default.pa");
  config << "load-module module-native-protocol-unix auth-anonymous=1 socket=" << socket_ << "\n"
         << "load-module module-null-sink sink_name=testsink rate=44100\n"
         << "load-module module-sine-source source_name=testsine frequency=440 rate=44100\n"
         << "set-default-sink testsink\n"
         << "set-default-source testsine\n";
  // Closing flushes the configuration to disk before the server started below reads it.
  config.close();
  setenv("PULSE_SERVER", ("unix:" + socket_).c_str(), 1);
  Start();
}

PrivateSoundServer::~PrivateSoundServer() {
  // The server must be gone before its folder is removed, as it keeps its log and socket there.
  Kill();
  if (previousServer_.empty()) {
    unsetenv("PULSE_SERVER");
  } else {
    setenv("PULSE_SERVER", previousServer_.c_str(), 1);
  }
  std::error_code ignored;
  if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
}

bool PrivateSoundServer::Start() {
  if (pid_ > 0 || external_) return true;
  const std::string log = root_ + "/server.log";
  // exec replaces the shell, and --daemonize=no keeps the server in that same process, so the
  // spawned pid is the server's own and Kill hits it rather than a shell around it.
  const std::string script =
      "exec env XDG_RUNTIME_DIR=" + Quote(root_ + "/run") + " HOME=" + Quote(root_ + "/home") +
      " PULSE_STATE_PATH=" + Quote(root_ + "/state") + " PULSE_RUNTIME_PATH=" + Quote(root_ + "/run/pulse") +
      " DBUS_SESSION_BUS_ADDRESS=disabled: " + "pulseaudio -n -F " + Quote(root_ + "/default.pa") +
      " --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no" +
      " --disable-shm=yes --log-target=stderr >>" + Quote(log) + " 2>&1";
  const char* argv[] = {"/bin/sh", "-c", script.c_str(), nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
    problem_ = "pulseaudio could not be started";
    return false;
  }
  pid_ = pid;
  // The socket file can exist before the server handles requests, so a pactl query must succeed as
  // well. The file is tested first, which avoids launching pactl while there is nothing to connect
  // to.
  const bool answers =
      WaitFor([&] { return access(socket_.c_str(), F_OK) == 0 && !Pactl({"info"}).empty(); }, std::chrono::seconds(10));
  if (!answers) {
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    problem_ = "pulseaudio did not answer: " + text.str();
    Kill();
    return false;
  }
  return true;
}

void PrivateSoundServer::Kill() {
  if (pid_ <= 0 || external_) return;
  kill(pid_, SIGKILL);
  int status = 0;
  // Reaping the child leaves no zombie and makes sure it has ended before pid_ is cleared.
  waitpid(pid_, &status, 0);
  pid_ = -1;
  // SIGKILL gives the server no chance to remove its socket. A leftover file would satisfy the
  // existence test in the next Start too early.
  unlink(socket_.c_str());
}

std::string PrivateSoundServer::Pactl(const std::vector<std::string>& arguments) const {
  std::string command = "PULSE_SERVER=" + Quote("unix:" + socket_) + " pactl";
  for (const std::string& argument : arguments) command += " " + Quote(argument);
  command += " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "";
  std::string out;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  const int status = pclose(pipe);
  // Output of a command that exits with an error is discarded, so callers never parse a partial
  // answer.
  return status == 0 ? out : "";
}

std::vector<unsigned> PrivateSoundServer::SinkVolume(const std::string& sink) const {
  return Volumes(Pactl({"get-sink-volume", sink}));
}

std::vector<unsigned> PrivateSoundServer::SourceVolume(const std::string& source) const {
  return Volumes(Pactl({"get-source-volume", source}));
}

bool PrivateSoundServer::SinkMuted(const std::string& sink) const {
  // A failed query finds no "yes" either and therefore reads as not muted.
  return Pactl({"get-sink-mute", sink}).find("yes") != std::string::npos;
}

std::vector<std::string> PrivateSoundServer::SinkInputs() const {
  return TheProgramsOwn(Blocks(Pactl({"list", "sink-inputs"}), "Sink Input #"));
}

std::vector<std::string> PrivateSoundServer::SourceOutputs() const {
  return TheProgramsOwn(Blocks(Pactl({"list", "source-outputs"}), "Source Output #"));
}
