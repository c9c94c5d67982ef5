// SPDX-License-Identifier: GPL-3.0-or-later
// Wakes a worker from the render thread without a lock: a POSIX semaphore,
// whose post is one atomic step and a futex wake when someone sleeps. Posts
// made while the worker is busy are not lost: its next wait returns at once,
// once for each, so a worker looks for work after every post.
//
// Threads: Post from any thread (the render thread included); Wait and
// WaitFor from the one thread that sleeps on it.
#pragma once

#include <semaphore.h>

#include <cerrno>
#include <chrono>
#include <ctime>

class WakeSignal {
 public:
  WakeSignal() { sem_init(&semaphore_, 0, 0); }
  ~WakeSignal() { sem_destroy(&semaphore_); }
  WakeSignal(const WakeSignal&) = delete;
  WakeSignal& operator=(const WakeSignal&) = delete;

  void Post() { sem_post(&semaphore_); }
  void Wait() {
    while (sem_wait(&semaphore_) != 0 && errno == EINTR) {
    }
  }
  // False when the time ran out first.
  bool WaitFor(std::chrono::milliseconds span) {
    timespec until{};
    clock_gettime(CLOCK_MONOTONIC, &until);
    const long long ns = until.tv_nsec + static_cast<long long>(span.count() % 1000) * 1'000'000;
    until.tv_sec += static_cast<time_t>(span.count() / 1000 + ns / 1'000'000'000);
    until.tv_nsec = static_cast<long>(ns % 1'000'000'000);
    while (true) {
      if (sem_clockwait(&semaphore_, CLOCK_MONOTONIC, &until) == 0) return true;
      if (errno != EINTR) return false;
    }
  }

 private:
  sem_t semaphore_;
};
