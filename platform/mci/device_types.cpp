// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/mci/device_types.h"

#include <cstddef>
#include <iterator>

#include "platform/mci/mci_text.h"
#include "platform/media/cd_device.h"
#include "platform/media/sequencer_device.h"
#include "platform/media/wave_device.h"

namespace {

// Finds a device type by its name or by a file's extension, both by scanning one constant table
// from the top, so the first match wins. A row holds only a pointer to its extension list, so each
// list must end with nullptr for the scan to stop.
static constexpr const char* kWaveExtensions[] = {"wav",  "wave", "aif", "aiff", "aifc", "au",   "snd",
                                                  "flac", "ogg",  "oga", "caf",  "w64",  nullptr};
static constexpr const char* kSequencerExtensions[] = {"mid", "midi", "rmi", nullptr};
static constexpr const char* kNoExtensions[] = {nullptr};

static constexpr MciDeviceTypeRow kDeviceTypes[] = {
    {MciDeviceType::WaveAudio, "waveaudio", kWaveExtensions, true, &OpenWaveAudioDevice},
    {MciDeviceType::Sequencer, "sequencer", kSequencerExtensions, true, &OpenSequencerDevice},
    {MciDeviceType::CdAudio, "cdaudio", kNoExtensions, false, &OpenCdAudioDevice},
};
static_assert(std::size(kDeviceTypes) == static_cast<std::size_t>(MciDeviceType::Count));

// The extension after the last dot of the file name, or empty.
std::string_view ExtensionOf(std::string_view element) {
  // Cutting the folders off first keeps their dots out: "a.b/tune" becomes "tune", which has no
  // extension.
  const std::size_t slash = element.find_last_of("/\\");
  const std::string_view name = slash == std::string_view::npos ? element : element.substr(slash + 1);
  // The last dot counts, so "a.b.mid" gives "mid"; "song." gives an empty view, just as a name
  // without a dot does.
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
}

}  // namespace

const MciDeviceTypeRow* FindMciDeviceType(std::string_view name) {
  for (const MciDeviceTypeRow& row : kDeviceTypes) {
    if (EqualsIgnoringCase(name, row.name)) return &row;
  }
  return nullptr;
}

const MciDeviceTypeRow* MciDeviceTypeForElement(std::string_view element) {
  const std::string_view extension = ExtensionOf(element);
  if (extension.empty()) return nullptr;
  for (const MciDeviceTypeRow& row : kDeviceTypes) {
    // The list of cdaudio starts with nullptr, so no file name ever selects that type.
    for (const char* const* e = row.extensions; *e != nullptr; ++e) {
      if (EqualsIgnoringCase(extension, *e)) return &row;
    }
  }
  return nullptr;
}
