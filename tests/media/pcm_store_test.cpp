// SPDX-License-Identifier: GPL-3.0-or-later
// The recording store: frames across chunk borders, overwriting, and moving
// old chunks to disk without losing a byte, up to a 75-minute recording.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/media/pcm_store.h"

namespace {

// A frame's bytes tell its own number, so any misplaced byte shows.
void FillFrames(std::vector<std::uint8_t>& bytes, std::uint64_t first, std::size_t count, std::size_t bytesPerFrame,
                std::uint8_t salt = 0) {
  // Byte b holds bits 8 * (b % 4) and up of the frame number, low byte first, plus the salt: with
  // 2 bytes a frame and no salt, frame 258 is 02 01.
  bytes.resize(count * bytesPerFrame);
  for (std::size_t f = 0; f < count; ++f)
    for (std::size_t b = 0; b < bytesPerFrame; ++b)
      bytes[f * bytesPerFrame + b] = static_cast<std::uint8_t>(((first + f) >> (8 * (b % 4))) + salt);
}

TEST(PcmStoreTest, FramesAcrossChunkBordersReadBackAsWritten) {
  PcmStore store(4);
  std::vector<std::uint8_t> bytes;
  const std::size_t chunkFrames = PcmStore::kChunkBytes / 4;
  std::uint64_t at = 0;
  // The first two writes stop one frame short of the first border, so the write of 5 puts one
  // frame before it and four after. The last starts 4 frames into the second chunk and ends 11
  // frames into the fifth, filling whole chunks on its way.
  for (std::size_t count : {std::size_t{1}, chunkFrames - 2, std::size_t{5}, 3 * chunkFrames + 7}) {
    FillFrames(bytes, at, count, 4);
    ASSERT_TRUE(store.Write(at, bytes.data(), count));
    at += count;
  }
  EXPECT_EQ(store.Frames(), at);
  std::vector<std::uint8_t> expected;
  FillFrames(expected, 0, static_cast<std::size_t>(at), 4);
  std::vector<std::uint8_t> got(expected.size());
  // The buffer has room for the stored frames only, so Read must stop at the end although 10 more
  // are asked for.
  EXPECT_EQ(store.Read(0, got.data(), static_cast<std::size_t>(at) + 10), at);
  EXPECT_EQ(got, expected);
  EXPECT_EQ(store.Read(at, got.data(), 1), 0u);
}

TEST(PcmStoreTest, OverwriteInTheMiddleAndGrowPastTheEnd) {
  PcmStore store(2);
  std::vector<std::uint8_t> bytes;
  FillFrames(bytes, 0, 1000, 2);
  ASSERT_TRUE(store.Write(0, bytes.data(), 1000));
  std::vector<std::uint8_t> over;
  // Of these 300 frames, 100 replace old ones and 200 are new, hence 1200 in all. The salt makes
  // each replaced byte differ from the old one, so a write that did nothing would show.
  FillFrames(over, 900, 300, 2, 0x55);
  ASSERT_TRUE(store.Write(900, over.data(), 300));
  EXPECT_EQ(store.Frames(), 1200u);
  std::vector<std::uint8_t> got(2 * 1200);
  store.Read(0, got.data(), 1200);
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 1800, got.begin()));
  EXPECT_TRUE(std::equal(over.begin(), over.end(), got.begin() + 1800));
}

TEST(PcmStoreTest, SpillsOldChunksToDiskAndReadsThemBack) {
  const std::size_t budget = 3 * PcmStore::kChunkBytes;
  PcmStore store(4, budget);
  // Twenty full chunks and a piece of a twenty-first, far over the budget of three.
  const std::size_t frames = 20 * PcmStore::kChunkBytes / 4 + 123;
  std::vector<std::uint8_t> bytes;
  FillFrames(bytes, 0, frames, 4);
  for (std::size_t at = 0; at < frames; at += 4410)
    ASSERT_TRUE(store.Write(at, bytes.data() + at * 4, std::min<std::size_t>(4410, frames - at)));
  EXPECT_GT(store.ChunksOnDisk(), 10u);
  // One chunk over the budget is allowed.
  EXPECT_LE(store.BytesInMemory(), budget + PcmStore::kChunkBytes);
  // Overwriting a chunk that is on disk brings it back and keeps the rest.
  std::vector<std::uint8_t> patch;
  FillFrames(patch, 10, 20, 4, 0x77);
  ASSERT_TRUE(store.Write(10, patch.data(), 20));
  // Frame 10 starts at byte 40; the expected bytes get the same patch, so the comparison below
  // also covers the untouched rest of that chunk.
  std::copy(patch.begin(), patch.end(), bytes.begin() + 40);
  std::vector<std::uint8_t> got(bytes.size());
  ASSERT_EQ(store.Read(0, got.data(), frames), frames);
  EXPECT_EQ(got, bytes);
}

TEST(PcmStoreTest, SeventyFiveMinutesOfCdQualityStereo) {
  // 198,450,000 frames, or 793,800,000 bytes. The frame numbers still fit in the four bytes of a
  // frame, so no two frames look alike.
  constexpr std::uint64_t kFrames = 75ull * 60 * 44100;
  PcmStore store(4);
  std::vector<std::uint8_t> block;
  constexpr std::size_t kBlock = 44100;
  for (std::uint64_t at = 0; at < kFrames; at += kBlock) {
    FillFrames(block, at, kBlock, 4);
    ASSERT_TRUE(store.Write(at, block.data(), kBlock));
  }
  EXPECT_EQ(store.Frames(), kFrames);
  EXPECT_LE(store.BytesInMemory(), PcmStore::kDefaultMemoryBudget + PcmStore::kChunkBytes);
  // Only seven frames each at the start, a third of the way in and the very end are compared,
  // which spares the test a second copy of the recording.
  for (std::uint64_t at : {std::uint64_t{0}, kFrames / 3, kFrames - 7}) {
    std::vector<std::uint8_t> got(7 * 4);
    std::vector<std::uint8_t> expected;
    FillFrames(expected, at, 7, 4);
    ASSERT_EQ(store.Read(at, got.data(), 7), 7u);
    EXPECT_EQ(got, expected) << at;
  }
}

}  // namespace
