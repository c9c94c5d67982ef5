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
// Thread: the UI thread, through the device front.
#pragma once

#include <memory>
#include <string>

#include "platform/mixerdev/mixer_driver.h"
#include "platform/mixerdev/mixer_records.h"
#include "platform/mixerdev/mixer_state_file.h"
#include "platform/mixerdev/mixer_state_writer.h"
#include "platform/mixerdev/software_mixer_state.h"

// Which list the recording-source control is; read from the settings file.
enum class RecordSelect { Mux, Mixer };

class SoftwareMixer final : public MixerDriver {
 public:
  SoftwareMixer();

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

 private:
  RecordSelect recordSelect_ = RecordSelect::Mux;
  SoftwareMixerState state_;
  std::string stateFile_;
  std::unique_ptr<MixerStateWriter> writer_;
  std::unique_ptr<FileWatch> watch_;
};

// "MIXER" (any letter case) gives the list; anything else, or nothing, the multiplexer.
RecordSelect ReadRecordSelect(const std::string& settingsFile);
