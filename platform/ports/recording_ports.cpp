// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ports/recording_ports.h"

// Logs each transfer on its way to the backend behind it, or answers by itself. Construction
// installs the object and remembers the previous one, so nested fakes must be destroyed in reverse
// order.
RecordingPorts::RecordingPorts(PortIo* behind) : behind_(behind), previous_(SetPortIo(this)) {}

RecordingPorts::~RecordingPorts() { SetPortIo(previous_); }

std::vector<PortAccess> RecordingPorts::Take() {
  std::vector<PortAccess> taken;
  taken.swap(accesses_);
  return taken;
}

bool RecordingPorts::Write(PortAddress port, std::uint8_t value) {
  const bool done = behind_ == nullptr || behind_->Write(port, value);
  accesses_.push_back({true, port, value, !done});
  return done;
}

bool RecordingPorts::Read(PortAddress port, std::uint8_t* value) {
  bool done = true;
  if (behind_ != nullptr) {
    done = behind_->Read(port, value);
  } else {
    *value = answer_;
  }
  // A refused read is logged as 0xFF, matching what ReadPortByte returns, whatever behind_ left in
  // value.
  accesses_.push_back({false, port, done ? *value : std::uint8_t{0xFF}, !done});
  return done;
}

std::string RecordingPorts::Describe() const {
  return behind_ != nullptr ? behind_->Describe() : std::string("recording ports");
}
