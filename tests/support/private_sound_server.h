// SPDX-License-Identifier: GPL-3.0-or-later
// A real sound server of the test's own: Debian's pulseaudio in a private
// runtime folder, with a null sink "testsink" (a sink to play to and read
// volumes from) and a sine source "testsine" (a 440 Hz tone to record), both
// the defaults. PULSE_SERVER points at it while it lives, so the program under
// test joins it and nothing else; pactl reads and changes it as another mixer
// would.
//
// JOV_TEST_SOUND_SERVER=unix:<socket> runs the tests on a server that is
// already there instead (another implementation of the protocol, set up with
// the same sink and source names); such a server cannot be killed and
// restarted by the test (CanRestart).
//
// Thread: the test's.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

class PrivateSoundServer {
 public:
  // Starts the server and waits until it answers; Running() says whether it did.
  PrivateSoundServer();
  ~PrivateSoundServer();
  PrivateSoundServer(const PrivateSoundServer&) = delete;
  PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

  bool Running() const { return pid_ > 0 || external_; }
  bool CanRestart() const { return !external_; }
  // Why it did not start, for a skipped test.
  const std::string& Problem() const { return problem_; }

  // Kills it at once (SIGKILL: gone, as a crashed server), and starts it
  // again on the same socket.
  void Kill();
  bool Start();

  // pactl's output with these arguments, or "" when it failed.
  std::string Pactl(const std::vector<std::string>& arguments) const;
  // The sink's volume per channel in the server's own units (65536 = 100 %).
  std::vector<unsigned> SinkVolume(const std::string& sink = "testsink") const;
  std::vector<unsigned> SourceVolume(const std::string& source = "testsine") const;
  bool SinkMuted(const std::string& sink = "testsink") const;

  // What `pactl list sink-inputs` / `source-outputs` shows of the program's
  // streams (its client's, "JOV300 Sound Utility"): each one's block of text.
  std::vector<std::string> SinkInputs() const;
  std::vector<std::string> SourceOutputs() const;

  // Waits until pred() holds, for at most limit; true when it did.
  template <typename Pred>
  static bool WaitFor(Pred pred, std::chrono::milliseconds limit);

 private:
  std::string root_;
  std::string socket_;
  std::string problem_;
  std::string previousServer_;
  pid_t pid_ = -1;
  bool external_ = false;
};

template <typename Pred>
bool PrivateSoundServer::WaitFor(Pred pred, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!pred()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}
