// SPDX-License-Identifier: GPL-3.0-or-later
// The sequencer on the device clock (the null output): starting a large MIDI
// file while two wave decks play makes no block late, because the song is
// read, and its play prepared, outside every lock the render thread takes.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <thread>

#include "platform/mci/mci.h"
#include "platform/mci/mci_quote.h"
#include "platform/media/shared_engine.h"
#include "tests/media/media_test_support.h"
#include "tests/sequencer/midi_bytes.h"

namespace {

// A chord, then 600 000 volume changes over a minute (about 1.9 MB): a song
// that takes a while to read and to set up.
Bytes DenseSong() {
  Bytes events = {0x00, 0x90, 60, 100, 0x00, 64, 100};
  const Bytes piece = Cat({Vlq(1), {0xB0, 7, 100}, {0x00, 7, 90, 0x00, 7, 91, 0x00, 7, 92, 0x00, 7, 93, 0x00, 7, 94,
                                                    0x00, 7, 95, 0x00, 7, 96, 0x00, 7, 97, 0x00, 7, 98}});
  events.reserve(events.size() + piece.size() * 60000 + 8);
  for (int i = 0; i < 60000; ++i) events.insert(events.end(), piece.begin(), piece.end());
  return Cat({Header(0, 1, 480), Track(Cat({events, EndOfTrack(0)}))});
}

std::vector<float> Tone(int channels, int rate, int seconds) {
  std::vector<float> samples(static_cast<std::size_t>(channels * rate * seconds));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = 0.25f * static_cast<float>((i / channels) % 100) / 100.0f;
  return samples;
}

TEST(SequencerRealClockTest, StartingAMidiFileWhileTwoDecksPlayMakesNoBlockLate) {
  ScratchDir dir;
  AudioDeviceSettings settings;
  settings.nullOutput = true;
  std::shared_ptr<AudioEngine> engine = AudioEngine::CreateForDevices(settings, nullptr);
  std::shared_ptr<AudioEngine> previous = InstallAudioEngine(engine);
  auto send = [](const std::string& command) { return mciSendString(command.c_str(), nullptr, 0, nullptr); };

  WriteSoundFile(dir.File("a.wav"), 2, 44100, SF_FORMAT_PCM_16, Tone(2, 44100, 4));
  WriteSoundFile(dir.File("b.wav"), 2, 48000, SF_FORMAT_PCM_16, Tone(2, 48000, 4));
  WriteBytes(dir.File("dense.mid"), DenseSong());
  ASSERT_EQ(send("open " + MciQuote(dir.File("a.wav")) + " type waveaudio alias tape1"), 0u);
  ASSERT_EQ(send("open " + MciQuote(dir.File("b.wav")) + " type waveaudio alias tape2"), 0u);
  ASSERT_EQ(send("play tape1"), 0u);
  ASSERT_EQ(send("play tape2"), 0u);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  engine->ResetStats();

  ASSERT_EQ(send("open " + MciQuote(dir.File("dense.mid")) + " type sequencer alias mymidi"), 0u);
  ASSERT_EQ(send("play mymidi"), 0u);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_EQ(send("play mymidi from 30000"), 0u);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));

  const AudioEngine::RenderStats stats = engine->Stats();
  EXPECT_GT(stats.calls, 5u);
  EXPECT_EQ(stats.lateCalls, 0u) << "worst block took " << stats.worstNanoseconds / 1000 << " us";
  mciSendString("close all", nullptr, 0, nullptr);
  InstallAudioEngine(previous);
}

}  // namespace
