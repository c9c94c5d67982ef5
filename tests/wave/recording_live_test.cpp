// SPDX-License-Identifier: GPL-3.0-or-later
// TAPE II recording with the real waveaudio device on the manual clock and a
// capture signal the test injects: the element New makes, what a saved take
// holds, a take while TAPE I plays, the question on close, and SYNC.REC
// recording the program's own MIDI and CD lines, a band's song on MIDI as loud
// as the same music on CD.
#include <fluidsynth.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "cd/cd_player.h"
#include "midi/midi_deck.h"
#include "mixer/mixer_device.h"
#include "platform/core/config_dir.h"
#include "platform/media/line_gain.h"
#include "platform/media/loudness_meter.h"
#include "platform/media/recovery_file.h"
#include "platform/profile/profile.h"
#include "platform/window/dialog.h"
#include "platform/window/message_box.h"
#include "platform/window/ui_driver.h"
#include "rack/command_ids.h"
#include "shell/lifecycle.h"
#include "tests/cdaudio/test_disc.h"
#include "tests/midi/midi_songs.h"
#include "tests/sequencer/band_songs.h"
#include "tests/wave/deck_fixtures.h"
#include "wave/recording.h"
#include "wave/wave_commands.h"

namespace {

// Drives TAPE II the way a user would, through commands, on a clock that moves only when a test
// renders frames. A test first queues the reply a dialog, file chooser or message box will need,
// then sends the command that opens it. New puts an empty element on the deck, and Take fills it
// by pressing record on both sides of an injected signal. After each stretch of time the queue is
// settled, so that messages from the device have arrived before the deck's fields, the device's
// status or a saved file are checked.
class LiveRecording : public LiveDecks {
 protected:
  void TearDown() override {
    Wave.tape2.modified = 0;  // no question left for the close
    LiveDecks::TearDown();
  }

  // New through the Attribute dialog with the clicks given, then OK.
  void New(std::vector<unsigned> clicks = {}, const char* typed = nullptr) {
    // The answer has to be waiting before the command opens the dialog. The clicks are copied into
    // it, but of the typed text only the pointer is, so that text must live until the dialog has
    // run, as a literal does.
    ui.AnswerNextDialog([clicks, typed](WindowHandle dialog) {
      for (unsigned id : clicks) ClickDlgButton(dialog, id);
      // Typed after the clicks, so the choice that goes with the text is already made: in the
      // format test, clicking 1012 and typing "32" gives 32000 Hz.
      if (typed != nullptr) TypeDlgItemText(dialog, 1013, typed);
      ClickDlgButton(dialog, IDOK);
    });
    Command(kTape2New);
    SettleQueue();
  }

  // Record, the signal captured, record again.
  void Take(const std::vector<float>& signal) {
    Command(kRecord);
    // A failed ASSERT leaves only Take; the calling test goes on.
    ASSERT_EQ(Wave.tape2.state, Recording);
    // The samples are interleaved stereo, so half their number is the frame count. The capture is
    // queued first, then the clock moves by exactly as many frames, which leaves neither silence
    // at the end of the take nor signal behind.
    engine->InjectCapture(signal.data(), signal.size() / 2);
    engine->RenderFrames(signal.size() / 2);
    SettleQueue();
    Command(kRecord);
    ASSERT_EQ(Wave.tape2.state, Stopped);
  }

  // A setting for the rack's next start.
  void WriteSetting(const char* section, const char* key, const std::string& value) {
    ASSERT_TRUE(WritePrivateProfileString(section, key, value.c_str(), "jov.ini"));
  }
};

TEST_F(LiveRecording, NewGivesAnElementOfTheChosenFormat) {
  struct Case {
    std::vector<unsigned> clicks;
    const char* typed;
    const char* format;  // channels, rate, bits as the device tells them
    const char* text;    // the information view's second line
  };
  // The first row clicks nothing and so tests the dialog's own defaults; the others choose
  // everything they expect.
  const Case cases[] = {
      {{}, nullptr, "2 44100 16", "Stereo 44.100KHz 16-bits"},
      {{1009, 1014, 1016}, nullptr, "1 11025 8", "Mono 11.025KHz 8-bits"},
      {{1010, 1015, 1017}, nullptr, "2 22050 16", "Stereo 22.050KHz 16-bits"},
      {{1012, 1014, 1016}, "32", "1 32000 8", "Mono 32.000KHz 8-bits"},
  };
  for (const Case& c : cases) {
    New(c.clicks, c.typed);
    const std::string format =
        Status("tape2", "channels") + " " + Status("tape2", "samplespersec") + " " + Status("tape2", "bitspersample");
    EXPECT_EQ(format, c.format);
    EXPECT_EQ(Status("tape2", "length"), "0");
    EXPECT_EQ(DeckFormatText(Wave.tape2), c.text);
    EXPECT_EQ(DeckFileNameText(Wave.tape2), "UNTITLED.WAV");
    EXPECT_EQ(Wave.RecordStandby, 1);
  }
  // Each round puts its element over the one before. None of them held a take, so no question may
  // come up.
  EXPECT_TRUE(ui.messageBoxes().empty());
}

TEST_F(LiveRecording, ASavedTakeIsTheCapturedSignal) {
  New();
  // The samples lie on 16-bit steps, which is why the saved file can be compared for equality
  // further down instead of within a tolerance. 3 * 44100 frames make the 3000 ms expected.
  const std::vector<float> signal = SixteenBitRamp(3 * 44100, 2, -30000, 17);
  Take(signal);
  EXPECT_EQ(Wave.tape2.lengthMs, 3000);
  EXPECT_EQ(Status("tape2", "position"), "0");
  ui.ChooseFile(dir.File("take.wav"));
  Command(kTape2Save);
  const SoundFileContents saved = ReadSoundFile(dir.File("take.wav"));
  EXPECT_EQ(saved.channels, 2);
  EXPECT_EQ(saved.rate, 44100);
  EXPECT_EQ(saved.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  EXPECT_EQ(saved.samples, signal);
  EXPECT_EQ(Wave.tape2.modified, 0);
}

TEST_F(LiveRecording, AMonoTakeAtALowRateKeepsTheSignal) {
  New({1009, 1015, 1016});
  // 1 kHz, well inside 11025 Hz's band, at half scale.
  std::vector<float> signal(44100 * 2);
  for (std::size_t f = 0; f < 44100; ++f) {
    // Both channels carry the same value, so turning them into one keeps the level at 0.5.
    signal[2 * f] = signal[2 * f + 1] = static_cast<float>(0.5 * std::sin(2 * M_PI * 1000.0 * f / 44100));
  }
  Take(signal);
  ui.ChooseFile(dir.File("low.wav"));
  Command(kTape2Save);
  const SoundFileContents saved = ReadSoundFile(dir.File("low.wav"));
  ASSERT_EQ(saved.channels, 1);
  EXPECT_EQ(saved.rate, 11025);
  // One second of capture at 44100 Hz comes out as one second at 11025 Hz, a quarter of the
  // frames.
  ASSERT_EQ(saved.samples.size(), 11025u);
  // The ends are left out because a rate conversion has no full surroundings there. A period is
  // 11.025 samples, so steps of 37 land on ever different points of the wave.
  for (std::size_t i = 200; i < 10800; i += 37) {
    // This checks timing as well as level: a take late by one sample would be off by up to 0.28,
    // far beyond 0.01.
    EXPECT_NEAR(saved.samples[i], 0.5 * std::sin(2 * M_PI * 1000.0 * i / 11025), 0.01) << i;
  }
}

TEST_F(LiveRecording, RecordsWhileTape1PlaysAndEachHasItsOwnSound) {
  OpenWaveDeckFile(Wave.tape1, MakeTone("music.wav", 440, 2.0));
  New();
  ASSERT_TRUE(ui.messageBoxes().empty()) << "the same format: no warning";
  Command(kRecord);
  Command(kWavePlay);  // the transport acts on tape1 while tape2 records
  ASSERT_EQ(Wave.tape1.state, Playing);
  ASSERT_EQ(Wave.tape2.state, Recording);
  // Throws away what was rendered so far, so that the output taken below is only the second during
  // which both decks run.
  engine->TakeRenderedOutput();
  const std::vector<float> signal = SixteenBitRamp(44100, 2, 100, 5);
  engine->InjectCapture(signal.data(), 44100);
  engine->RenderFrames(44100);
  SettleQueue();
  const std::vector<float> heard = engine->TakeRenderedOutput();
  EXPECT_GT(ToneLevel(heard, 440), 0.4) << "tape1 plays on";
  Command(kRecord);
  EXPECT_EQ(Wave.tape1.state, Playing);
  ui.ChooseFile(dir.File("duplex.wav"));
  Command(kTape2Save);
  EXPECT_EQ(ReadSoundFile(dir.File("duplex.wav")).samples, signal) << "the capture only, none of tape1";
}

TEST_F(LiveRecording, TheQuestionOnCloseSavesDropsOrKeepsTheTake) {
  const std::vector<float> signal = SixteenBitRamp(22050, 2, 7, 11);
  struct Case {
    int answer;
    bool saved, kept;
  };
  const Case cases[] = {{IDCANCEL, false, true}, {IDYES, true, false}, {IDNO, false, false}};
  for (const Case& c : cases) {
    // A name for each answer, so a file left by one round cannot pass for the next one's.
    const std::string target = dir.File("close" + std::to_string(c.answer) + ".wav");
    New();
    Take(signal);
    ui.AnswerMessageBox(c.answer);
    // Only Yes goes on to a save and needs a file name.
    if (c.answer == IDYES) ui.ChooseFile(target);
    Command(kTape2Close);
    EXPECT_EQ(std::filesystem::exists(target), c.saved) << c.answer;
    if (c.saved) {
      EXPECT_EQ(ReadSoundFile(target).samples, signal);
    }
    EXPECT_EQ(DeckHasFile(Wave.tape2), c.kept) << c.answer;
    // The device still holds the take exactly when the deck does.
    EXPECT_EQ(Status("tape2", "length"), c.kept ? "500" : "") << c.answer;
    if (c.kept) {
      // After Cancel the take is still on the deck. It is dropped here so that the next round's
      // New starts without a question.
      ui.AnswerMessageBox(IDNO);
      Command(kTape2Close);
    }
  }
}

// The session ends during a take: nobody is asked, the take ends and stays
// in its recovery file, which the device, left open, keeps.
TEST_F(LiveRecording, ATerminationSignalDuringATakeKeepsItForTheNextStart) {
  New();
  Command(kRecord);
  const std::vector<float> signal = SixteenBitRamp(22050, 2, -4000, 9);
  engine->InjectCapture(signal.data(), signal.size() / 2);
  engine->RenderFrames(signal.size() / 2);
  SettleQueue();
  raise(SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (IsWindow(Rack.mainWindow) && std::chrono::steady_clock::now() < deadline) {
    SettleQueue();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_FALSE(IsWindow(Rack.mainWindow));
  EXPECT_TRUE(ui.messageBoxes().empty());
  EXPECT_EQ(Status("tape2", "mode"), "stopped");
  std::vector<std::string> kept;
  for (const auto& entry : std::filesystem::directory_iterator(DataDirectory())) {
    if (entry.path().filename().string().rfind("unsaved-", 0) == 0) kept.push_back(entry.path());
  }
  ASSERT_EQ(kept.size(), 1u);
  const std::string copy = dir.File("copy");
  std::filesystem::create_directory(copy);
  std::filesystem::copy_file(kept[0], copy + "/" + std::filesystem::path(kept[0]).filename().string());
  const std::vector<std::string> recovered = RecoverTakes(copy);
  ASSERT_EQ(recovered.size(), 1u);
  EXPECT_EQ(ReadSoundFile(recovered[0]).samples, signal);
  mciSendString("close tape2", nullptr, 0, nullptr);
}

TEST_F(LiveRecording, ASaveIntoAReadOnlyFolderKeepsTheTakeAndTheOlderFile) {
  PermissionsBind bind;
  // Root may write whatever the permission bits say, and then the save would not fail.
  if (!bind.Active()) GTEST_SKIP() << "permission bits cannot be made to bind here";
  const std::string folder = dir.File("locked");
  std::filesystem::create_directories(folder);
  const std::string older = folder + "/take.wav";
  WriteSoundFile(older, 1, 8000, SF_FORMAT_PCM_16, std::vector<float>(800, 0.25f));
  // Locked only after the older file is in place. The folder's bits forbid making, renaming or
  // removing entries, not writing into a file already there, so a save that wrote straight over
  // the old take could still destroy it.
  std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  New();
  const std::vector<float> signal = SixteenBitRamp(4410, 2, 1, 9);
  Take(signal);
  ui.ChooseFile(older);
  Command(kTape2Save);
  EXPECT_EQ(Wave.tape2.modified, 1);
  ASSERT_EQ(ui.messageBoxes().size(), 1u);
  EXPECT_NE(ui.messageBoxes()[0].text.find("stays on TAPE II"), std::string::npos) << ui.messageBoxes()[0].text;
  EXPECT_EQ(ReadSoundFile(older).samples, std::vector<float>(800, 0.25f)) << "the older file is intact";
  // Saved elsewhere, the take is all there.
  ui.ChooseFile(dir.File("elsewhere.wav"));
  Command(kTape2Save);
  EXPECT_EQ(ReadSoundFile(dir.File("elsewhere.wav")).samples, signal);
  EXPECT_EQ(Wave.tape2.modified, 0);
}

TEST_F(LiveRecording, ADiskThatFillsDuringARecordingStopsItWithAMessageAndKeepsTheTake) {
  New();
  Command(kRecord);
  const std::vector<float> before = SixteenBitRamp(22050, 2, 9, 3);
  // Half a second goes in before the limit is set. As 16-bit stereo it is 88200 bytes, well below
  // 524288, so this part must come through whole.
  engine->InjectCapture(before.data(), 22050);
  engine->RenderFrames(22050);
  struct rlimit saved {};
  getrlimit(RLIMIT_FSIZE, &saved);
  // The signal's default action ends the process. Ignored, it lets the write fail with an error
  // that the recorder can handle.
  void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Only the soft limit is lowered; the hard one stays, so the old value can be set again without
  // privileges.
  small.rlim_cur = 512 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // Real time, not the manual clock: it ends the loop if the recording never stops.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (Wave.tape2.state == Recording && std::chrono::steady_clock::now() < deadline) {
    engine->RenderFrames(4410);  // silence: the recovery file grows past the limit
    SettleQueue();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Restored before the save below, which has to write a file of its own.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(Wave.tape2.state, Stopped);
  EXPECT_EQ(Wave.tape2.modified, 1);
  EXPECT_EQ(Wave.RecordLit, 0);
  ASSERT_FALSE(ui.messageBoxes().empty());
  EXPECT_EQ(ui.messageBoxes().back().text, kRecordingStoppedMessage);
  EXPECT_GT(Wave.tape2.lengthMs, 500) << "what was recorded is kept and shown";
  ui.ChooseFile(dir.File("kept.wav"));
  Command(kTape2Save);
  const SoundFileContents kept = ReadSoundFile(dir.File("kept.wav"));
  // How much silence followed before the stop varies, so only the first 22050 frames, 44100
  // samples, are compared.
  ASSERT_GE(kept.samples.size(), before.size());
  EXPECT_EQ(std::vector<float>(kept.samples.begin(), kept.samples.begin() + 44100), before);
}

TEST_F(LiveRecording, RecordsIntoAFileOpenedOnTape2) {
  OpenWaveDeckFile(Wave.tape2, MakeTone("old.wav", 440, 1.0));
  const std::vector<float> signal = SixteenBitRamp(22050, 2, 3, 13);
  Take(signal);
  EXPECT_EQ(Wave.tape2.lengthMs, 1000) << "overwritten from the start, the rest kept";
  ui.ChooseFile(dir.File("over.wav"));
  Command(kTape2Save);
  const SoundFileContents saved = ReadSoundFile(dir.File("over.wav"));
  ASSERT_EQ(saved.samples.size(), 44100u * 2);
  EXPECT_EQ(std::vector<float>(saved.samples.begin(), saved.samples.begin() + 44100), signal);
  const SoundFileContents old = ReadSoundFile(dir.File("old.wav"));
  // Sample 44100 is frame 22050, where the half-second take ends; from there on the old sound must
  // be unchanged.
  EXPECT_EQ(std::vector<float>(saved.samples.begin() + 44100, saved.samples.end()),
            std::vector<float>(old.samples.begin() + 44100, old.samples.end()));
}

// SYNC.REC with the MIDI deck and the CD player as sources: the take is what
// their lines played, taken digitally, frame for frame.
class SyncRecordLive : public LiveRecording {
 protected:
  void SetUp() override {
    // A CD has 75 frames a second, so the track lasts four seconds and outlasts the two that are
    // recorded. The disc and the setting must exist before the base SetUp starts the rack, which
    // reads them then.
    disc = WriteTestDisc(dir.Path(), "disc", {TestTrack{75 * 4}});
    WriteSetting("Devices", "CDAudio", disc.cue);
    LiveRecording::SetUp();
  }
  TestDisc disc;
};

TEST_F(SyncRecordLive, RecordsWhatTheMidiAndCdLinesPlay) {
  ASSERT_EQ(Cd.discReady, 1);
  const std::string song = dir.File("song.mid");
  WriteBytes(song, NoteSong(0, 76, 0, 3000));
  OpenMidiDeckFile(song);
  ASSERT_TRUE(MidiHasFile());
  const std::int32_t midiAndCd[4] = {0, 1, 1, 0};
  WriteRecordSources(midiAndCd, 4);
  // The mixer's change set its gains again: what is heard is the lines' own sound once more.
  for (AudioLine line : {AudioLine::Wave, AudioLine::Midi, AudioLine::Cd}) SetLineGain(line, {});
  SetMasterGain({});
  New();
  SettleQueue();
  // Empties the output so that its first frame is also the first frame of the take; the comparison
  // below goes index by index.
  engine->TakeRenderedOutput();
  Command(kSyncRecord);
  EXPECT_EQ(Wave.tape2.state, Recording);
  EXPECT_EQ(Midi.state, Playing);
  engine->RenderFrames(2 * 44100);
  SettleQueue();
  const std::vector<float> played = engine->TakeRenderedOutput();
  Command(kRecord);
  ui.ChooseFile(dir.File("sync.wav"));
  Command(kTape2Save);
  const SoundFileContents take = ReadSoundFile(dir.File("sync.wav"));
  // Equal lengths show that no frame was lost at the start or the end.
  ASSERT_EQ(take.samples.size(), played.size());
  double worst = 0;
  for (std::size_t i = 0; i < played.size(); ++i)
    worst = std::max(worst, double{std::abs(take.samples[i] - played[i])});
  // Rounding to 16 bits moves a sample by a step at most; the half step more leaves room for float
  // arithmetic.
  EXPECT_LT(worst, 1.5 / 32768) << "the take is what was played, to the 16-bit step";
  // Two silent recordings would match as well, so these last checks make sure there was something
  // to hear.
  EXPECT_GT(ToneLevel(take.samples, 441), 0.1) << "the CD's track 1";
  EXPECT_GT(Loudness(Frames(take.samples, 0, 44100)), 0.0);
}

// The song as a CD would hold it: rendered by the synthesizer at its own
// gain, with nothing of the MIDI line's, and raised until its highest sample
// stands 0.1 dB below full scale, as a plain master without a limiter is.
std::vector<float> MasteredForCd(const Bytes& song, const char* soundFont) {
  fluid_set_log_function(FLUID_PANIC, nullptr, nullptr);
  fluid_set_log_function(FLUID_ERR, nullptr, nullptr);
  fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setnum(settings, "synth.sample-rate", 44100.0);
  fluid_settings_setstr(settings, "player.timing-source", "sample");
  fluid_synth_t* synth = new_fluid_synth(settings);
  fluid_synth_sfload(synth, soundFont, 1);
  fluid_player_t* player = new_fluid_player(synth);
  fluid_player_add_mem(player, song.data(), song.size());
  fluid_player_play(player);
  std::vector<float> left(1024), right(1024), out;
  // Two seconds past the player's end let the last notes ring out.
  int after = 2 * 44100 / 1024;
  while (after > 0 && out.size() < 120u * 44100 * 2) {
    if (fluid_player_get_status(player) != FLUID_PLAYER_PLAYING) --after;
    fluid_synth_write_float(synth, 1024, left.data(), 0, 1, right.data(), 0, 1);
    for (int i = 0; i < 1024; ++i) out.insert(out.end(), {left[i], right[i]});
  }
  delete_fluid_player(player);
  delete_fluid_synth(synth);
  delete_fluid_settings(settings);
  float peak = 0;
  for (float s : out) peak = std::max(peak, std::fabs(s));
  const float gain = peak > 0 ? std::pow(10.0f, -0.1f / 20) / peak : 1.0f;
  for (float& s : out) s *= gain;
  return out;
}

struct BandFont {
  const char* name;
  const char* path;
};
// The small set and the full one, both installed by the set-up.
const BandFont kBandFonts[] = {
    {"TimGM6mb", "/usr/share/sounds/sf2/TimGM6mb.sf2"},
    {"FluidR3", "/usr/share/sounds/sf2/FluidR3_GM.sf2"},
};

// SYNC.REC of the band's song on the MIDI deck, then of the same song
// mastered on a disc of one sound file, at the rack's default levels.
class SyncRecordLoudness : public LiveRecording, public ::testing::WithParamInterface<BandFont> {
 protected:
  void SetUp() override {
    const std::string album = dir.File("album.wav");
    WriteSoundFile(album, 2, 44100, SF_FORMAT_PCM_16, MasteredForCd(BandSong(), GetParam().path));
    WriteTextFile(dir.File("album.cue"), "FILE \"album.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n");
    WriteSetting("Devices", "CDAudio", dir.File("album.cue"));
    WriteSetting("Devices", "SoundFont", GetParam().path);
    LiveRecording::SetUp();
  }

  // A take of what the sources give while seconds of the engine's output render.
  std::vector<float> SyncTake(const std::int32_t* sources, const std::string& name, int seconds) {
    WriteRecordSources(sources, 4);
    New();
    Command(kSyncRecord);
    EXPECT_EQ(Wave.tape2.state, Recording);
    for (int s = 0; s < seconds; ++s) Render(1000);
    Command(kRecord);
    ui.ChooseFile(dir.File(name));
    Command(kTape2Save);
    return ReadSoundFile(dir.File(name)).samples;
  }
};

TEST_P(SyncRecordLoudness, AMidiTakeOfABandIsAsLoudAsACdTakeOfTheSameMusic) {
  ASSERT_EQ(Cd.discReady, 1);
  const std::string song = dir.File("band.mid");
  WriteBytes(song, BandSong());
  OpenMidiDeckFile(song);
  ASSERT_TRUE(MidiHasFile());
  const std::int32_t midi[4] = {0, 1, 0, 0};
  const std::int32_t cd[4] = {0, 0, 1, 0};
  const std::vector<float> midiTake = SyncTake(midi, "midi.wav", 21);
  const std::vector<float> cdTake = SyncTake(cd, "cd.wav", 21);
  const struct Loudness fromMidi = MeasureLoudness(midiTake.data(), midiTake.size() / 2);
  const struct Loudness fromCd = MeasureLoudness(cdTake.data(), cdTake.size() / 2);
  SCOPED_TRACE(testing::Message() << "MIDI " << fromMidi.integratedLufs << " LUFS, CD " << fromCd.integratedLufs
                                  << " LUFS");
  ASSERT_GE(midiTake.size(), 21u * 44100 * 2 - 4096);
  ASSERT_GE(cdTake.size(), 21u * 44100 * 2 - 4096);
  EXPECT_NEAR(fromMidi.integratedLufs, fromCd.integratedLufs, 4.0);
  EXPECT_LE(fromMidi.truePeakDbtp, -1.0);
}

INSTANTIATE_TEST_SUITE_P(BothSets, SyncRecordLoudness, ::testing::ValuesIn(kBandFonts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
