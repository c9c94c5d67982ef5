// SPDX-License-Identifier: GPL-3.0-or-later
// A fresh configuration directory and a recording message poster for each
// test, and the lookups the program's mixer discovery makes, so that each test
// reads as the calls it checks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/types.h"
#include "platform/mixerdev/mixer.h"

struct PostedMessage {
  WindowHandle window;
  unsigned message;
  WParam wParam;
  LParam lParam;
  bool operator==(const PostedMessage&) const = default;
};

// The six channels of the program's mixer panel, by the component type its
// discovery looks them up with.
struct ChannelLookup {
  const char* label;
  std::uint32_t componentType;
  std::uint32_t channels;
};
extern const ChannelLookup kChannelLookups[6];

// Stand-ins for windows; only their addresses are used.
WindowHandle FakeWindow(int n);

class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Opens device 0 with notices to window; closed again by TearDown.
  MixerHandle Open(WindowHandle window = FakeWindow(1));
  void Close(MixerHandle handle);

  // Chooses the recording-source list the next first open reads.
  void SetRecordSelect(const char* value) const;
  std::string MixerIni() const;
  // Writes raw bytes to mixer.ini, as another mixer program might.
  void StoreMixerIni(const std::string& bytes) const;

  MixerLine LineOfType(MixerHandle h, std::uint32_t componentType);
  MixerControl ControlOfType(MixerHandle h, std::uint32_t lineId, std::uint32_t controlType);
  MixerControl ChannelControl(MixerHandle h, std::size_t channel, std::uint32_t controlType);
  // The wave-input destination's recording-source control, MUX or MIXER.
  MixerControl RecordControl(MixerHandle h);

  // Reads cChannels * max(1, items) values; fails the test on an error.
  std::vector<std::uint32_t> Get(MixerHandle h, const MixerControl& c, std::uint32_t channels);
  MmResult Set(MixerHandle h, const MixerControl& c, std::uint32_t channels, std::vector<std::uint32_t> values);

  std::vector<PostedMessage> TakePosted();

  std::string root_;
  std::vector<MixerHandle> open_;
};
