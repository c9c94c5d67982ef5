// SPDX-License-Identifier: GPL-3.0-or-later
// A sound card's ALSA mixer as the system mixer, where no sound server runs:
// MASTER is the card's Master element; LINE and MIC its Line and Mic elements
// (their playback level, as the card mixes them into what it plays, or their
// capture level where they have no playback one), or the Capture element, the
// level of what is recorded, where the card has no element of that name; the
// capture source switches the input between its Line and Mic items: an
// enumerated element of its own ("Input Source"), or, as ALSA's simple mixer
// shows a "Capture Source" control, the exclusive capture switches of the
// Line and Mic elements.
//
// Levels map to the card's dB range where it tells one: 65535 is its top, each
// level below lower in equal steps of dB over at most 64 dB, and 0 its lowest
// setting (mute, on most cards); without a dB range, to its raw steps in
// equal parts. A card's changes by another program come in through ALSA's
// events on a thread that sleeps in poll() until there is one.
//
// Thread: as system_mixer.h.
#pragma once

#include <alsa/asoundlib.h>

#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/mixerdev/system_mixer.h"

class CardMixer final : public SystemMixer {
 public:
  // Opens the mixer of card: "" the default card, else an ALSA control name
  // ("hw:1", or one the configuration defines) or a card's name ("PCH").
  // Null, with why, when there is no such mixer or it has no Master element.
  static std::unique_ptr<CardMixer> Open(const std::string& card, std::string& why);
  ~CardMixer() override;

  std::string Name() const override { return "card " + name_; }
  bool Available() const override { return true; }
  bool Has(SystemChannel channel) const override;
  SystemLevels Get(SystemChannel channel) const override;
  void Set(SystemChannel channel, const SystemLevels& levels) override;
  bool HasInputChoice() const override { return source_ != nullptr || lineSwitch_ != nullptr; }
  SystemInput Input() const override;
  void SetInput(SystemInput input) override;
  std::string Missing() const override { return missing_; }

  // One element's level as the card holds it.
  struct Element {
    snd_mixer_elem_t* elem = nullptr;
    bool playback = true;  // its playback volume, else its capture volume
    bool stereo = false;
    bool hasSwitch = false;
    long rawMin = 0, rawMax = 0;
    bool haveDb = false;
    long dbMin = 0, dbMax = 0;            // in hundredths of a dB; dbMin already limited to 64 dB below the top
    SystemLevels levels;                  // as the program sees them
    std::array<long, 2> written{-1, -1};  // raw values of the program's last setting, so its echo changes nothing
  };

 private:
  CardMixer() = default;
  void Watch();                       // the event thread
  void ReadLocked(Element& element);  // under mutex_
  void WriteLocked(Element& element, const SystemLevels& levels);
  SystemInput InputLocked() const;

  std::string name_;
  std::string missing_;
  snd_mixer_t* mixer_ = nullptr;
  mutable std::mutex mutex_;            // every use of mixer_ and what follows
  std::array<Element*, 3> channels_{};  // MASTER, LINE, MIC; null where the card lacks it
  Element master_, line_, mic_, capture_;
  snd_mixer_elem_t* source_ = nullptr;  // the capture source's enumeration, with both items
  unsigned lineItem_ = 0, micItem_ = 0;
  snd_mixer_elem_t* lineSwitch_ = nullptr;  // else the capture switches of one exclusive group
  snd_mixer_elem_t* micSwitch_ = nullptr;
  int quit_ = -1;  // an eventfd that ends the event thread
  std::thread watch_;
};
