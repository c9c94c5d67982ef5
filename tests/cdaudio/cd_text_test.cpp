// SPDX-License-Identifier: GPL-3.0-or-later
// CD-Text: libcdio's CD-Text of a real drive as the disc keeps it, and the
// texts of a disc image's sheet as the cdaudio device answers "info cdaudio
// title" and "info cdaudio performer".
#include <gtest/gtest.h>

#include <cdio/cdtext.h>

#include <string>

#include "platform/mci/mci.h"
#include "platform/mci/mci_errors.h"
#include "platform/media/cd_disc.h"
#include "tests/cdaudio/cd_fixture.h"

namespace {

// Checks CD-Text on its two ways in: a libcdio object turned into a CdText, and a cue sheet whose
// texts come back through "info cdaudio". The first test needs no device; the others write an
// image through Open, which also opens the device. Both ways keep a track's text apart from the
// disc's.
TEST(CdTextFromCdioTest, TakesTheDiscsAndTheTracksTitlesAndPerformers) {
  cdtext_t* cdtext = cdtext_init();
  ASSERT_NE(cdtext, nullptr);
  cdtext_set(cdtext, CDTEXT_FIELD_TITLE, reinterpret_cast<const std::uint8_t*>("Album"), 0, nullptr);
  cdtext_set(cdtext, CDTEXT_FIELD_PERFORMER, reinterpret_cast<const std::uint8_t*>("Band"), 0, nullptr);
  // Track 0 above stands for the whole disc. This title is one Latin-1 byte, E9, for the accented
  // letter and must come out as the two UTF-8 bytes C3 A9.
  cdtext_set(cdtext, CDTEXT_FIELD_TITLE, reinterpret_cast<const std::uint8_t*>("Caf\xE9"), 2, "ISO-8859-1");
  CdToc toc;
  toc.tracks = {{1, 0, true}, {2, 100, true}};
  toc.leadout = 200;
  const CdText text = CdTextFromCdio(cdtext, toc);
  // Destroyed before the checks, so the CdText must hold its own copies of the strings.
  cdtext_destroy(cdtext);
  EXPECT_EQ(text.disc.title, "Album");
  EXPECT_EQ(text.disc.performer, "Band");
  EXPECT_EQ(text.Track(1).title, "");
  EXPECT_EQ(text.Track(2).title, "Caf\xC3\xA9");
  EXPECT_TRUE(CdTextFromCdio(nullptr, toc).tracks.empty());
}

class CdAudioTextTest : public CdAudioTest {
 protected:
  void Open(const std::string& header, const std::map<unsigned, std::string>& trackLines = {}) {
    TestDiscOptions options;
    options.extraHeader = header;
    options.trackLines = trackLines;
    disc = WriteTestDisc(dir.Path(), "text", kThreeTracks, options);
    UseDrive(disc.cue);
    Reply("open cdaudio");
  }
};

TEST_F(CdAudioTextTest, InfoAnswersTheSheetsTitlesAndPerformers) {
  Open("PERFORMER \"The Band\"\nTITLE \"Best Of\"\n",
       {{1, "    TITLE \"First Song\"\n    PERFORMER \"Singer\"\n"}, {3, "    TITLE \"Last Song\"\n"}});
  EXPECT_EQ(Reply("info cdaudio title"), "Best Of");
  EXPECT_EQ(Reply("info cdaudio performer"), "The Band");
  EXPECT_EQ(Reply("info cdaudio title track 1"), "First Song");
  EXPECT_EQ(Reply("info cdaudio performer track 1"), "Singer");
  // A track without a title answers with success and an empty text; it does not fall back to the
  // disc's "Best Of".
  EXPECT_EQ(Reply("info cdaudio title track 2"), "");
  EXPECT_EQ(Reply("info cdaudio track 3 title"), "Last Song");
  EXPECT_EQ(Reply("info cdaudio performer track 3"), "");
  // The disc has three tracks, so track 4 is an error and not an empty text.
  EXPECT_EQ(Error("info cdaudio title track 4"), unsigned{MCIERR_OUT_OF_RANGE});
  EXPECT_EQ(Error("info cdaudio product track 1"), unsigned{MCIERR_UNSUPPORTED});
  EXPECT_NE(Reply("info cdaudio product").find("disc image"), std::string::npos);
}

TEST_F(CdAudioTextTest, ADiscWithoutCdTextAnswersEmptyTexts) {
  Open("");
  EXPECT_EQ(Reply("info cdaudio title"), "");
  EXPECT_EQ(Reply("info cdaudio performer track 2"), "");
}

TEST_F(CdAudioTextTest, NoDiscNoText) {
  Open("TITLE \"Gone\"\n");
  Reply("set cdaudio door open");
  // With the tray open the query fails, unlike a loaded disc without texts, which answers "".
  EXPECT_EQ(Error("info cdaudio title"), unsigned{MCIERR_DEVICE_NOT_READY});
  Reply("set cdaudio door closed");
  EXPECT_EQ(Reply("info cdaudio title"), "Gone");
}

}  // namespace
