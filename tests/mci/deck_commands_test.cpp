// SPDX-License-Identifier: GPL-3.0-or-later
// The wave decks' own command sequences, string for string, with the reply
// buffers the decks use and their way of reading numbers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/messages.h"
#include "platform/mci/mci_quote.h"
#include "tests/mci/mci_fixture.h"

namespace {

class DeckCommandsTest : public MciTest {
 protected:
  // A status query as the decks send it: a 50-byte buffer emptied first, read with atoi.
  long Query(const std::string& alias, const char* item) {
    char reply[50];
    reply[0] = '\0';
    const std::string command = "status " + alias + " " + item;
    mciSendString(command.c_str(), reply, sizeof reply, nullptr);
    return std::atol(reply);
  }
  unsigned Send(const std::string& command, WindowHandle callback = nullptr) {
    return mciSendString(command.c_str(), nullptr, 0, callback);
  }
};

TEST_F(DeckCommandsTest, OpenPlaySeekStepsAndEndOfPlay) {
  // 3 minutes 7.250 seconds of CD-quality stereo.
  const std::string path = MakeFile("long tune.wav", 2, 44100, 44100 * 187 + 11025);
  ASSERT_EQ(Send("open " + MciQuote(path) + " type waveaudio alias tape1"), 0u);
  ASSERT_EQ(Send("set tape1 time format milliseconds"), 0u);
  const unsigned id = mciGetDeviceID("tape1");
  EXPECT_EQ(Query("tape1", "channels"), 2);
  EXPECT_EQ(Query("tape1", "samplespersec"), 44100);
  EXPECT_EQ(Query("tape1", "bytespersec"), 176400);
  EXPECT_EQ(Query("tape1", "bitspersample"), 16);
  const long length = Query("tape1", "length");
  EXPECT_EQ(length, 187250);

  Send("play tape1 notify", TestWindow());
  engine->RenderFrames(44100);
  EXPECT_EQ(Query("tape1", "position"), 1000);
  // A fast-forward step while playing: stop reading, seek on by 2 %, play on.
  const long target = Query("tape1", "position") + length / 50;
  Send("seek tape1 to " + std::to_string(target));
  Send("play tape1 notify", TestWindow());
  EXPECT_EQ(Query("tape1", "position"), target);
  Send("pause tape1");
  Send("play tape1 notify", TestWindow());  // play/pause resumes a paused deck
  // A step forward that reaches the length lands on the end; the play there ends at once.
  Send("seek tape1 to " + std::to_string(length));
  EXPECT_EQ(Query("tape1", "position"), length);
  Send("play tape1 notify", TestWindow());
  engine->RenderFrames(512);
  std::vector<PostedNotice> posted = notices.Take();
  ASSERT_FALSE(posted.empty());
  EXPECT_EQ(posted.back().code, MCI_NOTIFY_SUCCESSFUL);
  EXPECT_EQ(posted.back().deviceId, id);
  for (std::size_t i = 0; i + 1 < posted.size(); ++i) EXPECT_NE(posted[i].code, MCI_NOTIFY_SUCCESSFUL);

  // The end of play: rewind and rest.
  Send("seek tape1 to start");
  EXPECT_EQ(Query("tape1", "position"), 0);
  Send("stop tape1");
  Send("close tape1");
  EXPECT_EQ(mciGetDeviceID("tape1"), 0u);
}

TEST_F(DeckCommandsTest, NewRecordingCueRecordStopSave) {
  ASSERT_EQ(Send("open new type waveaudio alias tape2 buffer 4"), 0u);
  MciWaveSetParms parms;
  parms.timeFormat = MCI_FORMAT_MILLISECONDS;
  parms.formatTag = 1;
  parms.channels = 2;
  parms.samplesPerSec = 44100;
  parms.avgBytesPerSec = (16 / 8) * 44100 * 2;
  parms.blockAlign = (2 * 16) / 8;
  parms.bitsPerSample = 16;
  ASSERT_EQ(mciSendCommand(mciGetDeviceID("tape2"), MCI_SET,
                           MCI_SET_TIME_FORMAT | MCI_WAVE_SET_CHANNELS | MCI_WAVE_SET_SAMPLESPERSEC |
                               MCI_WAVE_SET_AVGBYTESPERSEC | MCI_WAVE_SET_BLOCKALIGN | MCI_WAVE_SET_BITSPERSAMPLE,
                           &parms),
            0u);
  EXPECT_EQ(Query("tape2", "samplespersec"), 44100);
  EXPECT_EQ(Query("tape2", "length"), 0);
  ASSERT_EQ(Send("cue tape2 input wait"), 0u);
  ASSERT_EQ(Send("record tape2"), 0u);
  const std::vector<float> signal = SixteenBitRamp(44100 * 2, 2, 0, 17);
  engine->InjectCapture(signal.data(), 44100 * 2);
  engine->RenderFrames(44100);
  EXPECT_EQ(Query("tape2", "position"), 1000);
  // A save while the recording runs, as closing the deck would send it.
  ASSERT_EQ(Send("save tape2 " + MciQuote(dir.File("UNTITLED.WAV"))), 0u);
  engine->RenderFrames(44100);
  Send("stop tape2");
  Send("seek tape2 to start");
  EXPECT_EQ(Query("tape2", "length"), 2000);
  EXPECT_EQ(Query("tape2", "position"), 0);
  ASSERT_EQ(Send("save tape2 " + MciQuote(dir.File("take.wav"))), 0u);
  EXPECT_EQ(ReadSoundFile(dir.File("take.wav")).samples, signal);
  EXPECT_EQ(ReadSoundFile(dir.File("UNTITLED.WAV")).samples.size(), 44100u * 2);
  Send("stop tape2");
  Send("close tape2");
}

}  // namespace
