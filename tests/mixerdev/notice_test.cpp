// SPDX-License-Identifier: GPL-3.0-or-later
// Change notices: a change made through any handle reaches the window of
// every open handle, each notice naming its own handle and the control.
#include "platform/core/messages.h"
#include "tests/mixerdev/mixer_fixture.h"

namespace {

using MixerNoticeTest = MixerTest;

// Builds the message a window should get: the handle in wParam, the control's ID in lParam.
// PostedMessage compares all four fields, so a notice carrying another handle's value fails the
// test.
PostedMessage Notice(WindowHandle window, MixerHandle handle, const MixerControl& control) {
  return {window, MM_MIXM_CONTROL_CHANGE, reinterpret_cast<WParam>(handle), static_cast<LParam>(control.dwControlID)};
}

TEST_F(MixerNoticeTest, ASetThroughOneHandleReachesEveryHandlesWindow) {
  MixerHandle a = Open(FakeWindow(1));
  MixerHandle b = Open(FakeWindow(2));
  const MixerControl volume = ChannelControl(a, 1, MIXERCONTROL_CONTROLTYPE_VOLUME);
  // Empties the recorder, so that what is compared below comes from the Set alone.
  TakePosted();
  ASSERT_EQ(Set(b, volume, 2, {100, 200}), MMSYSERR_NOERROR);
  // The order counts: a was opened first and is told first, although the change went through b.
  EXPECT_EQ(TakePosted(),
            (std::vector<PostedMessage>{Notice(FakeWindow(1), a, volume), Notice(FakeWindow(2), b, volume)}));
}

TEST_F(MixerNoticeTest, EachKindOfControlIsAnnounced) {
  MixerHandle h = Open();
  const MixerControl mute = ChannelControl(h, 5, MIXERCONTROL_CONTROLTYPE_MUTE);
  const MixerControl mux = RecordControl(h);
  TakePosted();
  ASSERT_EQ(Set(h, mute, 1, {1}), MMSYSERR_NOERROR);
  // A source control takes one value per source, in the order Line-In, MIDI, CD, MIC. Moving the
  // choice to MIC changes two of them but makes one notice.
  ASSERT_EQ(Set(h, mux, 1, {0, 0, 0, 1}), MMSYSERR_NOERROR);
  EXPECT_EQ(TakePosted(), (std::vector<PostedMessage>{Notice(FakeWindow(1), h, mute), Notice(FakeWindow(1), h, mux)}));
}

TEST_F(MixerNoticeTest, NothingIsPostedForASetThatChangesNothingOrFails) {
  MixerHandle h = Open();
  const MixerControl volume = ChannelControl(h, 0, MIXERCONTROL_CONTROLTYPE_VOLUME);
  const std::vector<std::uint32_t> now = Get(h, volume, 2);
  TakePosted();
  // Writing back the levels just read succeeds, yet nothing changed, so nobody is told.
  ASSERT_EQ(Set(h, volume, 2, now), MMSYSERR_NOERROR);
  EXPECT_EQ(Set(h, volume, 2, {70000, 0}), MIXERR_INVALVALUE);
  EXPECT_TRUE(TakePosted().empty());
}

TEST_F(MixerNoticeTest, AClosedHandleAndAHandleWithoutCallbackGetNothing) {
  MixerHandle stays = Open(FakeWindow(1));
  MixerHandle leaves = Open(FakeWindow(2));
  MixerHandle quiet = nullptr;
  // Opened directly, because Open asks for notices. A window is passed all the same, to show that
  // CALLBACK_NULL decides.
  ASSERT_EQ(mixerOpen(&quiet, 0, FakeWindow(3), 0, CALLBACK_NULL), MMSYSERR_NOERROR);
  open_.push_back(quiet);
  Close(leaves);
  const MixerControl mute = ChannelControl(stays, 0, MIXERCONTROL_CONTROLTYPE_MUTE);
  TakePosted();
  ASSERT_EQ(Set(quiet, mute, 1, {1}), MMSYSERR_NOERROR);
  EXPECT_EQ(TakePosted(), (std::vector<PostedMessage>{Notice(FakeWindow(1), stays, mute)}));
}

}  // namespace
