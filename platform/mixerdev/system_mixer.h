// SPDX-License-Identifier: GPL-3.0-or-later
// The mixer of the system the program plays on, behind the program's own
// mixer (software_mixer.h): the sound server's (server_mixer.h) or a card's
// (card_mixer.h). It holds MASTER (where everything the program plays goes),
// LINE and MIC (the input the program records), and which of LINE and MIC the
// input is. WAVE, MIDI and CD are the program's own sounds and never here.
//
// Levels are 0..65535 as the program's mixer has them; each backend maps them
// to its own volumes (platform/mixerdev/README.md says how).
//
// Thread: every call from the UI thread, but Changed's callback, which comes
// from the backend's own thread. Reads answer from what the backend last
// heard, never waiting for it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

enum class SystemChannel { Master, Line, Mic, Count };

struct SystemLevels {
  std::uint32_t left = 0;
  std::uint32_t right = 0;
  bool muted = false;
  bool operator==(const SystemLevels&) const = default;
};

// Which of LINE and MIC the input records.
enum class SystemInput { Unknown, Line, Mic };

class SystemMixer {
 public:
  virtual ~SystemMixer() = default;

  // "server <sink>" or "card <name>", for reports and the Devices dialog.
  virtual std::string Name() const = 0;
  // Whether it answers now; while it does not (a server that went away), the
  // program's own values stand in.
  virtual bool Available() const = 0;
  // Whether it has this channel; one it lacks is the program's own line.
  virtual bool Has(SystemChannel channel) const = 0;
  virtual SystemLevels Get(SystemChannel channel) const = 0;
  virtual void Set(SystemChannel channel, const SystemLevels& levels) = 0;

  // Whether the input can be switched between LINE and MIC (a source with
  // line and microphone ports; a card's capture source).
  virtual bool HasInputChoice() const = 0;
  virtual SystemInput Input() const = 0;
  virtual void SetInput(SystemInput input) = 0;

  // Waits, for at most limit, until it knows its devices (a server's first
  // answers), so the first open shows the system's levels, not a stand-in.
  virtual void WaitUntilKnown(std::chrono::milliseconds /*limit*/) {}

  // What was missing when it was opened ("no Line element"), told once.
  virtual std::string Missing() const { return ""; }

  // Called, on the backend's thread, whenever something may have changed
  // outside the program (another mixer, the desktop's volume keys, the server
  // coming or going). Set once; the backend's thread runs from the opening,
  // so a change may come before or while it is set, and is then not told.
  // The callback must be quick and thread-safe.
  void SetChanged(std::function<void()> changed) {
    std::lock_guard lock(changedMutex_);
    changed_ = std::move(changed);
  }

 protected:
  void NotifyChanged() const {
    std::function<void()> changed;
    {
      std::lock_guard lock(changedMutex_);
      changed = changed_;
    }
    if (changed) changed();
  }

 private:
  mutable std::mutex changedMutex_;
  std::function<void()> changed_;
};
