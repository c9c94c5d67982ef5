// SPDX-License-Identifier: GPL-3.0-or-later
// A mixer card made to order for tests of the control map and the panel:
// its devices, lines and controls are plain tables the test fills, every
// control transfer is recorded, and the values live in the tables.
// Installing happens in the constructor, removal in the destructor.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/mixerdev/mixer.h"

struct FakeLine {
  std::uint32_t componentType;
  std::uint32_t lineId;
  std::uint32_t channels;
};

struct FakeControl {
  std::uint32_t lineId;
  std::uint32_t type;
  std::uint32_t id;
  std::uint32_t minimum;
  std::uint32_t maximum;
  std::uint32_t items;
  std::vector<std::uint32_t> values;  // channels x max(1, items), the first channel's items first
};

struct FakeTransfer {
  bool set;
  std::uint32_t controlId;
  std::uint32_t channels;
  std::uint32_t items;
  std::vector<std::uint32_t> values;  // what was read or written
};

class FakeMixer final : public MixerApi {
 public:
  FakeMixer();
  ~FakeMixer() override;
  FakeMixer(const FakeMixer&) = delete;
  FakeMixer& operator=(const FakeMixer&) = delete;

  // The six channel lines with a volume (0..65535, ids 1, 3, ... 11) and a
  // mute (ids 2, 4, ... 12) each, MIC mono, and a stereo wave-input line
  // (id 107) with a four-item multiplexer (13) and/or mixer-type list (14).
  void BuildStandardCard(bool withMux, bool withMixerList);

  FakeControl* Control(std::uint32_t id);
  // The values of a control, as the card would hold them after another program set them.
  void SetValues(std::uint32_t id, std::vector<std::uint32_t> values);

  // ---- the card ----
  unsigned deviceCount = 1;
  MmResult openResult = MMSYSERR_NOERROR;
  std::vector<FakeLine> lines;
  std::vector<FakeControl> controls;

  // ---- what happened ----
  std::vector<std::uint32_t> idQueries;  // device indices asked for their identifier
  std::uint32_t openedId = 0xFFFFFFFFu;
  WindowHandle callbackWindow = nullptr;
  std::uint32_t openFlags = 0;
  int opens = 0;
  int closes = 0;
  std::vector<std::uint32_t> controlTypesAsked;
  std::vector<FakeTransfer> transfers;
  // Transfers that wrote (set) a control.
  std::vector<FakeTransfer> Writes(std::uint32_t controlId) const;

  // ---- MixerApi ----
  unsigned GetNumDevs() override { return deviceCount; }
  MmResult GetId(MixerObject object, std::uint32_t* id, std::uint32_t flags) override;
  MmResult Open(MixerHandle* handle, std::uint32_t id, WindowHandle window, std::uintptr_t instance,
                std::uint32_t flags) override;
  MmResult Close(MixerHandle handle) override;
  MmResult GetLineInfo(MixerObject object, MixerLine* line, std::uint32_t flags) override;
  MmResult GetLineControls(MixerObject object, MixerLineControls* controls, std::uint32_t flags) override;
  MmResult GetControlDetails(MixerObject object, MixerControlDetails* details, std::uint32_t flags) override;
  MmResult SetControlDetails(MixerObject object, const MixerControlDetails* details, std::uint32_t flags) override;
  void Poll() override {}
  std::string BackendError() override { return {}; }

 private:
  bool IsOpenHandle(MixerObject object, std::uint32_t flags) const;
  const FakeLine* LineOfControl(const FakeControl& control) const;
  MmResult CheckDetails(MixerObject object, const MixerControlDetails* details, std::uint32_t flags,
                        FakeControl** control);

  MixerApi* previous_ = nullptr;
  int handleToken_ = 0;
};
