// SPDX-License-Identifier: GPL-3.0-or-later
// The end-to-end tests' tone source and ears. RAW is what SDL's disk output
// wrote, or its disk input reads: float32 stereo at 44100 Hz. A FROM_BYTE
// inside a frame (a size read while the device writes) counts from that
// frame's start.
//
// Sounds it makes (e2e_sound_make.cpp):
//   tone FILE FREQ SECONDS [RATE CHANNELS]
//     a sine tone at half scale as a sound file; the type follows the name's
//     extension (.wav 16-bit, .flac 16-bit, .ogg Vorbis).
//   raw RAW FREQ SECONDS
//     the tone as SDL's disk input reads it.
//   noise FILE SECONDS
//     16-bit stereo noise whose side is 10.5 dB below its mid.
//   disc FOLDER
//     FOLDER/tones.cue and .bin: three tracks of four seconds, whose tones
//     are 441 Hz times the track number (tests/cdaudio/test_disc.h).
//
// What it hears (e2e_sound_measure.cpp):
//   level RAW FREQ FROM_BYTE
//     the tone's amplitude from FROM_BYTE to the end, taken over the last
//     second (about 0.5 for the files above, about 0 without them).
//   sequence RAW FROM_BYTE FREQ...
//     the tones heard from FROM_BYTE on, in order, one word each: in every
//     quarter second the strongest of the given tones when it is there
//     (amplitude above 0.05), repeats and silence left out ("440 550 660").
//   take FILE FREQ
//     a recorded sound file's length in seconds, its format (rate, channels,
//     bits) and how many seconds of it hold the tone (tenths whose amplitude
//     at FREQ, left channel, is above 0.2).
//   span FILE FROM TO FREQ...
//     a recorded sound file in its tenths of a second that lie within
//     FROM..TO seconds (TO 0: to the end): the lowest and highest loudness
//     (rms over both channels), then for each FREQ the lowest and highest
//     amplitude of that tone in the left channel and in the right. The tones
//     are taken through a Hann window, so a strong tone does not leak into
//     the measure of a weak one a hundred hertz away.
//   pitch RAW FROM_SECONDS TO_SECONDS
//     "rms <value> pitch <hz>" of that stretch, which must be there; the
//     pitch is the fundamental, 0 for silence.
//   width RAW [FROM_BYTE]
//     the side/mid energy ratio in dB of the sound from FROM_BYTE (default 0)
//     on, silence left out.
//   frames RAW
//     the frames the output holds so far.
//   track RAW FIRST N
//     the disc's track sounding in frames [FIRST, FIRST + N), 0 for none.
//   tracks RAW FIRST
//     the disc's tracks heard from frame FIRST on, in order, each run of
//     0.2 s or more counted once.
#include "tests/e2e/e2e_sound.h"

#include <cstdio>
#include <cstring>

namespace {

struct Command {
  const char* name;
  const char* words;  // for the usage line
  int fewest;         // words after the name
  int most;           // -1: no limit
  int (*run)(char** args, int count);
};

const Command kCommands[] = {
    {"tone", "FILE FREQ SECONDS [RATE CHANNELS]", 3, 5, WriteTone},
    {"raw", "RAW FREQ SECONDS", 3, 3, WriteRaw},
    {"noise", "FILE SECONDS", 2, 2, WriteNoise},
    {"disc", "FOLDER", 1, 1, WriteDisc},
    {"level", "RAW FREQ FROM_BYTE", 3, 3, MeasureLevel},
    {"sequence", "RAW FROM_BYTE FREQ...", 3, -1, MeasureSequence},
    {"take", "FILE FREQ", 2, 2, MeasureTake},
    {"span", "FILE FROM TO FREQ...", 4, -1, MeasureSpan},
    {"pitch", "RAW FROM_SECONDS TO_SECONDS", 3, 3, MeasurePitch},
    {"width", "RAW [FROM_BYTE]", 1, 2, MeasureWidth},
    {"frames", "RAW", 1, 1, MeasureFrames},
    {"track", "RAW FIRST N", 3, 3, MeasureTrack},
    {"tracks", "RAW FIRST", 2, 2, MeasureTracks},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    const int count = argc - 2;
    for (const Command& command : kCommands) {
      if (std::strcmp(argv[1], command.name) == 0 && count >= command.fewest &&
          (command.most < 0 || count <= command.most)) {
        return command.run(argv + 2, count);
      }
    }
  }
  std::fprintf(stderr, "usage:\n");
  for (const Command& command : kCommands) {
    std::fprintf(stderr, "  %s %s %s\n", argv[0], command.name, command.words);
  }
  return 2;
}
