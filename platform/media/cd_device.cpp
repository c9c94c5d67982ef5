// SPDX-License-Identifier: GPL-3.0-or-later
// The cdaudio driver. Sections: the device and its drive; transport
// commands; status, capability and info; set.
#include "platform/media/cd_device.h"

#include <optional>
#include <string>

#include "platform/core/messages.h"
#include "platform/mci/mci.h"
#include "platform/mci/mci_capability.h"
#include "platform/mci/mci_error_detail.h"
#include "platform/mci/mci_time_format.h"
#include "platform/media/cd_drive.h"
#include "platform/media/cd_settings.h"
#include "platform/media/cd_time.h"
#include "platform/media/cd_transport.h"
#include "platform/media/shared_engine.h"
#include "platform/media/transport_commands.h"

namespace {

// Answers the commands of a cdaudio device by joining a drive, the disc it holds and a transport
// fed to the shared audio engine. Commands enter at Execute and reach handlers such as Play,
// Status and Set through the shared switch. A handler that needs a disc calls NeedDisc first,
// which probes the drive and loads a changed disc into the transport. From there on positions are
// sector numbers, and timeFormat_ matters just for reading and printing them.
const char* ModeName(CdPlayMode mode) {
  switch (mode) {
    case CdPlayMode::Playing:
      return "playing";
    case CdPlayMode::Paused:
      return "paused";
    case CdPlayMode::Stopped:
      break;
  }
  return "stopped";
}

// --- the device and its drive -------------------------------------------------

class CdAudioDevice final : public MciDevice {
 public:
  // Members are initialized in the order they are declared, so notices_ and engine_ must stay
  // above transport_, which is built from both. The closing Sync loads a disc that is already in
  // the drive.
  CdAudioDevice(unsigned deviceId, std::unique_ptr<CdDrive> drive)
      : notices_(std::make_shared<MciNoticeSlot>(deviceId)),
        engine_(SharedAudioEngine()),
        transport_(std::make_shared<CdTransport>(notices_, engine_->ManualClock())),
        drive_(std::move(drive)) {
    engine_->AddSource(transport_);
    Sync();
  }

  ~CdAudioDevice() override { Detach(); }

  unsigned Execute(const MciCommand& command, std::string& reply) override;
  void Close() override {
    transport_->Stop();
    Detach();
  }
  MciNoticeSlot& Notices() override { return *notices_; }

 private:
  // Runs from Close and again from the destructor; an empty engine_ marks the source as already
  // removed. Play dereferences engine_, so it must not run after Close.
  void Detach() {
    if (engine_ == nullptr) return;
    engine_->RemoveSource(transport_.get());
    engine_.reset();
  }

  // Asks the drive what it holds now; a disc that went away ends its play as failed.
  void Sync() {
    state_ = drive_->Probe();
    std::shared_ptr<CdSectorSource> disc = state_ == CdDriveState::Ready ? drive_->Disc() : nullptr;
    // Discs are compared by identity: the same object keeps playing through repeated queries,
    // while a new one replaces it. Load comes before the move, which empties disc.
    if (disc != disc_) {
      transport_->Load(disc, MCI_NOTIFY_FAILURE);
      disc_ = std::move(disc);
    }
  }
  // A handler must get 0 from here before it uses Toc or Sector, since those dereference disc_
  // unchecked. A reference or pointer into the table of contents may dangle after a later Sync
  // swaps the disc.
  unsigned NeedDisc() {
    Sync();
    return disc_ != nullptr ? 0u : unsigned{MCIERR_DEVICE_NOT_READY};
  }
  const CdToc& Toc() const { return disc_->Toc(); }
  unsigned Sector(const MciValue& value, std::int32_t& sector) const {
    return ParseCdPosition(timeFormat_, Toc(), value, sector);
  }
  auto SectorReader() const {
    return [this](const MciValue& value, std::int32_t& sector) { return Sector(value, sector); };
  }

  // The command handlers, called from the shared command switch.
  template <typename Device, typename Transport>
  friend unsigned ::ExecuteDeviceCommand(Device&, Transport&, const MciCommand&, std::string&);
  unsigned Play(const MciCommand& command);
  unsigned Seek(const MciCommand& command);
  unsigned Resume(const MciCommand& command);
  unsigned Status(const MciCommand& command, std::string& reply);
  unsigned Capability(const MciCommand& command, std::string& reply) const;
  unsigned Info(const MciCommand& command, std::string& reply);
  unsigned Set(const MciCommand& command);

  std::shared_ptr<MciNoticeSlot> notices_;
  std::shared_ptr<AudioEngine> engine_;
  std::shared_ptr<CdTransport> transport_;
  std::unique_ptr<CdDrive> drive_;
  CdDriveState state_ = CdDriveState::NoDisc;
  std::shared_ptr<CdSectorSource> disc_;
  MciTimeFormat timeFormat_ = MciTimeFormat::Msf;
};

unsigned CdAudioDevice::Execute(const MciCommand& command, std::string& reply) {
  return ExecuteDeviceCommand(*this, *transport_, command, reply);
}

// --- transport commands ---------------------------------------------------------

unsigned CdAudioDevice::Play(const MciCommand& command) {
  if (unsigned error = NeedDisc()) return error;
  std::int32_t start = transport_->Position();
  std::int32_t to = Toc().leadout;
  if (unsigned error = ReadFromTo(command, SectorReader(), start, to)) return error;
  // An equal start and to passes as an empty run. Refusing a larger start also keeps to - start
  // from becoming a huge unsigned count below.
  if (start > to) return MCIERR_OUT_OF_RANGE;
  // Without "from" the play goes on from the very frame the position stands at.
  const std::optional<std::int32_t> from = command.Has(MciKeyword::From) ? std::optional(start) : std::nullopt;
  const std::uint64_t run = transport_->Play(from, to, command.NoticeWindow());
  // The length in frames: sectors 1000 to 1750 are 750 sectors of 588 frames (2352 bytes of 16-bit
  // stereo), so 441000 frames, or ten seconds at 44.1 kHz.
  return FinishRun(*engine_, *transport_, command, run, static_cast<std::uint64_t>(to - start) * kCdFramesPerSector);
}

unsigned CdAudioDevice::Resume(const MciCommand& command) {
  if (unsigned error = NeedDisc()) return error;
  if (!transport_->Resume(command.NoticeWindow())) {
    // Nothing was paused: there is nothing to wait for, so the command is done.
    notices_->PostNow(command.NoticeWindow(), MCI_NOTIFY_SUCCESSFUL);
  }
  return 0;
}

unsigned CdAudioDevice::Seek(const MciCommand& command) {
  if (unsigned error = NeedDisc()) return error;
  std::int32_t target = 0;
  if (unsigned error = ReadSeekTarget(command, Toc().Start(), Toc().leadout, SectorReader(), target)) return error;
  transport_->Seek(target);
  return 0;
}

// --- status, capability and info ---------------------------------------------

unsigned CdAudioDevice::Status(const MciCommand& command, std::string& reply) {
  const bool track = command.Has(MciKeyword::Track);
  if (track && command.item != MciItem::Length && command.item != MciItem::Position && command.item != MciItem::Type)
    return MCIERR_UNSUPPORTED;
  // These items have an answer without a disc too, so they are settled before NeedDisc can fail
  // the command.
  switch (command.item) {
    case MciItem::Mode:
      Sync();
      // The drive's state goes before the transport's, so a play mode is named just when the tray
      // is shut and a disc is in.
      reply = state_ == CdDriveState::TrayOpen ? "open"
              : state_ == CdDriveState::NoDisc ? "not ready"
                                               : ModeName(transport_->Mode());
      return 0;
    case MciItem::MediaPresent:
    case MciItem::Ready:
      Sync();
      reply = disc_ != nullptr ? "true" : "false";
      return 0;
    case MciItem::TimeFormat:
      reply = MciTimeFormatName(timeFormat_);
      return 0;
    default:
      break;
  }
  if (unsigned error = NeedDisc()) return error;
  const CdTrack* numbered = nullptr;
  if (track) {
    numbered = Toc().Find(command.Value(MciKeyword::Track).number);
    if (numbered == nullptr) return MCIERR_OUT_OF_RANGE;
  }
  switch (command.item) {
    case MciItem::NumberOfTracks:
      reply = std::to_string(Toc().tracks.size());
      return 0;
    case MciItem::Length: {
      // A track runs from its start to its End, the whole disc from Start to the leadout. A track
      // from sector 4500 to 19500 gives 15000 sectors, which at 75 a second is 200 seconds.
      const std::int32_t first = numbered != nullptr ? numbered->start : Toc().Start();
      const std::int32_t end = numbered != nullptr ? Toc().End(numbered->number) : Toc().leadout;
      reply = FormatCdLength(timeFormat_, static_cast<std::uint32_t>(end - first));
      return 0;
    }
    case MciItem::Position:
      reply = FormatCdPosition(timeFormat_, Toc(), numbered != nullptr ? numbered->start : transport_->Position());
      return 0;
    case MciItem::StartPosition:
      reply = FormatCdPosition(timeFormat_, Toc(), Toc().Start());
      return 0;
    case MciItem::CurrentTrack:
      reply = std::to_string(Toc().TrackAt(transport_->Position()).number);
      return 0;
    case MciItem::Type:
      // "type track n": whether the track holds sound ("audio") or data ("other").
      if (numbered == nullptr) return MCIERR_MISSING_PARAMETER;
      reply = numbered->audio ? "audio" : "other";
      return 0;
    default:
      return MCIERR_UNSUPPORTED;
  }
}

unsigned CdAudioDevice::Capability(const MciCommand& command, std::string& reply) const {
  // The values are positional and must follow the field order of MciCapabilities. Ejecting is the
  // one answer that depends on the drive; no disc is needed.
  const MciCapabilities cd = {"cdaudio", true, false, false, drive_->CanEject(), false, false, true, false};
  return AnswerCapability(cd, command.item, reply);
}

// The disc's CD-Text: "info cdaudio title" and "info cdaudio performer", of a
// track with "track n"; empty for a disc that gives none.
unsigned CdAudioDevice::Info(const MciCommand& command, std::string& reply) {
  const bool track = command.Has(MciKeyword::Track);
  // The product needs no disc, so it is answered before NeedDisc. Asked of a track, it falls
  // through and is refused.
  if (command.item == MciItem::Product && !track) {
    reply = "JOV300 CD audio: " + drive_->Description();
    return 0;
  }
  if (command.item != MciItem::Title && command.item != MciItem::Performer) return MCIERR_UNSUPPORTED;
  if (unsigned error = NeedDisc()) return error;
  // Text returns a copy and fields points into it, so text must live until reply is filled.
  const CdText text = disc_->Text();
  const CdTextFields* fields = &text.disc;
  if (track) {
    const unsigned number = command.Value(MciKeyword::Track).number;
    // The table of contents decides whether a track exists, because a track without CD-Text is
    // left out of the text but is still on the disc.
    if (Toc().Find(number) == nullptr) return MCIERR_OUT_OF_RANGE;
    fields = &text.Track(number);
  }
  reply = command.item == MciItem::Title ? fields->title : fields->performer;
  return 0;
}

// --- set --------------------------------------------------------------------

unsigned CdAudioDevice::Set(const MciCommand& command) {
  static const MciKeyword kUnsupported[] = {
      MciKeyword::AudioAllOn,  MciKeyword::AudioAllOff,   MciKeyword::Channels,  MciKeyword::SamplesPerSec,
      MciKeyword::BytesPerSec, MciKeyword::BitsPerSample, MciKeyword::Alignment, MciKeyword::FormatTag};
  // Refused before anything changes, so a command that mixes one of these with a time format or a
  // door has no effect at all.
  if (command.HasAny(kUnsupported)) return MCIERR_UNSUPPORTED;
  const bool door = command.Has(MciKeyword::DoorOpen) || command.Has(MciKeyword::DoorClosed);
  // Worked on as a copy and stored at the end, so a door that fails leaves the old format in
  // force.
  MciTimeFormat format = timeFormat_;
  if (command.Has(MciKeyword::TimeFormat)) {
    if (!ParseMciTimeFormat(command.Value(MciKeyword::TimeFormat).text, format) ||
        (format != MciTimeFormat::Tmsf && format != MciTimeFormat::Msf && format != MciTimeFormat::Milliseconds)) {
      return MCIERR_BAD_TIME_FORMAT;
    }
  } else if (!door) {
    return MCIERR_MISSING_PARAMETER;
  }
  if (command.Has(MciKeyword::DoorOpen)) {
    if (!drive_->CanEject()) return MCIERR_UNSUPPORTED;
    // The play is cut short by the tray, not by a failure of the disc.
    transport_->Load(nullptr, MCI_NOTIFY_ABORTED);
    // With disc_ already empty, a Sync that finds no disc sees no change and does not report the
    // play again as failed. If the door does not open, the next Sync loads the disc the drive
    // still gives.
    disc_.reset();
    if (unsigned error = drive_->OpenDoor()) return error;
    Sync();
  } else if (command.Has(MciKeyword::DoorClosed)) {
    if (!drive_->CanEject()) return MCIERR_UNSUPPORTED;
    if (unsigned error = drive_->CloseDoor()) return error;
    Sync();
  }
  timeFormat_ = format;
  return 0;
}

}  // namespace

unsigned OpenCdAudioDevice(const MciOpenRequest& request, std::unique_ptr<MciDevice>& device) {
  if (!request.simpleDevice) return MCIERR_UNSUPPORTED;
  std::unique_ptr<CdDrive> drive;
  std::string report;
  if (unsigned error = OpenCdDrive(ReadCdDriveSetting(), drive, report)) {
    // The code says "damaged"; the report says which file and why.
    SetMciErrorDetail(report);
    return error;
  }
  device = std::make_unique<CdAudioDevice>(request.deviceId, std::move(drive));
  return 0;
}
