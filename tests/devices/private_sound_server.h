// SPDX-License-Identifier: GPL-3.0-or-later
// A real sound server of the test's own: Debian's pulseaudio in a private
// folder with one null sink ("jov-test-sink", described "JOV Test Sink"),
// and PULSE_SERVER pointed at it while it lives. Made before the process's
// first use of the sound server; ctest runs each case in a process of its own.
#pragma once

#include <sys/types.h>

#include <string>

class PrivateSoundServer {
 public:
  PrivateSoundServer();
  ~PrivateSoundServer();
  PrivateSoundServer(const PrivateSoundServer&) = delete;
  PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

  // False when the server did not come up; why says what was seen.
  bool Up() const { return up_; }
  const std::string& Why() const { return why_; }

  static constexpr const char* kSinkName = "jov-test-sink";
  static constexpr const char* kSinkDescription = "JOV Test Sink";

 private:
  std::string folder_;
  pid_t pid_ = -1;
  bool up_ = false;
  std::string why_;
  std::string oldServer_;
};
