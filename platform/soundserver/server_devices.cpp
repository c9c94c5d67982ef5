// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/soundserver/server_devices.h"

namespace {

// Asks the sound server for its devices or defaults and turns the asynchronous answer into a
// return value. A request is made under the loop lock with a ListState on the caller's stack; the
// callbacks copy into it on the loop's thread and signal, and Finish waits until the operation has
// ended. That wait keeps the state alive for as long as callbacks may use it. It also means that
// none of the requests may come from the loop's own thread.
struct ListState {
  pa_threaded_mainloop* loop;
  std::vector<ServerDevice> devices;
  ServerDefaults defaults;
};

void OnSink(pa_context*, const pa_sink_info* info, int last, void* data) {
  auto* state = static_cast<ListState*>(data);
  // A nonzero last marks the end of the list or an error, with no entry to copy. The strings are
  // valid only during the callback, so they are copied here.
  if (last == 0 && info != nullptr) {
    state->devices.push_back({info->name, info->description != nullptr ? info->description : info->name, false});
  }
  pa_threaded_mainloop_signal(state->loop, 0);
}

void OnSource(pa_context*, const pa_source_info* info, int last, void* data) {
  auto* state = static_cast<ListState*>(data);
  if (last == 0 && info != nullptr) {
    state->devices.push_back({info->name, info->description != nullptr ? info->description : info->name,
                              info->monitor_of_sink != PA_INVALID_INDEX});
  }
  pa_threaded_mainloop_signal(state->loop, 0);
}

void OnServer(pa_context*, const pa_server_info* info, void* data) {
  auto* state = static_cast<ListState*>(data);
  if (info != nullptr) {
    state->defaults.sink = info->default_sink_name != nullptr ? info->default_sink_name : "";
    state->defaults.source = info->default_source_name != nullptr ? info->default_source_name : "";
  }
  pa_threaded_mainloop_signal(state->loop, 0);
}

// Waits, with the lock held, until op has run; a server that went away ends it too.
void Finish(pa_threaded_mainloop* loop, pa_operation* op) {
  // No operation means the request could not be issued, for instance on a context that is not
  // ready yet; the caller's result then stays empty.
  if (op == nullptr) return;
  while (pa_operation_get_state(op) == PA_OPERATION_RUNNING) pa_threaded_mainloop_wait(loop);
  pa_operation_unref(op);
}

}  // namespace

std::vector<ServerDevice> ListServerDevices(SoundServer& server, bool sources) {
  ListState state{server.MainLoop(), {}, {}};
  SoundServer::Lock lock(server);
  pa_context* context = server.Context();
  if (context == nullptr) return {};
  Finish(state.loop, sources ? pa_context_get_source_info_list(context, &OnSource, &state)
                             : pa_context_get_sink_info_list(context, &OnSink, &state));
  return state.devices;
}

ServerDefaults ReadServerDefaults(SoundServer& server) {
  ListState state{server.MainLoop(), {}, {}};
  SoundServer::Lock lock(server);
  pa_context* context = server.Context();
  if (context == nullptr) return {};
  Finish(state.loop, pa_context_get_server_info(context, &OnServer, &state));
  return state.defaults;
}

std::string FindServerDevice(const std::vector<ServerDevice>& devices, const std::string& setting) {
  if (setting.empty()) return "";
  // Names get a full pass before descriptions. If a device described as "Y" is listed before one
  // named "Y", the setting "Y" still picks the second.
  for (const ServerDevice& d : devices) {
    if (d.name == setting) return d.name;
  }
  for (const ServerDevice& d : devices) {
    if (d.description == setting) return d.name;
  }
  return "";
}
