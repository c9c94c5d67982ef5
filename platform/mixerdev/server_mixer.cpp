// SPDX-License-Identifier: GPL-3.0-or-later
// Sections: levels and server volumes; the connection; what the server
// reports; what the program reads and sets.
#include "platform/mixerdev/server_mixer.h"

#include <algorithm>
#include <cmath>

namespace {

// Presents one sink and one source of a PulseAudio server as mixer channels with levels from 0 to
// 65535. Server info leads to queries by name, whose answers fill the two Device records; later
// change events refresh them by index. Set and SetInput go the other way: they alter the record at
// once and send the change, and a count of unanswered writes keeps older reports from undoing it.
// mutex_ guards the records, and the setters take the server's lock before it.
constexpr std::uint32_t kFull = 65535;

// Letting go of the reference does not cancel the request: it still runs and its callback is still
// called. The operation is null when the request could not be made.
void Unref(pa_operation* op) {
  if (op != nullptr) pa_operation_unref(op);
}

// The name is searched only when the server gives no type, so a port typed as something else is
// not taken for a line input because of its name.
bool IsLinePort(const pa_source_port_info& port) {
  if (port.type == PA_DEVICE_PORT_TYPE_LINE) return true;
  const std::string name = port.name != nullptr ? port.name : "";
  return port.type == PA_DEVICE_PORT_TYPE_UNKNOWN && name.find("line") != std::string::npos;
}

bool IsMicPort(const pa_source_port_info& port) {
  if (port.type == PA_DEVICE_PORT_TYPE_MIC || port.type == PA_DEVICE_PORT_TYPE_HEADSET) return true;
  const std::string name = port.name != nullptr ? port.name : "";
  return port.type == PA_DEVICE_PORT_TYPE_UNKNOWN && name.find("mic") != std::string::npos;
}

}  // namespace

// --- levels and server volumes ----------------------------------------------

std::uint32_t LevelOfServerVolume(pa_volume_t volume) {
  // Amplification above the norm shows as the full level.
  if (volume >= PA_VOLUME_NORM) return kFull;
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(volume) * kFull + PA_VOLUME_NORM / 2) / PA_VOLUME_NORM);
}

// Both conversions round to the nearest, so a level survives the way there and back: with a norm
// of 65536, level 32768 becomes volume 32769, which reads as 32768 again.
pa_volume_t ServerVolumeOfLevel(std::uint32_t level) {
  level = std::min(level, kFull);
  return static_cast<pa_volume_t>((static_cast<std::uint64_t>(level) * PA_VOLUME_NORM + kFull / 2) / kFull);
}

// The loudest channel gives the louder side and the balance scales the other: loudest 40000 with
// balance -0.5 gives left 40000 and right 20000. A map without left and right channels shows the
// same level on both sides.
SystemLevels LevelsOfServerVolume(const pa_cvolume& volume, const pa_channel_map& map) {
  const std::uint32_t loudest = LevelOfServerVolume(pa_cvolume_max(&volume));
  SystemLevels levels{loudest, loudest, false};
  if (!pa_channel_map_can_balance(&map)) return levels;
  const float balance = pa_cvolume_get_balance(&volume, &map);  // < 0: the right side is quieter
  if (balance < 0) levels.right = static_cast<std::uint32_t>(std::lround(loudest * (1.0f + balance)));
  if (balance > 0) levels.left = static_cast<std::uint32_t>(std::lround(loudest * (1.0f - balance)));
  return levels;
}

// The inverse of LevelsOfServerVolume: left 40000 and right 10000 set every channel to 40000, then
// a balance of -0.75 lowers the right to a quarter. Equal sides return early, which also keeps
// zero out of the divisions.
pa_cvolume ServerVolumeOfLevels(std::uint32_t left, std::uint32_t right, const pa_channel_map& map) {
  pa_cvolume volume;
  const std::uint32_t loudest = std::max(left, right);
  pa_cvolume_set(&volume, map.channels, ServerVolumeOfLevel(loudest));
  if (loudest == 0 || left == right || !pa_channel_map_can_balance(&map)) return volume;
  const float balance =
      left > right ? -(1.0f - static_cast<float>(right) / left) : 1.0f - static_cast<float>(left) / right;
  pa_cvolume_set_balance(&volume, &map, balance);
  return volume;
}

// --- the connection -----------------------------------------------------------

ServerMixer::ServerMixer(std::shared_ptr<SoundServer> server, std::string sink, std::string source)
    : server_(std::move(server)), wantedSink_(std::move(sink)), wantedSource_(std::move(source)) {
  server_->AddListener(this);
}

ServerMixer::~ServerMixer() { server_->RemoveListener(this); }

void ServerMixer::ServerUp(pa_context* context) {
  // Subscribing comes before the first question, so a change made while the answers are on their
  // way is reported too.
  pa_context_set_subscribe_callback(context, &ServerMixer::OnEvent, this);
  const auto mask = static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SOURCE |
                                                        PA_SUBSCRIPTION_MASK_SERVER);
  Unref(pa_context_subscribe(context, mask, nullptr, nullptr));
  {
    std::lock_guard lock(mutex_);
    connected_ = true;
  }
  AskServer(context);
}

void ServerMixer::ServerDown() {
  {
    std::lock_guard lock(mutex_);
    connected_ = false;
    sinkAnswered_ = sourceAnswered_ = false;
    // The queue and the pending counts in the two records are cleared together. A count left above
    // zero would make TakeLevels refuse all reports after a reconnection. waiting_ is kept, so the
    // level of the inactive input outlasts the break.
    writes_.clear();
    sink_ = Device{};
    source_ = Device{};
  }
  NotifyChanged();
}

void ServerMixer::AskServer(pa_context* context) {
  Unref(pa_context_get_server_info(context, &ServerMixer::OnServerInfo, this));
}

// --- what the server reports ----------------------------------------------------

void ServerMixer::OnEvent(pa_context* context, pa_subscription_event_type_t type, std::uint32_t index, void* data) {
  auto* self = static_cast<ServerMixer*>(data);
  const auto facility = type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
  std::uint32_t sink = PA_INVALID_INDEX;
  std::uint32_t source = PA_INVALID_INDEX;
  {
    // The indexes are copied out so that the lock is not held while requests are made. Changes to
    // other sinks and sources are ignored.
    std::lock_guard lock(self->mutex_);
    sink = self->sink_.index;
    source = self->source_.index;
  }
  if (facility == PA_SUBSCRIPTION_EVENT_SERVER ||
      (type & PA_SUBSCRIPTION_EVENT_TYPE_MASK) != PA_SUBSCRIPTION_EVENT_CHANGE) {
    self->AskServer(context);  // a new default, or a device that came or went
  } else if (facility == PA_SUBSCRIPTION_EVENT_SINK && index == sink) {
    Unref(pa_context_get_sink_info_by_index(context, index, &ServerMixer::OnSinkInfo, self));
  } else if (facility == PA_SUBSCRIPTION_EVENT_SOURCE && index == source) {
    Unref(pa_context_get_source_info_by_index(context, index, &ServerMixer::OnSourceInfo, self));
  }
}

void ServerMixer::OnServerInfo(pa_context* context, const pa_server_info* info, void* data) {
  auto* self = static_cast<ServerMixer*>(data);
  if (info == nullptr) return;
  {
    std::lock_guard lock(self->mutex_);
    self->defaultSink_ = info->default_sink_name != nullptr ? info->default_sink_name : "";
    self->defaultSource_ = info->default_source_name != nullptr ? info->default_source_name : "";
    // Each new round of questions may fall back to the default once more.
    self->sinkFallbackAsked_ = self->sourceFallbackAsked_ = false;
  }
  // The named device where it exists, else the default: asked by name, the
  // wanted one first; a missing one answers with nothing.
  const std::string sink = self->wantedSink_.empty() ? self->defaultSink_ : self->wantedSink_;
  const std::string source = self->wantedSource_.empty() ? self->defaultSource_ : self->wantedSource_;
  Unref(pa_context_get_sink_info_by_name(context, sink.c_str(), &ServerMixer::OnSinkInfo, self));
  Unref(pa_context_get_source_info_by_name(context, source.c_str(), &ServerMixer::OnSourceInfo, self));
}

// The caller holds mutex_. A report dropped here is not missed, because OnWritten asks for the
// device again when its count reaches zero.
void ServerMixer::TakeLevels(Device& d, const pa_cvolume& volume, bool muted) {
  // While the program's own changes are on their way, what the server says
  // is older than what the program set: it stands until the last is done.
  if (d.pending > 0) return;
  d.volume = volume;
  d.muted = muted;
  // The program's own setting coming back changes nothing it shows.
  if (!d.haveWritten || !pa_cvolume_equal(&d.written, &d.volume)) {
    // Levels the program set are kept while the server repeats their volume, since converting back
    // can lose detail: on a mono device 40000 and 10000 go out as 40000 alone, yet both sides
    // still show what was set. A different volume came from elsewhere and ends that.
    d.levels = LevelsOfServerVolume(d.volume, d.map);
    d.haveWritten = false;
  }
  d.levels.muted = d.muted;
}

// One queue serves both devices, and its front entry tells whose write was answered. A Set that
// changes volume and mute of the sink queues two entries; only the second answer brings the count
// to zero and asks for the sink again. A refused write counts as well, and the new query then
// brings back the server's real value.
void ServerMixer::OnWritten(pa_context* context, int, void* data) {
  auto* self = static_cast<ServerMixer*>(data);
  bool sinkDone = false;
  bool sourceDone = false;
  std::uint32_t sink = PA_INVALID_INDEX;
  std::uint32_t source = PA_INVALID_INDEX;
  {
    std::lock_guard lock(self->mutex_);
    // The server answers the writes in the order they were made.
    if (self->writes_.empty()) return;
    const bool ofSink = self->writes_.front();
    self->writes_.pop_front();
    Device& d = ofSink ? self->sink_ : self->source_;
    // A device that replaced another starts with a count of zero while entries of the former one
    // may still be queued; the check keeps the count from wrapping or going negative.
    if (d.pending > 0 && --d.pending == 0) (ofSink ? sinkDone : sourceDone) = true;
    sink = self->sink_.index;
    source = self->source_.index;
  }
  // The server's word again, which another mixer may have changed meanwhile.
  if (sinkDone) Unref(pa_context_get_sink_info_by_index(context, sink, &ServerMixer::OnSinkInfo, self));
  if (sourceDone) Unref(pa_context_get_source_info_by_index(context, source, &ServerMixer::OnSourceInfo, self));
}

// The device asked for by name is not there: the default one stands in,
// asked for once; "" when there is nothing more to ask.
std::string ServerMixer::FallbackFor(bool sink) {
  std::lock_guard lock(mutex_);
  const std::string& wanted = sink ? wantedSink_ : wantedSource_;
  const std::string& standIn = sink ? defaultSink_ : defaultSource_;
  bool& asked = sink ? sinkFallbackAsked_ : sourceFallbackAsked_;
  // Without the asked flag, a default that is missing too would lead from the failed answer back
  // to here without end.
  if (wanted.empty() || asked || standIn.empty() || standIn == wanted) return "";
  asked = true;
  return standIn;
}

// The caller holds mutex_. A new name clears the record, so pending writes, ports and levels of
// the former device do not carry over; the same name keeps them through a refresh. The map is
// stored before TakeLevels, which converts with it.
void ServerMixer::TakeDevice(Device& d, const char* name, std::uint32_t index, const pa_channel_map& map,
                             const pa_cvolume& volume, bool muted) {
  if (d.name != name) d = Device{};
  d.name = name;
  d.index = index;
  d.known = true;
  d.map = map;
  TakeLevels(d, volume, muted);
}

void ServerMixer::OnSinkInfo(pa_context* context, const pa_sink_info* info, int last, void* data) {
  auto* self = static_cast<ServerMixer*>(data);
  if (last < 0 && info == nullptr) {
    const std::string fallback = self->FallbackFor(true);
    if (!fallback.empty()) {
      Unref(pa_context_get_sink_info_by_name(context, fallback.c_str(), &ServerMixer::OnSinkInfo, self));
    } else {
      self->Answered(true);
    }
    return;
  }
  // The call that ends a successful list carries no device.
  if (info == nullptr) return;
  {
    std::lock_guard lock(self->mutex_);
    TakeDevice(self->sink_, info->name, info->index, info->channel_map, info->volume, info->mute != 0);
  }
  // Both calls come after the lock is released: Answered takes mutex_ itself, and so does Get if
  // the notification leads to it.
  self->Answered(true);
  self->NotifyChanged();
}

void ServerMixer::OnSourceInfo(pa_context* context, const pa_source_info* info, int last, void* data) {
  auto* self = static_cast<ServerMixer*>(data);
  if (last < 0 && info == nullptr) {
    const std::string fallback = self->FallbackFor(false);
    if (!fallback.empty()) {
      Unref(pa_context_get_source_info_by_name(context, fallback.c_str(), &ServerMixer::OnSourceInfo, self));
    } else {
      self->Answered(false);
    }
    return;
  }
  if (info == nullptr) return;
  {
    std::lock_guard lock(self->mutex_);
    Device& d = self->source_;
    TakeDevice(d, info->name, info->index, info->channel_map, info->volume, info->mute != 0);
    // The ports are collected anew from each report, and the first match of each kind wins. The
    // names are copied, because info is valid only during the callback.
    d.linePort.clear();
    d.micPort.clear();
    for (std::uint32_t i = 0; i < info->n_ports; ++i) {
      const pa_source_port_info& port = *info->ports[i];
      if (d.linePort.empty() && IsLinePort(port)) d.linePort = port.name;
      if (d.micPort.empty() && IsMicPort(port)) d.micPort = port.name;
    }
    d.activePort = info->active_port != nullptr ? info->active_port->name : "";
    // The first time both inputs are seen, each starts from the source's present level: slot 0 is
    // the line, slot 1 the microphone. Later reports leave both slots alone, or they would
    // overwrite a level kept for the inactive input.
    if (!self->waitingKnown_ && !d.linePort.empty() && !d.micPort.empty()) {
      self->waiting_[0] = self->waiting_[1] = d.levels;
      self->waitingKnown_ = true;
    }
  }
  self->Answered(false);
  self->NotifyChanged();
}

void ServerMixer::Answered(bool sink) {
  {
    std::lock_guard lock(mutex_);
    (sink ? sinkAnswered_ : sourceAnswered_) = true;
  }
  answered_.notify_all();
}

// Returns nothing on a timeout, and failed queries end the wait too, so Available has to be asked
// afterwards. Calling it from a callback that delivers the answers would hold up the very answers
// it waits for.
void ServerMixer::WaitUntilKnown(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  answered_.wait_for(lock, limit, [&] { return !connected_ || (sinkAnswered_ && sourceAnswered_); });
}

// --- what the program reads and sets ---------------------------------------------

std::string ServerMixer::Name() const {
  std::lock_guard lock(mutex_);
  return "server " + (sink_.known ? sink_.name : std::string("(none)")) + " / " +
         (source_.known ? source_.name : std::string("(none)"));
}

bool ServerMixer::Available() const {
  std::lock_guard lock(mutex_);
  // The source is not required: a server with a sink alone is enough.
  return connected_ && sink_.known;
}

bool ServerMixer::Has(SystemChannel channel) const {
  std::lock_guard lock(mutex_);
  return channel == SystemChannel::Master ? sink_.known : source_.known;
}

// Takes no lock, so the caller must hold mutex_. Any active port other than the microphone's
// counts as the line.
SystemChannel ServerMixer::ActiveInputChannel() const {
  if (!source_.micPort.empty() && source_.activePort == source_.micPort) return SystemChannel::Mic;
  return SystemChannel::Line;
}

SystemLevels ServerMixer::Get(SystemChannel channel) const {
  std::lock_guard lock(mutex_);
  if (channel == SystemChannel::Master) return sink_.levels;
  // Only a source with both ports has two separate levels. Otherwise line and microphone both show
  // the source's own.
  const bool choice = !source_.linePort.empty() && !source_.micPort.empty();
  if (choice && channel != ActiveInputChannel()) return waiting_[channel == SystemChannel::Mic ? 1 : 0];
  return source_.levels;
}

// The caller holds the server's lock and mutex_. Volume and mute are separate requests, each sent
// only when it differs from the record, so muting at an unchanged level makes one request and
// raises the count by one.
void ServerMixer::WriteDevice(Device& device, bool sink, const SystemLevels& levels) {
  pa_context* context = server_->Context();
  if (context == nullptr || !device.known) return;
  const pa_cvolume volume = ServerVolumeOfLevels(levels.left, levels.right, device.map);
  if (!pa_cvolume_equal(&volume, &device.volume)) {
    pa_operation* op = sink ? pa_context_set_sink_volume_by_index(context, device.index, &volume, &OnWritten, this)
                            : pa_context_set_source_volume_by_index(context, device.index, &volume, &OnWritten, this);
    // A request that was not made gets no answer; counting it would leave the count above zero and
    // shut out later reports. The entry is queued in the order of the requests, on which OnWritten
    // relies.
    if (op != nullptr) {
      ++device.pending;
      writes_.push_back(sink);
    }
    Unref(op);
    device.volume = volume;
    device.written = volume;
    device.haveWritten = true;
  }
  if (levels.muted != device.muted) {
    pa_operation* op = sink
                           ? pa_context_set_sink_mute_by_index(context, device.index, levels.muted, &OnWritten, this)
                           : pa_context_set_source_mute_by_index(context, device.index, levels.muted, &OnWritten, this);
    if (op != nullptr) {
      ++device.pending;
      writes_.push_back(sink);
    }
    Unref(op);
    device.muted = levels.muted;
  }
  // Stored even when nothing was sent, since different levels can come to the same server volume.
  device.levels = levels;
}

void ServerMixer::Set(SystemChannel channel, const SystemLevels& levels) {
  // The server's lock comes first here and in SetInput; taking the two in opposite orders on two
  // threads could deadlock.
  SoundServer::Lock serverLock(*server_);
  std::lock_guard lock(mutex_);
  if (channel == SystemChannel::Master) {
    WriteDevice(sink_, true, levels);
    return;
  }
  const bool choice = !source_.linePort.empty() && !source_.micPort.empty();
  if (choice && channel != ActiveInputChannel()) {
    // The inactive input has no volume of its own on the server, so its level waits here until
    // SetInput switches to it.
    waiting_[channel == SystemChannel::Mic ? 1 : 0] = levels;
    return;
  }
  WriteDevice(source_, false, levels);
}

bool ServerMixer::HasInputChoice() const {
  std::lock_guard lock(mutex_);
  return !source_.linePort.empty() && !source_.micPort.empty();
}

SystemInput ServerMixer::Input() const {
  std::lock_guard lock(mutex_);
  if (source_.linePort.empty() || source_.micPort.empty()) return SystemInput::Unknown;
  if (source_.activePort == source_.linePort) return SystemInput::Line;
  if (source_.activePort == source_.micPort) return SystemInput::Mic;
  // Another active port is Unknown here, although ActiveInputChannel treats it as the line.
  return SystemInput::Unknown;
}

void ServerMixer::SetInput(SystemInput input) {
  SoundServer::Lock serverLock(*server_);
  std::lock_guard lock(mutex_);
  pa_context* context = server_->Context();
  if (context == nullptr || input == SystemInput::Unknown || source_.linePort.empty() || source_.micPort.empty())
    return;
  const std::string& port = input == SystemInput::Line ? source_.linePort : source_.micPort;
  // Returning here also protects the slots: going on would store the present level as that of the
  // wrong input.
  if (port == source_.activePort) return;
  // The channel leaving keeps its level here; the one coming takes its own.
  const std::size_t leaving = ActiveInputChannel() == SystemChannel::Mic ? 1 : 0;
  waiting_[leaving] = source_.levels;
  Unref(pa_context_set_source_port_by_index(context, source_.index, port.c_str(), nullptr, nullptr));
  // Set without waiting for the server, so a Get or Set that follows at once already goes to the
  // new input.
  source_.activePort = port;
  WriteDevice(source_, false, waiting_[1 - leaving]);
}
