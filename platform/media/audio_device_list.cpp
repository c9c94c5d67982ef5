// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/media/audio_device_list.h"

#include <algorithm>
#include <chrono>

#include "platform/soundserver/server_devices.h"
#include "platform/soundserver/sound_server.h"

#if JOV_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace {

// The server answers within a few milliseconds when it runs; a dialog should
// not wait long for one that does not.
constexpr auto kServerAnswerLimit = std::chrono::milliseconds(500);

void AddServerDevices(bool capture, std::vector<AudioDeviceEntry>& entries) {
  std::shared_ptr<SoundServer> server = SoundServer::Shared();
  if (!server->WaitForAnswer(kServerAnswerLimit)) return;
  for (const ServerDevice& device : ListServerDevices(*server, capture)) {
    if (device.isMonitor) continue;
    const std::string& shown = device.description.empty() ? device.name : device.description;
    entries.push_back({device.name, shown + " (sound server)"});
  }
}

#if JOV_HAVE_ALSA
// libasound tells on stderr of every card its configuration names but the
// machine lacks; a list has no use for that.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

std::string TakeHint(void* hint, const char* id) {
  char* text = snd_device_name_get_hint(hint, id);
  std::string value = text != nullptr ? text : "";
  free(text);
  return value;
}

void AddAlsaDevices(bool capture, std::vector<AudioDeviceEntry>& entries) {
  snd_lib_error_set_handler(&QuietAlsa);
  void** hints = nullptr;
  if (snd_device_name_hint(-1, "pcm", &hints) != 0) return;
  for (void** h = hints; *h != nullptr; ++h) {
    const std::string name = TakeHint(*h, "NAME");
    const std::string io = TakeHint(*h, "IOID");
    if (name.empty() || name == "null" || (!io.empty() && io != (capture ? "Input" : "Output"))) continue;
    std::string description = TakeHint(*h, "DESC");
    std::replace(description.begin(), description.end(), '\n', ' ');
    const bool seen = std::any_of(entries.begin(), entries.end(),
                                  [&name](const AudioDeviceEntry& entry) { return entry.value == name; });
    if (!seen) entries.push_back({name, description.empty() ? name : name + " - " + description});
  }
  snd_device_name_free_hint(hints);
}
#endif

}  // namespace

std::vector<AudioDeviceEntry> ListAudioDevices(bool capture) {
  std::vector<AudioDeviceEntry> entries;
  AddServerDevices(capture, entries);
#if JOV_HAVE_ALSA
  AddAlsaDevices(capture, entries);
#endif
  return entries;
}
