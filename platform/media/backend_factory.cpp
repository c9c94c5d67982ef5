// Picks the backend: the audio device through SDL, else the null output.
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
