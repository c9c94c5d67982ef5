// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/devices/private_sound_server.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

// The constructor forks a pulseaudio that sees only a temporary folder, points PULSE_SERVER at its
// socket and polls until the sink is listed. Every early return leaves up_ false with the reason
// in why_. The destructor stops the child, restores the variable and removes the folder.
PrivateSoundServer::PrivateSoundServer() {
  char pattern[] = "/tmp/jov300-pulse-XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    why_ = "no folder for the server";
    return;
  }
  folder_ = pattern;
  if (const char* old = std::getenv("PULSE_SERVER"); old != nullptr) oldServer_ = old;
  const std::string socket = folder_ + "/native";
  const std::string server = "unix:" + socket;
  pid_ = fork();
  if (pid_ == 0) {
    // Only the child's environment changes here, which keeps the user's own configuration and
    // session bus out of the server.
    setenv("HOME", folder_.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string log = folder_ + "/server.log";
    // The second open appends, so it does not cut off what stdout has written to the same log.
    if (freopen(log.c_str(), "w", stdout) == nullptr || freopen(log.c_str(), "a", stderr) == nullptr) _exit(126);
    const std::string native = "module-native-protocol-unix socket=" + socket;
    const std::string sink = std::string("module-null-sink sink_name=") + kSinkName +
                             " sink_properties='device.description=\"" + kSinkDescription + "\"'";
    execlp("pulseaudio", "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disable-shm", "-L",
           native.c_str(), "-L", sink.c_str(), static_cast<char*>(nullptr));
    // Reached only when execlp fails. _exit skips the exit handlers and stdio buffers copied from
    // the parent.
    _exit(127);
  }
  if (pid_ < 0) {
    why_ = "fork failed";
    return;
  }
  // Set before the probe, because pactl inherits it and would otherwise ask another server.
  setenv("PULSE_SERVER", server.c_str(), 1);
  // Up once the sink is there: the socket answers before the modules after it are loaded.
  const std::string probe = std::string("pactl list short sinks 2>/dev/null | grep -q ") + kSinkName;
  // 200 rounds of 50 ms make the 10 s of the message, not counting the probes.
  for (int i = 0; i < 200; ++i) {
    if (std::filesystem::exists(socket) && std::system(probe.c_str()) == 0) {
      up_ = true;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  why_ = "pulseaudio did not answer within 10 s";
}

PrivateSoundServer::~PrivateSoundServer() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    // Waiting reaps the child and makes sure it has ended before its folder is removed.
    waitpid(pid_, nullptr, 0);
  }
  if (oldServer_.empty()) {
    unsetenv("PULSE_SERVER");
  } else {
    setenv("PULSE_SERVER", oldServer_.c_str(), 1);
  }
  std::error_code ignored;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}
