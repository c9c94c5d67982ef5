// SPDX-License-Identifier: GPL-3.0-or-later
// The disc titles in the whole rack on a disc image and the manual clock: the
// display's text line (title while stopped, the entry's description while
// playing or paused; CD-Text for a disc not named yet), the Edit command
// opening the program list editor, its Program button starting the program,
// and a named disc with its program list found again at the next start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cd/cd_display.h"
#include "cd/cd_player.h"
#include "cd/title_editors.h"
#include "platform/profile/profile.h"
#include "platform/window/controls.h"
#include "platform/window/gdi.h"
#include "platform/window/ui_driver.h"
#include "rack/command_ids.h"
#include "rack/rack_state.h"
#include "tests/cd/cd_rack.h"

namespace {

using G = CdDisplayGeometry;

constexpr const char* kId = "03-0006-0002-0001";  // the three tracks of kThreeTracks

std::vector<ColorRef> TextLinePixels() {
  DcHandle dc = GetDC(Rack.mainWindow);
  std::vector<ColorRef> pixels;
  for (int y = Rack.top[RackPanel::Cd] + G::kTextTop; y < Rack.top[RackPanel::Cd] + G::kTextBottom; ++y) {
    for (int x = G::kTextLeft; x < G::kTextRight; ++x) pixels.push_back(GetPixel(dc, x, y));
  }
  ReleaseDC(Rack.mainWindow, dc);
  return pixels;
}

// The text line shows exactly text: drawing text there as the display draws
// it changes no pixel.
bool TextLineShows(const std::string& text) {
  const std::vector<ColorRef> shown = TextLinePixels();
  DcHandle dc = GetDC(Rack.mainWindow);
  SetTextColor(dc, Rgb(255, 255, 0));
  SetBkColor(dc, Rgb(0, 0, 0));
  SetTextAlign(dc, TA_LEFT | TA_TOP);
  GdiHandle old = SelectObject(dc, Rack.CdTextFont);
  const Rect rect{G::kTextLeft, Rack.top[RackPanel::Cd] + G::kTextTop, G::kTextRight,
                  Rack.top[RackPanel::Cd] + G::kTextBottom};
  ExtTextOut(dc, G::kTextLeft, rect.top, ETO_OPAQUE | ETO_CLIPPED, &rect, text.c_str(),
             static_cast<unsigned>(text.size()), nullptr);
  SelectObject(dc, old);
  ReleaseDC(Rack.mainWindow, dc);
  return TextLinePixels() == shown;
}

std::vector<int> Entries(const int* order) {
  std::vector<int> entries;
  for (int i = 0; i < kPlayOrderSize && order[i] != -1; ++i) entries.push_back(order[i]);
  return entries;
}

class TitlesInRackTest : public CdRackTest {
 protected:
  void Name(const char* title, const char* track2) {
    ASSERT_TRUE(WritePrivateProfileString(kId, "TRACKS", "3", "jovrack.ini"));
    ASSERT_TRUE(WritePrivateProfileString(kId, "TITLE", title, "jovrack.ini"));
    ASSERT_TRUE(WritePrivateProfileString(kId, "TRACK02", track2, "jovrack.ini"));
  }
  // A disc image of kThreeTracks whose sheet carries CD-Text.
  void InsertDiscWithCdText() {
    TestDiscOptions options;
    options.extraHeader = "PERFORMER \"The Band\"\nTITLE \"Best Of\"\n";
    options.trackLines = {{1, "TITLE \"Opener\"\n"}, {2, "TITLE \"Duet\"\nPERFORMER \"A Guest\"\n"}};
    disc = WriteTestDisc(dir.Path(), "cdtext", kThreeTracks, options);
    UseDrive(disc.cue);
  }
  // The program ends and starts again, as a user would close and open it.
  void Restart() {
    SendMessage(Rack.mainWindow, WM_CLOSE, 0, 0);
    Settle();
    UnregisterClass(kRackClassName);
    ResetCdPlayer();
    Start();
  }
};

TEST_F(TitlesInRackTest, TheTextLineShowsTheTitleStoppedAndTheEntrysDescriptionPlayingOrPaused) {
  InsertDisc(kThreeTracks);
  Name("Best Of", "Second Song");
  Start();
  ASSERT_EQ(Cd.discKnown, 1);
  EXPECT_TRUE(TextLineShows("Best Of"));
  EXPECT_FALSE(TextLineShows("Best 0f"));
  Command(kCdNext);
  EXPECT_TRUE(TextLineShows("Best Of"));
  Command(kCdPlay);
  EXPECT_TRUE(TextLineShows("Second Song"));
  Command(kCdPause);
  EXPECT_TRUE(TextLineShows("Second Song"));
  Command(kCdNext);  // track 3 has no description
  Command(kCdPlay);
  EXPECT_TRUE(TextLineShows(""));
  Command(kCdStop);
  EXPECT_TRUE(TextLineShows("Best Of"));
  Command(kCdEject);
  EXPECT_TRUE(TextLineShows(""));
}

TEST_F(TitlesInRackTest, ADiscNotNamedYetShowsItsCdTextUntilItIsNamed) {
  InsertDiscWithCdText();
  Start();
  ASSERT_EQ(Cd.discKnown, 0);
  EXPECT_TRUE(TextLineShows("The Band - Best Of"));
  Command(kCdNext);
  Command(kCdPlay);
  EXPECT_TRUE(TextLineShows("A Guest - Duet"));
  Command(kCdStop);
  // Named in the title editor with a title of the user's own.
  ui.AnswerDialog(kTitleDialog, [](WindowHandle t) {
    TypeDlgItemText(t, kTitleField, "Mine");
    ClickDlgButton(t, IDOK);
  });
  ui.AnswerDialog(kProgramListDialog, [](WindowHandle d) {
    ClickDlgButton(d, kEditTitleButton);
    PumpMessages();
    ClickDlgButton(d, IDOK);
  });
  Command(kCdEdit);
  EXPECT_EQ(Cd.discKnown, 1);
  // Shown as soon as it is saved.
  EXPECT_TRUE(TextLineShows("Mine"));
  Command(kCdNext);
  Command(kCdPlay);
  EXPECT_TRUE(TextLineShows("A Guest - Duet"));
}

TEST_F(TitlesInRackTest, EditBuildsAProgramThatProgramStartsAndTheNextStartFindsAgain) {
  InsertDisc(kThreeTracks);
  Start();
  ui.AnswerDialog(kTrackDescriptionDialog, [](WindowHandle d) {
    TypeDlgItemText(d, kDescriptionField, "Third");
    ClickDlgButton(d, IDOK);
  });
  ui.AnswerDialog(kTitleDialog, [](WindowHandle t) {
    TypeDlgItemText(t, kTitleField, "Named");
    DoubleClickDlgListItem(t, kTrackList, 2);
    PumpMessages();
    ClickDlgButton(t, IDOK);
  });
  ui.AnswerDialog(kProgramListDialog, [](WindowHandle d) {
    for (int row : {2, 0, 2}) {
      DoubleClickDlgListItem(d, kAvailableList, row);
      PumpMessages();
    }
    ClickDlgButton(d, kEditTitleButton);
    PumpMessages();
    ClickDlgButton(d, kProgramButton);
  });
  Command(kCdEdit);
  EXPECT_EQ(Entries(Cd.programOrder), (std::vector<int>{3, 1, 3}));
  EXPECT_EQ(Cd.playMode, 2);
  EXPECT_EQ(Cd.currentOrder, Cd.programOrder);
  EXPECT_EQ(Mode(), "playing");
  EXPECT_EQ(PositionTrack(), 3);
  EXPECT_TRUE(TextLineShows("Third"));

  Restart();
  EXPECT_EQ(Cd.discKnown, 1);
  EXPECT_EQ(Entries(Cd.programOrder), (std::vector<int>{3, 1, 3}));
  EXPECT_EQ(Cd.playMode, 0);
  EXPECT_TRUE(TextLineShows("Named"));
}

TEST_F(TitlesInRackTest, EditDoesNothingWithoutADisc) {
  UseDrive(dir.File("none.cue"));
  Start();
  Command(kCdEdit);
  EXPECT_TRUE(ui.dialogs().empty());
}

}  // namespace
