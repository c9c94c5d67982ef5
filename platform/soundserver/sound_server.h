// SPDX-License-Identifier: GPL-3.0-or-later
// The connection to the desktop's sound server (the PulseAudio protocol, which
// PipeWire serves too), shared by the audio output and the mixer device so
// that the server sees one client: "JOV300 Sound Utility" with the program's
// icon.
//
// The connection runs on the server library's own thread (a threaded main
// loop). When the server goes away, users are told (Listener::ServerDown) and
// a new connection is tried once a second until the server answers again
// (Listener::ServerUp); nothing waits for it meanwhile.
//
// Thread: Shared, WaitForAnswer, Connected and the listener calls from any
// thread but the server's. Everything done with Context() (and every libpulse
// call on objects made from it) needs a Lock, except inside callbacks, which
// run on the server's thread with the lock held. Listener callbacks run with
// the lock held too: on the server's thread, or on the caller's inside
// AddListener.
#pragma once

#include <pulse/pulseaudio.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class SoundServer {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    // The context is ready (again): make streams, subscribe, ask.
    virtual void ServerUp(pa_context* context) = 0;
    // The context is gone: drop every object made from it.
    virtual void ServerDown() = 0;
  };

  // What the server is told of the program.
  struct Identity {
    std::string applicationName = "JOV300 Sound Utility";
    std::string applicationId = "org.jov300.jov300";
    std::string iconName = "org.jov300.jov300";
    std::string version;
  };

  // The process's connection, made and started on first use; it lives while
  // anyone holds it. It does not wait for the server (see WaitForAnswer).
  static std::shared_ptr<SoundServer> Shared();

  ~SoundServer();
  SoundServer(const SoundServer&) = delete;
  SoundServer& operator=(const SoundServer&) = delete;

  // Waits until the first try has an answer (the server is ready, or it is
  // not there), for at most limit; true when connected.
  bool WaitForAnswer(std::chrono::milliseconds limit);
  bool Connected() const;
  // "<server name> <version>" of the server, once it has answered.
  std::string ServerName() const;

  // An added listener hears ServerUp at once when the connection is up. Remove before the listener goes; it may be
  // called until RemoveListener returns.
  void AddListener(Listener* listener);
  void RemoveListener(Listener* listener);

  // The main loop's lock, for calls from other threads.
  class Lock {
   public:
    explicit Lock(SoundServer& server);
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

   private:
    pa_threaded_mainloop* loop_;
  };
  // Null while not connected; under the lock.
  pa_context* Context() const { return ready_ ? context_ : nullptr; }
  pa_threaded_mainloop* MainLoop() const { return loop_; }

  // Makes a property list with the program's identity and, for a stream,
  // media.name and media.role; the caller frees it.
  pa_proplist* StreamProperties(const char* mediaName, const char* role) const;

 private:
  SoundServer();
  void NewContext();     // under the lock
  void DropContext();    // under the lock
  void ScheduleRetry();  // under the lock
  static void OnState(pa_context* context, void* self);
  static void OnRetry(pa_mainloop_api* api, pa_time_event* event, const struct timeval* tv, void* self);
  static void OnServerInfo(pa_context* context, const pa_server_info* info, void* self);
  void Answered();

  Identity identity_;
  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;     // under the lock
  pa_time_event* retry_ = nullptr;    // under the lock
  bool ready_ = false;                // under the lock
  bool lost_ = false;                 // the loop's: the server went away and has not come back
  std::vector<Listener*> listeners_;  // under the lock

  mutable std::mutex answerMutex_;
  std::condition_variable answered_;
  bool haveAnswer_ = false;
  bool connected_ = false;  // under answerMutex_, for Connected()
  std::string serverName_;  // under answerMutex_
};
