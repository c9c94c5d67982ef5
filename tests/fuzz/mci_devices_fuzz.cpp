// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target of the devices behind media control: the bytes are read as a
// sequence of commands to a wave deck (a file and a new recording), the
// sequencer and the cdaudio device over a disc image, with frames rendered
// between them on the engine's manual clock, all through the interpreter as
// the program sends them. Besides faults, it checks what every caller relies
// on: each accepted command with "notify" brings exactly one notice, no
// notice comes for any other, and a deck's position never passes its length.
#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/messages.h"
#include "platform/core/post.h"
#include "platform/mci/mci.h"
#include "platform/mci/mci_parser.h"
#include "platform/mci/mci_quote.h"
#include "platform/media/audio_engine.h"
#include "platform/media/shared_engine.h"

namespace {

// --- the media, made once ------------------------------------------------------

struct Media {
  std::string folder;
  std::string wave;
  std::string midi;
  std::string saved;
};

void WriteFile(const std::string& path, const std::string& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) std::abort();
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

std::string BigEndian(std::uint32_t value, int bytes) {
  std::string out;
  for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
  return out;
}

const Media& TheMedia() {
  static const Media media = [] {
    Media m;
    char pattern[] = "/tmp/jov300-fuzz-XXXXXX";
    if (mkdtemp(pattern) == nullptr) std::abort();
    m.folder = pattern;
    const std::string config = m.folder + "/config";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);

    // A fifth of a second of a tone, stereo 16-bit at 22050 Hz.
    m.wave = m.folder + "/tone.wav";
    SF_INFO info{};
    info.channels = 2;
    info.samplerate = 22050;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(m.wave.c_str(), SFM_WRITE, &info);
    std::vector<short> samples(2 * 4410);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<short>(8000 * std::sin(i * 0.05));
    sf_writef_short(file, samples.data(), 4410);
    sf_close(file);

    // Three notes and a tempo change, format 0.
    std::string track = std::string("\x00\xff\x51\x03\x07\xa1\x20", 7) + std::string("\x00\x90\x3c\x40", 4) +
                        std::string("\x60\x80\x3c\x40", 4) + std::string("\x00\x90\x40\x40", 4) +
                        std::string("\x60\x80\x40\x40", 4) + std::string("\x00\xff\x2f\x00", 4);
    m.midi = m.folder + "/song.mid";
    WriteFile(m.midi, "MThd" + BigEndian(6, 4) + BigEndian(0, 2) + BigEndian(1, 2) + BigEndian(96, 2) + "MTrk" +
                          BigEndian(static_cast<std::uint32_t>(track.size()), 4) + track);

    // Two audio tracks and a data track of a second each.
    std::string bin(3 * 75 * 2352, '\0');
    for (std::size_t i = 0; i < 2 * 75 * 2352; i += 2) bin[i] = static_cast<char>(i / 7);
    WriteFile(m.folder + "/disc.bin", bin);
    WriteFile(m.folder + "/disc.cue",
              "FILE \"disc.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
              "  TRACK 02 AUDIO\n    INDEX 01 00:01:00\n  TRACK 03 MODE1/2352\n    INDEX 01 00:02:00\n");

    if (mkdir(config.c_str(), 0700) != 0 || mkdir((config + "/jov300").c_str(), 0700) != 0) std::abort();
    WriteFile(config + "/jov300/jov.ini",
              "[Devices]\nCDAudio=" + m.folder + "/disc.cue\nSoundFont=/usr/share/sounds/sf2/TimGM6mb.sf2\n");
    m.saved = m.folder + "/saved.wav";
    return m;
  }();
  return media;
}

// --- notices ------------------------------------------------------------------

std::size_t noticesPosted = 0;

bool CountNotice(WindowHandle, unsigned message, WParam, LParam) {
  if (message == MM_MCINOTIFY) ++noticesPosted;
  return true;
}

WindowHandle Window() { return reinterpret_cast<WindowHandle>(static_cast<std::uintptr_t>(0x5000)); }

// --- reading the bytes as commands -------------------------------------------

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool More() const { return at_ < size_; }
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::uint32_t Number() {
    // Mostly small, sometimes anything: ends and edges are where faults hide.
    const std::uint8_t kind = Byte();
    if (kind < 200) return kind * 7u;
    if (kind < 250) return (std::uint32_t{Byte()} << 8 | Byte()) * 3u;
    return std::uint32_t{Byte()} << 24 | std::uint32_t{Byte()} << 16 | std::uint32_t{Byte()} << 8 | Byte();
  }
  std::string Text(std::size_t most) {
    std::string text;
    const std::size_t length = Byte() % (most + 1);
    while (text.size() < length && More()) text.push_back(static_cast<char>(Byte()));
    return text;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

const char* const kDevices[] = {"tape1", "tape2", "mymidi", "cdaudio"};
const char* const kTimeFormats[] = {"milliseconds", "samples", "bytes", "tmsf", "msf", "frames"};
const char* const kStatusItems[] = {
    "position",         "length",        "mode",          "ready",          "media present",
    "number of tracks", "current track", "time format",   "start position", "channels",
    "samplespersec",    "bytespersec",   "bitspersample", "tempo",          "division"};

std::string Command(Input& in, bool& isOpenMidi) {
  const std::string device = kDevices[in.Byte() % 4];
  const std::string n = std::to_string(in.Number());
  const std::string m = std::to_string(in.Number());
  const Media& media = TheMedia();
  isOpenMidi = false;
  switch (in.Byte() % 34) {
    case 0:
      return "play " + device;
    case 1:
      return "play " + device + " notify";
    case 2:
      return "play " + device + " from " + n + " notify";
    case 3:
      return "play " + device + " from " + n + " to " + m + " notify";
    case 4:
      return "play " + device + " to " + m;
    case 5:
      return "play " + device + " from " + std::to_string(in.Byte() * 20) + " to " + std::to_string(in.Byte() * 20) +
             " wait";
    case 6:
      return "play " + device + " from " + n + ":" + m + " to " + m + ":" + n;
    case 7:
      return "stop " + device + (in.Byte() & 1 ? " notify" : "");
    case 8:
      return "pause " + device;
    case 9:
      return "resume " + device + " notify";
    case 10:
      return "seek " + device + " to " + n + (in.Byte() & 1 ? " notify" : "");
    case 11:
      return "seek " + device + " to start";
    case 12:
      return "seek " + device + " to end";
    case 13:
      return "status " + device + " " + kStatusItems[in.Byte() % std::size(kStatusItems)];
    case 14:
      return "status " + device + " length track " + n;
    case 15:
      return "status " + device + " position track " + n;
    case 16:
      return "set " + device + " time format " + kTimeFormats[in.Byte() % std::size(kTimeFormats)];
    case 17:
      return "set cdaudio door open" + std::string(in.Byte() & 1 ? " notify" : "");
    case 18:
      return "set cdaudio door closed";
    case 19:
      return "record tape2" + std::string(in.Byte() & 1 ? " notify" : "");
    case 20:
      return "record tape2 from " + n + " to " + m + " notify";
    // A wait lasts as long as what it waits for: short ones only.
    case 21:
      return "record " + device + " to " + std::to_string(in.Byte() * 4) + " wait";
    case 22:
      return "set tape2 channels " + std::to_string(in.Byte() % 4) + " samplespersec " + n + " bitspersample " +
             std::to_string(in.Byte() % 40);
    case 23:
      return "cue tape2 input wait";
    case 24:
      return "save " + device + " " + MciQuote(media.saved);
    case 25:
      return "close " + device + (in.Byte() & 1 ? " notify" : "");
    case 26:
      return "open " + MciQuote(media.wave) + " type waveaudio alias tape1";
    case 27:
      return "open new type waveaudio alias tape2 buffer " + std::to_string(in.Byte() % 8);
    case 28:
      return "open cdaudio" + std::string(in.Byte() & 1 ? " notify" : "");
    case 29:
      isOpenMidi = true;
      return "open " + MciQuote(media.midi) + " type sequencer alias mymidi";
    case 30:
      return "capability " + device + " can eject";
    case 31:
      return "info " + device + " file";
    case 32:
      return device + " " + in.Text(24);
    default:
      return in.Text(48);
  }
}

// "status ... position" and "... length" of a deck in a number format, kept to compare.
bool ReadNumber(const char* text, std::uint64_t& value) {
  if (*text == '\0') return false;
  char* end = nullptr;
  value = std::strtoull(text, &end, 10);
  return *end == '\0';
}

void CheckPositionWithinLength(const char* device) {
  char position[64];
  char length[64];
  std::uint64_t at = 0;
  std::uint64_t end = 0;
  if (mciSendString(("status " + std::string(device) + " position").c_str(), position, sizeof position, nullptr) != 0 ||
      mciSendString(("status " + std::string(device) + " length").c_str(), length, sizeof length, nullptr) != 0 ||
      !ReadNumber(position, at) || !ReadNumber(length, end)) {
    return;
  }
  if (at > end) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  TheMedia();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SetMessagePoster(&CountNotice);
  InstallAudioEngine(AudioEngine::CreateManual());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::shared_ptr<AudioEngine> engine = SharedAudioEngine();
  Input in(data, size);
  noticesPosted = 0;
  std::size_t noticesOwed = 0;
  // Each input starts with the decks open; the sequencer (its SoundFont takes
  // tens of milliseconds to load) only when the input opens it.
  const Media& media = TheMedia();
  mciSendString(("open " + MciQuote(media.wave) + " type waveaudio alias tape1").c_str(), nullptr, 0, nullptr);
  mciSendString("open new type waveaudio alias tape2", nullptr, 0, nullptr);
  mciSendString("open cdaudio", nullptr, 0, nullptr);

  bool sequencerOpened = false;
  for (int step = 0; step < 64 && in.More(); ++step) {
    const std::uint8_t what = in.Byte();
    if (what < 40) {
      // Render up to a second and a half; capture a little sound for the recorder.
      const std::size_t frames = std::size_t{in.Byte()} * 256;
      std::vector<float> capture(2 * 512, 0.25f);
      engine->InjectCapture(capture.data(), 512);
      engine->RenderFrames(frames);
      engine->TakeRenderedOutput();
      continue;
    }
    bool isOpenMidi = false;
    const std::string command = Command(in, isOpenMidi);
    // Loading the SoundFont once per input is enough to reach the sequencer's paths.
    if (isOpenMidi && sequencerOpened) continue;
    sequencerOpened = sequencerOpened || isOpenMidi;
    char reply[128];
    const unsigned error = mciSendString(command.c_str(), reply, sizeof reply, Window());
    if (std::strlen(reply) >= sizeof reply) __builtin_trap();
    MciCommand parsed;
    if (error == 0 && ParseMciCommand(command, parsed) == 0 && parsed.Has(MciKeyword::Notify) && !parsed.allDevices) {
      ++noticesOwed;
    }
    CheckPositionWithinLength("tape1");
    CheckPositionWithinLength("tape2");
  }
  // Closing ends whatever still runs, with its notice.
  mciSendString("close all", nullptr, 0, nullptr);
  engine->RenderFrames(512);
  engine->TakeRenderedOutput();
  if (noticesPosted != noticesOwed) {
    std::fprintf(stderr, "%zu notice(s) owed, %zu posted\n", noticesOwed, noticesPosted);
    __builtin_trap();
  }
  unlink(media.saved.c_str());
  return 0;
}
