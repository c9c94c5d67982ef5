// SPDX-License-Identifier: GPL-3.0-or-later
// The output thread's real-time priority: granted or not, the ask returns
// promptly and leaves the thread as it says.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <chrono>
#include <thread>

#include "platform/media/realtime_priority.h"

namespace {

TEST(RealTimePriorityTest, TheThreadIsAsTheAnswerSays) {
  RealTimeGrant grant = RealTimeGrant::None;
  int policy = -1;
  std::chrono::steady_clock::duration took{};
  std::thread([&] {
    const auto start = std::chrono::steady_clock::now();
    grant = AskRealTimePriority();
    took = std::chrono::steady_clock::now() - start;
    sched_param param{};
    pthread_getschedparam(pthread_self(), &policy, &param);
  }).join();
  EXPECT_LT(took, std::chrono::seconds(1));
  switch (grant) {
    case RealTimeGrant::Fifo:
      EXPECT_EQ(policy & ~SCHED_RESET_ON_FORK, SCHED_FIFO);
      break;
    case RealTimeGrant::Broker:
      EXPECT_TRUE((policy & ~SCHED_RESET_ON_FORK) == SCHED_FIFO || (policy & ~SCHED_RESET_ON_FORK) == SCHED_RR);
      break;
    case RealTimeGrant::None:
      EXPECT_EQ(policy, SCHED_OTHER);
      break;
  }
}

}  // namespace
