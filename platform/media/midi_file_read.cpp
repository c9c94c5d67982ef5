// SPDX-License-Identifier: GPL-3.0-or-later
// The reader. Sections: bytes; the header; one track; the whole file.
#include <algorithm>

#include "platform/media/midi_file.h"

namespace {

// --- bytes --------------------------------------------------------------------

std::uint32_t Big32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

unsigned Big16(const std::uint8_t* p) { return (unsigned{p[0]} << 8) | p[1]; }

bool SameId(const std::uint8_t* p, const char* id) { return std::equal(p, p + 4, id); }

// Reads from a track's bytes; every read checks the end.
class TrackBytes {
 public:
  explicit TrackBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool AtEnd() const { return at_ == bytes_.size(); }
  bool Peek(std::uint8_t& byte) const {
    if (AtEnd()) return false;
    byte = bytes_[at_];
    return true;
  }
  bool Byte(std::uint8_t& byte) {
    if (!Peek(byte)) return false;
    ++at_;
    return true;
  }
  // A variable-length quantity: at most four bytes, seven bits each.
  bool Quantity(std::uint32_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
      std::uint8_t byte = 0;
      if (!Byte(byte)) return false;
      value = (value << 7) | (byte & 0x7Fu);
      if ((byte & 0x80u) == 0) return true;
    }
    return false;
  }
  bool Take(std::uint32_t count, std::span<const std::uint8_t>& taken) {
    if (count > bytes_.size() - at_) return false;
    taken = bytes_.subspan(at_, count);
    at_ += count;
    return true;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

// --- the header ---------------------------------------------------------------

constexpr std::size_t kHeaderChunk = 8 + 6;

bool ReadHeader(std::span<const std::uint8_t> bytes, MidiSong& song, std::size_t& firstChunk) {
  if (bytes.size() < kHeaderChunk) return false;
  const std::uint32_t length = Big32(bytes.data() + 4);
  if (length < 6) return false;
  song.format = Big16(bytes.data() + 8);
  song.tracksDeclared = Big16(bytes.data() + 10);
  const unsigned division = Big16(bytes.data() + 12);
  if (song.format > 2) return false;
  if (division & 0x8000u) {
    // The upper byte is the negative frame rate, the lower the ticks per frame.
    const int frames = -static_cast<int>(static_cast<std::int8_t>(division >> 8));
    const unsigned resolution = division & 0xFFu;
    if ((frames != 24 && frames != 25 && frames != 29 && frames != 30) || resolution == 0) return false;
    song.timeBase = MidiTimeBase::Smpte;
    song.smpteFrames = static_cast<unsigned>(frames);
    song.smpteResolution = resolution;
    // A quarter note of one second (1.001 s at 29.97 frames) holds a second's ticks.
    song.ticksPerQuarter = (frames == 29 ? 30u : static_cast<unsigned>(frames)) * resolution;
  } else {
    if (division == 0) return false;
    song.timeBase = MidiTimeBase::TicksPerQuarter;
    song.ticksPerQuarter = division;
  }
  firstChunk = 8 + std::size_t{length};
  return true;
}

// --- one track ----------------------------------------------------------------

unsigned DataBytesOf(std::uint8_t status) {
  const std::uint8_t kind = status & 0xF0u;
  return (kind == 0xC0u || kind == 0xD0u) ? 1u : 2u;
}

// Appends the track's events to song.events, its first delta counted from
// start; returns the tick its end lies at. Any fault ends the track at its
// last whole event and marks the song damaged.
std::uint32_t ReadTrack(std::span<const std::uint8_t> body, MidiSong& song, std::uint32_t start) {
  TrackBytes in(body);
  std::uint64_t tick = start;
  std::uint32_t lastTick = start;
  std::uint8_t running = 0;
  while (true) {
    if (in.AtEnd()) {
      song.damaged = true;  // no end-of-track event
      return lastTick;
    }
    std::uint32_t delta = 0;
    if (!in.Quantity(delta)) break;
    tick += delta;
    if (tick > kMaxMidiTick) break;
    std::uint8_t status = 0;
    if (!in.Peek(status)) break;
    if (status & 0x80u) {
      in.Byte(status);
    } else if (running != 0) {
      status = running;
    } else {
      break;  // data where a status belongs, with none to repeat
    }

    MidiEvent event;
    event.tick = static_cast<std::uint32_t>(tick);
    event.status = status;
    if (status < 0xF0u) {
      std::uint8_t data[2] = {0, 0};
      const unsigned count = DataBytesOf(status);
      bool whole = true;
      for (unsigned i = 0; i < count && whole; ++i) whole = in.Byte(data[i]) && (data[i] & 0x80u) == 0;
      if (!whole) break;
      event.data1 = data[0];
      event.data2 = data[1];
      running = status;
      song.events.push_back(event);
    } else if (status == 0xF0u || status == 0xF7u) {
      std::uint32_t length = 0;
      std::span<const std::uint8_t> payload;
      if (!in.Quantity(length) || !in.Take(length, payload)) break;
      if (song.sysex.size() > UINT32_MAX - length) break;
      // An escaped packet (0xF7) is raw bytes the synthesizer has no use for.
      if (status == 0xF0u && !payload.empty()) {
        event.value = static_cast<std::uint32_t>(song.sysex.size());
        event.size = length;
        song.sysex.insert(song.sysex.end(), payload.begin(), payload.end());
        song.events.push_back(event);
      }
    } else if (status == 0xFFu) {
      std::uint8_t type = 0;
      std::uint32_t length = 0;
      std::span<const std::uint8_t> payload;
      if (!in.Byte(type) || !in.Quantity(length) || !in.Take(length, payload)) break;
      if (type == 0x2Fu) return event.tick;
      // The first track's name is the song's (the sequence name).
      if (type == 0x03u && song.tracksRead == 0 && song.trackName.empty()) {
        song.trackName.assign(payload.begin(), payload.end());
      }
      if (type == 0x51u && length == 3 && song.timeBase == MidiTimeBase::TicksPerQuarter) {
        event.value = (std::uint32_t{payload[0]} << 16) | (std::uint32_t{payload[1]} << 8) | payload[2];
        if (event.value != 0) song.events.push_back(event);
      }
    } else {
      break;  // system common and real-time messages have no place in a file
    }
    lastTick = event.tick;
  }
  song.damaged = true;
  return lastTick;
}

// --- the whole file -----------------------------------------------------------

void BuildTempoMap(MidiSong& song) {
  song.tempoMap.clear();
  if (song.timeBase == MidiTimeBase::Smpte) {
    song.tempoMap.push_back({0, song.smpteFrames == 29 ? 1001000u : 1000000u, 0});
    return;
  }
  song.tempoMap.push_back({0, kDefaultMidiTempo, 0});
  for (const MidiEvent& event : song.events) {
    if (event.status != 0xFFu) continue;
    MidiTempoPoint& last = song.tempoMap.back();
    if (event.tick == last.tick) {
      last.tempo = event.value;  // the later of two changes at one tick wins
      continue;
    }
    const std::uint64_t scaled = last.scaledTime + std::uint64_t{event.tick - last.tick} * last.tempo;
    song.tempoMap.push_back({event.tick, event.value, scaled});
  }
}

// Drops what lies beyond the longest song a position can name.
void CutAtLongest(MidiSong& song) {
  const std::uint64_t longest = kMaxMidiMilliseconds * 1000;
  if (MidiTickToMicroseconds(song, song.endTick) <= longest) return;
  const std::uint32_t cut = MidiMicrosecondsToTick(song, longest);
  std::erase_if(song.events, [cut](const MidiEvent& e) { return e.tick > cut; });
  std::erase_if(song.tempoMap, [cut](const MidiTempoPoint& p) { return p.tick > cut; });
  song.endTick = cut;
  song.damaged = true;
}

}  // namespace

MidiReadResult ReadMidiFile(std::span<const std::uint8_t> bytes, MidiSong& song) {
  song = MidiSong{};
  if (bytes.size() < 4 || !SameId(bytes.data(), "MThd")) return MidiReadResult::NotMidi;
  std::size_t at = 0;
  if (!ReadHeader(bytes, song, at)) return MidiReadResult::Unusable;

  while (song.tracksRead < song.tracksDeclared && at < bytes.size() && bytes.size() - at >= 8) {
    const std::uint8_t* chunk = bytes.data() + at;
    const std::size_t length = Big32(chunk + 4);
    const std::size_t held = std::min(length, bytes.size() - at - 8);
    if (held < length) song.damaged = true;
    if (SameId(chunk, "MTrk")) {
      // Format 2: each track is a song of its own, played after the one
      // before it from the default tempo. Formats 0 and 1: all start at 0.
      const bool sequential = song.format == 2;
      const std::uint32_t start = sequential ? song.endTick : 0;
      if (sequential && song.tracksRead > 0 && song.timeBase == MidiTimeBase::TicksPerQuarter) {
        song.events.push_back({.tick = start, .status = 0xFFu, .value = kDefaultMidiTempo});
      }
      song.endTick = std::max(song.endTick, ReadTrack(bytes.subspan(at + 8, held), song, start));
      ++song.tracksRead;
    }
    at += 8 + held;
  }
  if (song.tracksRead < song.tracksDeclared) song.damaged = true;
  if (song.tracksDeclared > 0 && song.tracksRead == 0) return MidiReadResult::Unusable;

  // Tracks were appended one after another, so a stable sort by tick keeps
  // the track order, then the written order, among events of one tick.
  std::stable_sort(song.events.begin(), song.events.end(),
                   [](const MidiEvent& a, const MidiEvent& b) { return a.tick < b.tick; });
  BuildTempoMap(song);
  CutAtLongest(song);
  return MidiReadResult::Read;
}

RmiResult FindRmiData(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t>& midi) {
  if (bytes.size() < 12 || !SameId(bytes.data(), "RIFF") || !SameId(bytes.data() + 8, "RMID")) {
    return RmiResult::NotRiff;
  }
  std::size_t at = 12;
  while (at < bytes.size() && bytes.size() - at >= 8) {
    const std::uint8_t* chunk = bytes.data() + at;
    const std::size_t length = std::uint32_t{chunk[4]} | (std::uint32_t{chunk[5]} << 8) |
                               (std::uint32_t{chunk[6]} << 16) | (std::uint32_t{chunk[7]} << 24);
    const std::size_t held = std::min(length, bytes.size() - at - 8);
    if (SameId(chunk, "data")) {
      midi = bytes.subspan(at + 8, held);
      return RmiResult::Found;
    }
    // RIFF chunks are padded to an even length.
    at += 8 + held + (held & 1u);
  }
  return RmiResult::NoData;
}
