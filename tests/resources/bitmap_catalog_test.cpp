// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/bitmap_catalog.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/resources/described_bitmaps.h"

namespace {

// Checks the bitmap catalogue against the sizes in described::kButtons and described::kPictures,
// then its own consistency, its lookups and the resource paths made from its entries. The table
// tests look an entry up by number or name and hand the result to one helper, which reports a
// missing entry or a wrong size.
void ExpectCatalogued(const BitmapInfo* info, int width, int height, const std::string& what) {
  // A failed ASSERT returns from this helper only, so the null pointer is not used below and the
  // caller's loop goes on to the next bitmap.
  ASSERT_NE(info, nullptr) << what << " is not in the catalogue";
  EXPECT_EQ(info->width, width) << what;
  EXPECT_EQ(info->height, height) << what;
}

TEST(BitmapCatalog, HoldsEveryButtonFaceAtTheButtonsSize) {
  for (const described::ButtonFaces& b : described::kButtons) {
    const std::string command = "command " + std::to_string(b.command);
    ExpectCatalogued(FindBitmapInfo(b.up), b.width, b.height, command + " up " + std::to_string(b.up));
    ExpectCatalogued(FindBitmapInfo(b.down), b.width, b.height, command + " down " + std::to_string(b.down));
  }
}

TEST(BitmapCatalog, HoldsEveryPanelAndDisplayPictureAtItsSize) {
  for (const described::Picture& pic : described::kPictures) {
    const BitmapInfo* info = pic.name != nullptr ? FindBitmapInfo(pic.name) : FindBitmapInfo(pic.id);
    ExpectCatalogued(info, pic.width, pic.height, pic.use);
  }
}

TEST(BitmapCatalog, KeysAreUniqueAndEachEntryIsNamedOrNumbered) {
  std::set<std::string> keys;
  for (const BitmapInfo& info : AllBitmaps()) {
    const bool named = info.name != nullptr;
    // Both sides are bools, so being unequal means exactly one of the two is set: an entry with
    // both or with neither fails.
    EXPECT_NE(named, info.id != 0) << BitmapKey(info) << ": a resource has a name or a number, not both";
    EXPECT_GT(info.width, 0) << BitmapKey(info);
    EXPECT_GT(info.height, 0) << BitmapKey(info);
    EXPECT_TRUE(info.what != nullptr && info.what[0] != '\0') << BitmapKey(info);
    // insert() reports false in second when the key is already in the set.
    EXPECT_TRUE(keys.insert(BitmapKey(info)).second) << "duplicate " << BitmapKey(info);
  }
}

TEST(BitmapCatalog, FindsByNumberAndByNameWithoutRegardToCase) {
  const BitmapInfo* byNumber = FindBitmapInfo(150);
  ASSERT_NE(byNumber, nullptr);
  EXPECT_EQ(byNumber->id, 150);

  const BitmapInfo* upper = FindBitmapInfo("ZIRWAVEBMP");
  ASSERT_NE(upper, nullptr);
  // Compares pointers: both spellings have to lead to the same entry, not just to an equal one.
  EXPECT_EQ(FindBitmapInfo("zirWaveBmp"), upper);
  EXPECT_NE(FindBitmapInfo("JOVRACKICON"), nullptr);
}

TEST(BitmapCatalog, UnknownKeysFindNothing) {
  EXPECT_EQ(FindBitmapInfo(0), nullptr) << "id 0 marks named entries and must not find one";
  EXPECT_EQ(FindBitmapInfo(-1), nullptr);
  EXPECT_EQ(FindBitmapInfo(112), nullptr);
  EXPECT_EQ(FindBitmapInfo(1000), nullptr);
  EXPECT_EQ(FindBitmapInfo("ZIRMIXER"), nullptr);
  EXPECT_EQ(FindBitmapInfo(""), nullptr);
  EXPECT_EQ(FindBitmapInfo(static_cast<const char*>(nullptr)), nullptr);
}

TEST(BitmapCatalog, ResourcePathUsesTheNameOrTheDecimalNumber) {
  EXPECT_EQ(BitmapResourcePath(*FindBitmapInfo("ZIRMIXERBMP")), ":/bitmaps/ZIRMIXERBMP.png");
  EXPECT_EQ(BitmapResourcePath(*FindBitmapInfo(989)), ":/bitmaps/989.png");
  EXPECT_EQ(BitmapKey(*FindBitmapInfo(102)), "102");
}

}  // namespace
