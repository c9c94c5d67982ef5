// SPDX-License-Identifier: GPL-3.0-or-later
// The real media control: parses command strings, keeps the device table,
// hands each command to its device's driver and applies the notice rules.
//
// Thread: any; one lock serializes all commands (a command with "wait" holds
// it until it ends).
#pragma once

#include <mutex>
#include <string>

#include "platform/mci/device_table.h"
#include "platform/mci/mci.h"

class MciInterpreter final : public MediaControl {
 public:
  MciInterpreter() = default;
  ~MciInterpreter() override;

  unsigned SendString(const char* command, char* reply, unsigned replyLength, WindowHandle callback) override;
  unsigned GetDeviceId(const char* alias) override;
  bool GetErrorString(unsigned error, char* text, unsigned length) override;
  unsigned SendCommand(unsigned deviceId, unsigned message, std::uintptr_t flags, void* params) override;
  unsigned GetErrorDetail(char* text, unsigned length) override;

  // Carries out a parsed command (callback already set in it).
  unsigned Run(const MciCommand& command, std::string& reply);

 private:
  unsigned Open(const MciCommand& command);
  unsigned RunOnDevice(DeviceTable::Entry& entry, const MciCommand& command, std::string& reply);
  void CloseEntry(unsigned id, const MciCommand& command);
  unsigned SetFromRecord(DeviceTable::Entry& entry, std::uintptr_t flags, const MciWaveSetParms& parms);

  std::recursive_mutex mutex_;
  DeviceTable devices_;
};

// The one interpreter of the process, made on first use.
MciInterpreter& RealMediaControl();
