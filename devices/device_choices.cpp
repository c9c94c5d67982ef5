// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/device_choices.h"

#include <algorithm>

#include "platform/media/audio_device_list.h"
#include "platform/media/cd_drive.h"
#include "platform/media/sequencer_soundfont.h"
#include "platform/mixerdev/mixer_cards.h"

namespace {

// Builds the rows the Devices dialog shows for each key and turns a field's text back into a
// setting. The listers put the default first, then what the platform reports; ListDeviceChoices
// adds the current value where no row holds it, so ChoiceRow finds a row for each of those
// settings. ChoiceValue goes the other way, from the text shown to the value stored.
std::vector<DeviceChoice> AudioDevices(bool capture) {
  std::vector<DeviceChoice> rows = {{"", "(the system's default)"}};
  for (AudioDeviceEntry& entry : ListAudioDevices(capture)) rows.push_back({entry.value, entry.label});
  return rows;
}

std::vector<DeviceChoice> Mixers() {
  // No row here has an empty value, unlike the other lists: the mixer's default is spelled "auto",
  // as ReadDeviceSettings returns it.
  std::vector<DeviceChoice> rows = {
      {"auto", "auto: the sound server, else a card, else the program's own"},
      {"server", "server: the sound server's default devices"},
      {"card", "card: the default sound card"},
  };
  for (const MixerCard& card : ListMixerCards())
    rows.push_back({"card:" + card.id, "card:" + card.id + ": " + card.name});
  // Last, where the End key finds it: the choice that always works.
  rows.push_back({"software", "software: the program's own mixer"});
  return rows;
}

std::vector<DeviceChoice> SoundFonts() {
  std::vector<DeviceChoice> rows = {{"", "(the best SoundFont installed)"}};
  // A file that only has the name of one is no choice.
  for (std::string& path : InstalledSoundFonts()) {
    if (SurveySoundFont(path).soundFont) rows.push_back({path, path});
  }
  return rows;
}

std::vector<DeviceChoice> CdDrives() {
  std::vector<DeviceChoice> rows = {{"", "(the system's default drive)"}};
  for (std::string& path : ListCdDrives()) rows.push_back({path, path});
  return rows;
}

}  // namespace

DeviceChoices ListDeviceChoices(const DeviceSettings& current) {
  DeviceChoices choices;
  choices[DeviceKey::AudioOut] = AudioDevices(false);
  choices[DeviceKey::AudioIn] = AudioDevices(true);
  choices[DeviceKey::Mixer] = Mixers();
  choices[DeviceKey::SoundFont] = SoundFonts();
  choices[DeviceKey::CDAudio] = CdDrives();
  for (std::size_t i = 0; i < kDeviceKeyCount; ++i) {
    std::vector<DeviceChoice>& rows = choices.rows[i];
    const std::string& value = current.values[i];
    // An unlisted path becomes a row whose label is the path itself. An empty value finds the
    // default row in the lists that have one, and adds nothing.
    if (ChoiceRow(rows, value) < 0) {
      // Before the mixer's last row, software, which stays where End finds it.
      const auto at = static_cast<DeviceKey>(i) == DeviceKey::Mixer ? rows.end() - 1 : rows.end();
      rows.insert(at, {value, value});
    }
  }
  return choices;
}

std::string ChoiceValue(const std::vector<DeviceChoice>& rows, const std::string& text) {
  // Labels are compared before any trimming, so the default's label gives its empty value and not
  // the words in brackets.
  for (const DeviceChoice& row : rows) {
    if (row.label == text) return row.value;
  }
  const auto first = text.find_first_not_of(" \t");
  // A field with only blanks means the default. Without this return, substr would throw on npos.
  if (first == std::string::npos) return "";
  // For "  /dev/sr0 " first is 2 and the last non-blank is 9, so 9 - 2 + 1 = 8 characters are
  // kept.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

int ChoiceRow(const std::vector<DeviceChoice>& rows, const std::string& value) {
  const auto it =
      std::find_if(rows.begin(), rows.end(), [&value](const DeviceChoice& row) { return row.value == value; });
  return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
}
