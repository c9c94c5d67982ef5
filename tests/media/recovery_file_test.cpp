// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery file: what is written is a WAV at every flush; a file cut at
// any byte, or with its header damaged, is recovered with every whole frame;
// a file a live recording holds is left alone.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/media/recovery_file.h"
#include "tests/media/media_test_support.h"

namespace {

namespace fs = std::filesystem;

// Four bytes a frame; the sizes and cuts worked out below count on it.
const WaveFormat kStereo16{2, 44100, SampleEncoding::Signed16};

// Stored 16-bit frames whose samples a float read gives back exactly.
std::vector<std::int16_t> Ramp(std::size_t frames, int channels, int start) {
  std::vector<std::int16_t> samples(frames * static_cast<std::size_t>(channels));
  // The cast keeps the low 16 bits, so long ramps wrap round. As 13 is odd, the values repeat only
  // after 65536 samples, and a shifted block does not pass for the right one.
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(start + 13 * i);
  return samples;
}

std::vector<float> AsFloat(const std::vector<std::int16_t>& samples) {
  std::vector<float> out;
  // Dividing by a power of two is exact for 16-bit values, so the tests can compare floats for
  // equality.
  for (std::int16_t s : samples) out.push_back(static_cast<float>(s) / 32768.0f);
  return out;
}

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  // A directory iterator promises no order.
  std::sort(names.begin(), names.end());
  return names;
}

// Each test has a scratch directory of its own. The data folder inside it is left for
// RecoveryFile::Create to make.
class RecoveryFileTest : public ::testing::Test {
 protected:
  std::string Folder() const { return dir.File("data"); }
  ScratchDir dir;
};

TEST_F(RecoveryFileTest, EveryFlushLeavesAWaveOfWhatWasWritten) {
  std::string why;
  auto file = RecoveryFile::Create(Folder(), kStereo16, &why);
  ASSERT_NE(file, nullptr) << why;
  // rfind with position 0 asks whether the name starts so: rate, bits and channels, from which a
  // lost header can be rebuilt.
  EXPECT_EQ(fs::path(file->Path()).filename().string().rfind("unsaved-44100-16-2-", 0), 0u);
  EXPECT_TRUE(ReadSoundFile(file->Path()).samples.empty());
  const std::vector<std::int16_t> first = Ramp(1000, 2, -5000);
  ASSERT_TRUE(file->Write(0, first.data(), 1000));
  ASSERT_TRUE(file->Flush());
  // The file is read while the RecoveryFile is still open, so Flush alone must have put both
  // samples and header in order.
  SoundFileContents read = ReadSoundFile(file->Path());
  EXPECT_EQ(read.rate, 44100);
  EXPECT_EQ(read.channels, 2);
  EXPECT_EQ(read.samples, AsFloat(first));
  // A second take over the first, from its start, longer: the file holds the element.
  const std::vector<std::int16_t> second = Ramp(1500, 2, 700);
  ASSERT_TRUE(file->Write(0, second.data(), 1500));
  ASSERT_TRUE(file->Flush());
  EXPECT_EQ(ReadSoundFile(file->Path()).samples, AsFloat(second));
  EXPECT_EQ(file->Frames(), 1500u);
  // The path is kept in a string of its own because it is needed after Remove.
  const std::string path = file->Path();
  file->Remove();
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(RecoveryFileTest, EveryFormatOfARecordingIsWrittenAsAWaveHoldsIt) {
  struct Case {
    WaveFormat format;
    int subtype;
  };
  const Case cases[] = {
      {{1, 11025, SampleEncoding::Unsigned8}, SF_FORMAT_PCM_U8},
      {{2, 22050, SampleEncoding::Signed24}, SF_FORMAT_PCM_24},
      {{1, 48000, SampleEncoding::Signed32}, SF_FORMAT_PCM_32},
      {{2, 44100, SampleEncoding::Float32}, SF_FORMAT_FLOAT},
  };
  for (const Case& c : cases) {
    std::vector<float> samples(300 * c.format.channels);
    // Multiples of 1/64 between -0.375 and 0.390625 are exact in every encoding here, even 8 bits
    // with steps of 1/128. Sample 1 is -0.359375, which is 46 steps below the middle.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(i % 50) / 64.0f - 0.375f;
    std::vector<std::uint8_t> stored(300 * c.format.StoredBytesPerFrame());
    EncodeSamples(c.format.encoding, samples.data(), stored.data(), samples.size());
    auto file = RecoveryFile::Create(Folder(), c.format, nullptr);
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->Write(0, stored.data(), 300));
    ASSERT_TRUE(file->Flush());
    const SoundFileContents read = ReadSoundFile(file->Path());
    EXPECT_EQ(read.format, SF_FORMAT_WAV | c.subtype);
    EXPECT_EQ(read.rate, static_cast<int>(c.format.samplesPerSec));
    EXPECT_EQ(read.samples, samples) << c.subtype;
    file->Remove();
  }
}

TEST_F(RecoveryFileTest, AFileCutAtAnyByteIsRecoveredWithEveryWholeFrame) {
  // A fixed seed, so a failing cut comes up again on the next run.
  std::mt19937 random(20261221);
  const std::vector<std::int16_t> take = Ramp(44100, 2, -20000);
  const std::uint64_t full = 44 + take.size() * 2;
  // The chosen cuts fall inside the 44-byte header, right after it, within the first frame (45,
  // 47), after exactly one frame (48), and one byte before and at the full size of 176444.
  std::vector<std::uint64_t> cuts = {0, 1, 43, 44, 45, 47, 48, full - 1, full};
  for (int i = 0; i < 12; ++i) cuts.push_back(std::uniform_int_distribution<std::uint64_t>(0, full)(random));
  for (std::uint64_t cut : cuts) {
    // Each cut starts with no folder, so what an earlier round recovered cannot be counted again.
    fs::remove_all(Folder());
    std::string path;
    {
      auto file = RecoveryFile::Create(Folder(), kStereo16, nullptr);
      ASSERT_NE(file, nullptr);
      // Written in blocks, flushed now and then, as a recording does: the
      // header then says less than the file holds, as after a crash.
      for (std::size_t at = 0; at < 44100; at += 4410) {
        ASSERT_TRUE(file->Write(at, take.data() + at * 2, 4410));
        // This is the third block, so the only explicit flush comes at 13230 of the 44100 frames.
        if (at == 8820) {
          ASSERT_TRUE(file->Flush());
        }
      }
      path = file->Path();
    }  // the program dies: the file stays, unlocked
    // Cut only after the block above has destroyed the RecoveryFile, since a file still held would
    // be left alone.
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(cut)), 0);
    const std::vector<std::string> made = RecoverTakes(Folder());
    // The division drops a broken last frame: a cut at 47 leaves 0 frames, at 48 one, and at
    // 176443 it leaves 44099 of 44100.
    const std::uint64_t frames = cut > 44 ? (cut - 44) / 4 : 0;
    if (frames == 0) {
      EXPECT_TRUE(made.empty()) << cut;
      EXPECT_TRUE(Names(Folder()).empty()) << "an empty recovery file is removed (cut " << cut << ")";
      continue;
    }
    ASSERT_EQ(made.size(), 1u) << cut;
    // The recovered take is the only file left, so the unsaved one is gone under its old name.
    EXPECT_EQ(Names(Folder()), std::vector<std::string>{fs::path(made[0]).filename().string()});
    EXPECT_EQ(fs::path(made[0]).filename().string().rfind("Recovered take ", 0), 0u);
    const SoundFileContents read = ReadSoundFile(made[0]);
    EXPECT_EQ(read.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16) << cut;
    const std::vector<std::int16_t> kept(take.begin(), take.begin() + static_cast<std::ptrdiff_t>(frames * 2));
    EXPECT_EQ(read.samples, AsFloat(kept)) << cut;
    EXPECT_EQ(fs::file_size(made[0]), 44 + frames * 4) << "no half frame left over";
  }
}

TEST_F(RecoveryFileTest, ADamagedHeaderIsRebuiltFromTheName) {
  const WaveFormat mono8{1, 22050, SampleEncoding::Unsigned8};
  std::string path;
  std::vector<std::uint8_t> bytes(5000);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
  {
    auto file = RecoveryFile::Create(Folder(), mono8, nullptr);
    ASSERT_NE(file, nullptr);
    // One byte a frame in this format, so the byte count is also the frame count.
    file->Write(0, bytes.data(), bytes.size());
    file->Flush();
    path = file->Path();
  }
  {
    // Opening for both reading and writing keeps the contents; an output stream alone would empty
    // the file and leave no samples to recover.
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    // The text is shorter than 44 characters and the rest of the array is zero, so the write
    // covers the whole header and not one sample.
    const char garbage[44] = "this is no header at all, not even RIFF";
    f.write(garbage, sizeof garbage);
  }
  const std::vector<std::string> made = RecoverTakes(Folder());
  ASSERT_EQ(made.size(), 1u);
  const SoundFileContents read = ReadSoundFile(made[0]);
  EXPECT_EQ(read.channels, 1);
  EXPECT_EQ(read.rate, 22050);
  EXPECT_EQ(read.format, SF_FORMAT_WAV | SF_FORMAT_PCM_U8);
  ASSERT_EQ(read.samples.size(), bytes.size());
  // Byte 100 is 700 modulo 256, or 188, and reads as 60 / 128 = 0.46875. Unsigned 8-bit sound has
  // its silence at 128.
  EXPECT_FLOAT_EQ(read.samples[100], (static_cast<float>(bytes[100]) - 128.0f) / 128.0f);
}

TEST_F(RecoveryFileTest, ALiveRecordingAndOtherFilesAreLeftAlone) {
  // The object must outlive the first RecoverTakes call: holding it is what marks the recording as
  // live.
  auto live = RecoveryFile::Create(Folder(), kStereo16, nullptr);
  ASSERT_NE(live, nullptr);
  const std::vector<std::int16_t> take = Ramp(100, 2, 0);
  live->Write(0, take.data(), 100);
  live->Flush();
  std::ofstream(Folder() + "/notes.txt") << "mine";
  // It begins like a recovery file, but its name gives no format to rebuild a header from, so it
  // must stay as it is.
  std::ofstream(Folder() + "/unsaved-nonsense.wav") << std::string(400, 'x');
  EXPECT_TRUE(RecoverTakes(Folder()).empty());
  EXPECT_TRUE(fs::exists(live->Path()));
  EXPECT_EQ(Names(Folder()).size(), 3u);
  // Two takes recovered in the same second get names of their own.
  live.reset();
  // The first take's file is still in the folder after its object is gone, so this second one
  // makes two to recover.
  auto other = RecoveryFile::Create(Folder(), kStereo16, nullptr);
  other->Write(0, take.data(), 100);
  other->Flush();
  other.reset();
  const std::vector<std::string> made = RecoverTakes(Folder());
  // Just the two takes: the note and the file with the nonsense name are passed over again.
  ASSERT_EQ(made.size(), 2u);
  EXPECT_NE(made[0], made[1]);
}

TEST_F(RecoveryFileTest, AFolderThatCannotBeMadeSaysWhy) {
  std::ofstream(dir.File("plain")) << "a file where the folder should be";
  std::string why;
  // A plain file stands where a parent directory is needed, so the folder cannot be made. Create
  // then returns null and the reason has to name the path.
  EXPECT_EQ(RecoveryFile::Create(dir.File("plain/data"), kStereo16, &why), nullptr);
  EXPECT_NE(why.find("plain/data"), std::string::npos) << why;
}

}  // namespace
