// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/mci/stop_signals.h"

#include <pthread.h>

#include <csignal>
#include <cstdlib>
#include <thread>

namespace {

sigset_t StopSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  return set;
}

}  // namespace

void WatchStopSignals(std::function<void(int signal)> onSignal) {
  const sigset_t set = StopSignals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  std::thread([set, onSignal = std::move(onSignal)] {
    int signal = 0;
    while (sigwait(&set, &signal) != 0) {
    }
    onSignal(signal);
    // A second signal while the first one's work is under way ends the process at once.
    while (sigwait(&set, &signal) != 0) {
    }
    EndBySignal(signal);
  }).detach();
}

void EndBySignal(int signal) {
  std::signal(signal, SIG_DFL);
  sigset_t one;
  sigemptyset(&one);
  sigaddset(&one, signal);
  pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
  raise(signal);
  std::_Exit(128 + signal);
}
