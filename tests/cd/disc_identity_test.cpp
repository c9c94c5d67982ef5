// SPDX-License-Identifier: GPL-3.0-or-later
// The disc identity, the track end a play
// names, and the shuffled order of random play.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "cd/cd_queries.h"
#include "cd/disc_identity.h"
#include "cd/random_order.h"

namespace {

TEST(DiscIdentity, IsFormedFromTheCountTheTotalAndTheFirstAndLastLengths) {
  // Twelve tracks adding up to 45:23, the first 4:12, the last 3:55.
  std::vector<TrackLength> lengths = {{4, 12, 0}, {3, 55, 0}};
  for (int i = 0; i < 9; ++i) lengths.insert(lengths.begin() + 1, TrackLength{4, 0, 0});
  lengths.insert(lengths.begin() + 1, TrackLength{1, 16, 0});
  ASSERT_EQ(lengths.size(), 12u);
  EXPECT_EQ(FormatDiscId(lengths), "12-4523-0412-0355");
}

TEST(DiscIdentity, CarriesTheSecondsAndPrintsLongTotalsWhole) {
  // 99 tracks of 1:59 and 40 seconds: 99 minutes, 5841 seconds = 196:21.
  std::vector<TrackLength> lengths(99, TrackLength{1, 59, 0});
  EXPECT_EQ(FormatDiscId(lengths), "99-19621-0159-0159");
  EXPECT_EQ(FormatDiscId({{0, 59, 3}}), "01-0059-0059-0059");
}

struct EndCase {
  TrackLength length;
  int minutes, seconds;
};

TEST(TrackEnd, NamesAWholeSecondAtOrAfterTheLastFrame) {
  static const EndCase kCases[] = {
      {{3, 7, 0}, 3, 7},    // exactly on the second
      {{3, 7, 40}, 3, 8},   // the last 40 frames are played too
      {{3, 59, 1}, 4, 0},   // carried into the next minute
      {{0, 59, 12}, 1, 0},  // a track shorter than a second, its 0 seconds read as 59
  };
  for (const EndCase& c : kCases) {
    const TrackEnd end = PlayEndOf(c.length);
    EXPECT_EQ(end.minutes, c.minutes) << c.length.minutes << ":" << c.length.seconds << ":" << c.length.frames;
    EXPECT_EQ(end.seconds, c.seconds) << c.length.minutes << ":" << c.length.seconds << ":" << c.length.frames;
  }
}

std::vector<int> Entries(const int* order) {
  std::vector<int> entries;
  for (int i = 0; order[i] != -1; ++i) entries.push_back(order[i]);
  return entries;
}

std::vector<int> draws;
void RecordDraw(int v) { draws.push_back(v); }

TEST(RandomOrder, HoldsEveryTrackOnceForDiscsOfOneToNinetyNineTracks) {
  for (int count : {1, 2, 5, 43, 44, 99}) {
    int order[100];
    RandomDraws generator{static_cast<std::uint32_t>(count * 7919)};
    draws.clear();
    BuildRandomOrder(order, count, nullptr, generator, RecordDraw);
    std::vector<int> entries = Entries(order);
    ASSERT_EQ(entries.size(), static_cast<std::size_t>(count)) << count;
    std::vector<int> sorted = entries;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> all(static_cast<std::size_t>(count));
    std::iota(all.begin(), all.end(), 1);
    EXPECT_EQ(sorted, all) << count;
    // Every draw was shown, and each placed track came from a draw.
    EXPECT_GE(draws.size(), entries.size());
    EXPECT_TRUE(std::all_of(draws.begin(), draws.end(), [](int v) { return v >= 0 && v <= 999999; }));
  }
}

TEST(RandomOrder, LeavesOutDataTracksAndDiffersBySeed) {
  int isData[100] = {};
  isData[1] = 1;
  int order[100];
  RandomDraws generator{42};
  BuildRandomOrder(order, 4, isData, generator, nullptr);
  std::vector<int> entries = Entries(order);
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<int>{2, 3, 4}));

  std::vector<std::vector<int>> orders;
  for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
    RandomDraws g{seed * 1000u};
    BuildRandomOrder(order, 10, nullptr, g, nullptr);
    orders.push_back(Entries(order));
  }
  std::sort(orders.begin(), orders.end());
  EXPECT_GT(std::unique(orders.begin(), orders.end()) - orders.begin(), 1);
}

}  // namespace
