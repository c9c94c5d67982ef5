// SPDX-License-Identifier: GPL-3.0-or-later
// Cue sheets of sound files as discs: one file per track (WAV and FLAC) or
// one for the album, pregaps held in the files, track lengths and the disc's
// identity from the files, a file of another rate converted to 44.1 kHz (its
// tone where it was, nothing where it was not), CD-Text, and a missing or
// unusable file named in what the open reports.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <numbers>

#include "platform/mci/mci.h"
#include "platform/media/cd_drive.h"
#include "tests/cdaudio/cd_fixture.h"

namespace {

constexpr std::size_t kSector = 588;

// Track t's tone (test_disc.h) for frames frames at 44.1 kHz, as floats that 16-bit PCM holds exactly.
std::vector<float> Tone(unsigned track, std::size_t frames) {
  std::vector<float> samples;
  for (std::size_t f = 0; f < frames; ++f) {
    for (int channel = 0; channel < 2; ++channel) samples.push_back(TestSample(track, f, channel) / 32768.0f);
  }
  return samples;
}

// A sine of hz at rate, both channels at amplitude 0.5.
std::vector<float> Sine(double hz, unsigned rate, std::size_t frames, int channels) {
  std::vector<float> samples;
  for (std::size_t f = 0; f < frames; ++f) {
    const auto s = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(f) / rate));
    for (int c = 0; c < channels; ++c) samples.push_back(s);
  }
  return samples;
}

std::vector<float> Slice(const std::vector<float>& frames, std::size_t from, std::size_t count) {
  return {frames.begin() + static_cast<std::ptrdiff_t>(2 * from),
          frames.begin() + static_cast<std::ptrdiff_t>(2 * (from + count))};
}

// The level of hz in the left channel, Hann-windowed, against a full-scale sine, in dB.
double LevelDb(const std::vector<float>& stereo, double hz) {
  const std::size_t n = stereo.size() / 2;
  std::complex<double> sum;
  for (std::size_t i = 0; i < n; ++i) {
    const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n));
    const double angle = -2.0 * std::numbers::pi * hz * static_cast<double>(i) / 44100.0;
    sum += w * stereo[2 * i] * std::complex<double>(std::cos(angle), std::sin(angle));
  }
  return 20.0 * std::log10(std::abs(sum) / (static_cast<double>(n) / 4.0) + 1e-300);
}

class CdSoundFilesTest : public CdAudioTest {
 protected:
  void Sheet(const std::string& text) {
    WriteTextFile(dir.File("album.cue"), text);
    UseDrive(dir.File("album.cue"));
  }
  void Open() {
    Reply("open cdaudio");
    Reply("set cdaudio time format tmsf");
    engine->TakeRenderedOutput();
  }
};

// Two tracks of 2:10 and 3:00 (seconds:frames), each in a file of its own.
TEST_F(CdSoundFilesTest, AFileForEachTrackIsADiscOfThoseTracks) {
  WriteSoundFile(dir.File("01 First.wav"), 2, 44100, SF_FORMAT_PCM_16, Tone(1, 160 * kSector));
  WriteSoundFile(dir.File("02 Second.flac"), 2, 44100, SF_FORMAT_PCM_16, Tone(2, 225 * kSector), SF_FORMAT_FLAC);
  Sheet(
      "TITLE \"Album\"\nFILE \"01 First.wav\" WAVE\n  TRACK 01 AUDIO\n    TITLE \"First\"\n    INDEX 01 00:00:00\n"
      "FILE \"02 Second.flac\" FLAC\n  TRACK 02 AUDIO\n    PERFORMER \"Singer\"\n    INDEX 01 00:00:00\n");
  Open();
  EXPECT_EQ(Reply("status cdaudio number of tracks"), "2");
  EXPECT_EQ(Reply("status cdaudio length track 1"), "00:02:10");
  EXPECT_EQ(Reply("status cdaudio length track 2"), "00:03:00");
  EXPECT_EQ(Reply("status cdaudio length"), "00:05:10");
  EXPECT_EQ(Reply("info cdaudio title"), "Album");
  EXPECT_EQ(Reply("info cdaudio title track 1"), "First");
  EXPECT_EQ(Reply("info cdaudio performer track 2"), "Singer");

  Reply("play cdaudio from 2");
  EXPECT_EQ(Render(30 * kSector), Tone(2, 30 * kSector));
  EXPECT_EQ(Reply("status cdaudio position"), "02:00:00:30");
  // From the end of the first file straight into the second.
  Reply("play cdaudio from 1:0:2:5");
  const std::vector<float> across = Render(10 * kSector);
  EXPECT_EQ(Slice(across, 0, 5 * kSector), Slice(Tone(1, 160 * kSector), 155 * kSector, 5 * kSector));
  EXPECT_EQ(Slice(across, 5 * kSector, 5 * kSector), Tone(2, 5 * kSector));
}

// One file for the album; track 2's pregap (INDEX 00) is the end of track 1,
// as on a disc, and a file of whole samples that ends inside a sector ends
// the disc on that sector, filled with silence.
TEST_F(CdSoundFilesTest, OneFileForTheAlbumWithAPregapHeldInIt) {
  const std::size_t frames = 300 * kSector + 100;
  std::vector<float> album = Tone(1, 150 * kSector);
  const std::vector<float> second = Tone(2, frames - 150 * kSector);
  album.insert(album.end(), second.begin(), second.end());
  WriteSoundFile(dir.File("album.wav"), 2, 44100, SF_FORMAT_PCM_16, album);
  Sheet(
      "FILE \"album.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
      "  TRACK 02 AUDIO\n    INDEX 00 00:01:50\n    INDEX 01 00:02:00\n");
  Open();
  EXPECT_EQ(Reply("status cdaudio number of tracks"), "2");
  EXPECT_EQ(Reply("status cdaudio length track 1"), "00:02:00");
  EXPECT_EQ(Reply("status cdaudio length track 2"), "00:02:01");  // 151 sectors, the last one partly silence
  Reply("play cdaudio from 2");
  EXPECT_EQ(Render(20 * kSector), Tone(2, 20 * kSector));
  Reply("play cdaudio from 2:0:2:0");
  const std::vector<float> end = Render(kSector);
  EXPECT_EQ(Slice(end, 0, 100), Slice(second, frames - 150 * kSector - 100, 100));
  EXPECT_EQ(Slice(end, 100, kSector - 100), std::vector<float>(2 * (kSector - 100), 0.0f));
}

// The way rippers often write it: track 2's INDEX 00 at the end of the first
// file, its INDEX 01 at the start of the second.
TEST_F(CdSoundFilesTest, APregapAtTheEndOfTheFileBefore) {
  WriteSoundFile(dir.File("1.wav"), 2, 44100, SF_FORMAT_PCM_16, Tone(1, 200 * kSector));
  WriteSoundFile(dir.File("2.aiff"), 2, 44100, SF_FORMAT_PCM_16, Tone(2, 100 * kSector), SF_FORMAT_AIFF);
  Sheet(
      "FILE \"1.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 02 AUDIO\nINDEX 00 00:02:25\n"
      "FILE \"2.aiff\" AIFF\nINDEX 01 00:00:00\n");
  Open();
  EXPECT_EQ(Reply("status cdaudio length track 1"), "00:02:50");
  EXPECT_EQ(Reply("status cdaudio length track 2"), "00:01:25");
  Reply("play cdaudio from 2");
  EXPECT_EQ(Render(5 * kSector), Tone(2, 5 * kSector));
}

// A 48 kHz file and a mono 22.05 kHz one: each plays at the disc's rate, as
// long as it lasts, its tone where it was and nothing of any other frequency.
TEST_F(CdSoundFilesTest, FilesOfOtherRatesAreConvertedToTheDiscs) {
  WriteSoundFile(dir.File("a.flac"), 2, 48000, SF_FORMAT_PCM_24, Sine(1000.0, 48000, 96000, 2), SF_FORMAT_FLAC);
  WriteSoundFile(dir.File("b.wav"), 1, 22050, SF_FORMAT_PCM_16, Sine(3000.0, 22050, 22050, 1));
  Sheet(
      "FILE \"a.flac\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nFILE \"b.wav\" WAVE\nTRACK 02 AUDIO\n"
      "INDEX 01 00:00:00\n");
  Open();
  EXPECT_EQ(Reply("status cdaudio length track 1"), "00:02:00");
  EXPECT_EQ(Reply("status cdaudio length track 2"), "00:01:00");
  struct {
    const char* play;
    double hz;
    double image;  // where a bad conversion would put something
  } cases[] = {{"play cdaudio from 1:0:0:30", 1000.0, 44100.0 - 48000.0 + 1000.0},
               {"play cdaudio from 2:0:0:20", 3000.0, 22050.0 - 3000.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.play);
    Reply(c.play);
    const std::vector<float> out = Render(8192);
    EXPECT_NEAR(LevelDb(out, c.hz), 20.0 * std::log10(0.5), 0.1);
    EXPECT_LT(LevelDb(out, std::fabs(c.image)), -100.0);
    EXPECT_LT(LevelDb(out, c.hz * 1.5), -100.0);
    for (std::size_t i = 0; i < out.size(); i += 2) ASSERT_FLOAT_EQ(out[i], out[i + 1]) << i;  // mono on both sides
  }
  // A play from the middle is what a play from the start gives there.
  Reply("play cdaudio from 1");
  const std::vector<float> whole = Render(40 * kSector);
  Reply("play cdaudio from 1:0:0:30");
  const std::vector<float> middle = Render(10 * kSector);
  const std::vector<float> same = Slice(whole, 30 * kSector, 10 * kSector);
  for (std::size_t i = 0; i < middle.size(); ++i) ASSERT_NEAR(middle[i], same[i], 1.5 / 32768) << i;
}

struct BadFileCase {
  const char* name;
  void (*make)(const ScratchDir& dir);
  unsigned code;
  const char* report;  // a part of LastCdDriveReport()
};

void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }

class CdBadSoundFileTest : public CdSoundFilesTest, public ::testing::WithParamInterface<BadFileCase> {};

// The sheet is fine, a file is not: the disc is not there, and what the open
// reports names the file and why.
TEST_P(CdBadSoundFileTest, TheDiscIsNotReadyAndTheReportNamesTheFile) {
  const BadFileCase& c = GetParam();
  WriteSoundFile(dir.File("1.wav"), 2, 44100, SF_FORMAT_PCM_16, Tone(1, 100 * kSector));
  c.make(dir);
  Sheet(
      "FILE \"1.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nFILE \"2.flac\" FLAC\nTRACK 02 AUDIO\n"
      "INDEX 01 00:00:10\n");
  EXPECT_EQ(Error("open cdaudio"), c.code);
  EXPECT_NE(LastCdDriveReport().find(c.report), std::string::npos) << LastCdDriveReport();
  EXPECT_NE(LastCdDriveReport().find("2.flac"), std::string::npos) << LastCdDriveReport();
}

INSTANTIATE_TEST_SUITE_P(
    Files, CdBadSoundFileTest,
    ::testing::Values(
        BadFileCase{"missing", [](const ScratchDir&) {}, MCIERR_FILE_NOT_FOUND, "the sound file \"2.flac\" of"},
        BadFileCase{"no sound", [](const ScratchDir& dir) { WriteTextFile(dir.File("2.flac"), "not a sound"); },
                    MCIERR_FILE_CORRUPT, "is no sound that can be read"},
        BadFileCase{"a folder", [](const ScratchDir& dir) { std::filesystem::create_directory(dir.File("2.flac")); },
                    MCIERR_FILE_IS_DIRECTORY, "it is a folder"},
        BadFileCase{"shorter than its track's start",
                    [](const ScratchDir& dir) {
                      WriteSoundFile(dir.File("2.flac"), 2, 44100, SF_FORMAT_PCM_16, Tone(2, 5 * kSector),
                                     SF_FORMAT_FLAC);
                    },
                    MCIERR_FILE_CORRUPT, "track 2 of"}),
    [](const auto& info) { return CaseName(info.param.name, info.index); });

}  // namespace
