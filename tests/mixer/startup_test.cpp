// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the mixer as part of the rack's start and closing it at its end.
#include <gtest/gtest.h>

#include "platform/window/message_box.h"
#include "tests/mixer/mixer_rack_fixture.h"

namespace {

TEST_F(MixerRackTest, OpensTheLastDeviceWithNoticesToTheRackAndClosesItAtTheEnd) {
  // With two devices the choice shows: the id expected below is that of the second.
  card.deviceCount = 2;
  StartRackAndSettle();
  EXPECT_EQ(card.openedId, 101u);
  EXPECT_EQ(card.callbackWindow, Rack.mainWindow);
  EXPECT_EQ(card.openFlags, CALLBACK_WINDOW);
  EXPECT_TRUE(ui.messageBoxes().empty());
  EXPECT_TRUE(IsWindow(Rack.mainWindow));
  SendMessage(Rack.mainWindow, WM_CLOSE, 0, 0);
  Settle();
  // Exactly one close: neither a handle left open nor one closed twice.
  EXPECT_EQ(card.closes, 1);
}

// A way for the opening to fail; the name becomes the last part of the test's name.
struct NoMixerCase {
  const char* name;
  unsigned devices;
  MmResult openResult;
};

class RackWithoutMixer : public MixerRackTest, public ::testing::WithParamInterface<NoMixerCase> {};

TEST_P(RackWithoutMixer, SaysSoAndEnds) {
  card.deviceCount = GetParam().devices;
  card.openResult = GetParam().openResult;
  // Cleared so that the check at the end can only be met by a quit from this start.
  quitSeen_ = false;
  // Doesn't settle yet: the message loop would handle the waiting WM_CLOSE, and the window could
  // no longer be seen still standing.
  ASSERT_TRUE(StartRack());
  ASSERT_EQ(ui.messageBoxes().size(), 1u);
  const RecordedMessageBox& box = ui.messageBoxes()[0];
  EXPECT_EQ(box.text, "Mixer device can not be opened. Program terminated.");
  EXPECT_EQ(box.caption, kDefaultMessageBoxCaption);
  EXPECT_EQ(box.flags, static_cast<unsigned>(MB_OK));
  EXPECT_EQ(box.owner, nullptr);
  EXPECT_TRUE(IsWindow(Rack.mainWindow)) << "the posted WM_CLOSE is handled by the loop";
  Settle();
  EXPECT_FALSE(IsWindow(Rack.mainWindow));
  EXPECT_TRUE(quitSeen_);
}

// With no device the open result is left at success, so the missing device alone must cause the
// failure; in the other case a device exists but refuses to open.
INSTANTIATE_TEST_SUITE_P(Cases, RackWithoutMixer,
                         ::testing::Values(NoMixerCase{"NoDevice", 0, MMSYSERR_NOERROR},
                                           NoMixerCase{"OpenRefused", 1, MMSYSERR_ERROR}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
