// SPDX-License-Identifier: GPL-3.0-or-later
// A recording fake of the ports for tests: it keeps every transfer in order
// and answers reads from a chip model behind it, or with a fixed byte when
// there is none. Making one installs it (SetPortIo); destroying it puts back
// what was installed before.
//
// Thread: UI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ports/ports.h"

struct PortAccess {
  bool write = false;
  PortAddress port = 0;
  std::uint8_t value = 0;  // written, or read back
  bool refused = false;

  bool operator==(const PortAccess&) const = default;
};

class RecordingPorts final : public PortIo {
 public:
  // behind: what the transfers reach (may be null: writes are taken, reads
  // give the answer set with AnswerReads). The caller keeps ownership.
  explicit RecordingPorts(PortIo* behind = nullptr);
  ~RecordingPorts() override;
  RecordingPorts(const RecordingPorts&) = delete;
  RecordingPorts& operator=(const RecordingPorts&) = delete;

  void AnswerReads(std::uint8_t value) { answer_ = value; }
  const std::vector<PortAccess>& accesses() const { return accesses_; }
  // The transfers so far, forgotten by the fake.
  std::vector<PortAccess> Take();

  bool Write(PortAddress port, std::uint8_t value) override;
  bool Read(PortAddress port, std::uint8_t* value) override;
  std::string Describe() const override;

 private:
  PortIo* behind_;
  PortIo* previous_;
  std::uint8_t answer_ = 0xFF;
  std::vector<PortAccess> accesses_;
};

// Shorthands for expected transfers.
inline PortAccess Wrote(PortAddress port, std::uint8_t value) { return {true, port, value, false}; }
inline PortAccess ReadBack(PortAddress port, std::uint8_t value) { return {false, port, value, false}; }
