// SPDX-License-Identifier: GPL-3.0-or-later
// The state a song has reached at one of its events.
#include <algorithm>
#include <array>
#include <map>
#include <tuple>

#include "platform/media/midi_file.h"

namespace {

constexpr int kNone = -1;
// Controllers that select or enter a parameter, or act once: these are not
// replayed as their last values.
bool IsParameterOrMode(unsigned controller) {
  return controller == 6 || controller == 38 || (controller >= 96 && controller <= 101) || controller >= 120;
}

struct Channel {
  std::array<int, 128> controller;
  int program = kNone;
  int bankMsb = kNone, bankLsb = kNone;  // as they stood at the program change
  int pitchBend = kNone;
  int pressure = kNone;
  // The parameter that data entry goes to: registered (101/100) or not (99/98).
  bool registered = true;
  int selectMsb = kNone, selectLsb = kNone;
  // (registered, msb, lsb) -> data entry msb, lsb.
  std::map<std::tuple<bool, int, int>, std::pair<int, int>> parameters;
  Channel() { controller.fill(kNone); }
};

MidiEvent Message(std::uint8_t status, int data1, int data2 = 0) {
  MidiEvent event;
  event.status = status;
  event.data1 = static_cast<std::uint8_t>(data1);
  event.data2 = static_cast<std::uint8_t>(data2);
  return event;
}

}  // namespace

std::vector<MidiEvent> MidiChaseEvents(const MidiSong& song, std::size_t end) {
  std::vector<MidiEvent> chase;
  std::array<Channel, 16> channels;
  end = std::min(end, song.events.size());
  for (std::size_t i = 0; i < end; ++i) {
    const MidiEvent& event = song.events[i];
    if (event.status == 0xF0) {
      chase.push_back(event);
      continue;
    }
    if (event.status >= 0xF0) continue;
    Channel& c = channels[event.status & 0x0F];
    switch (event.status & 0xF0) {
      case 0xB0: {
        const unsigned number = event.data1;
        const int value = event.data2;
        if (number == 101 || number == 99) {
          c.registered = number == 101;
          c.selectMsb = value;
          c.controller[number] = value;
        } else if (number == 100 || number == 98) {
          c.registered = number == 100;
          c.selectLsb = value;
          c.controller[number] = value;
        } else if (number == 6 || number == 38) {
          auto& entry = c.parameters.try_emplace({c.registered, c.selectMsb, c.selectLsb}, kNone, kNone).first->second;
          (number == 6 ? entry.first : entry.second) = value;
        } else if (number == 121) {
          // Reset all controllers: what it resets is not chased.
          for (unsigned k = 1; k < 120; ++k)
            if (k != 7 && k != 10 && k != 32) c.controller[k] = kNone;
          c.pitchBend = kNone;
          c.pressure = kNone;
        } else if (!IsParameterOrMode(number)) {
          c.controller[number] = value;
        }
        break;
      }
      case 0xC0:
        c.program = event.data1;
        c.bankMsb = c.controller[0];
        c.bankLsb = c.controller[32];
        break;
      case 0xD0:
        c.pressure = event.data1;
        break;
      case 0xE0:
        c.pitchBend = event.data1 | (event.data2 << 7);
        break;
      default:
        break;  // notes and key pressure belong to the notes
    }
  }
  for (std::size_t n = 0; n < channels.size(); ++n) {
    const Channel& c = channels[n];
    const auto cc = static_cast<std::uint8_t>(0xB0 | n);
    if (c.program != kNone) {
      if (c.bankMsb != kNone) chase.push_back(Message(cc, 0, c.bankMsb));
      if (c.bankLsb != kNone) chase.push_back(Message(cc, 32, c.bankLsb));
      chase.push_back(Message(static_cast<std::uint8_t>(0xC0 | n), c.program));
    }
    for (const auto& [parameter, entry] : c.parameters) {
      const auto& [registered, msb, lsb] = parameter;
      if (msb == kNone || lsb == kNone) continue;
      chase.push_back(Message(cc, registered ? 101 : 99, msb));
      chase.push_back(Message(cc, registered ? 100 : 98, lsb));
      if (entry.first != kNone) chase.push_back(Message(cc, 6, entry.first));
      if (entry.second != kNone) chase.push_back(Message(cc, 38, entry.second));
    }
    for (unsigned k = 0; k < 120; ++k) {
      if (c.controller[k] != kNone && !IsParameterOrMode(k))
        chase.push_back(Message(cc, static_cast<int>(k), c.controller[k]));
    }
    // The selection the song left, so later data entry goes where it went.
    for (unsigned k : {101u, 100u, 99u, 98u}) {
      if (c.controller[k] != kNone && ((k >= 100) == c.registered))
        chase.push_back(Message(cc, static_cast<int>(k), c.controller[k]));
    }
    if (c.pitchBend != kNone) {
      chase.push_back(Message(static_cast<std::uint8_t>(0xE0 | n), c.pitchBend & 0x7F, c.pitchBend >> 7));
    }
    if (c.pressure != kNone) chase.push_back(Message(static_cast<std::uint8_t>(0xD0 | n), c.pressure));
  }
  return chase;
}
