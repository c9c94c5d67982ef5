// SPDX-License-Identifier: GPL-3.0-or-later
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

// What the system holds: MASTER then scales nothing here (the system's
// volume does), and the input comes as the system delivers it, once, whether
// LINE, MIC or both are chosen: at the system's level where it holds the
// channel recorded, at the program's own where that one stands in (a card
// without a Line element).
struct SystemHolds {
  bool master = false;
  bool line = false;
  bool mic = false;
};

void ApplyToEngine(const SoftwareMixerState& state, SystemHolds holds) {
  std::array<StereoGain, kSoftChannelCount> gains{};
  for (std::size_t c = 0; c < kSoftChannelCount; ++c) {
    const SoftChannelEntry& channel = kSoftChannels[c];
    StereoGain gain{0.0f, 0.0f};
    if (!state.muted[c]) {
      gain.left = LevelToGain(state.level[c][0], kLevelMaximum);
      gain.right = channel.channels == 2 ? LevelToGain(state.level[c][1], kLevelMaximum) : gain.left;
    }
    gains[c] = gain;
    if (channel.isMaster) {
      SetMasterGain(holds.master ? StereoGain{} : gain);
    } else {
      SetLineGain(channel.line, gain);
    }
  }
  auto on = [&](RecordSource s) { return state.record[static_cast<std::size_t>(s)]; };
  const bool line = on(RecordSource::LineIn);
  const bool mic = on(RecordSource::Mic);
  if (holds.line || holds.mic) {
    // The system's input picks LINE where it is chosen, else MIC (PickSystemInput).
    StereoGain input{};
    if (line && !holds.line) input = gains[static_cast<std::size_t>(SoftChannel::Line)];
    if (!line && mic && !holds.mic) input = gains[static_cast<std::size_t>(SoftChannel::Mic)];
    SetLineGain(AudioLine::Line, input);
    SetLineGain(AudioLine::Mic, StereoGain{});
    SetRecordRoute({line || mic, on(RecordSource::Midi), on(RecordSource::Cd), false});
  } else {
    SetRecordRoute({line, on(RecordSource::Midi), on(RecordSource::Cd), mic});
  }
}

// The system's channel of a panel channel, or Count for the program's own lines.
SystemChannel SystemChannelOf(SoftChannel channel) {
  switch (channel) {
    case SoftChannel::Master:
      return SystemChannel::Master;
    case SoftChannel::Line:
      return SystemChannel::Line;
    case SoftChannel::Mic:
      return SystemChannel::Mic;
    default:
      return SystemChannel::Count;
  }
}

constexpr SoftChannel kSystemChannels[] = {SoftChannel::Master, SoftChannel::Line, SoftChannel::Mic};
static_assert(std::size(kSystemChannels) == static_cast<std::size_t>(SystemChannel::Count));

const SoftControl* FindControl(SoftChannel channel, Role role) {
  for (const SoftControl& control : kControls) {
    if (control.channel == channel && control.role == role) return &control;
  }
  return nullptr;
}

// The input the system records follows the list: LINE where it is chosen,
// else MIC where that is.
void PickSystemInput(SystemMixer& system, const SoftwareMixerState& state) {
  if (!system.Available() || !system.HasInputChoice()) return;
  if (state.record[static_cast<std::size_t>(RecordSource::LineIn)]) {
    system.SetInput(SystemInput::Line);
  } else if (state.record[static_cast<std::size_t>(RecordSource::Mic)]) {
    system.SetInput(SystemInput::Mic);
  }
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

SoftwareMixer::SoftwareMixer(std::unique_ptr<SystemMixer> system) : state_(DefaultMixerState()) {
  std::vector<std::uint32_t> ignored;
  SetSystem(std::move(system), ignored);
}

void SoftwareMixer::SetSystem(std::unique_ptr<SystemMixer> system, std::vector<std::uint32_t>& changedControls) {
  // The old one goes first, outside the lock: its thread may be telling a
  // change just now, which then sees none.
  std::unique_ptr<SystemMixer> old;
  {
    std::lock_guard lock(viewMutex_);
    old = std::move(system_);
  }
  old.reset();
  {
    std::lock_guard lock(viewMutex_);
    system_ = std::move(system);
  }
  const SystemView now = ViewSystem();
  DiffViews(applied_, now, changedControls);
  applied_ = now;
  {
    std::lock_guard lock(viewMutex_);
    told_ = now;
  }
  if (writer_ != nullptr) {  // active: the engine follows at once
    if (system_ != nullptr) PickSystemInput(*system_, state_);
    Apply();
  }
  if (system_ == nullptr) return;
  system_->SetChanged([this] {
    std::vector<std::uint32_t> changed;
    CollectSystemChanges(changed);
    std::function<void(std::uint32_t)> notify;
    {
      std::lock_guard lock(viewMutex_);
      notify = notify_;
    }
    if (notify) {
      for (std::uint32_t control : changed) notify(control);
    }
  });
}

void SoftwareMixer::SetNotify(std::function<void(std::uint32_t)> notify) {
  std::lock_guard lock(viewMutex_);
  notify_ = std::move(notify);
}

std::string SoftwareMixer::SystemName() const { return system_ != nullptr ? system_->Name() : ""; }

// ---- the system's channels ------------------------------------------------

SoftwareMixer::SystemView SoftwareMixer::ViewSystem() const {
  SystemView view;
  if (system_ == nullptr) return view;
  const bool available = system_->Available();
  for (std::size_t i = 0; i < view.owned.size(); ++i) {
    const auto channel = static_cast<SystemChannel>(i);
    view.owned[i] = available && system_->Has(channel);
    if (view.owned[i]) view.levels[i] = system_->Get(channel);
  }
  view.input = available && system_->HasInputChoice() ? system_->Input() : SystemInput::Unknown;
  return view;
}

void SoftwareMixer::DiffViews(const SystemView& before, const SystemView& after, std::vector<std::uint32_t>& changed) {
  for (std::size_t i = 0; i < std::size(kSystemChannels); ++i) {
    const bool switched = before.owned[i] != after.owned[i];
    const SystemLevels& a = before.levels[i];
    const SystemLevels& b = after.levels[i];
    if (switched || a.left != b.left || a.right != b.right) {
      changed.push_back(FindControl(kSystemChannels[i], Role::Volume)->entry.controlId);
    }
    if (switched || a.muted != b.muted) changed.push_back(FindControl(kSystemChannels[i], Role::Mute)->entry.controlId);
  }
}

void SoftwareMixer::CollectSystemChanges(std::vector<std::uint32_t>& changed) {
  std::lock_guard lock(viewMutex_);
  const SystemView now = ViewSystem();
  DiffViews(told_, now, changed);
  told_ = now;
}

bool SoftwareMixer::Owned(SoftChannel channel) const {
  const SystemChannel system = SystemChannelOf(channel);
  return system_ != nullptr && system != SystemChannel::Count && system_->Available() && system_->Has(system);
}

void SoftwareMixer::Apply() {
  SystemHolds holds;
  holds.master = applied_.owned[static_cast<std::size_t>(SystemChannel::Master)];
  holds.line = applied_.owned[static_cast<std::size_t>(SystemChannel::Line)];
  holds.mic = applied_.owned[static_cast<std::size_t>(SystemChannel::Mic)];
  ApplyToEngine(state_, holds);
}

SoftwareMixer::~SoftwareMixer() {
  // The system's thread may be telling a change to this object: it ends
  // first, while everything it uses is still here.
  std::unique_ptr<SystemMixer> system;
  {
    std::lock_guard lock(viewMutex_);
    system = std::move(system_);
  }
  system.reset();
  Deactivate();
}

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
  applied_ = ViewSystem();
  {
    std::lock_guard lock(viewMutex_);
    told_ = applied_;
  }
  if (system_ != nullptr) PickSystemInput(*system_, state_);
  Apply();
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
  const SoftControl& soft = kControls[control];
  ControlValues v = ValuesOf(state_, soft);
  assert(values.size() == v.count);
  if (soft.role != Role::RecordSources && Owned(soft.channel)) {
    const SystemLevels levels = system_->Get(SystemChannelOf(soft.channel));
    if (soft.role == Role::Mute) {
      v.value[0] = levels.muted ? 1u : 0u;
    } else {
      v.value[0] = levels.left;
      if (v.count == 2) v.value[1] = levels.right;
    }
  }
  for (std::size_t i = 0; i < v.count; ++i) values[i] = v.value[i];
}

bool SoftwareMixer::SetValues(std::size_t control, std::span<const std::uint32_t> values) {
  assert(control < std::size(kControls));
  const SoftControl& soft = kControls[control];
  assert(values.size() == ValuesOf(state_, soft).count);
  if (soft.role != Role::RecordSources && Owned(soft.channel)) {
    // The system's own control; the program's value stays as it was, for
    // when the system does not answer.
    const SystemChannel channel = SystemChannelOf(soft.channel);
    SystemLevels levels = system_->Get(channel);
    const SystemLevels before = levels;
    if (soft.role == Role::Mute) {
      levels.muted = values[0] != 0;
    } else {
      levels.left = values[0];
      levels.right = Channels(soft.channel) == 2 ? values[1] : values[0];
    }
    if (levels == before) return false;
    system_->Set(channel, levels);
    std::lock_guard lock(viewMutex_);
    told_.levels[static_cast<std::size_t>(channel)] = system_->Get(channel);  // told by the caller's notice
    return true;
  }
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
  if (soft.role == Role::RecordSources && system_ != nullptr) PickSystemInput(*system_, state_);
  Apply();
  if (writer_ != nullptr) writer_->Changed(state_);
  return true;
}

void SoftwareMixer::Poll(std::vector<std::uint32_t>& changedControls) {
  PollSystem(changedControls);
  PollFile(changedControls);
}

void SoftwareMixer::PollSystem(std::vector<std::uint32_t>& changedControls) {
  if (system_ == nullptr) return;
  const SystemView now = ViewSystem();
  if (now == applied_) return;
  const bool held = applied_.owned != now.owned;
  // An input switched outside the program (another mixer chose the
  // microphone) is the list's choice now.
  if (now.input != applied_.input && now.input != SystemInput::Unknown) {
    SoftwareMixerState next = state_;
    const bool line = now.input == SystemInput::Line;
    auto& record = next.record;
    if (record[static_cast<std::size_t>(RecordSource::LineIn)] != line ||
        record[static_cast<std::size_t>(RecordSource::Mic)] == line) {
      record[static_cast<std::size_t>(RecordSource::LineIn)] = line;
      record[static_cast<std::size_t>(RecordSource::Mic)] = !line;
      state_ = next;
      if (writer_ != nullptr) writer_->Changed(state_);
      for (std::size_t i = 0; i < std::size(kControls); ++i) {
        if (kControls[i].role == Role::RecordSources && HasControl(i))
          changedControls.push_back(kControls[i].entry.controlId);
      }
    }
  }
  applied_ = now;
  if (held) {
    // The system came or went: its own values or the program's now apply.
    Apply();
    PickSystemInput(*system_, state_);
  }
  CollectSystemChanges(changedControls);
}

void SoftwareMixer::PollFile(std::vector<std::uint32_t>& changedControls) {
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
    const bool system = kControls[i].role != Role::RecordSources && Owned(kControls[i].channel);
    if (HasControl(i) && !system && !(ValuesOf(state_, kControls[i]) == ValuesOf(next, kControls[i]))) {
      changedControls.push_back(kControls[i].entry.controlId);
    }
  }
  state_ = next;
  Apply();
}
