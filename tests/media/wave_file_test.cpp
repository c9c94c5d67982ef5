// SPDX-License-Identifier: GPL-3.0-or-later
// Opening sound files as elements and saving elements as WAV files, every
// encoding bit for bit.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/mci/mci_errors.h"
#include "platform/media/wave_file.h"
#include "tests/media/media_test_support.h"

namespace {

// Writes small sound files into a scratch directory, opens them with OpenWaveFile and compares
// format, frame count and samples with what was written. The parameterized test also saves the
// opened element and reads the result back, so each encoding makes the whole trip from file to
// element to file. The other tests cover files that must be refused with a particular error, a
// file cut short, and a save over the file the element came from.
struct EncodingFile {
  const char* name;
  int subtype;
  SampleEncoding encoding;
};

void PrintTo(const EncodingFile& c, std::ostream* os) { *os << c.name; }

class WaveFileTest : public ::testing::TestWithParam<EncodingFile> {
 protected:
  // GoogleTest builds a new fixture for each case, so no two cases share a directory.
  ScratchDir dir;
};

TEST_P(WaveFileTest, OpenThenSaveKeepsEverySample) {
  const EncodingFile& c = GetParam();
  const std::string source = dir.File(std::string("in-") + c.name + ".wav");
  // Steps of 1/128 are exact in every encoding, 8-bit included.
  std::vector<float> samples;
  // 37 is odd, so any 256 consecutive values of i reach all 256 steps from -1.0 to 127/128, though
  // not in order: i = 0 gives -1.0, i = 1 gives -91/128.
  for (int i = 0; i < 3000; ++i) samples.push_back(static_cast<float>((i * 37) % 256 - 128) / 128.0f);
  WriteSoundFile(source, 3, 32000, c.subtype, samples);

  std::unique_ptr<WaveElement> element;
  ASSERT_EQ(OpenWaveFile(source, element), 0u);
  EXPECT_EQ(element->Format().channels, 3u);
  EXPECT_EQ(element->Format().samplesPerSec, 32000u);
  EXPECT_EQ(element->Format().encoding, c.encoding);
  EXPECT_EQ(element->Frames(), 1000u);
  std::vector<float> played(3000);
  // Counts are in frames, while the buffer holds samples: 1000 frames of 3 channels fill 3000
  // floats.
  EXPECT_EQ(element->ReadFloat(0, played.data(), 1000), 1000u);
  EXPECT_EQ(played, samples);

  const std::string saved = dir.File(std::string("out-") + c.name + ".wav");
  ASSERT_EQ(SaveWaveElement(*element, saved), 0u);
  const SoundFileContents back = ReadSoundFile(saved);
  EXPECT_EQ(back.format, SF_FORMAT_WAV | c.subtype);
  EXPECT_EQ(back.samples, samples);
}

INSTANTIATE_TEST_SUITE_P(Encodings, WaveFileTest,
                         ::testing::Values(EncodingFile{"u8", SF_FORMAT_PCM_U8, SampleEncoding::Unsigned8},
                                           EncodingFile{"s16", SF_FORMAT_PCM_16, SampleEncoding::Signed16},
                                           EncodingFile{"s24", SF_FORMAT_PCM_24, SampleEncoding::Signed24},
                                           EncodingFile{"s32", SF_FORMAT_PCM_32, SampleEncoding::Signed32},
                                           EncodingFile{"f32", SF_FORMAT_FLOAT, SampleEncoding::Float32}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WaveFileOpenTest, TellsWhyAFileDoesNotOpen) {
  ScratchDir dir;
  std::unique_ptr<WaveElement> element;
  EXPECT_EQ(OpenWaveFile(dir.File("none.wav"), element), MCIERR_FILE_NOT_FOUND);
  EXPECT_EQ(OpenWaveFile(dir.Path(), element), MCIERR_FILE_IS_DIRECTORY);
  // Opening a pipe that has no writer normally blocks, so the error must come back without waiting
  // for one.
  mkfifo(dir.File("pipe").c_str(), 0644);
  EXPECT_EQ(OpenWaveFile(dir.File("pipe"), element), MCIERR_FILE_UNREADABLE);
  std::ofstream(dir.File("words.wav")) << "RIFF but then nothing that makes sense";
  EXPECT_EQ(OpenWaveFile(dir.File("words.wav"), element), MCIERR_FILE_CORRUPT);
  std::ofstream(dir.File("empty.wav")).close();
  EXPECT_EQ(OpenWaveFile(dir.File("empty.wav"), element), MCIERR_FILE_CORRUPT);
  // All five failed calls shared this pointer, and none may leave an element in it.
  EXPECT_EQ(element, nullptr);
}

TEST(WaveFileOpenTest, TruncatedFileOpensWithTheFramesThatAreThere) {
  ScratchDir dir;
  const std::string path = dir.File("cut.wav");
  WriteSoundFile(path, 2, 44100, SF_FORMAT_PCM_16, SixteenBitRamp(1000, 2));
  // Keeps a 44-byte header, 400 frames of 4 bytes and 2 bytes more. The header still announces
  // 1000 frames, and the left half of frame 401 must not count.
  ASSERT_EQ(truncate(path.c_str(), 44 + 400 * 4 + 2), 0);
  std::unique_ptr<WaveElement> element;
  ASSERT_EQ(OpenWaveFile(path, element), 0u);
  EXPECT_EQ(element->Frames(), 400u);
  std::vector<float> frames(2 * 500);
  // Asking past the end gives a short count, not an error.
  EXPECT_EQ(element->ReadFloat(0, frames.data(), 500), 400u);
}

TEST(WaveFileSaveTest, SaveKeepsTheModeOfTheFileItReplaces) {
  ScratchDir dir;
  const std::string path = dir.File("kept.wav");
  WriteSoundFile(path, 1, 8000, SF_FORMAT_PCM_16, SixteenBitRamp(10, 1));
  // With the common umask of 022 a newly created file would get 0644, so 0640 survives only if the
  // save carries it over.
  chmod(path.c_str(), 0640);
  std::unique_ptr<WaveElement> element;
  ASSERT_EQ(OpenWaveFile(path, element), 0u);
  // The target is the file the element was opened from, so replacing it must not lose samples that
  // are still to be read.
  ASSERT_EQ(SaveWaveElement(*element, path), 0u);
  struct stat st {};
  stat(path.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(ReadSoundFile(path).samples, SixteenBitRamp(10, 1));
}

}  // namespace
