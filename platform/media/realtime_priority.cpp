// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/media/realtime_priority.h"

#include <dbus/dbus.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace {

// Low among real-time threads: above every ordinary one, below the system's own.
constexpr int kPriority = 10;
// The broker grants real time only to a process whose CPU time at real-time
// priority is capped (it stops a thread that would spin the machine dead).
constexpr rlim_t kRealTimeLimitMicroseconds = 200'000;

// Acts on the calling thread alone. SCHED_RESET_ON_FORK makes threads it starts later begin at
// ordinary scheduling. pthread_setschedparam returns its error number, so 0 is success.
bool SetFifo(int priority) {
  sched_param param{};
  param.sched_priority = priority;
  return pthread_setschedparam(pthread_self(), SCHED_FIFO | SCHED_RESET_ON_FORK, &param) == 0;
}

bool AskBroker(int priority) {
  DBusError error;
  dbus_error_init(&error);
  // A private connection can be closed below; closing the process's shared one would be an error.
  DBusConnection* bus = dbus_bus_get_private(DBUS_BUS_SYSTEM, &error);
  if (bus == nullptr) {
    dbus_error_free(&error);
    return false;
  }
  // libdbus otherwise ends the whole process when a bus connection drops.
  dbus_connection_set_exit_on_disconnect(bus, false);
  bool granted = false;
  rlimit limit{};
  if (getrlimit(RLIMIT_RTTIME, &limit) == 0 &&
      (limit.rlim_max == RLIM_INFINITY || limit.rlim_max > kRealTimeLimitMicroseconds)) {
    // The cap holds for the whole process, and lowering the hard limit cannot be undone without
    // privilege. A hard limit already at or below 200,000 stays as it is.
    limit.rlim_cur = limit.rlim_max = kRealTimeLimitMicroseconds;
    setrlimit(RLIMIT_RTTIME, &limit);
  }
  if (DBusMessage* call = dbus_message_new_method_call("org.freedesktop.RealtimeKit1", "/org/freedesktop/RealtimeKit1",
                                                       "org.freedesktop.RealtimeKit1", "MakeThreadRealtime")) {
    // The broker is another process, so it needs the kernel's thread number; a pthread_t means
    // nothing there.
    const auto thread = static_cast<dbus_uint64_t>(syscall(SYS_gettid));
    const auto level = static_cast<dbus_uint32_t>(priority);
    if (dbus_message_append_args(call, DBUS_TYPE_UINT64, &thread, DBUS_TYPE_UINT32, &level, DBUS_TYPE_INVALID)) {
      // Blocks for at most 250 ms; null covers a timeout as well as an error reply.
      DBusMessage* reply = dbus_connection_send_with_reply_and_block(bus, call, 250, &error);
      if (reply != nullptr) {
        granted = dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_METHOD_RETURN;
        dbus_message_unref(reply);
      }
    }
    dbus_message_unref(call);
  }
  dbus_error_free(&error);
  // A private connection must be closed before its last reference goes.
  dbus_connection_close(bus);
  dbus_connection_unref(bus);
  return granted;
}

}  // namespace

// The direct call comes first because it needs no bus and no wait.
RealTimeGrant AskRealTimePriority() {
  const int most = sched_get_priority_max(SCHED_FIFO);
  const int priority = std::min(kPriority, most > 0 ? most : kPriority);
  if (SetFifo(priority)) return RealTimeGrant::Fifo;
  if (AskBroker(priority)) return RealTimeGrant::Broker;
  return RealTimeGrant::None;
}
