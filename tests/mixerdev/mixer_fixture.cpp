// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/mixerdev/mixer_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>

#include <unistd.h>

#include "platform/core/config_dir.h"
#include "platform/core/post.h"
#include "platform/profile/profile.h"

namespace fs = std::filesystem;

// The position in this table is the channel number that ChannelControl and the tests use: 0 is the
// master, 2 the wave output and 5 the microphone. Reordering it would change which line those
// tests address.
const ChannelLookup kChannelLookups[6] = {
    {"MASTER", MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, 2}, {"MIDI", MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER, 2},
    {"WAVE", MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, 2},    {"CD", MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC, 2},
    {"LINE", MIXERLINE_COMPONENTTYPE_SRC_AUXILIARY, 2},  {"MIC", MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE, 1},
};

namespace {

// Supplies distinct non-null addresses to use as window handles; there are no real windows behind
// them.
char windows[8];

// Guards the list below, which RecordPost fills and TakePosted empties.
std::mutex postedLock;
std::vector<PostedMessage> posted;

bool RecordPost(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
  std::lock_guard<std::mutex> lock(postedLock);
  posted.push_back({window, message, wParam, lParam});
  return true;
}

}  // namespace

// n must be from 0 to 7, and the same n gives the same handle each time.
WindowHandle FakeWindow(int n) { return reinterpret_cast<WindowHandle>(&windows[n]); }

// Gives each test a fresh configuration directory, so settings and stored levels from one test
// cannot reach the next.
void MixerTest::SetUp() {
  // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
  // pointer to a literal.
  char pattern[] = "/tmp/jov-mixer-test-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  root_ = pattern;
  ::setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
  SetMessagePoster(RecordPost);
  // The list of messages outlives a single test, so anything left from an earlier one is thrown
  // away here.
  TakePosted();
}

// Handles are closed first, while the recording poster and the configuration directory are still
// in place; the directory is removed after that.
void MixerTest::TearDown() {
  for (MixerHandle h : open_) EXPECT_EQ(mixerClose(h), MMSYSERR_NOERROR);
  open_.clear();
  SetMessagePoster(nullptr);
  std::error_code ec;
  // Gives the owner full rights on the directory again, since without them its contents could not
  // be deleted. Errors go into ec, so a failed clean-up does not fail the test.
  fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(root_, ec);
  ::unsetenv("XDG_CONFIG_HOME");
}

MixerHandle MixerTest::Open(WindowHandle window) {
  MixerHandle h = nullptr;
  EXPECT_EQ(mixerOpen(&h, 0, window, 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
  EXPECT_NE(h, nullptr);
  open_.push_back(h);
  return h;
}

// Takes the handle off the list as well, or TearDown would close it a second time and report an
// invalid handle.
void MixerTest::Close(MixerHandle handle) {
  EXPECT_EQ(mixerClose(handle), MMSYSERR_NOERROR);
  std::erase(open_, handle);
}

// Call this before the first Open() of a test, as the setting is not read again while a mixer is
// open.
void MixerTest::SetRecordSelect(const char* value) const {
  ASSERT_TRUE(WritePrivateProfileString("Devices", "RecordSelect", value, (ConfigDirectory() + "/jov.ini").c_str()));
}

std::string MixerTest::MixerIni() const { return ConfigDirectory() + "/mixer.ini"; }

// Writes the bytes exactly as given, replacing any earlier content. The directory is created first
// because a new test starts without one.
void MixerTest::StoreMixerIni(const std::string& bytes) const {
  fs::create_directories(ConfigDirectory());
  std::ofstream out(MixerIni(), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good());
}

MixerLine MixerTest::LineOfType(MixerHandle h, std::uint32_t componentType) {
  MixerLine line{};
  line.cbStruct = sizeof line;
  line.dwComponentType = componentType;
  EXPECT_EQ(mixerGetLineInfo(h, &line, MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_COMPONENTTYPE), MMSYSERR_NOERROR)
      << "component type " << componentType;
  return line;
}

MixerControl MixerTest::ControlOfType(MixerHandle h, std::uint32_t lineId, std::uint32_t controlType) {
  MixerControl control{};
  MixerLineControls request{};
  request.cbStruct = sizeof request;
  request.dwLineID = lineId;
  request.dwControlType = controlType;
  request.cControls = 1;
  request.cbmxctrl = sizeof control;
  request.pamxctrl = &control;
  EXPECT_EQ(mixerGetLineControls(h, &request, MIXER_OBJECTF_HMIXER | MIXER_GETLINECONTROLSF_ONEBYTYPE),
            MMSYSERR_NOERROR)
      << "line " << lineId << " control type " << controlType;
  return control;
}

MixerControl MixerTest::ChannelControl(MixerHandle h, std::size_t channel, std::uint32_t controlType) {
  return ControlOfType(h, LineOfType(h, kChannelLookups[channel].componentType).dwLineID, controlType);
}

// Works for either kind of recording control. The multiplexer is tried first and its absence is no
// failure; the mixer-type list is then required to exist.
MixerControl MixerTest::RecordControl(MixerHandle h) {
  const MixerLine waveIn = LineOfType(h, MIXERLINE_COMPONENTTYPE_DST_WAVEIN);
  MixerControl control{};
  MixerLineControls request{};
  request.cbStruct = sizeof request;
  request.dwLineID = waveIn.dwLineID;
  request.cControls = 1;
  request.cbmxctrl = sizeof control;
  request.pamxctrl = &control;
  request.dwControlType = MIXERCONTROL_CONTROLTYPE_MUX;
  if (mixerGetLineControls(h, &request, MIXER_OBJECTF_HMIXER | MIXER_GETLINECONTROLSF_ONEBYTYPE) == 0) return control;
  request.dwControlType = MIXERCONTROL_CONTROLTYPE_MIXER;
  EXPECT_EQ(mixerGetLineControls(h, &request, MIXER_OBJECTF_HMIXER | MIXER_GETLINECONTROLSF_ONEBYTYPE),
            MMSYSERR_NOERROR);
  return control;
}

std::vector<std::uint32_t> MixerTest::Get(MixerHandle h, const MixerControl& c, std::uint32_t channels) {
  // A fader reports 0 items but still has one value per channel, hence the minimum of 1. Two
  // channels of a fader need 2 words, two channels of a four-item list need 8. The fill value
  // makes words the call did not write easy to recognise.
  std::vector<std::uint32_t> values(channels * std::max<std::uint32_t>(1, c.cMultipleItems), 0xDEADBEEFu);
  // The item count goes in as reported, 0 for a fader, because any other count on a fader is
  // refused.
  MixerControlDetails details{sizeof details, c.dwControlID, channels, c.cMultipleItems, 4, values.data()};
  EXPECT_EQ(mixerGetControlDetails(h, &details, MIXER_OBJECTF_HMIXER | MIXER_GETCONTROLDETAILSF_VALUE),
            MMSYSERR_NOERROR)
      << "control " << c.dwControlID;
  return values;
}

// Returns the result without checking it, so callers can expect either success or an error. The
// values are laid out channel by channel, and their number must match the channels and items.
MmResult MixerTest::Set(MixerHandle h, const MixerControl& c, std::uint32_t channels,
                        std::vector<std::uint32_t> values) {
  EXPECT_EQ(values.size(), channels * std::max<std::uint32_t>(1, c.cMultipleItems));
  MixerControlDetails details{sizeof details, c.dwControlID, channels, c.cMultipleItems, 4, values.data()};
  return mixerSetControlDetails(h, &details, MIXER_OBJECTF_HMIXER | MIXER_SETCONTROLDETAILSF_VALUE);
}

std::vector<PostedMessage> MixerTest::TakePosted() {
  std::lock_guard<std::mutex> lock(postedLock);
  std::vector<PostedMessage> taken;
  // Swapping under the lock hands over the messages and empties the list in one step, so no
  // message is lost or returned twice.
  taken.swap(posted);
  return taken;
}
