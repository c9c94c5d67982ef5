// SPDX-License-Identifier: GPL-3.0-or-later
// Byte ports: the sound chip's I/O ports as the program reaches them.
//
// A program must never touch real I/O ports on this system, so no call here
// does: every transfer goes to the installed PortIo, which is the model of
// the sound chip (sound_chip_model.h) made by OpenPortBackend, or a test's
// fake. A transfer to a port the backend does not have is refused: a write
// changes nothing, a read gives 0xFF (what an open bus reads), and the
// refusal is reported once per port on standard error and kept for
// RefusedPortAccesses.
//
// Thread: UI thread only. What the chip model does to the sound reaches the
// audio thread through the effect control (platform/media/effect_control.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Port numbers are 16-bit; anything from kPortLimit up names no port (it is
// refused, never cut down to 16 bits onto another port).
using PortAddress = std::uint32_t;
constexpr PortAddress kPortLimit = 0x10000;

void WritePortByte(PortAddress port, std::uint8_t value);
std::uint8_t ReadPortByte(PortAddress port);

// What stands behind the ports.
class PortIo {
 public:
  virtual ~PortIo() = default;
  // False, and nothing changed, when the port is not there.
  virtual bool Write(PortAddress port, std::uint8_t value) = 0;
  virtual bool Read(PortAddress port, std::uint8_t* value) = 0;
  // "sound chip model at 0x220 with the 3D stage"
  virtual std::string Describe() const = 0;
};

// Installs io for every later transfer (nullptr: the factory's backend
// again); returns the one installed before. The caller keeps ownership.
PortIo* SetPortIo(PortIo* io);

// The factory's backend, made at the first transfer from the settings file
// (see port_factory.h) and kept for the rest of the run.
PortIo& PortBackend();
// Forgets the factory's backend, so the next transfer makes it anew from the
// settings as they are then. For tests that start the program several times.
void ResetPortBackend();

// One line per refused port, in the order they were first refused:
// "write of 0xDB to port 0x4 refused: no such port on sound chip model at 0x220 ...".
std::vector<std::string> RefusedPortAccesses();
void ForgetRefusedPortAccesses();
