// Sections: the line and control tables; reading the settings; the values;
// bringing the engine in line; noticing other processes' changes.
#include "platform/mixerdev/software_mixer.h"

#include <array>
#include <cassert>
#include <cctype>

#include "platform/core/config_dir.h"
#include "platform/media/record_route.h"
#include "platform/mixerdev/level_taper.h"
#include "platform/profile/profile.h"

namespace {

// ---- tables ---------------------------------------------------------------

enum : std::uint32_t {
  kSpeakersLine = 0x0100,
  kSynthesizerLine,
  kWaveLine,
  kCdLine,
  kAuxiliaryLine,
  kMicrophoneLine,
  kWaveInLine = 0x0200,
  kRecordLineInLine,
  kRecordMidiLine,
  kRecordCdLine,
  kRecordMicLine,
};

constexpr std::uint32_t Channels(SoftChannel channel) { return SoftChannelInfo(channel).channels; }

const MixerLineEntry kLines[] = {
    {0, kNoSource, kSpeakersLine, MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, Channels(SoftChannel::Master), "Speakers",
     "Speakers"},
    {0, 0, kSynthesizerLine, MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER, Channels(SoftChannel::Midi), "Synthesizer",
     "MIDI Synthesizer"},
    {0, 1, kWaveLine, MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, Channels(SoftChannel::Wave), "Wave", "Wave Out"},
    {0, 2, kCdLine, MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC, Channels(SoftChannel::Cd), "CD Audio", "CD Audio"},
    {0, 3, kAuxiliaryLine, MIXERLINE_COMPONENTTYPE_SRC_AUXILIARY, Channels(SoftChannel::Line), "Auxiliary",
     "Auxiliary (Line)"},
    {0, 4, kMicrophoneLine, MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE, Channels(SoftChannel::Mic), "Microphone",
     "Microphone"},
    {1, kNoSource, kWaveInLine, MIXERLINE_COMPONENTTYPE_DST_WAVEIN, 2, "Wave In", "Wave In"},
    {1, 0, kRecordLineInLine, MIXERLINE_COMPONENTTYPE_SRC_LINE, 2, "Line-In", "Line-In"},
    {1, 1, kRecordMidiLine, MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER, 2, "MIDI", "MIDI (Mixer Out)"},
    {1, 2, kRecordCdLine, MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC, 2, "Audio CD", "Audio CD"},
    {1, 3, kRecordMicLine, MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE, 1, "MIC", "Microphone"},
};

enum class Role { Volume, Mute, RecordSources };
enum class Presence { Always, MuxOnly, MixerOnly };

struct SoftControl {
  MixerControlEntry entry;
  Role role;
  SoftChannel channel;  // of a volume or mute
  Presence presence;
};

constexpr std::uint32_t kVolume = MIXERCONTROL_CONTROLTYPE_VOLUME;
constexpr std::uint32_t kMute = MIXERCONTROL_CONTROLTYPE_MUTE;
constexpr std::uint32_t kUniform = MIXERCONTROL_CONTROLF_UNIFORM;
constexpr std::uint32_t kUniformList = MIXERCONTROL_CONTROLF_UNIFORM | MIXERCONTROL_CONTROLF_MULTIPLE;
constexpr std::uint32_t kItems = kRecordSourceCount;
constexpr std::uint32_t kMax = kLevelMaximum;

// Identifiers start at 1 so that a zeroed control record matches none.
// clang-format off
const SoftControl kControls[] = {
  // line, id, type, flags, items, short name, name, minimum, maximum, steps
  {{kSpeakersLine,     1, kVolume, 0,        0, "Volume", "Master Volume",     0, kMax, kMax}, Role::Volume, SoftChannel::Master, Presence::Always},
  {{kSpeakersLine,     2, kMute,   kUniform, 0, "Mute",   "Master Mute",       0, 1,    0},    Role::Mute,   SoftChannel::Master, Presence::Always},
  {{kSynthesizerLine,  3, kVolume, 0,        0, "Volume", "MIDI Volume",       0, kMax, kMax}, Role::Volume, SoftChannel::Midi,   Presence::Always},
  {{kSynthesizerLine,  4, kMute,   kUniform, 0, "Mute",   "MIDI Mute",         0, 1,    0},    Role::Mute,   SoftChannel::Midi,   Presence::Always},
  {{kWaveLine,         5, kVolume, 0,        0, "Volume", "Wave Volume",       0, kMax, kMax}, Role::Volume, SoftChannel::Wave,   Presence::Always},
  {{kWaveLine,         6, kMute,   kUniform, 0, "Mute",   "Wave Mute",         0, 1,    0},    Role::Mute,   SoftChannel::Wave,   Presence::Always},
  {{kCdLine,           7, kVolume, 0,        0, "Volume", "CD Volume",         0, kMax, kMax}, Role::Volume, SoftChannel::Cd,     Presence::Always},
  {{kCdLine,           8, kMute,   kUniform, 0, "Mute",   "CD Mute",           0, 1,    0},    Role::Mute,   SoftChannel::Cd,     Presence::Always},
  {{kAuxiliaryLine,    9, kVolume, 0,        0, "Volume", "Line Volume",       0, kMax, kMax}, Role::Volume, SoftChannel::Line,   Presence::Always},
  {{kAuxiliaryLine,   10, kMute,   kUniform, 0, "Mute",   "Line Mute",         0, 1,    0},    Role::Mute,   SoftChannel::Line,   Presence::Always},
  {{kMicrophoneLine,  11, kVolume, 0,        0, "Volume", "Microphone Volume", 0, kMax, kMax}, Role::Volume, SoftChannel::Mic,    Presence::Always},
  {{kMicrophoneLine,  12, kMute,   kUniform, 0, "Mute",   "Microphone Mute",   0, 1,    0},    Role::Mute,   SoftChannel::Mic,    Presence::Always},
  {{kWaveInLine, 13, MIXERCONTROL_CONTROLTYPE_MUX,   kUniformList, kItems, "Rec Source",  "Recording Source",  0, 1, 0},
   Role::RecordSources, SoftChannel::Count, Presence::MuxOnly},
  {{kWaveInLine, 14, MIXERCONTROL_CONTROLTYPE_MIXER, kUniformList, kItems, "Rec Sources", "Recording Sources", 0, 1, 0},
   Role::RecordSources, SoftChannel::Count, Presence::MixerOnly},
};
// clang-format on

// Item names in the driver's order; the list names its second item for what
// a multiplexer picks (the mix of what plays) or a list adds (the synthesizer).
const char* const kMuxItemNames[] = {"Line-In", "Mixer Out", "Audio CD", "MIC"};
const char* const kMixerItemNames[] = {"Line-In", "MIDI", "Audio CD", "MIC"};
static_assert(std::size(kMuxItemNames) == kRecordSourceCount);
static_assert(std::size(kMixerItemNames) == kRecordSourceCount);

const char* const kSettingsSection = "Devices";
const char* const kRecordSelectKey = "RecordSelect";

// ---- values ---------------------------------------------------------------

// Values of one control as the front exchanges them: per side of a fader,
// one for a switch, per item of the list.
struct ControlValues {
  std::array<std::uint32_t, kRecordSourceCount> value{};
  std::size_t count = 0;
  bool operator==(const ControlValues&) const = default;
};

ControlValues ValuesOf(const SoftwareMixerState& state, const SoftControl& control) {
  ControlValues v;
  const std::size_t c = static_cast<std::size_t>(control.channel);
  switch (control.role) {
    case Role::Volume:
      v.count = Channels(control.channel);
      for (std::size_t side = 0; side < v.count; ++side) v.value[side] = state.level[c][side];
      break;
    case Role::Mute:
      v.count = 1;
      v.value[0] = state.muted[c] ? 1u : 0u;
      break;
    case Role::RecordSources:
      v.count = kRecordSourceCount;
      for (std::size_t s = 0; s < kRecordSourceCount; ++s) v.value[s] = state.record[s] ? 1u : 0u;
      break;
  }
  return v;
}

// ---- the engine -----------------------------------------------------------

void ApplyToEngine(const SoftwareMixerState& state) {
  for (std::size_t c = 0; c < kSoftChannelCount; ++c) {
    const SoftChannelEntry& channel = kSoftChannels[c];
    StereoGain gain{0.0f, 0.0f};
    if (!state.muted[c]) {
      gain.left = LevelToGain(state.level[c][0], kLevelMaximum);
      gain.right = channel.channels == 2 ? LevelToGain(state.level[c][1], kLevelMaximum) : gain.left;
    }
    if (channel.isMaster) {
      SetMasterGain(gain);
    } else {
      SetLineGain(channel.line, gain);
    }
  }
  auto on = [&](RecordSource s) { return state.record[static_cast<std::size_t>(s)]; };
  SetRecordRoute({on(RecordSource::LineIn), on(RecordSource::Midi), on(RecordSource::Cd), on(RecordSource::Mic)});
}

}  // namespace

RecordSelect ReadRecordSelect(const std::string& settingsFile) {
  char buffer[16];
  // The program's own MIDI and CD lines can be recorded together with the
  // input, so the built-in mixer offers several sources at once unless told.
  GetPrivateProfileString(kSettingsSection, kRecordSelectKey, "MIXER", buffer, sizeof buffer, settingsFile.c_str());
  std::string text = buffer;
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text == "MUX" ? RecordSelect::Mux : RecordSelect::Mixer;
}

SoftwareMixer::SoftwareMixer() : state_(DefaultMixerState()) {}

SoftwareMixer::~SoftwareMixer() { Deactivate(); }

void SoftwareMixer::Activate() {
  Deactivate();  // what an earlier use left unwritten goes to disk before the file is read
  const std::string directory = ConfigDirectory();
  stateFile_ = directory + "/mixer.ini";
  recordSelect_ = ReadRecordSelect(directory + "/jov.ini");
  watch_ = std::make_unique<FileWatch>(stateFile_);
  const SoftwareMixerState stored = ReadMixerState(stateFile_, DefaultMixerState());
  writer_ = std::make_unique<MixerStateWriter>(stateFile_, stored);
  state_ = stored;
  if (recordSelect_ == RecordSelect::Mux) KeepOneRecordSource(state_);
  ApplyToEngine(state_);
}

void SoftwareMixer::Deactivate() {
  writer_.reset();  // flushes
  watch_.reset();
}

std::size_t SoftwareMixer::LineCount() const { return std::size(kLines); }

const MixerLineEntry& SoftwareMixer::Line(std::size_t index) const {
  assert(index < std::size(kLines));
  return kLines[index];
}

std::size_t SoftwareMixer::ControlCount() const { return std::size(kControls); }

const MixerControlEntry& SoftwareMixer::Control(std::size_t index) const {
  assert(index < std::size(kControls));
  return kControls[index].entry;
}

bool SoftwareMixer::HasControl(std::size_t index) const {
  assert(index < std::size(kControls));
  switch (kControls[index].presence) {
    case Presence::Always:
      return true;
    case Presence::MuxOnly:
      return recordSelect_ == RecordSelect::Mux;
    case Presence::MixerOnly:
      return recordSelect_ == RecordSelect::Mixer;
  }
  return false;
}

const char* SoftwareMixer::ItemName(std::size_t control, std::uint32_t item) const {
  assert(control < std::size(kControls) && kControls[control].role == Role::RecordSources);
  assert(item < kRecordSourceCount);
  return kControls[control].presence == Presence::MuxOnly ? kMuxItemNames[item] : kMixerItemNames[item];
}

void SoftwareMixer::GetValues(std::size_t control, std::span<std::uint32_t> values) const {
  assert(control < std::size(kControls));
  const ControlValues v = ValuesOf(state_, kControls[control]);
  assert(values.size() == v.count);
  for (std::size_t i = 0; i < v.count; ++i) values[i] = v.value[i];
}

bool SoftwareMixer::SetValues(std::size_t control, std::span<const std::uint32_t> values) {
  assert(control < std::size(kControls));
  const SoftControl& soft = kControls[control];
  assert(values.size() == ValuesOf(state_, soft).count);
  SoftwareMixerState next = state_;
  const std::size_t c = static_cast<std::size_t>(soft.channel);
  switch (soft.role) {
    case Role::Volume:
      next.level[c][0] = values[0];
      next.level[c][1] = Channels(soft.channel) == 2 ? values[1] : values[0];
      break;
    case Role::Mute:
      next.muted[c] = values[0] != 0;
      break;
    case Role::RecordSources:
      for (std::size_t s = 0; s < kRecordSourceCount; ++s) next.record[s] = values[s] != 0;
      break;
  }
  if (next == state_) return false;
  // The value takes effect at once, and even when mixer.ini cannot be
  // written, as a card's register would; only its keeping across a restart is lost.
  state_ = next;
  ApplyToEngine(state_);
  if (writer_ != nullptr) writer_->Changed(state_);
  return true;
}

void SoftwareMixer::Poll(std::vector<std::uint32_t>& changedControls) {
  if (watch_ == nullptr || writer_ == nullptr || !watch_->Changed()) return;
  const FileSignature now = SignatureOf(stateFile_);
  // A file that went away keeps the values as they are, as does a key that
  // is missing or malformed; the mixer's own write is no change.
  if (!now.exists || now == writer_->LastWritten()) return;
  // Only what the other process changed in the file is taken, so a change of
  // ours not yet written is kept.
  const SoftwareMixerState disk = writer_->Disk();
  const SoftwareMixerState stored = ReadMixerState(stateFile_, disk);
  SoftwareMixerState next = MergeMixerStateChanges(state_, disk, stored);
  if (recordSelect_ == RecordSelect::Mux && !(next.record == state_.record)) KeepOneRecordSource(next);
  writer_->Rebase(stored, next);
  if (next == state_) return;
  for (std::size_t i = 0; i < std::size(kControls); ++i) {
    if (HasControl(i) && !(ValuesOf(state_, kControls[i]) == ValuesOf(next, kControls[i]))) {
      changedControls.push_back(kControls[i].entry.controlId);
    }
  }
  state_ = next;
  ApplyToEngine(state_);
}
