// SPDX-License-Identifier: GPL-3.0-or-later
// The waveaudio driver. Sections: opening; time formats; transport commands;
// status, capability and info; set; save.
#include "platform/media/wave_device.h"

#include <sys/stat.h>

#include <limits>
#include <optional>
#include <string>

#include "platform/core/config_dir.h"
#include "platform/core/messages.h"
#include "platform/mci/mci.h"
#include "platform/mci/mci_capability.h"
#include "platform/mci/mci_error_detail.h"
#include "platform/mci/mci_text.h"
#include "platform/mci/mci_time_format.h"
#include "platform/media/recovery_tap.h"
#include "platform/media/shared_engine.h"
#include "platform/media/transport_commands.h"
#include "platform/media/wave_file.h"
#include "platform/media/wave_transport.h"

namespace {

// A new element's format until MCI_SET gives it another.
constexpr WaveFormat kNewElementFormat{1, 11025, SampleEncoding::Unsigned8};
// SetFormat holds a new format to this. From 1000 frames a second up, a time in milliseconds that
// ToFrame turns into a frame comes back from FromFrame as the same number.
constexpr unsigned kMinRate = 1000;  // below it a millisecond is more than a frame
constexpr unsigned kMaxRate = 192000;
// Record checks this before it copies an opened file, SetFormat before it accepts a format.
// Opening a file does not check it here, so an element with more channels can be open until it is
// asked to record.
constexpr unsigned kMaxRecordChannels = 2;

const char* ModeName(TransportMode mode) {
  switch (mode) {
    case TransportMode::Playing:
      return "playing";
    case TransportMode::Paused:
      return "paused";
    case TransportMode::Recording:
      return "recording";
    case TransportMode::Stopped:
      break;
  }
  return "stopped";
}

// One open waveaudio device. The transport holds the element and its position; the device keeps
// only the time format, the file's name and format, and the recovery tap. Record and SetFormat can
// replace the element, so each handler asks the transport for it anew instead of keeping one
// between commands.
class WaveAudioDevice final : public MciDevice {
 public:
  // The tap and the file format are in place before AddSource and AddSink hand the transport to
  // the engine, so the engine never drives a transport that is half set up.
  WaveAudioDevice(unsigned deviceId, std::shared_ptr<WaveElement> element, std::string fileName)
      : notices_(std::make_shared<MciNoticeSlot>(deviceId)),
        engine_(SharedAudioEngine()),
        transport_(std::make_shared<WaveTransport>(std::move(element), notices_, *engine_)),
        fileName_(std::move(fileName)),
        recovery_(std::make_shared<RecoveryTap>(DataDirectory())) {
    transport_->SetRecordingTap(recovery_);
    // Only an element read from a file has a file format to keep; for a new recording the cast
    // gives null and fileFormat_ stays 0.
    if (const auto* file = dynamic_cast<const FileWaveElement*>(transport_->Element().get())) {
      fileFormat_ = file->FileFormat();
    }
    engine_->AddSource(transport_);
    engine_->AddSink(transport_);
  }

  ~WaveAudioDevice() override { Detach(); }

  unsigned Execute(const MciCommand& command, std::string& reply) override;
  // A clean close gives the take up: what was to be kept has been saved.
  void Close() override {
    transport_->Stop();  // returns once the take's last frames are with the tap
    recovery_->Discard();
    Detach();
  }
  // Left open at the program's end, the take stays in its recovery file.
  void Release() override {
    // Stopped before it is detached, as in Close, so that the recovery file left behind holds the
    // take down to its last frames.
    transport_->Stop();
    Detach();
  }
  MciNoticeSlot& Notices() override { return *notices_; }

 private:
  // Undoes the constructor's registration, once: engine_ is null afterwards, so the destructor's
  // call after Close or Release does nothing. The engine lets go of the transport first, then the
  // worker is shut down, and our hold on the engine ends last. No command may be executed after
  // this, since the handlers that wait, Resume and "info input" dereference engine_.
  void Detach() {
    if (engine_ == nullptr) return;
    engine_->RemoveSource(transport_.get());
    engine_->RemoveSink(transport_.get());
    transport_->Shutdown();  // its worker uses the engine
    engine_.reset();
  }

  // --- time formats ---
  unsigned ToFrame(const MciValue& value, std::uint64_t& frame) const;
  std::string FromFrame(std::uint64_t frame) const;
  // The reader that ReadFromTo and ReadSeekTarget expect. It looks up the time format and the
  // element when it is called, and holds a bare this, so it must not outlive the command.
  auto FrameReader() const {
    return [this](const MciValue& value, std::uint64_t& frame) { return ToFrame(value, frame); };
  }

  // The command handlers, called from the shared command switch.
  template <typename Device, typename Transport>
  friend unsigned ::ExecuteDeviceCommand(Device&, Transport&, const MciCommand&, std::string&);
  unsigned Play(const MciCommand& command);
  unsigned Record(const MciCommand& command);
  // Input and output are always ready; nothing to prepare.
  unsigned Cue(const MciCommand&) { return 0; }
  unsigned Seek(const MciCommand& command);
  unsigned Resume(const MciCommand& command);
  unsigned Status(const MciCommand& command, std::string& reply) const;
  unsigned Capability(const MciCommand& command, std::string& reply) const;
  unsigned Info(const MciCommand& command, std::string& reply) const;
  unsigned Set(const MciCommand& command);
  unsigned SetFormat(const MciCommand& command);
  unsigned Save(const MciCommand& command);

  // Members are initialized in the order they are declared: transport_ is built from notices_ and
  // *engine_, so both must stay above it.
  std::shared_ptr<MciNoticeSlot> notices_;
  std::shared_ptr<AudioEngine> engine_;
  std::shared_ptr<WaveTransport> transport_;
  // Where a save without a name goes; a successful save under another name moves it there.
  std::string fileName_;
  // The format of the file fileName_ names, kept when it is saved over; 0 for a new element.
  int fileFormat_ = 0;
  // Set keeps Tmsf and Msf out of here, as ToFrame has no reading for them.
  MciTimeFormat timeFormat_ = MciTimeFormat::Milliseconds;
  // The unsaved sound's copy in the data folder, there until a save or a close.
  std::shared_ptr<RecoveryTap> recovery_;
};

// Passing *this makes the shared switch compile against this class, which has Record, Cue and
// Save, so none of the three falls through to MCIERR_UNSUPPORTED there. The handlers are private;
// the friend declaration is what lets the switch call them.
unsigned WaveAudioDevice::Execute(const MciCommand& command, std::string& reply) {
  return ExecuteDeviceCommand(*this, *transport_, command, reply);
}

// --- time formats -------------------------------------------------------------

unsigned WaveAudioDevice::ToFrame(const MciValue& value, std::uint64_t& frame) const {
  // A position here is a single number; one given in several fields is refused. The result is not
  // compared with the sound's length, which is left to the callers because Record allows an end
  // beyond it.
  if (value.fieldCount != 1) return MCIERR_BAD_NUMBER;
  const std::uint64_t n = value.number;
  const WaveFormat& format = transport_->Element()->Format();
  switch (timeFormat_) {
    // At 11025 frames a second, 1 ms is 11.025 frames and becomes frame 12, which FromFrame reads
    // as 12000 / 11025 = 1. Frame 11 would read back as 0.
    case MciTimeFormat::Milliseconds:
      // Rounded up, so that the position read back in milliseconds is the one given.
      frame = (n * format.samplesPerSec + 999) / 1000;
      return 0;
    case MciTimeFormat::Samples:
      frame = n;
      return 0;
    case MciTimeFormat::Bytes:
      // Rounded down to a whole frame: with 4 bytes to a frame, byte 10 is frame 2 and reads back
      // as 8.
      frame = n / format.BlockAlign();
      return 0;
    default:
      return MCIERR_BAD_TIME_FORMAT;
  }
}

std::string WaveAudioDevice::FromFrame(std::uint64_t frame) const {
  const WaveFormat& format = transport_->Element()->Format();
  switch (timeFormat_) {
    case MciTimeFormat::Samples:
      return std::to_string(frame);
    case MciTimeFormat::Bytes:
      return std::to_string(frame * format.BlockAlign());
    // Milliseconds, rounded down to match the rounding up in ToFrame; changing either one alone
    // breaks the round trip.
    default:
      return std::to_string(frame * 1000 / format.samplesPerSec);
  }
}

// --- transport commands ---------------------------------------------------------

unsigned WaveAudioDevice::Play(const MciCommand& command) {
  const std::uint64_t frames = transport_->Element()->Frames();
  // Without "from" the play goes on from where the transport stands, without "to" it runs to the
  // end of the sound.
  std::uint64_t from = transport_->Position();
  std::uint64_t to = frames;
  if (unsigned error = ReadFromTo(command, FrameReader(), from, to)) return error;
  // An empty range (from equal to to) passes, so a plain play at the end of the sound is no error.
  if (from > frames || to > frames || from > to) return MCIERR_OUT_OF_RANGE;
  const std::uint64_t run = transport_->Play(from, to, command.NoticeWindow());
  if (!command.Has(MciKeyword::Wait)) return 0;
  // From the element's frames to the engine's: 22050 frames at 22050 a second become kMixRate
  // frames of the mix, one second. FinishRun adds its own second of grace.
  const std::uint64_t frameSpan = (to - from) * AudioEngine::kMixRate / transport_->Element()->Format().samplesPerSec;
  return FinishRun(*engine_, *transport_, command, run, frameSpan);
}

// Records over the range given, first swapping an opened file for a recording copy of it. The
// checks that follow the swap use the copy, and an error from them leaves it in place.
unsigned WaveAudioDevice::Record(const MciCommand& command) {
  if (command.Has(MciKeyword::Insert)) return MCIERR_UNSUPPORTED;
  // A file opened from disk becomes a recording the first time it records.
  std::shared_ptr<WaveElement> element = transport_->Element();
  if (dynamic_cast<RecordedWaveElement*>(element.get()) == nullptr) {
    if (element->Format().channels > kMaxRecordChannels) return MCIERR_BAD_FORMAT;
    std::shared_ptr<WaveElement> copy = CopyToRecording(*element);
    if (copy == nullptr) return MCIERR_FILE_UNREADABLE;
    // fileName_ and fileFormat_ stay as they were, so a save without a name still goes to the file
    // that was opened.
    transport_->ReplaceElement(copy);
    element = copy;
  }
  const std::uint64_t frames = element->Frames();
  std::uint64_t from = transport_->Position();
  // Only a place for ReadFromTo to write to. Whether "to" was given is kept in the optional below,
  // so that "to 0" is not taken for an open end.
  std::uint64_t end = 0;
  if (unsigned error = ReadFromTo(command, FrameReader(), from, end)) return error;
  const std::optional<std::uint64_t> to = command.Has(MciKeyword::To) ? std::optional(end) : std::nullopt;
  // Unlike in Play, the end may lie past the sound's, since a recording can lengthen it. In a
  // sound of 1000 frames, 500 to 2000 is accepted, but a start at 1500 is refused.
  if (from > frames || (to.has_value() && *to < from)) return MCIERR_OUT_OF_RANGE;
  // Waiting needs an end; an open-ended recording would wait forever.
  if (command.Has(MciKeyword::Wait) && !to.has_value()) return MCIERR_KEYWORDS_NOT_COMPATIBLE;
  // The take's recovery file is made before it starts, so "info recovery" tells at once whether it has one.
  if (!to.has_value() || *to > from) recovery_->Prepare(element->Format());
  const std::uint64_t run = transport_->Record(from, to, command.NoticeWindow());
  if (!command.Has(MciKeyword::Wait)) return 0;
  // Reading *to is sound here: "wait" without "to" was refused above, and a command without "wait"
  // has returned.
  const std::uint64_t frameSpan = (*to - from) * AudioEngine::kMixRate / element->Format().samplesPerSec;
  return FinishRun(*engine_, *transport_, command, run, frameSpan);
}

// ResumeRun calls the lambda only for a "wait" on a run that did resume, so the remaining length
// is read after the transport is going again.
unsigned WaveAudioDevice::Resume(const MciCommand& command) {
  return ResumeRun(*engine_, *transport_, *notices_, command, [this]() -> std::optional<std::uint64_t> {
    // An open-ended recording has no end to wait for.
    const std::uint64_t remaining = transport_->RemainingMixFrames();
    // Passed on as a length, 0 would make FinishRun wait one second and then answer
    // MCIERR_WAIT_FAILED for a recording that is still going on.
    return remaining != 0 ? std::optional(remaining) : std::nullopt;
  });
}

unsigned WaveAudioDevice::Seek(const MciCommand& command) {
  const std::uint64_t frames = transport_->Element()->Frames();
  std::uint64_t target = 0;
  // The start is spelled as a 64-bit zero because the template deduces one Position type from
  // start, end and target; a plain 0 would be an int and not compile.
  if (unsigned error = ReadSeekTarget(command, std::uint64_t{0}, frames, FrameReader(), target)) return error;
  // The frame just past the last one is a valid target, the same place "to end" names.
  if (target > frames) return MCIERR_OUT_OF_RANGE;
  transport_->Seek(target);
  return 0;
}

// --- status, capability and info ---------------------------------------------

unsigned WaveAudioDevice::Status(const MciCommand& command, std::string& reply) const {
  // The whole sound is track 1, so any other track is refused whatever the item.
  if (command.Has(MciKeyword::Track) && command.Value(MciKeyword::Track).number != 1) return MCIERR_OUT_OF_RANGE;
  // The element is held for the whole answer, because format may refer into it.
  const std::shared_ptr<WaveElement> element = transport_->Element();
  const WaveFormat& format = element->Format();
  switch (command.item) {
    case MciItem::Position:
      reply = FromFrame(transport_->Position());
      return 0;
    case MciItem::Length:
      reply = FromFrame(element->Frames());
      return 0;
    case MciItem::Mode:
      reply = ModeName(transport_->Mode());
      return 0;
    case MciItem::Ready:
    case MciItem::MediaPresent:
      reply = "true";
      return 0;
    case MciItem::TimeFormat:
      reply = MciTimeFormatName(timeFormat_);
      return 0;
    case MciItem::NumberOfTracks:
    case MciItem::CurrentTrack:
      reply = "1";
      return 0;
    case MciItem::StartPosition:
      reply = FromFrame(0);
      return 0;
    case MciItem::Channels:
      reply = std::to_string(format.channels);
      return 0;
    case MciItem::SamplesPerSec:
      reply = std::to_string(format.samplesPerSec);
      return 0;
    case MciItem::BytesPerSec:
      reply = std::to_string(format.AvgBytesPerSec());
      return 0;
    case MciItem::BitsPerSample:
      reply = std::to_string(format.BitsPerSample());
      return 0;
    case MciItem::Alignment:
      reply = std::to_string(format.BlockAlign());
      return 0;
    case MciItem::FormatTag:
      // SetFormat reads both forms, the word and the decimal number, so this reply can be given
      // back to a set command.
      reply = format.FormatTag() == WAVE_FORMAT_PCM ? "pcm" : std::to_string(format.FormatTag());
      return 0;
    default:
      return MCIERR_UNSUPPORTED;
  }
}

unsigned WaveAudioDevice::Capability(const MciCommand& command, std::string& reply) const {
  // The flags are positional and must follow the member order of MciCapabilities.
  static const MciCapabilities kWaveAudio = {"waveaudio", true, true, true, false, true, true, true, false};
  return AnswerCapability(kWaveAudio, command.item, reply);
}

unsigned WaveAudioDevice::Info(const MciCommand& command, std::string& reply) const {
  switch (command.item) {
    case MciItem::Product:
      reply = "JOV300 wave audio";
      return 0;
    case MciItem::File:
      reply = fileName_;
      return 0;
    case MciItem::Input:
      // Empty when there is no capture device: what LINE and MIC record is silence.
      reply = engine_->HasCaptureInput() ? engine_->BackendName() : "";
      return 0;
    case MciItem::Recovery:
      reply = recovery_->Path();
      return 0;
    default:
      return MCIERR_UNSUPPORTED;
  }
}

// --- set --------------------------------------------------------------------

unsigned WaveAudioDevice::Set(const MciCommand& command) {
  static const MciKeyword kFormatKeywords[] = {MciKeyword::Channels,    MciKeyword::SamplesPerSec,
                                               MciKeyword::BytesPerSec, MciKeyword::BitsPerSample,
                                               MciKeyword::Alignment,   MciKeyword::FormatTag};
  static const MciKeyword kUnsupported[] = {MciKeyword::DoorOpen, MciKeyword::DoorClosed, MciKeyword::AudioAllOn,
                                            MciKeyword::AudioAllOff};
  // Checked before anything else, so a command that mixes one of these with a valid setting
  // changes nothing.
  if (command.HasAny(kUnsupported)) return MCIERR_UNSUPPORTED;
  const bool formatGiven = command.HasAny(kFormatKeywords);
  // Parsed into a local and stored only at the end: when SetFormat refuses its part, the time
  // format stays as it was too.
  MciTimeFormat timeFormat = timeFormat_;
  if (command.Has(MciKeyword::TimeFormat)) {
    if (!ParseMciTimeFormat(command.Value(MciKeyword::TimeFormat).text, timeFormat) ||
        timeFormat == MciTimeFormat::Tmsf || timeFormat == MciTimeFormat::Msf) {
      return MCIERR_BAD_TIME_FORMAT;
    }
  } else if (!formatGiven) {
    return MCIERR_MISSING_PARAMETER;
  }
  if (formatGiven) {
    if (unsigned error = SetFormat(command)) return error;
  }
  timeFormat_ = timeFormat;
  return 0;
}

// Lays the given fields over the current format, so "channels 2" alone keeps the rate, bits and
// tag, then checks the result as a whole.
unsigned WaveAudioDevice::SetFormat(const MciCommand& command) {
  const std::shared_ptr<WaveElement> element = transport_->Element();
  const WaveFormat current = element->Format();
  unsigned channels = current.channels;
  unsigned rate = current.samplesPerSec;
  unsigned bits = current.BitsPerSample();
  unsigned tag = current.FormatTag();
  if (command.Has(MciKeyword::Channels)) channels = command.Value(MciKeyword::Channels).number;
  if (command.Has(MciKeyword::SamplesPerSec)) rate = command.Value(MciKeyword::SamplesPerSec).number;
  if (command.Has(MciKeyword::BitsPerSample)) bits = command.Value(MciKeyword::BitsPerSample).number;
  if (command.Has(MciKeyword::FormatTag)) {
    const std::string& text = command.Value(MciKeyword::FormatTag).text;
    std::uint64_t number = 0;
    if (EqualsIgnoringCase(text, "pcm")) {
      tag = WAVE_FORMAT_PCM;
    } else if (ParseDecimal(text, 0xFFFF, number)) {
      tag = static_cast<unsigned>(number);
    } else {
      return MCIERR_BAD_FORMAT;
    }
  }
  WaveFormat format;
  format.channels = channels;
  format.samplesPerSec = rate;
  // EncodingFor comes last and fills in format.encoding, which the byte rate and alignment
  // compared below depend on.
  if (channels < 1 || channels > kMaxRecordChannels || rate < kMinRate || rate > kMaxRate ||
      !EncodingFor(bits, tag, format.encoding)) {
    return MCIERR_BAD_FORMAT;
  }
  // The derived values must agree with the format, as a PCM header's would.
  if ((command.Has(MciKeyword::BytesPerSec) &&
       command.Value(MciKeyword::BytesPerSec).number != format.AvgBytesPerSec()) ||
      (command.Has(MciKeyword::Alignment) && command.Value(MciKeyword::Alignment).number != format.BlockAlign())) {
    // These two values are only compared, never used to work out the others. 16-bit stereo at
    // 22050 has 4 bytes to a frame and 88200 a second, so an alignment of 2 given with it ends
    // here.
    return MCIERR_BAD_FORMAT;
  }
  // Must come before the lock below: naming the format a sound already has succeeds even when that
  // format can no longer change.
  if (format == current) return 0;
  // Only a recording with no frames yet can change format, so there is never any sound to convert.
  if (element->Frames() > 0 || dynamic_cast<RecordedWaveElement*>(element.get()) == nullptr) {
    return MCIERR_FORMAT_LOCKED;
  }
  transport_->ReplaceElement(std::make_shared<RecordedWaveElement>(format));
  return 0;
}

// --- save -------------------------------------------------------------------

// True when a and b name one file (b may be empty: a new element has none).
bool SameFile(const std::string& a, const std::string& b) {
  // Equal names count without looking at the disk, so the file need not exist any more. Otherwise
  // device and inode decide, which finds one file behind two spellings or a link, such as a.wav
  // and ./a.wav; a path that cannot be looked up is another file.
  if (b.empty()) return false;
  if (a == b) return true;
  struct stat one {};
  struct stat two {};
  return stat(a.c_str(), &one) == 0 && stat(b.c_str(), &two) == 0 && one.st_dev == two.st_dev &&
         one.st_ino == two.st_ino;
}

// Writes the element under the name given, or under the device's own. The device takes on the new
// name and format only after the write has succeeded.
unsigned WaveAudioDevice::Save(const MciCommand& command) {
  const std::string path = command.hasFileName ? command.fileName : fileName_;
  if (path.empty()) return MCIERR_FILENAME_REQUIRED;
  // Saved over its own file, a sound keeps that file's format (an AIFF stays
  // AIFF); under a new name it becomes WAV.
  const int keep = SameFile(path, fileName_) ? fileFormat_ : 0;
  int written = 0;
  std::string why;
  // On failure the name, the format and the recovery copy all stay as they were, so the save can
  // be tried again.
  if (unsigned error = SaveWaveElement(*transport_->Element(), path, keep, &written, &why)) {
    SetMciErrorDetail(why);
    return error;
  }
  // Name and format change together, because the next save takes fileFormat_ for the format of the
  // file fileName_ names.
  fileName_ = path;
  fileFormat_ = written;
  // Saved, the copy is not needed; a recording that goes on (or is paused) keeps it for what follows.
  if (const TransportMode mode = transport_->Mode();
      mode != TransportMode::Recording && mode != TransportMode::Paused) {
    recovery_->Discard();
  }
  return 0;
}

}  // namespace

// Builds the element first and the device around it; device is set only on success.
unsigned OpenWaveAudioDevice(const MciOpenRequest& request, std::unique_ptr<MciDevice>& device) {
  const MciCommand& command = *request.command;
  if (command.Has(MciKeyword::Buffer) && command.Value(MciKeyword::Buffer).number == 0) return MCIERR_OUT_OF_RANGE;
  std::unique_ptr<WaveElement> element;
  // Neither case reads a file: the sound starts empty, in kNewElementFormat.
  if (request.isNew || request.simpleDevice) {
    element = std::make_unique<RecordedWaveElement>(kNewElementFormat);
  } else if (unsigned error = OpenWaveFile(request.element, element)) {
    return error;
  }
  // request.element is kept as the file name for a new element too; when it is empty, the first
  // save has to name a file.
  device = std::make_unique<WaveAudioDevice>(request.deviceId, std::move(element), request.element);
  return 0;
}
