// SPDX-License-Identifier: GPL-3.0-or-later
// Picks the backend: the desktop's sound server where one answers (and the
// setting names none of ALSA's devices); else the audio device through ALSA,
// paced by us; through SDL where SDL_AUDIODRIVER asks for one of its drivers
// (its disk driver in the tests) or neither opens; else the null output.
#include <cstdlib>

#include "platform/media/audio_backend.h"

#if JOV_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace {

#if JOV_HAVE_ALSA
// libasound prints its failures to stderr from inside SDL; they are expected
// on a machine without a card and the report below says what failed.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}
#endif

}  // namespace

std::unique_ptr<AudioBackend> OpenAudioBackend(const AudioDeviceSettings& settings, std::string& report) {
#if JOV_HAVE_ALSA
  snd_lib_error_set_handler(&QuietAlsa);
#endif
  report.clear();
  if (!settings.nullOutput) {
#if JOV_HAVE_ALSA
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (driver == nullptr || *driver == '\0') {
      if (auto backend = OpenPulseBackend(settings, report)) {
        report += "using " + backend->Name();
        return backend;
      }
      if (auto backend = OpenAlsaBackend(settings, report)) {
        report += "using " + backend->Name();
        return backend;
      }
    }
#endif
    if (auto backend = OpenSdlBackend(settings, report)) {
      report += "using " + backend->Name();
      return backend;
    }
  } else {
    report += "audio device skipped; ";
  }
  report += "using the null output";
  return MakeNullBackend();
}
