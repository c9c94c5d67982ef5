// SPDX-License-Identifier: GPL-3.0-or-later
// Sections: the shared connection; one context and its retry; listeners;
// properties.
#include "platform/soundserver/sound_server.h"

#include <cstdio>

#include <algorithm>

namespace {

// Keeps one connection to the sound server for everyone who shares it, and tries again a second
// after a context fails. The loop's thread drives it: OnState reacts to a context coming up or
// going down, DropContext clears a dead one, and ScheduleRetry and OnRetry lead back to
// NewContext. The context, the retry timer and the listeners are guarded by the loop lock, which
// callbacks already hold. The answer fields have a mutex of their own, so waiting for or reading
// them needs no loop lock.
constexpr pa_usec_t kRetryMicroseconds = 1'000'000;

std::mutex sharedMutex;
std::weak_ptr<SoundServer> shared;

}  // namespace

// --- the shared connection ----------------------------------------------------

std::shared_ptr<SoundServer> SoundServer::Shared() {
  // Held through construction, so callers arriving together get the same connection. The weak
  // pointer lets it end with its last user.
  std::lock_guard lock(sharedMutex);
  std::shared_ptr<SoundServer> server = shared.lock();
  if (server == nullptr) {
    server.reset(new SoundServer());
    shared = server;
  }
  return server;
}

SoundServer::SoundServer() {
#ifdef JOV_VERSION
  identity_.version = JOV_VERSION;
#endif
  loop_ = pa_threaded_mainloop_new();
  pa_threaded_mainloop_set_name(loop_, "sound server");
  // The loop's thread starts only at the end, so no callback runs before the context is set up.
  // The constructor does not wait for the server; WaitForAnswer does.
  pa_threaded_mainloop_lock(loop_);
  NewContext();
  pa_threaded_mainloop_unlock(loop_);
  pa_threaded_mainloop_start(loop_);
}

SoundServer::~SoundServer() {
  pa_threaded_mainloop_lock(loop_);
  if (retry_ != nullptr) {
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
    api->time_free(retry_);
    retry_ = nullptr;
  }
  // Emptied first, or DropContext would call ServerDown on whoever is left.
  listeners_.clear();
  lost_ = true;  // going away on purpose is not told
  DropContext();
  // The lock is released before the stop, which waits for the loop's thread; that thread may need
  // the lock to finish.
  pa_threaded_mainloop_unlock(loop_);
  pa_threaded_mainloop_stop(loop_);
  pa_threaded_mainloop_free(loop_);
}

bool SoundServer::WaitForAnswer(std::chrono::milliseconds limit) {
  std::unique_lock lock(answerMutex_);
  // haveAnswer_ stays set after the first answer, so later calls return at once with the current
  // state. If the limit runs out first, connected_ is returned as it stands.
  answered_.wait_for(lock, limit, [&] { return haveAnswer_; });
  return connected_;
}

bool SoundServer::Connected() const {
  std::lock_guard lock(answerMutex_);
  return connected_;
}

std::string SoundServer::ServerName() const {
  std::lock_guard lock(answerMutex_);
  return serverName_;
}

void SoundServer::Answered() {
  {
    std::lock_guard lock(answerMutex_);
    haveAnswer_ = true;
    connected_ = ready_;
  }
  answered_.notify_all();
}

// --- one context and its retry -------------------------------------------------

void SoundServer::NewContext() {
  pa_proplist* properties = StreamProperties(nullptr, nullptr);
  pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
  context_ = pa_context_new_with_proplist(api, identity_.applicationName.c_str(), properties);
  pa_proplist_free(properties);
  if (context_ == nullptr) {
    ScheduleRetry();
    Answered();
    return;
  }
  pa_context_set_state_callback(context_, &SoundServer::OnState, this);
  // No autospawn: a server the desktop does not run is not started for us.
  if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
    DropContext();
    ScheduleRetry();
    Answered();
  }
}

void SoundServer::DropContext() {
  if (context_ == nullptr) return;
  const bool wasReady = ready_;
  ready_ = false;
  // The callback is removed first, because disconnecting changes the context's state and OnState
  // would enter this method again.
  pa_context_set_state_callback(context_, nullptr, nullptr);
  pa_context_disconnect(context_);
  pa_context_unref(context_);
  context_ = nullptr;
  if (wasReady) {
    // Told once for each loss: the outputs and the mixer carry on without it.
    if (!lost_)
      std::fprintf(
          stderr,
          "jov300: the sound server went away; the program plays on its own and joins it again when it returns\n");
    lost_ = true;
    // By now ready_ is false and context_ is null, so listeners see the connection as already
    // gone.
    for (Listener* listener : listeners_) listener->ServerDown();
  }
}

void SoundServer::ScheduleRetry() {
  pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
  struct timeval when;
  pa_timeval_add(pa_gettimeofday(&when), kRetryMicroseconds);
  // A pending timer is moved instead of joined by a second one, so at most one retry is waiting.
  if (retry_ == nullptr) {
    retry_ = api->time_new(api, &when, &SoundServer::OnRetry, this);
  } else {
    api->time_restart(retry_, &when);
  }
}

void SoundServer::OnRetry(pa_mainloop_api* api, pa_time_event* event, const struct timeval*, void* data) {
  auto* self = static_cast<SoundServer*>(data);
  api->time_free(event);
  // Cleared before NewContext, which may call ScheduleRetry; that would otherwise restart the
  // event just freed.
  self->retry_ = nullptr;
  if (self->context_ == nullptr) self->NewContext();
}

void SoundServer::OnState(pa_context* context, void* data) {
  auto* self = static_cast<SoundServer*>(data);
  switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
      self->ready_ = true;
      if (self->lost_) std::fprintf(stderr, "jov300: the sound server is back\n");
      self->lost_ = false;
      // Waiters are woken only by the reply to this request, so the server's name is stored before
      // they are told of the connection.
      pa_operation_unref(pa_context_get_server_info(context, &SoundServer::OnServerInfo, self));
      for (Listener* listener : self->listeners_) listener->ServerUp(context);
      break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
      // Dropped before Answered, which copies ready_ into connected_ and must find it false. The
      // context must not be used after this.
      self->DropContext();
      self->ScheduleRetry();
      self->Answered();
      break;
    default:
      break;
  }
  // Whoever waits under the lock for an answer (server_devices.h) looks again.
  pa_threaded_mainloop_signal(self->loop_, 0);
}

void SoundServer::OnServerInfo(pa_context*, const pa_server_info* info, void* data) {
  auto* self = static_cast<SoundServer*>(data);
  if (info != nullptr) {
    std::lock_guard lock(self->answerMutex_);
    self->serverName_ = std::string(info->server_name != nullptr ? info->server_name : "?") + " " +
                        (info->server_version != nullptr ? info->server_version : "?");
  }
  self->Answered();
}

// --- listeners ------------------------------------------------------------------

void SoundServer::AddListener(Listener* listener) {
  Lock lock(*this);
  listeners_.push_back(listener);
  // Under the lock the state cannot change between adding and testing, so a latecomer does not
  // miss a running connection. ServerUp then runs on the thread that called AddListener.
  if (ready_) listener->ServerUp(context_);
}

void SoundServer::RemoveListener(Listener* listener) {
  Lock lock(*this);
  // Listeners are called with the lock held, so once this returns no call is under way and the
  // listener may be destroyed.
  std::erase(listeners_, listener);
}

SoundServer::Lock::Lock(SoundServer& server) : loop_(server.loop_) { pa_threaded_mainloop_lock(loop_); }
SoundServer::Lock::~Lock() { pa_threaded_mainloop_unlock(loop_); }

// --- properties -----------------------------------------------------------------

pa_proplist* SoundServer::StreamProperties(const char* mediaName, const char* role) const {
  // The caller owns the list and releases it with pa_proplist_free, as NewContext does. A null
  // mediaName or role leaves that property out.
  pa_proplist* properties = pa_proplist_new();
  pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, identity_.applicationName.c_str());
  pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, identity_.applicationId.c_str());
  pa_proplist_sets(properties, PA_PROP_APPLICATION_ICON_NAME, identity_.iconName.c_str());
  if (!identity_.version.empty()) pa_proplist_sets(properties, PA_PROP_APPLICATION_VERSION, identity_.version.c_str());
  if (mediaName != nullptr) pa_proplist_sets(properties, PA_PROP_MEDIA_NAME, mediaName);
  if (role != nullptr) pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, role);
  return properties;
}
