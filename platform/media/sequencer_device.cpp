// SPDX-License-Identifier: GPL-3.0-or-later
// The sequencer driver. Sections: time; transport commands; status,
// capability and info; set; opening.
#include "platform/media/sequencer_device.h"

#include <optional>
#include <string>

#include "platform/core/messages.h"
#include "platform/mci/mci.h"
#include "platform/mci/mci_capability.h"
#include "platform/mci/mci_time_format.h"
#include "platform/media/sequencer_file.h"
#include "platform/media/sequencer_synth_pool.h"
#include "platform/media/sequencer_transport.h"
#include "platform/media/shared_engine.h"
#include "platform/media/transport_commands.h"

namespace {

constexpr std::uint64_t kMix = AudioEngine::kMixRate;

// Rounded up, so that every millisecond reads back as given.
std::uint64_t FramesOf(std::uint64_t ms) { return (ms * kMix + 999) / 1000; }
// Rounds down, as the counterpart of FramesOf. At a mix rate of 44100, for instance, 1 ms becomes
// 45 frames, and 45 x 1000 / 44100 reads as 1 again; 44 frames would read as 0.
std::uint64_t MillisecondsOf(std::uint64_t frames) { return frames * 1000 / kMix; }

const char* ModeName(SequencerMode mode) {
  switch (mode) {
    case SequencerMode::Playing:
      return "playing";
    case SequencerMode::Paused:
      return "paused";
    case SequencerMode::Stopped:
      break;
  }
  return "stopped";
}

// Commands and replies speak in milliseconds, the transport in frames of the engine's mix; ToFrame
// and MillisecondsOf convert at the border. The engine has the transport as a source from the
// constructor until Detach.
class SequencerDevice final : public MciDevice {
 public:
  // Members are initialized in the order of their declaration, which matters here: lengthMs_ must
  // be known before transport_ is built from it, and transport_ copies song before song_ moves it
  // away.
  SequencerDevice(unsigned deviceId, std::shared_ptr<const MidiSong> song, std::unique_ptr<SequencerSynth> synth,
                  std::string fileName)
      : notices_(std::make_shared<MciNoticeSlot>(deviceId)),
        engine_(SharedAudioEngine()),
        lengthMs_(MidiSongMilliseconds(*song)),
        transport_(std::make_shared<SequencerTransport>(song, FramesOf(lengthMs_), std::move(synth), notices_)),
        song_(std::move(song)),
        fileName_(std::move(fileName)) {
    // Comes last, when the transport is complete, since the engine may render from a source once
    // it has it.
    engine_->AddSource(transport_);
  }

  // Covers a device destroyed without Close; after a Close it finds engine_ empty and does
  // nothing.
  ~SequencerDevice() override { Detach(); }

  unsigned Execute(const MciCommand& command, std::string& reply) override;
  void Close() override {
    // The run is stopped while the transport still has its synthesizer, which Detach takes away.
    transport_->Stop();
    Detach();
  }
  MciNoticeSlot& Notices() override { return *notices_; }

 private:
  // Once the engine lets go of the transport, its synthesizer is kept for the next open.
  void Detach() {
    // An empty engine_ marks a device already detached, so the synthesizer goes back to the pool
    // only once.
    if (engine_ == nullptr) return;
    // Must come before TakeSynth: as long as the transport is a source, the engine may be
    // rendering with that synthesizer.
    engine_->RemoveSource(transport_.get());
    engine_.reset();
    ReturnSequencerSynth(transport_->TakeSynth());
  }

  unsigned ToFrame(const MciValue& value, std::uint64_t& frame) const;
  // Wraps ToFrame for the shared readers of "from", "to" and seek targets. The callable holds
  // this, so it must not outlive the device.
  auto FrameReader() const {
    return [this](const MciValue& value, std::uint64_t& frame) { return ToFrame(value, frame); };
  }
  // The command handlers, called from the shared command switch.
  template <typename Device, typename Transport>
  friend unsigned ::ExecuteDeviceCommand(Device&, Transport&, const MciCommand&, std::string&);
  unsigned Play(const MciCommand& command);
  // The synthesizer is always ready; nothing to prepare.
  unsigned Cue(const MciCommand&) { return 0; }
  unsigned Seek(const MciCommand& command);
  unsigned Resume(const MciCommand& command);
  unsigned Status(const MciCommand& command, std::string& reply) const;
  unsigned Capability(const MciCommand& command, std::string& reply) const;
  unsigned Info(const MciCommand& command, std::string& reply) const;
  unsigned Set(const MciCommand& command);
  std::string Tempo() const;
  std::string Division() const;

  // Shared with the transport, which is given the same slot.
  std::shared_ptr<MciNoticeSlot> notices_;
  std::shared_ptr<AudioEngine> engine_;
  // Kept in milliseconds as the song gives it, so the length reply and the range check in ToFrame
  // need no conversion back from frames.
  const std::uint64_t lengthMs_;
  std::shared_ptr<SequencerTransport> transport_;
  std::shared_ptr<const MidiSong> song_;
  std::string fileName_;
};

unsigned SequencerDevice::Execute(const MciCommand& command, std::string& reply) {
  return ExecuteDeviceCommand(*this, *transport_, command, reply);
}

// --- time -----------------------------------------------------------------------

unsigned SequencerDevice::ToFrame(const MciValue& value, std::uint64_t& frame) const {
  // A time must be one plain number. The length itself is allowed, and checking the range before
  // converting keeps the result within the transport's length and FramesOf far from overflow.
  if (value.fieldCount != 1) return MCIERR_BAD_NUMBER;
  if (value.number > lengthMs_) return MCIERR_OUT_OF_RANGE;
  frame = FramesOf(value.number);
  return 0;
}

// --- transport commands ---------------------------------------------------------

unsigned SequencerDevice::Play(const MciCommand& command) {
  // The defaults for a play without "from" or "to": from where the transport stands to the end of
  // the song.
  std::uint64_t from = transport_->Position();
  std::uint64_t to = transport_->LengthFrames();
  if (unsigned error = ReadFromTo(command, FrameReader(), from, to)) return error;
  // Refuses, for example, a "to" that lies before the current position when no "from" is given,
  // and keeps to - from below from wrapping. Equal values pass as a run of length zero.
  if (from > to) return MCIERR_OUT_OF_RANGE;
  const std::uint64_t run = transport_->Play(from, to, command.NoticeWindow());
  return FinishRun(*engine_, *transport_, command, run, to - from);
}

unsigned SequencerDevice::Resume(const MciCommand& command) {
  // What is left to play is handed over as a function, so the position is read when ResumeRun asks
  // for it and not before.
  return ResumeRun(*engine_, *transport_, *notices_, command, [this] {
    return std::optional<std::uint64_t>(transport_->LengthFrames() - transport_->Position());
  });
}

unsigned SequencerDevice::Seek(const MciCommand& command) {
  std::uint64_t target = 0;
  if (unsigned error = ReadSeekTarget(command, std::uint64_t{0}, transport_->LengthFrames(), FrameReader(), target)) {
    return error;
  }
  transport_->Seek(target);
  return 0;
}

// --- status, capability and info ---------------------------------------------

unsigned SequencerDevice::Status(const MciCommand& command, std::string& reply) const {
  // The song counts as one track, so "track 1" gives the same answers as no track, and another
  // number is refused whatever the item.
  if (command.Has(MciKeyword::Track) && command.Value(MciKeyword::Track).number != 1) return MCIERR_OUT_OF_RANGE;
  switch (command.item) {
    case MciItem::Position:
      reply = std::to_string(MillisecondsOf(transport_->Position()));
      return 0;
    case MciItem::Length:
      reply = std::to_string(lengthMs_);
      return 0;
    case MciItem::Mode:
      reply = ModeName(transport_->Mode());
      return 0;
    // Constant, because the device exists only once its file has been read and a synthesizer
    // obtained.
    case MciItem::Ready:
    case MciItem::MediaPresent:
      reply = "true";
      return 0;
    case MciItem::TimeFormat:
      reply = MciTimeFormatName(MciTimeFormat::Milliseconds);
      return 0;
    case MciItem::NumberOfTracks:
    case MciItem::CurrentTrack:
      reply = "1";
      return 0;
    case MciItem::StartPosition:
      reply = "0";
      return 0;
    case MciItem::Tempo:
      reply = Tempo();
      return 0;
    case MciItem::Division:
      reply = Division();
      return 0;
    default:
      return MCIERR_UNSUPPORTED;
  }
}

// Beats a minute at the position for a song in ticks per quarter note; frames a second in SMPTE time.
std::string SequencerDevice::Tempo() const {
  // SMPTE time has a fixed rate, so the position plays no part.
  if (song_->timeBase == MidiTimeBase::Smpte) return std::to_string(song_->smpteFrames);
  const std::uint32_t tempo = MidiTempoAt(*song_, transport_->TickAt(transport_->Position()));
  // The tempo is in microseconds per quarter note; adding half of it rounds to the nearest beat.
  // 500000 gives 120, and 700000 gives 60350000 / 700000 = 86, where plain division would give 85.
  return std::to_string((60000000u + tempo / 2) / tempo);
}

std::string SequencerDevice::Division() const {
  if (song_->timeBase == MidiTimeBase::TicksPerQuarter) return "PPQN";
  // MIDI files write the 30 drop frame rate as 29.
  if (song_->smpteFrames == 29) return "SMPTE 30 drop frame";
  return "SMPTE " + std::to_string(song_->smpteFrames) + " frame";
}

unsigned SequencerDevice::Capability(const MciCommand& command, std::string& reply) const {
  static const MciCapabilities kSequencer = {"sequencer", true, false, false, false, true, true, true, false};
  return AnswerCapability(kSequencer, command.item, reply);
}

unsigned SequencerDevice::Info(const MciCommand& command, std::string& reply) const {
  switch (command.item) {
    case MciItem::Product:
      reply = "JOV300 MIDI sequencer";
      return 0;
    case MciItem::File:
      reply = fileName_;
      return 0;
    default:
      return MCIERR_UNSUPPORTED;
  }
}

// --- set --------------------------------------------------------------------

unsigned SequencerDevice::Set(const MciCommand& command) {
  static const MciKeyword kUnsupported[] = {
      MciKeyword::DoorOpen,  MciKeyword::DoorClosed,    MciKeyword::AudioAllOn,  MciKeyword::AudioAllOff,
      MciKeyword::Channels,  MciKeyword::SamplesPerSec, MciKeyword::BytesPerSec, MciKeyword::BitsPerSample,
      MciKeyword::Alignment, MciKeyword::FormatTag};
  // Checked first, so a command that pairs one of these with a valid time format is refused as a
  // whole.
  if (command.HasAny(kUnsupported)) return MCIERR_UNSUPPORTED;
  if (!command.Has(MciKeyword::TimeFormat)) return MCIERR_MISSING_PARAMETER;
  MciTimeFormat format;
  // format is compared only if parsing succeeded. Milliseconds are already in force, so accepting
  // them changes nothing.
  if (!ParseMciTimeFormat(command.Value(MciKeyword::TimeFormat).text, format) ||
      format != MciTimeFormat::Milliseconds) {
    return MCIERR_BAD_TIME_FORMAT;
  }
  return 0;
}

}  // namespace

// --- opening ------------------------------------------------------------------

unsigned OpenSequencerDevice(const MciOpenRequest& request, std::unique_ptr<MciDevice>& device) {
  // Refused before a file is opened or a synthesizer taken.
  if (request.isNew || request.simpleDevice) return MCIERR_FILENAME_REQUIRED;
  auto song = std::make_shared<MidiSong>();
  if (unsigned error = OpenMidiFile(request.element, *song)) return error;
  std::unique_ptr<SequencerSynth> synth;
  // Taken only after the file proved usable, so a bad file never draws on the pool. On either
  // error device stays untouched.
  if (unsigned error = TakeSequencerSynth(synth)) return error;
  // The element as given in the request becomes the answer to "info file".
  device = std::make_unique<SequencerDevice>(request.deviceId, std::move(song), std::move(synth), request.element);
  return 0;
}
