// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in software mixer: the mixer device of a machine without a sound
// card's mixer. Its levels and mutes set the gains the audio engine applies
// (line_gain.h), its recording-source list what the capture side records
// (record_route.h), and its state lives in mixer.ini (mixer_state_file.h),
// written by its own thread (mixer_state_writer.h) so a change never waits
// for the disk, and watched for other processes' changes.
//
// Lines: destination "Speakers" (MASTER) with the sources Synthesizer (MIDI),
// Wave, CD Audio, Auxiliary (LINE) and Microphone (MIC, mono), each with a
// volume 0..65535 and a mute; destination "Wave In" with the sources Line-In,
// MIDI, Audio CD and MIC and the recording-source control, a multiplexer or a
// mixer-type list as the settings file's [Devices] RecordSelect says.
//
// With a system mixer (system_mixer.h: the sound server's or a card's),
// MASTER, LINE and MIC are the system's while it answers, and the program's
// own values (kept in mixer.ini as ever) stand in while it does not; WAVE,
// MIDI and CD are always the program's own lines. MASTER then no longer
// scales the program's output (the system's volume does), and the input is
// recorded as the system delivers it. The recording-source list stays the
// program's: LINE and MIC pick the system's input where it can be switched,
// MIDI and CD are the program's own sound.
//
// Thread: the UI thread, through the device front; CollectSystemChanges from
// any thread.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/mixerdev/mixer_driver.h"
#include "platform/mixerdev/mixer_records.h"
#include "platform/mixerdev/mixer_state_file.h"
#include "platform/mixerdev/mixer_state_writer.h"
#include "platform/mixerdev/software_mixer_state.h"
#include "platform/mixerdev/system_mixer.h"

// Which list the recording-source control is; read from the settings file.
enum class RecordSelect { Mux, Mixer };

class SoftwareMixer final : public MixerDriver {
 public:
  // system: the system's mixer, or null for the program's own lines alone.
  explicit SoftwareMixer(std::unique_ptr<SystemMixer> system = nullptr);

  ~SoftwareMixer() override;
  void Activate() override;
  void Deactivate() override;
  std::size_t LineCount() const override;
  const MixerLineEntry& Line(std::size_t index) const override;
  std::size_t ControlCount() const override;
  const MixerControlEntry& Control(std::size_t index) const override;
  bool HasControl(std::size_t index) const override;
  const char* ItemName(std::size_t control, std::uint32_t item) const override;
  void GetValues(std::size_t control, std::span<std::uint32_t> values) const override;
  bool SetValues(std::size_t control, std::span<const std::uint32_t> values) override;
  void Poll(std::vector<std::uint32_t>& changedControls) override;
  void SetNotify(std::function<void(std::uint32_t)> notify) override;
  std::string SystemName() const override;
  void SetSystem(std::unique_ptr<SystemMixer> system, std::vector<std::uint32_t>& changedControls) override;

 private:
  // What the system shows of the three channels it may hold, as the program sees it.
  struct SystemView {
    std::array<bool, 3> owned{};
    std::array<SystemLevels, 3> levels{};
    SystemInput input = SystemInput::Unknown;
    bool operator==(const SystemView&) const = default;
  };
  SystemView ViewSystem() const;
  // The controls whose values differ between two views.
  static void DiffViews(const SystemView& before, const SystemView& after, std::vector<std::uint32_t>& changed);
  // Any thread: appends the controls the system changed since they were last told.
  void CollectSystemChanges(std::vector<std::uint32_t>& changed);
  bool Owned(SoftChannel channel) const;  // the UI thread's view
  void Apply();                           // the engine's gains and route from the state and the view
  void PollSystem(std::vector<std::uint32_t>& changedControls);
  void PollFile(std::vector<std::uint32_t>& changedControls);

  RecordSelect recordSelect_ = RecordSelect::Mux;
  SoftwareMixerState state_;
  std::string stateFile_;
  std::unique_ptr<MixerStateWriter> writer_;
  std::unique_ptr<FileWatch> watch_;

  std::unique_ptr<SystemMixer> system_;
  std::function<void(std::uint32_t)> notify_;
  mutable std::mutex viewMutex_;
  SystemView told_;     // under viewMutex_: what the program was last told
  SystemView applied_;  // the UI thread's: what the engine's gains were set from
};

// "MIXER" (any letter case) gives the list; anything else, or nothing, the multiplexer.
RecordSelect ReadRecordSelect(const std::string& settingsFile);
