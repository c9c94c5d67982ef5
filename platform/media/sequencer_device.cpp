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
#include "platform/media/sequencer_transport.h"
#include "platform/media/shared_engine.h"
#include "platform/media/transport_commands.h"

namespace {

constexpr std::uint64_t kMix = AudioEngine::kMixRate;

// Rounded up, so that every millisecond reads back as given.
std::uint64_t FramesOf(std::uint64_t ms) { return (ms * kMix + 999) / 1000; }
// Rounded down, the counterpart of FramesOf. At 44100 frames a second, 1 ms becomes 45 frames and
// reads back as 1; with 44 frames it would read back as 0.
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

// One open MIDI element: it checks commands, turns milliseconds into engine frames and leaves the
// playing to the transport, which the shared engine holds as a source. The notice slot is shared
// with the transport, so a run's end can be reported through the same slot that Resume posts to
// directly.
class SequencerDevice final : public MciDevice {
 public:
  SequencerDevice(unsigned deviceId, std::shared_ptr<const MidiSong> song, std::unique_ptr<SequencerSynth> synth,
                  std::string fileName)
      : notices_(std::make_shared<MciNoticeSlot>(deviceId)),
        engine_(SharedAudioEngine()),
        lengthMs_(MidiSongMilliseconds(*song)),
        transport_(std::make_shared<SequencerTransport>(song, FramesOf(lengthMs_), std::move(synth), notices_)),
        song_(std::move(song)),
        fileName_(std::move(fileName)) {
    // Comes last, so the engine gets the transport only when the device is fully built.
    engine_->AddSource(transport_);
  }

  ~SequencerDevice() override { Detach(); }

  unsigned Execute(const MciCommand& command, std::string& reply) override;
  // Ends the run before the transport leaves the engine. The destructor only detaches, so a device
  // destroyed without Close does not pass through Stop.
  void Close() override {
    transport_->Stop();
    Detach();
  }
  MciNoticeSlot& Notices() override { return *notices_; }

 private:
  // Runs at most once: Close and the destructor both call it, and the empty engine_ marks that it
  // is done. After it no command may wait, because Play and Resume dereference engine_ for that.
  void Detach() {
    if (engine_ == nullptr) return;
    engine_->RemoveSource(transport_.get());
    engine_.reset();
  }

  unsigned ToFrame(const MciValue& value, std::uint64_t& frame) const;
  // Wraps ToFrame for the shared command readers. The lambda holds a plain this, so it must not
  // outlive the device; here it lives only for the call it is passed to.
  auto FrameReader() const {
    return [this](const MciValue& value, std::uint64_t& frame) { return ToFrame(value, frame); };
  }
  unsigned Play(const MciCommand& command);
  unsigned Seek(const MciCommand& command);
  unsigned Resume(const MciCommand& command);
  unsigned Status(const MciCommand& command, std::string& reply) const;
  unsigned Capability(const MciCommand& command, std::string& reply) const;
  unsigned Info(const MciCommand& command, std::string& reply) const;
  unsigned Set(const MciCommand& command);
  std::string Tempo() const;
  std::string Division() const;

  std::shared_ptr<MciNoticeSlot> notices_;
  std::shared_ptr<AudioEngine> engine_;
  // Must stay declared before transport_, whose initializer uses it, and song_ after both, since
  // its initializer moves the song away. Members are initialized in the order of declaration,
  // whatever the constructor's list says.
  const std::uint64_t lengthMs_;
  std::shared_ptr<SequencerTransport> transport_;
  std::shared_ptr<const MidiSong> song_;
  std::string fileName_;
};

unsigned SequencerDevice::Execute(const MciCommand& command, std::string& reply) {
  switch (command.verb) {
    case MciVerb::Play:
      return Play(command);
    case MciVerb::Pause:
      transport_->Pause();
      return 0;
    case MciVerb::Resume:
      return Resume(command);
    case MciVerb::Stop:
      transport_->Stop();
      return 0;
    case MciVerb::Seek:
      return Seek(command);
    case MciVerb::Status:
      return Status(command, reply);
    case MciVerb::Capability:
      return Capability(command, reply);
    case MciVerb::Info:
      return Info(command, reply);
    case MciVerb::Set:
      return Set(command);
    case MciVerb::Cue:
      return 0;  // the synthesizer is always ready; nothing to prepare
    // Verbs the sequencer does not carry out leave the switch for the common refusal below;
    // closing has its own method.
    case MciVerb::Record:
    case MciVerb::Save:
    case MciVerb::Open:
    case MciVerb::Close:
    case MciVerb::Count:
      break;
  }
  return MCIERR_UNSUPPORTED;
}

// --- time -----------------------------------------------------------------------

unsigned SequencerDevice::ToFrame(const MciValue& value, std::uint64_t& frame) const {
  // A position must be one plain number. It is checked in milliseconds, before the conversion, so
  // a huge number is refused and cannot overflow the multiplication in FramesOf. The length itself
  // is allowed and names the end of the song.
  if (value.fieldCount != 1) return MCIERR_BAD_NUMBER;
  if (value.number > lengthMs_) return MCIERR_OUT_OF_RANGE;
  frame = FramesOf(value.number);
  return 0;
}

// --- transport commands ---------------------------------------------------------

unsigned SequencerDevice::Play(const MciCommand& command) {
  // The current position and the end of the song are the starting values that ReadFromTo may
  // replace. Equal ends pass the check below and make an empty run; only a start behind the end is
  // refused.
  std::uint64_t from = transport_->Position();
  std::uint64_t to = transport_->LengthFrames();
  if (unsigned error = ReadFromTo(command, FrameReader(), from, to)) return error;
  if (from > to) return MCIERR_OUT_OF_RANGE;
  const std::uint64_t run = transport_->Play(from, to, command.NoticeWindow());
  // Without "wait" the command returns as soon as the run has started, and its end is left to the
  // notice.
  if (!command.Has(MciKeyword::Wait)) return 0;
  // The span passed on is the run's length plus kMix frames, which is one second: a run of two
  // seconds is given three.
  return WaitForRunEnd(*engine_, *transport_, run, (to - from) + kMix);
}

unsigned SequencerDevice::Resume(const MciCommand& command) {
  const std::optional<std::uint64_t> run = transport_->Resume(command.NoticeWindow());
  if (!run.has_value()) {
    // Nothing was paused: there is nothing to wait for, so the command is done.
    notices_->PostNow(command.NoticeWindow(), MCI_NOTIFY_SUCCESSFUL);
    return 0;
  }
  if (!command.Has(MciKeyword::Wait)) return 0;
  // Measured to the end of the song, although the paused run may have been given an earlier end by
  // Play. The span is then longer than the run needs, never too short for it.
  return WaitForRunEnd(*engine_, *transport_, *run, transport_->LengthFrames() - transport_->Position() + kMix);
}

unsigned SequencerDevice::Seek(const MciCommand& command) {
  std::uint64_t target = 0;
  // The start and the end of the song are passed in frames, and an explicit position goes through
  // ToFrame, so it meets the same limits as in Play.
  if (unsigned error = ReadSeekTarget(command, std::uint64_t{0}, transport_->LengthFrames(), FrameReader(), target)) {
    return error;
  }
  transport_->Seek(target);
  return 0;
}

// --- status, capability and info ---------------------------------------------

unsigned SequencerDevice::Status(const MciCommand& command, std::string& reply) const {
  // The song counts as a single track. Track 1 is accepted and changes nothing in the answers
  // below, so its length is the length of the song.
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
  if (song_->timeBase == MidiTimeBase::Smpte) return std::to_string(song_->smpteFrames);
  // The position is in frames while tempo changes lie at ticks, so it goes through TickAt first.
  const std::uint32_t tempo = MidiTempoAt(*song_, transport_->TickAt(transport_->Position()));
  // The tempo is in microseconds for a quarter note, and half of it is added to round to the
  // nearest beat: 434783 gives 138, where plain division would give 137. The division relies on a
  // tempo that is not zero.
  return std::to_string((60000000u + tempo / 2) / tempo);
}

std::string SequencerDevice::Division() const {
  if (song_->timeBase == MidiTimeBase::TicksPerQuarter) return "PPQN";
  // MIDI files write the 30 drop frame rate as 29, so this name cannot be built from the number as
  // the others are.
  if (song_->smpteFrames == 29) return "SMPTE 30 drop frame";
  return "SMPTE " + std::to_string(song_->smpteFrames) + " frame";
}

unsigned SequencerDevice::Capability(const MciCommand& command, std::string& reply) const {
  // The values are matched to the fields of MciCapabilities by position alone, so a change in the
  // order of its flags would change these answers without an error.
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
  // Checked first, so a command that joins one of these with a valid time format is refused as a
  // whole.
  if (command.HasAny(kUnsupported)) return MCIERR_UNSUPPORTED;
  if (!command.Has(MciKeyword::TimeFormat)) return MCIERR_MISSING_PARAMETER;
  MciTimeFormat format;
  // format has no value until the parser succeeds; the || keeps it from being read when parsing
  // failed.
  if (!ParseMciTimeFormat(command.Value(MciKeyword::TimeFormat).text, format) ||
      format != MciTimeFormat::Milliseconds) {
    return MCIERR_BAD_TIME_FORMAT;
  }
  // Nothing is stored, as milliseconds are the only format and already in use.
  return 0;
}

}  // namespace

// --- opening ------------------------------------------------------------------

unsigned OpenSequencerDevice(const MciOpenRequest& request, std::unique_ptr<MciDevice>& device) {
  if (request.isNew || request.simpleDevice) return MCIERR_FILENAME_REQUIRED;
  auto song = std::make_shared<MidiSong>();
  // The file is read before a synthesizer is made, so a bad file does not cost one. device is
  // assigned only after both steps succeeded and keeps its old value on an error.
  if (unsigned error = OpenMidiFile(request.element, *song)) return error;
  std::unique_ptr<SequencerSynth> synth;
  if (unsigned error = SequencerSynth::Create(synth)) return error;
  device = std::make_unique<SequencerDevice>(request.deviceId, std::move(song), std::move(synth), request.element);
  return 0;
}
