// SPDX-License-Identifier: GPL-3.0-or-later
// The seam the system logic's tests use: every free function reaches the
// installed MixerApi, and nullptr brings the real devices back.
#include "tests/mixerdev/mixer_fixture.h"

namespace {

// Swaps a fake mixer in for the real one, checks that the free functions forward to it, then that
// removing it cuts it off; a second test covers the error texts. The fake counts its calls and
// answers with odd values such as 3, 101 or 103, so a result shows which method was reached. It
// keeps the last device id and flags to prove that arguments pass through.
class CountingMixer final : public MixerApi {
 public:
  unsigned GetNumDevs() override { return ++calls, 3; }
  // The id is the object's value plus 40, so object 2 must come back as 42.
  MmResult GetId(MixerObject object, std::uint32_t* id, std::uint32_t) override {
    ++calls;
    *id = static_cast<std::uint32_t>(object.value) + 40;
    return MMSYSERR_NOERROR;
  }
  // The handle is the address of calls: not null, and only a token, since no method here
  // dereferences it.
  MmResult Open(MixerHandle* handle, std::uint32_t id, WindowHandle, std::uintptr_t, std::uint32_t) override {
    ++calls;
    lastId = id;
    *handle = reinterpret_cast<MixerHandle>(&calls);
    return MMSYSERR_NOERROR;
  }
  MmResult Close(MixerHandle) override { return ++calls, MMSYSERR_NOERROR; }
  MmResult GetLineInfo(MixerObject, MixerLine* line, std::uint32_t) override {
    ++calls;
    line->cChannels = 7;
    return MMSYSERR_NOERROR;
  }
  // The pointer is never touched, so the test can pass nullptr here and to both detail calls.
  MmResult GetLineControls(MixerObject, MixerLineControls*, std::uint32_t) override { return ++calls, 101; }
  MmResult GetControlDetails(MixerObject, MixerControlDetails*, std::uint32_t) override { return ++calls, 102; }
  MmResult SetControlDetails(MixerObject, const MixerControlDetails*, std::uint32_t flags) override {
    ++calls;
    lastFlags = flags;
    return 103;
  }
  void Poll() override { ++calls; }
  std::string BackendError() override { return ++calls, "fake"; }

  int calls = 0;
  std::uint32_t lastId = 0;
  std::uint32_t lastFlags = 0;
};

using MixerSeamTest = MixerTest;

TEST_F(MixerSeamTest, EveryCallReachesTheInstalledApiUntilItIsRemoved) {
  CountingMixer fake;
  MixerApi* real = SetMixerApi(&fake);
  ASSERT_NE(real, nullptr);
  EXPECT_EQ(mixerGetNumDevs(), 3u);
  std::uint32_t id = 0;
  EXPECT_EQ(mixerGetID(2, &id, MIXER_OBJECTF_MIXER), MMSYSERR_NOERROR);
  EXPECT_EQ(id, 42u);
  MixerHandle h = nullptr;
  EXPECT_EQ(mixerOpen(&h, 9, FakeWindow(1), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
  EXPECT_EQ(fake.lastId, 9u);
  MixerLine line{};
  EXPECT_EQ(mixerGetLineInfo(h, &line, 0), MMSYSERR_NOERROR);
  EXPECT_EQ(line.cChannels, 7u);
  EXPECT_EQ(mixerGetLineControls(h, nullptr, 0), 101u);
  EXPECT_EQ(mixerGetControlDetails(h, nullptr, 0), 102u);
  EXPECT_EQ(mixerSetControlDetails(h, nullptr, 0x1234), 103u);
  EXPECT_EQ(fake.lastFlags, 0x1234u);
  MixerPoll();
  EXPECT_EQ(MixerBackendError(), "fake");
  EXPECT_EQ(mixerClose(h), MMSYSERR_NOERROR);
  // One call to each of the ten methods; a function that missed the fake or reached it twice would
  // change the sum.
  EXPECT_EQ(fake.calls, 10);

  // SetMixerApi returns what was installed before, here the fake, which must be out before its
  // scope ends.
  EXPECT_EQ(SetMixerApi(nullptr), &fake);
  EXPECT_EQ(mixerClose(h), MMSYSERR_INVALHANDLE) << "the real devices never gave out that handle";
  EXPECT_EQ(fake.calls, 10);
  EXPECT_EQ(SetMixerApi(nullptr), real);
}

TEST(MixerErrorText, NamesEveryCodeAndSaysWhenItDoesNotKnowOne) {
  for (MmResult code :
       {MMSYSERR_NOERROR, MMSYSERR_ERROR, MMSYSERR_BADDEVICEID, MMSYSERR_INVALHANDLE, MMSYSERR_INVALFLAG,
        MMSYSERR_INVALPARAM, MMSYSERR_NOMEM, MIXERR_INVALLINE, MIXERR_INVALCONTROL, MIXERR_INVALVALUE}) {
    EXPECT_STRNE(MixerErrorText(code), "unknown mixer error") << code;
  }
  EXPECT_STREQ(MixerErrorText(12345), "unknown mixer error");
}

}  // namespace
