// SPDX-License-Identifier: GPL-3.0-or-later
// Wrong arguments give error codes, change nothing, and no call writes
// outside the buffer its record declares.
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>

#include "tests/mixerdev/mixer_fixture.h"

namespace {

// Fill pattern for the output buffer. A word that still holds it after a call counts as not
// written.
constexpr std::uint32_t kGuard = 0xA5A5A5A5u;
// Object flag for requests made through a handle. It is combined with the query flag in the calls
// below.
constexpr std::uint32_t H = MIXER_OBJECTF_HMIXER;

// Gives the tests an open mixer, the records of a stereo fader, a mono fader and the recording
// control, and a guarded buffer. Tests build a valid request from these and then break one part,
// so that a refusal can be traced to that part.
class MixerErrorTest : public MixerTest {
 protected:
  // The base set-up must run first, because it prepares the configuration directory that the mixer
  // is opened under. Channels 2 and 5 are the WAVE and MIC entries of kChannelLookups, a stereo
  // and a mono line.
  void SetUp() override {
    MixerTest::SetUp();
    h_ = Open();
    waveVolume_ = ChannelControl(h_, 2, MIXERCONTROL_CONTROLTYPE_VOLUME);
    micVolume_ = ChannelControl(h_, 5, MIXERCONTROL_CONTROLTYPE_VOLUME);
    mux_ = RecordControl(h_);
    speakers_ = LineOfType(h_, MIXERLINE_COMPONENTTYPE_DST_SPEAKERS);
    buffer_.fill(kGuard);
  }

  // Takes an index in 32-bit words, not bytes. Untouched(4) checks words 4 to 127 and says nothing
  // about the first four; without an argument the whole buffer must still hold the guard.
  bool Untouched(std::size_t from = 0) const {
    return std::all_of(buffer_.begin() + from, buffer_.end(), [](std::uint32_t v) { return v == kGuard; });
  }

  // Opened through Open(), so TearDown closes it and the tests must not close it themselves.
  MixerHandle h_ = nullptr;
  // No setting is stored before the open, so mux_ holds the default mixer-type list with its four
  // items, despite its name.
  MixerControl waveVolume_{}, micVolume_{}, mux_{};
  MixerLine speakers_{};
  std::array<std::uint32_t, 128> buffer_{};
};

TEST_F(MixerErrorTest, OpenAndCloseRefuseWhatTheyCannotUse) {
  MixerHandle h = nullptr;
  EXPECT_EQ(mixerOpen(nullptr, 0, FakeWindow(1), 0, CALLBACK_WINDOW), MMSYSERR_INVALPARAM);
  EXPECT_EQ(mixerOpen(&h, 0, nullptr, 0, CALLBACK_WINDOW), MMSYSERR_INVALPARAM);
  // Indices run from 0 to count - 1, so the count itself is the first one that is refused.
  EXPECT_EQ(mixerOpen(&h, mixerGetNumDevs(), FakeWindow(1), 0, CALLBACK_WINDOW), MMSYSERR_BADDEVICEID);
  EXPECT_EQ(mixerOpen(&h, 0, FakeWindow(1), 0, 0x00050000u), MMSYSERR_INVALFLAG) << "another callback kind";
  EXPECT_EQ(mixerOpen(&h, 0, FakeWindow(1), 0, CALLBACK_WINDOW | 0x80u), MMSYSERR_INVALFLAG);
  EXPECT_EQ(mixerOpen(&h, 0, FakeWindow(1), 0, CALLBACK_WINDOW | MIXER_OBJECTF_HMIXER), MMSYSERR_INVALFLAG);
  // None of the refused calls above may have written a handle.
  EXPECT_EQ(h, nullptr);

  MixerHandle closed = Open(FakeWindow(2));
  Close(closed);
  // Opening again right after the close, with the same window, is the case in which an address
  // could be reused. The new handle must differ, or the stale one would reach the new mixer.
  MixerHandle later = Open(FakeWindow(2));
  EXPECT_NE(later, closed) << "a closed handle never comes back to life";
  EXPECT_EQ(mixerClose(closed), MMSYSERR_INVALHANDLE);
  EXPECT_EQ(mixerClose(nullptr), MMSYSERR_INVALHANDLE);
  // An arbitrary value that the refused queries below must leave in place, checked at the end.
  std::uint32_t id = 77;
  EXPECT_EQ(mixerGetID(closed, &id, H), MMSYSERR_INVALHANDLE);
  EXPECT_EQ(mixerGetID(mixerGetNumDevs(), &id, MIXER_OBJECTF_MIXER), MMSYSERR_BADDEVICEID);
  EXPECT_EQ(mixerGetID(0, &id, 0), MMSYSERR_INVALFLAG) << "the object kind must be named";
  EXPECT_EQ(mixerGetID(0, nullptr, MIXER_OBJECTF_MIXER), MMSYSERR_INVALPARAM);
  EXPECT_EQ(id, 77u);
}

// Tries two kinds of bad handle: one that was valid and has been closed, and a non-null address
// that mixerOpen never returned.
TEST_F(MixerErrorTest, AClosedOrUnknownHandleIsRefusedByEveryQuery) {
  MixerHandle closed = Open(FakeWindow(2));
  Close(closed);
  int somewhere = 0;
  for (MixerObject object : {MixerObject(closed), MixerObject(reinterpret_cast<MixerHandle>(&somewhere))}) {
    MixerLine line{};
    line.cbStruct = sizeof line;
    line.dwComponentType = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
    EXPECT_EQ(mixerGetLineInfo(object, &line, H | MIXER_GETLINEINFOF_COMPONENTTYPE), MMSYSERR_INVALHANDLE);
    // Apart from the handle the request is valid: a known control, its two channels and four bytes
    // per value. The handle must therefore be the reason for the refusal.
    MixerControlDetails details{sizeof details, waveVolume_.dwControlID, 2, 0, 4, buffer_.data()};
    EXPECT_EQ(mixerGetControlDetails(object, &details, H | MIXER_GETCONTROLDETAILSF_VALUE), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(mixerSetControlDetails(object, &details, H | MIXER_SETCONTROLDETAILSF_VALUE), MMSYSERR_INVALHANDLE);
  }
  // The buffer is not refilled between the two handles, so this one check covers both rounds.
  EXPECT_TRUE(Untouched());
}

// One way to break a line query. The spoil function changes a valid record, the flags give the
// query without the object flag, and expected is the error for that combination.
struct LineInfoCase {
  const char* name;
  std::function<void(MixerLine&)> spoil;
  std::uint32_t flags;
  MmResult expected;
};

TEST_F(MixerErrorTest, LineInfoRefusalsLeaveTheRecordAsItWas) {
  const LineInfoCase cases[] = {
      {"small cbStruct", [](MixerLine& l) { l.cbStruct = sizeof(MixerLine) - 1; }, MIXER_GETLINEINFOF_COMPONENTTYPE,
       MMSYSERR_INVALPARAM},
      {"zero cbStruct", [](MixerLine& l) { l.cbStruct = 0; }, MIXER_GETLINEINFOF_COMPONENTTYPE, MMSYSERR_INVALPARAM},
      {"no query", [](MixerLine&) {}, 0, MMSYSERR_INVALFLAG},
      {"unknown query", [](MixerLine&) {}, 0x9, MMSYSERR_INVALFLAG},
      {"unknown flag bit", [](MixerLine&) {}, MIXER_GETLINEINFOF_COMPONENTTYPE | 0x100, MMSYSERR_INVALFLAG},
      {"line-in type (the map's LINE is the auxiliary one)",
       [](MixerLine& l) { l.dwComponentType = MIXERLINE_COMPONENTTYPE_SRC_LINE + 0x100; },
       MIXER_GETLINEINFOF_COMPONENTTYPE, MIXERR_INVALLINE},
      {"no such destination", [](MixerLine& l) { l.dwDestination = 2; }, MIXER_GETLINEINFOF_DESTINATION,
       MIXERR_INVALLINE},
      {"no such line id", [](MixerLine& l) { l.dwLineID = 0xFFFF; }, MIXER_GETLINEINFOF_LINEID, MIXERR_INVALLINE},
  };
  for (const LineInfoCase& c : cases) {
    SCOPED_TRACE(c.name);
    MixerLine line{};
    // Fills the fields that are not set below with a non-zero pattern, so that clearing or writing
    // any of them would show up in the comparison.
    std::memset(&line, 0x5A, sizeof line);
    line.cbStruct = sizeof line;
    line.dwComponentType = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
    line.dwDestination = 0;
    line.dwSource = 0;
    c.spoil(line);
    // Taken after the spoiling, so the comparison covers the record exactly as the call received
    // it.
    const MixerLine before = line;
    EXPECT_EQ(mixerGetLineInfo(h_, &line, H | c.flags), c.expected);
    EXPECT_EQ(std::memcmp(&line, &before, sizeof line), 0);
  }
  EXPECT_EQ(mixerGetLineInfo(h_, nullptr, H | MIXER_GETLINEINFOF_COMPONENTTYPE), MMSYSERR_INVALPARAM);
}

// Same scheme as LineInfoCase, for requests that ask for the controls of a line.
struct LineControlsCase {
  const char* name;
  std::function<void(MixerLineControls&)> spoil;
  std::uint32_t flags;
  MmResult expected;
};

// Starts from a request for one volume control by type on the speakers' line. That line has two
// controls, so asking for all of them with a count of 1 or 3 is refused: the count must match
// exactly, and a larger buffer is not accepted either.
TEST_F(MixerErrorTest, LineControlRefusalsWriteNoControl) {
  const std::uint32_t speakers = speakers_.dwLineID;
  const LineControlsCase cases[] = {
      {"wrong cbStruct", [](MixerLineControls& r) { r.cbStruct += 4; }, MIXER_GETLINECONTROLSF_ONEBYTYPE,
       MMSYSERR_INVALPARAM},
      {"wrong cbmxctrl", [](MixerLineControls& r) { r.cbmxctrl = sizeof(MixerControl) - 4; },
       MIXER_GETLINECONTROLSF_ONEBYTYPE, MMSYSERR_INVALPARAM},
      {"no buffer", [](MixerLineControls& r) { r.pamxctrl = nullptr; }, MIXER_GETLINECONTROLSF_ONEBYTYPE,
       MMSYSERR_INVALPARAM},
      {"two asked by type", [](MixerLineControls& r) { r.cControls = 2; }, MIXER_GETLINECONTROLSF_ONEBYTYPE,
       MMSYSERR_INVALPARAM},
      {"type not on the line", [](MixerLineControls& r) { r.dwControlType = MIXERCONTROL_CONTROLTYPE_MUX; },
       MIXER_GETLINECONTROLSF_ONEBYTYPE, MIXERR_INVALCONTROL},
      {"no such line", [](MixerLineControls& r) { r.dwLineID = 0xFFFF; }, MIXER_GETLINECONTROLSF_ONEBYTYPE,
       MIXERR_INVALLINE},
      {"no such id", [](MixerLineControls& r) { r.dwControlID = 0; }, MIXER_GETLINECONTROLSF_ONEBYID,
       MIXERR_INVALCONTROL},
      {"all, one short", [](MixerLineControls& r) { r.cControls = 1; }, MIXER_GETLINECONTROLSF_ALL,
       MMSYSERR_INVALPARAM},
      {"all, one over", [](MixerLineControls& r) { r.cControls = 3; }, MIXER_GETLINECONTROLSF_ALL, MMSYSERR_INVALPARAM},
      {"no query", [](MixerLineControls&) {}, 0, MMSYSERR_INVALFLAG},
  };
  for (const LineControlsCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Refilled for each case, so a stray write is reported under the case that caused it and not
    // under the following ones.
    buffer_.fill(kGuard);
    MixerLineControls request{sizeof request,
                              speakers,
                              0,
                              MIXERCONTROL_CONTROLTYPE_VOLUME,
                              1,
                              sizeof(MixerControl),
                              reinterpret_cast<MixerControl*>(buffer_.data())};
    c.spoil(request);
    EXPECT_EQ(mixerGetLineControls(h_, &request, H | c.flags), c.expected);
    EXPECT_TRUE(Untouched());
  }
  EXPECT_EQ(mixerGetLineControls(h_, nullptr, H | MIXER_GETLINECONTROLSF_ONEBYTYPE), MMSYSERR_INVALPARAM);
}

// The buffer has room for far more than the one record asked for, which makes a write behind that
// record visible.
TEST_F(MixerErrorTest, OneControlAskedFillsExactlyOneRecord) {
  MixerLineControls request{sizeof request,
                            speakers_.dwLineID,
                            0,
                            MIXERCONTROL_CONTROLTYPE_MUTE,
                            1,
                            sizeof(MixerControl),
                            reinterpret_cast<MixerControl*>(buffer_.data())};
  ASSERT_EQ(mixerGetLineControls(h_, &request, H | MIXER_GETLINECONTROLSF_ONEBYTYPE), MMSYSERR_NOERROR);
  // The size in bytes is divided by 4 to get the index of the first word behind the record.
  EXPECT_TRUE(Untouched(sizeof(MixerControl) / 4));
}

// Same scheme for control values, except that flags of 0 stand for the plain value query.
struct DetailsCase {
  const char* name;
  std::function<void(MixerControlDetails&)> spoil;
  std::uint32_t flags;
  MmResult expected;
};

// Runs each case through both the get and the set call, starting from a valid request for the two
// channels of the wave fader. Cases about the microphone or the list also change the control
// identifier, since their limits differ: the mono line takes one channel, and the list needs all
// four items.
TEST_F(MixerErrorTest, DetailRefusalsTouchNeitherTheBufferNorTheValue) {
  const std::uint32_t wave = waveVolume_.dwControlID;
  const std::uint32_t mic = micVolume_.dwControlID;
  const std::uint32_t mux = mux_.dwControlID;
  const DetailsCase cases[] = {
      {"wrong cbStruct", [](MixerControlDetails& d) { d.cbStruct = 16; }, 0, MMSYSERR_INVALPARAM},
      {"no such control", [](MixerControlDetails& d) { d.dwControlID = 999; }, 0, MIXERR_INVALCONTROL},
      {"control id 0", [](MixerControlDetails& d) { d.dwControlID = 0; }, 0, MIXERR_INVALCONTROL},
      {"no channels", [](MixerControlDetails& d) { d.cChannels = 0; }, 0, MMSYSERR_INVALPARAM},
      {"three channels", [](MixerControlDetails& d) { d.cChannels = 3; }, 0, MMSYSERR_INVALPARAM},
      {"two channels of a mono line", [mic](MixerControlDetails& d) { d.dwControlID = mic; }, 0, MMSYSERR_INVALPARAM},
      {"items on a fader", [](MixerControlDetails& d) { d.cMultipleItems = 4; }, 0, MMSYSERR_INVALPARAM},
      {"too few items of a list",
       [mux](MixerControlDetails& d) {
         d.dwControlID = mux;
         d.cChannels = 1;
         d.cMultipleItems = 3;
       },
       0, MMSYSERR_INVALPARAM},
      {"small detail record", [](MixerControlDetails& d) { d.cbDetails = 2; }, 0, MMSYSERR_INVALPARAM},
      {"large detail record", [](MixerControlDetails& d) { d.cbDetails = 8; }, 0, MMSYSERR_INVALPARAM},
      {"no buffer", [](MixerControlDetails& d) { d.paDetails = nullptr; }, 0, MMSYSERR_INVALPARAM},
      {"list texts of a fader", [](MixerControlDetails& d) { d.cbDetails = sizeof(MixerControlDetailsListText); },
       MIXER_GETCONTROLDETAILSF_LISTTEXT, MMSYSERR_INVALPARAM},
      {"unknown query", [](MixerControlDetails&) {}, 0x7, MMSYSERR_INVALFLAG},
      {"unknown flag bit", [](MixerControlDetails&) {}, MIXER_GETCONTROLDETAILSF_VALUE | 0x40, MMSYSERR_INVALFLAG},
  };
  // The levels are read before any case runs, so that they can be compared after all the refused
  // sets.
  const std::vector<std::uint32_t> before = Get(h_, waveVolume_, 2);
  for (const DetailsCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool set : {false, true}) {
      SCOPED_TRACE(set ? "set" : "get");
      buffer_.fill(kGuard);
      // For a set the guard words would be the new levels, so a request applied by mistake would
      // show up as a changed fader when the values are read again.
      MixerControlDetails details{sizeof details, wave, 2, 0, 4, buffer_.data()};
      c.spoil(details);
      // Replaces the table's 0 by the value query. Other entries, such as 0x7, go through
      // unchanged to test the flag check itself.
      const std::uint32_t flags = c.flags != 0 ? c.flags : MIXER_GETCONTROLDETAILSF_VALUE;
      const MmResult result =
          set ? mixerSetControlDetails(h_, &details, H | flags) : mixerGetControlDetails(h_, &details, H | flags);
      // Setting has no list-text query: that case is an unknown flag there.
      const MmResult expected = set && flags == MIXER_GETCONTROLDETAILSF_LISTTEXT ? MMSYSERR_INVALFLAG : c.expected;
      EXPECT_EQ(result, expected);
      EXPECT_TRUE(Untouched());
    }
  }
  // Compares both channels of the wave fader with the values read at the start. One check after
  // the loop is enough, because none of the cases is meant to succeed.
  EXPECT_EQ(Get(h_, waveVolume_, 2), before);
  EXPECT_EQ(mixerGetControlDetails(h_, nullptr, H | MIXER_GETCONTROLDETAILSF_VALUE), MMSYSERR_INVALPARAM);
  EXPECT_EQ(mixerSetControlDetails(h_, nullptr, H | MIXER_SETCONTROLDETAILSF_VALUE), MMSYSERR_INVALPARAM);
}

// The number of words written is the channel count times the items per channel, where a fader
// counts as one item. The list read for both channels therefore gives 2 x 4 = 8 words.
TEST_F(MixerErrorTest, ReadsWriteOnlyTheValuesTheRecordDeclares) {
  const struct {
    const char* name;
    MixerControl control;
    std::uint32_t channels;
    std::size_t written;
  } cases[] = {
      {"stereo fader, one channel", waveVolume_, 1, 1},
      {"stereo fader", waveVolume_, 2, 2},
      {"mono fader", micVolume_, 1, 1},
      {"list, one channel", mux_, 1, 4},
      {"list, both channels", mux_, 2, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    buffer_.fill(kGuard);
    MixerControlDetails details{sizeof details, c.control.dwControlID, c.channels, c.control.cMultipleItems, 4,
                                buffer_.data()};
    ASSERT_EQ(mixerGetControlDetails(h_, &details, H | MIXER_GETCONTROLDETAILSF_VALUE), MMSYSERR_NOERROR);
    // Checks the boundary from both sides. For 8 words, word 7 must have changed and word 8 and
    // those after it must not.
    EXPECT_NE(buffer_[c.written - 1], kGuard);
    EXPECT_TRUE(Untouched(c.written));
  }
}

// Asks for the texts of the four sources, one record each, and checks that nothing is written
// behind the fourth.
TEST_F(MixerErrorTest, ListTextsFillExactlyTheItemsAsked) {
  MixerControlDetails details{sizeof details, mux_.dwControlID, 1, 4, sizeof(MixerControlDetailsListText),
                              buffer_.data()};
  ASSERT_EQ(mixerGetControlDetails(h_, &details, H | MIXER_GETCONTROLDETAILSF_LISTTEXT), MMSYSERR_NOERROR);
  EXPECT_TRUE(Untouched(4 * sizeof(MixerControlDetailsListText) / 4));
}

}  // namespace
