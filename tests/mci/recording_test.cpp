// SPDX-License-Identifier: GPL-3.0-or-later
// New elements, their format through MCI_SET, recording from a known capture
// signal, and saving: what is saved is what was captured, and a save that
// fails leaves an older file as it was.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/messages.h"
#include "platform/mci/mci_quote.h"
#include "platform/media/record_route.h"
#include "tests/mci/mci_fixture.h"

namespace {

// Takes an element from opening through recording to a saved file, using a capture signal that the
// test injects itself, so the saved samples can be compared with it. NewRecording opens tape2 and
// sets its format, and RecordSignal injects a signal and then renders as many frames as it holds.
// The order matters, since the recording takes in capture as frames are rendered. Derived fixtures
// cover refused formats and failed saves, where neither the element's format nor an older file may
// change.
class RecordingTest : public MciTest {
 protected:
  // "open new" and the MCI_SET call exactly as the recording deck makes them.
  unsigned NewRecording(unsigned rate, unsigned bits, unsigned channels) {
    Reply("open new type waveaudio alias tape2 buffer 4");
    MciWaveSetParms parms;
    parms.timeFormat = MCI_FORMAT_MILLISECONDS;
    parms.formatTag = WAVE_FORMAT_PCM;
    parms.channels = channels;
    parms.samplesPerSec = rate;
    // For 44100 Hz, 16 bits and 2 channels this is 2 * 44100 * 2 = 176400. It has to agree with
    // the other fields, because MCI_SET refuses a rate of bytes that does not match.
    parms.avgBytesPerSec = (bits / 8) * rate * channels;
    // The bytes of one frame: 2 * 16 / 8 = 4 for 16-bit stereo.
    parms.blockAlign = (channels * bits) / 8;
    parms.bitsPerSample = bits;
    return mciSendCommand(mciGetDeviceID("tape2"), MCI_SET,
                          MCI_SET_TIME_FORMAT | MCI_WAVE_SET_CHANNELS | MCI_WAVE_SET_SAMPLESPERSEC |
                              MCI_WAVE_SET_AVGBYTESPERSEC | MCI_WAVE_SET_BLOCKALIGN | MCI_WAVE_SET_BITSPERSAMPLE,
                          &parms);
  }

  // Records frames of signal (stereo at the mix rate) on tape2 and stops.
  void RecordSignal(const std::vector<float>& signal) {
    Reply("cue tape2 input wait");
    Reply("record tape2");
    // The signal holds two floats for each frame, so half its size is the number of frames.
    engine->InjectCapture(signal.data(), signal.size() / 2);
    engine->RenderFrames(signal.size() / 2);
    Reply("stop tape2");
  }
};

struct NewFormatCase {
  unsigned rate, bits, channels;
  const char* bytesPerSec;
};

void PrintTo(const NewFormatCase& c, std::ostream* os) { *os << c.rate << " Hz " << c.bits << " bits " << c.channels; }

class NewFormatTest : public RecordingTest, public ::testing::WithParamInterface<NewFormatCase> {};

TEST_P(NewFormatTest, NewElementTakesItsFormatFromMciSet) {
  const NewFormatCase& c = GetParam();
  ASSERT_EQ(NewRecording(c.rate, c.bits, c.channels), 0u);
  EXPECT_EQ(Reply("status tape2 channels"), std::to_string(c.channels));
  EXPECT_EQ(Reply("status tape2 samplespersec"), std::to_string(c.rate));
  EXPECT_EQ(Reply("status tape2 bytespersec"), c.bytesPerSec);
  EXPECT_EQ(Reply("status tape2 bitspersample"), std::to_string(c.bits));
  EXPECT_EQ(Reply("status tape2 length"), "0");
  EXPECT_EQ(Reply("status tape2 position"), "0");
  EXPECT_EQ(Reply("status tape2 mode"), "stopped");
}

// The last value is rate times bytes per sample times channels, for example 22050 * 2 * 1 = 44100.
INSTANTIATE_TEST_SUITE_P(Formats, NewFormatTest,
                         ::testing::Values(NewFormatCase{44100, 16, 2, "176400"}, NewFormatCase{11025, 8, 1, "11025"},
                                           NewFormatCase{22050, 16, 1, "44100"}, NewFormatCase{32000, 8, 2, "64000"}),
                         [](const auto& info) {
                           // GoogleTest does not take blanks or punctuation in these names, so the
                           // numbers are joined with underscores.
                           return std::to_string(info.param.rate) + "_" + std::to_string(info.param.bits) + "_" +
                                  std::to_string(info.param.channels);
                         });

TEST_F(RecordingTest, TheInjectedSignalIsTheInputTheRecordingHears) {
  ASSERT_EQ(NewRecording(44100, 16, 2), 0u);
  EXPECT_EQ(Reply("info tape2 input"), "manual");
}

TEST_F(RecordingTest, SavedRecordingIsTheCapturedSignal) {
  ASSERT_EQ(NewRecording(44100, 16, 2), 0u);
  const std::vector<float> signal = SixteenBitRamp(10000, 2, -20000, 131);
  Reply("cue tape2 input wait");
  Reply("record tape2");
  EXPECT_EQ(Reply("status tape2 mode"), "recording");
  engine->InjectCapture(signal.data(), 10000);
  // All 10000 frames are injected, but only the 4410 rendered ones are recorded so far, which is
  // 100 ms at 44100 Hz. The rest waits for the next render.
  engine->RenderFrames(4410);
  EXPECT_EQ(Reply("status tape2 position"), "100");
  EXPECT_EQ(Reply("status tape2 length"), "100");
  engine->RenderFrames(10000 - 4410);
  Reply("stop tape2");
  Reply("seek tape2 to start");
  // 10000 / 44.1 is about 226.76 ms, and the reply drops the fraction.
  EXPECT_EQ(Reply("status tape2 length"), "226");  // 10000 frames
  EXPECT_EQ(Reply("status tape2 position"), "0");

  Reply("save tape2 " + MciQuote(dir.File("take one.wav")));
  const SoundFileContents saved = ReadSoundFile(dir.File("take one.wav"));
  EXPECT_EQ(saved.channels, 2);
  EXPECT_EQ(saved.rate, 44100);
  EXPECT_EQ(saved.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  // Exact equality is possible because rate, channels and sample size match the signal, so nothing
  // is resampled or rounded.
  EXPECT_EQ(saved.samples, signal);
}

TEST_F(RecordingTest, RecordingAtAnotherRateKeepsEveryFrame) {
  ASSERT_EQ(NewRecording(11025, 8, 1), 0u);
  std::vector<float> signal(44100 * 2, 0.5f);
  RecordSignal(signal);
  // In samples a single lost frame would show, while milliseconds would hide it.
  Reply("set tape2 time format samples");
  // One second of signal, 44100 frames at the mix rate, becomes 11025 frames at the element's
  // rate.
  EXPECT_EQ(Reply("status tape2 length"), "11025");
  Reply("save tape2 " + MciQuote(dir.File("low.wav")));
  const SoundFileContents saved = ReadSoundFile(dir.File("low.wav"));
  EXPECT_EQ(saved.format, SF_FORMAT_WAV | SF_FORMAT_PCM_U8);
  ASSERT_EQ(saved.samples.size(), 11025u);
  // Away from the edges, where the converter sees silence around the signal, it is the signal.
  for (std::size_t i = 100; i < 10900; i += 50) EXPECT_NEAR(saved.samples[i], 0.5f, 1.0f / 128) << i;
}

TEST_F(RecordingTest, RecordsWhileTheOtherDeckPlaysAndKeepsThemApart) {
  OpenWave(MakeFile("music.wav", 2, 44100, 8820), "tape1");
  ASSERT_EQ(NewRecording(44100, 16, 2), 0u);
  const std::vector<float> signal = SixteenBitRamp(8820, 2, 5, 3);
  Reply("play tape1 notify", TestWindow());
  Reply("cue tape2 input wait");
  Reply("record tape2");
  // Discards output collected so far, so the comparison below covers just the frames rendered
  // next.
  engine->TakeRenderedOutput();
  engine->InjectCapture(signal.data(), 8820);
  engine->RenderFrames(8820);
  Reply("stop tape2");
  // The output is the music only; the recording is the capture only.
  EXPECT_EQ(engine->TakeRenderedOutput(), StereoFrames(samplesOf("music.wav"), 2, 0, 8820));
  Reply("save tape2 " + MciQuote(dir.File("take.wav")));
  EXPECT_EQ(ReadSoundFile(dir.File("take.wav")).samples, signal);
  const std::vector<PostedNotice> posted = notices.Take();
  // The play ends exactly with its 8820 frames and brings the one notice. The recording was
  // started without notify and adds none.
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].code, MCI_NOTIFY_SUCCESSFUL);
}

TEST_F(RecordingTest, RecordToAnEndNotifiesThere) {
  ASSERT_EQ(NewRecording(22050, 16, 1), 0u);
  Reply("record tape2 to 100 notify", TestWindow());
  // 100 ms are 4410 frames at the mix rate, even though the element records at 22050 Hz, so this
  // stops one frame short. Nothing is injected, yet the recording advances with the rendered
  // frames.
  engine->RenderFrames(4409);
  EXPECT_TRUE(notices.Take().empty());
  engine->RenderFrames(1);
  const std::vector<PostedNotice> posted = notices.Take();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].code, MCI_NOTIFY_SUCCESSFUL);
  EXPECT_EQ(Reply("status tape2 mode"), "stopped");
  EXPECT_EQ(Reply("status tape2 length"), "100");
}

TEST_F(RecordingTest, RecordingAgainOverwritesFromThePositionAndGrows) {
  ASSERT_EQ(NewRecording(44100, 16, 1), 0u);
  const std::vector<float> first(4410 * 2, 0.25f);
  RecordSignal(first);
  // 50 ms at 44100 Hz is frame 2205, halfway into the first take.
  Reply("seek tape2 to 50");
  const std::vector<float> second(4410 * 2, -0.5f);
  RecordSignal(second);
  // The second take lasts 100 ms from position 50, so it replaces the last 50 ms of the first and
  // adds 50 more.
  EXPECT_EQ(Reply("status tape2 length"), "150");
  Reply("save tape2 " + MciQuote(dir.File("over.wav")));
  const std::vector<float> saved = ReadSoundFile(dir.File("over.wav")).samples;
  ASSERT_EQ(saved.size(), 6615u);
  // Frame 2204 is the last one kept from the first take, and 2205 the first of the second. 6615
  // frames are 2205 + 4410.
  EXPECT_EQ(saved[2204], 0.25f);
  EXPECT_EQ(saved[2205], -0.5f);
  EXPECT_EQ(saved[6614], -0.5f);
}

TEST_F(RecordingTest, RecordsIntoAFileOpenedFromDisk) {
  OpenWave(MakeFile("old.wav", 2, 44100, 4410), "tape2");
  // Recording starts at the position, so moving to the end makes the new sound follow the old
  // instead of overwriting it.
  Reply("seek tape2 to end");
  const std::vector<float> signal = SixteenBitRamp(4410, 2, 100, 9);
  RecordSignal(signal);
  EXPECT_EQ(Reply("status tape2 length"), "200");
  Reply("save tape2 " + MciQuote(dir.File("longer.wav")));
  std::vector<float> expected = samplesOf("old.wav");
  expected.insert(expected.end(), signal.begin(), signal.end());
  EXPECT_EQ(ReadSoundFile(dir.File("longer.wav")).samples, expected);
  // The element keeps its own file: saving without a name replaces it in place.
  Reply("save tape2");
  EXPECT_EQ(samplesOf("longer.wav"), expected);
}

TEST_F(RecordingTest, SaveDuringARecordingKeepsWhatCameSoFar) {
  ASSERT_EQ(NewRecording(44100, 16, 2), 0u);
  const std::vector<float> signal = SixteenBitRamp(8820, 2, 0, 5);
  Reply("record tape2");
  engine->InjectCapture(signal.data(), 8820);
  engine->RenderFrames(4410);
  Reply("save tape2 " + MciQuote(dir.File("half.wav")));
  EXPECT_EQ(Reply("status tape2 mode"), "recording");
  // The save did not end the recording, so the second half is added and the length reaches 200 ms.
  engine->RenderFrames(4410);
  Reply("stop tape2");
  // The 8820 here counts floats: 4410 frames of two channels had been recorded when the file was
  // saved.
  EXPECT_EQ(ReadSoundFile(dir.File("half.wav")).samples, std::vector<float>(signal.begin(), signal.begin() + 8820));
  EXPECT_EQ(Reply("status tape2 length"), "200");
}

TEST_F(RecordingTest, RecordRouteSelectsTheCaptureLines) {
  ASSERT_EQ(NewRecording(44100, 16, 1), 0u);
  SetRecordRoute({/*line*/ false, /*midi*/ false, /*cd*/ false, /*mic*/ true});
  // The signal of 0.5 times this gain gives the 0.25 expected below. MciTest::TearDown undoes both
  // the gain and the route.
  SetLineGain(AudioLine::Mic, {0.5f, 0.5f});
  const std::vector<float> signal(441 * 2, 0.5f);
  RecordSignal(signal);
  Reply("save tape2 " + MciQuote(dir.File("mic.wav")));
  const std::vector<float> saved = ReadSoundFile(dir.File("mic.wav")).samples;
  ASSERT_EQ(saved.size(), 441u);
  EXPECT_EQ(saved[0], 0.25f);
}

TEST_F(RecordingTest, FormatCannotChangeOnceThereIsSound) {
  ASSERT_EQ(NewRecording(44100, 16, 2), 0u);
  RecordSignal(std::vector<float>(100 * 2, 0.1f));
  MciWaveSetParms parms;
  parms.channels = 1;
  // Only the channels flag is passed, so the other fields of parms, left at their defaults, do not
  // count as a change.
  EXPECT_EQ(mciSendCommand(mciGetDeviceID("tape2"), MCI_SET, MCI_WAVE_SET_CHANNELS, &parms), MCIERR_FORMAT_LOCKED);
  parms.channels = 2;  // the same format is no change
  EXPECT_EQ(mciSendCommand(mciGetDeviceID("tape2"), MCI_SET, MCI_WAVE_SET_CHANNELS, &parms), 0u);
}

// One refused MCI_SET call. Without validDevice the call goes to the id 999, and without withParms
// it passes a null pointer in place of parms.
struct BadSetCase {
  const char* what;
  std::uintptr_t flags;
  MciWaveSetParms parms;
  bool validDevice;
  bool withParms;
  unsigned error;
};

// The order is channels, rate, bits, whereas NewRecording takes rate, bits, channels. Swapped
// arguments would still compile, since all are unsigned.
MciWaveSetParms Parms(unsigned channels, unsigned rate, unsigned bits, unsigned avg, unsigned align,
                      unsigned timeFormat = MCI_FORMAT_MILLISECONDS) {
  MciWaveSetParms p;
  p.channels = channels;
  p.samplesPerSec = rate;
  p.bitsPerSample = bits;
  p.avgBytesPerSec = avg;
  p.blockAlign = align;
  p.timeFormat = timeFormat;
  return p;
}

// Leaves out MCI_SET_TIME_FORMAT, so cases with these flags are refused for the wave format and
// not for the time format.
constexpr std::uintptr_t kFormat = MCI_WAVE_SET_CHANNELS | MCI_WAVE_SET_SAMPLESPERSEC | MCI_WAVE_SET_BITSPERSAMPLE |
                                   MCI_WAVE_SET_AVGBYTESPERSEC | MCI_WAVE_SET_BLOCKALIGN;

void PrintTo(const BadSetCase& c, std::ostream* os) { *os << c.what; }

class BadSetTest : public RecordingTest, public ::testing::WithParamInterface<BadSetCase> {};

TEST_P(BadSetTest, Refuses) {
  const BadSetCase& c = GetParam();
  Reply("open new type waveaudio alias tape2");
  MciWaveSetParms parms = c.parms;
  const unsigned id = c.validDevice ? mciGetDeviceID("tape2") : 999;
  EXPECT_EQ(mciSendCommand(id, MCI_SET, c.flags, c.withParms ? &parms : nullptr), c.error) << c.what;
  // A new element starts at 11025 Hz. Cases that ask for another rate, such as 44100, would show
  // here if a refused call had applied part of its fields.
  EXPECT_EQ(Reply("status tape2 samplespersec"), "11025");
}

// Apart from the fault a case is named for, its numbers mostly agree, so the refusal points to
// that fault. Five channels come with a matching 5 * 11025 = 55125 bytes per second, while "align
// disagrees" gives 2 where 16-bit stereo needs 4. MCI_FORMAT_TMSF is a time format for CD audio
// and is refused for a wave element.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSetTest,
    ::testing::Values(
        BadSetCase{"12 bits", kFormat, Parms(1, 11025, 12, 16538, 2), true, true, MCIERR_BAD_FORMAT},
        BadSetCase{"wrong rate", kFormat, Parms(1, 20, 8, 20, 1), true, true, MCIERR_BAD_FORMAT},
        BadSetCase{"5 channels", kFormat, Parms(5, 11025, 8, 55125, 5), true, true, MCIERR_BAD_FORMAT},
        BadSetCase{"bytes disagree", kFormat, Parms(2, 44100, 16, 1000, 4), true, true, MCIERR_BAD_FORMAT},
        BadSetCase{"align disagrees", kFormat, Parms(2, 44100, 16, 176400, 2), true, true, MCIERR_BAD_FORMAT},
        BadSetCase{"time format", MCI_SET_TIME_FORMAT, Parms(1, 0, 0, 0, 0, 99), true, true, MCIERR_BAD_TIME_FORMAT},
        BadSetCase{"cd time format", MCI_SET_TIME_FORMAT, Parms(1, 0, 0, 0, 0, MCI_FORMAT_TMSF), true, true,
                   MCIERR_BAD_TIME_FORMAT},
        BadSetCase{"unknown flag", 0x80000000u, Parms(1, 0, 0, 0, 0), true, true, MCIERR_BAD_FLAGS},
        BadSetCase{"no parameters", kFormat, Parms(1, 0, 0, 0, 0), true, false, MCIERR_NULL_PARAMETERS},
        BadSetCase{"no device", kFormat, Parms(1, 44100, 8, 44100, 1), false, true, MCIERR_INVALID_DEVICE_ID}),
    [](const auto& info) { return CaseName(info.param.what, info.index); });

// --- failed saves -------------------------------------------------------------

class FailedSaveTest : public RecordingTest {
 protected:
  // Prepares one second of 16-bit stereo, 176400 bytes of samples, still unsaved on tape2, and a
  // folder whose single entry is a small older file. Its bytes are kept for comparison after a
  // save has failed.
  void SetUp() override {
    ASSERT_EQ(NewRecording(44100, 16, 2), 0u);
    RecordSignal(SixteenBitRamp(44100, 2));
    folder = dir.File("keep");
    std::filesystem::create_directory(folder);
    older = folder + "/older.wav";
    WriteSoundFile(older, 1, 8000, SF_FORMAT_PCM_16, SixteenBitRamp(800, 1, 3, 1));
    olderBytes = Bytes(older);
  }

  // Reads the raw file, header included, so a change that leaves the samples equal is noticed too.
  static std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Call this after a save that was meant to fail. The folder started with one entry, so a second
  // one can only come from the save.
  void ExpectOlderIntact() {
    EXPECT_EQ(Bytes(older), olderBytes);
    std::size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      (void)entry;
      ++entries;
    }
    EXPECT_EQ(entries, 1u) << "a temporary file was left behind";
  }

  std::string folder;
  std::string older;
  std::string olderBytes;
};

TEST_F(FailedSaveTest, ReadOnlyDirectory) {
  // Without write permission on the folder no file can be created or renamed in it, although the
  // older file itself keeps its own permissions.
  chmod(folder.c_str(), 0555);
  PermissionsBind bind;
  if (!bind.Active()) GTEST_SKIP() << "permission bits do not bind here";
  EXPECT_EQ(Error("save tape2 " + MciQuote(older)), MCIERR_FILE_WRITE);
  ExpectOlderIntact();
}

TEST_F(FailedSaveTest, WriteCutShortByAFileSizeLimit) {
  // The disk "fills" halfway through the new file: the save must fail as a whole.
  struct rlimit saved {};
  getrlimit(RLIMIT_FSIZE, &saved);
  // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
  // ignored, the write returns an error that the save can report.
  void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // 64 KiB is less than the 176400 bytes of samples, so writing fails partway. Only the soft limit
  // is lowered, which lets the process raise it again afterwards.
  small.rlim_cur = 64 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const unsigned error = Error("save tape2 " + MciQuote(older));
  // Limit and handler belong to the whole process, so both are restored before any check and
  // cannot disturb later tests.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(error, MCIERR_FILE_WRITE);
  ExpectOlderIntact();
}

TEST_F(FailedSaveTest, MissingDirectoryAndDirectoryAsTarget) {
  EXPECT_EQ(Error("save tape2 " + MciQuote(folder + "/none/new.wav")), MCIERR_FILE_WRITE);
  EXPECT_EQ(Error("save tape2 " + MciQuote(folder)), MCIERR_FILE_IS_DIRECTORY);
  // The element was opened as new and no save has succeeded, so there is no file name to fall back
  // on.
  EXPECT_EQ(Error("save tape2"), MCIERR_FILENAME_REQUIRED);
  ExpectOlderIntact();
}

TEST_F(FailedSaveTest, ASaveThatWorksReplacesTheOlderFile) {
  Reply("save tape2 " + MciQuote(older));
  EXPECT_EQ(ReadSoundFile(older).samples, SixteenBitRamp(44100, 2));
  std::size_t entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    (void)entry;
    ++entries;
  }
  // The new recording took the place of older.wav, and nothing else remains beside it.
  EXPECT_EQ(entries, 1u);
}

}  // namespace
