// SPDX-License-Identifier: GPL-3.0-or-later
// The transfers, the installed backend and the report of refusals.
#include <cstdio>
#include <set>

#include "platform/ports/port_factory.h"
#include "platform/ports/ports.h"

namespace {

// Sends each byte transfer to the installed PortIo, or to the factory's backend when none is
// installed, and keeps the refusals. All of it shares one Ports object without a lock, so it
// relies on a single thread. The installed pointer is borrowed, while the backend is owned here.
struct Ports {
  PortIo* installed = nullptr;
  std::unique_ptr<PortIo> backend;
  std::string backendReport;
  std::set<PortAddress> refusedPorts;
  std::vector<std::string> refusals;
};

Ports& ThePorts() {
  static Ports ports;
  return ports;
}

PortIo& Current() {
  Ports& ports = ThePorts();
  return ports.installed != nullptr ? *ports.installed : PortBackend();
}

void Refuse(bool write, PortAddress port, std::uint8_t value, const PortIo& io) {
  Ports& ports = ThePorts();
  // Reads and writes share the set, so a refused write to port 0x4 also silences a later refused
  // read of it.
  if (!ports.refusedPorts.insert(port).second) return;
  char line[192];
  if (write) {
    std::snprintf(line, sizeof line, "write of 0x%02X to port 0x%X refused: no such port on %s", value,
                  static_cast<unsigned>(port), io.Describe().c_str());
  } else {
    std::snprintf(line, sizeof line, "read of port 0x%X refused: no such port on %s", static_cast<unsigned>(port),
                  io.Describe().c_str());
  }
  ports.refusals.emplace_back(line);
  std::fprintf(stderr, "jov300: %s\n", line);
}

}  // namespace

void WritePortByte(PortAddress port, std::uint8_t value) {
  PortIo& io = Current();
  // The limit is tested first, so a number out of range never reaches the backend.
  if (port >= kPortLimit || !io.Write(port, value)) Refuse(true, port, value, io);
}

std::uint8_t ReadPortByte(PortAddress port) {
  PortIo& io = Current();
  std::uint8_t value = 0xFF;
  if (port >= kPortLimit || !io.Read(port, &value)) {
    Refuse(false, port, 0, io);
    // The constant is returned because a refusing backend may have altered value.
    return 0xFF;
  }
  return value;
}

PortIo* SetPortIo(PortIo* io) {
  Ports& ports = ThePorts();
  PortIo* previous = ports.installed;
  ports.installed = io;
  return previous;
}

PortIo& PortBackend() {
  Ports& ports = ThePorts();
  if (ports.backend == nullptr) ports.backend = OpenPortBackend(&ports.backendReport);
  return *ports.backend;
}

// References obtained from PortBackend dangle after this; an installed PortIo and the refusals
// stay.
void ResetPortBackend() {
  Ports& ports = ThePorts();
  ports.backend.reset();
  ports.backendReport.clear();
}

std::string PortBackendReport() { return ThePorts().backendReport; }

std::vector<std::string> RefusedPortAccesses() { return ThePorts().refusals; }

void ForgetRefusedPortAccesses() {
  Ports& ports = ThePorts();
  // Cleared along with the lines, or ports refused earlier would never be reported again.
  ports.refusedPorts.clear();
  ports.refusals.clear();
}
