// SPDX-License-Identifier: GPL-3.0-or-later
// The sound server's mixer (the PulseAudio protocol, also PipeWire's) as the
// system mixer: MASTER is the volume, balance and mute of the sink the
// program plays to (the one [Devices] AudioOut names, else the default sink),
// LINE and MIC those of the source it records from (AudioIn's, else the
// default source). Where that source has a line and a microphone port, LINE
// and MIC are those ports: the one not in use keeps its level here until the
// input is switched to it; otherwise both are the source itself.
//
// What the server reports (another mixer, the desktop's volume keys, a new
// default device) comes in on the server connection's thread, and the change
// callback tells the program at once.
//
// Thread: as system_mixer.h.
#pragma once

#include <pulse/pulseaudio.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "platform/mixerdev/system_mixer.h"
#include "platform/soundserver/sound_server.h"

class ServerMixer final : public SystemMixer, private SoundServer::Listener {
 public:
  // sink, source: the devices the settings name ("" for the defaults).
  ServerMixer(std::shared_ptr<SoundServer> server, std::string sink, std::string source);
  ~ServerMixer() override;

  std::string Name() const override;
  bool Available() const override;
  bool Has(SystemChannel channel) const override;
  SystemLevels Get(SystemChannel channel) const override;
  void Set(SystemChannel channel, const SystemLevels& levels) override;
  bool HasInputChoice() const override;
  SystemInput Input() const override;
  void SetInput(SystemInput input) override;
  void WaitUntilKnown(std::chrono::milliseconds limit) override;

 private:
  struct Device {
    std::string name;
    std::uint32_t index = PA_INVALID_INDEX;
    bool known = false;
    pa_channel_map map{};
    pa_cvolume volume{};
    bool muted = false;
    pa_cvolume written{};  // what the program last set, so its own echo changes nothing
    bool haveWritten = false;
    int pending = 0;      // the program's writes the server has not yet done
    SystemLevels levels;  // as the program sees volume and muted
    std::string linePort;
    std::string micPort;
    std::string activePort;
  };

  void ServerUp(pa_context* context) override;
  void ServerDown() override;
  static void OnEvent(pa_context* context, pa_subscription_event_type_t type, std::uint32_t index, void* self);
  static void OnServerInfo(pa_context* context, const pa_server_info* info, void* self);
  static void OnSinkInfo(pa_context* context, const pa_sink_info* info, int last, void* self);
  static void OnSourceInfo(pa_context* context, const pa_source_info* info, int last, void* self);
  void AskServer(pa_context* context);  // under the server's lock
  void Answered(bool sink);
  static void TakeLevels(Device& device, const pa_cvolume& volume, bool muted);  // under mutex_
  // Under mutex_: what the server says of a device; a new one starts afresh.
  static void TakeDevice(Device& device, const char* name, std::uint32_t index, const pa_channel_map& map,
                         const pa_cvolume& volume, bool muted);
  std::string FallbackFor(bool sink);                                   // takes mutex_
  static void OnWritten(pa_context* context, int success, void* self);  // the sink or the source asked for has answered
  SystemChannel ActiveInputChannel() const;  // under mutex_: LINE or MIC, whichever port is in use
  void WriteDevice(Device& device, bool sink, const SystemLevels& levels);  // under both locks

  const std::shared_ptr<SoundServer> server_;
  const std::string wantedSink_;
  const std::string wantedSource_;

  mutable std::mutex mutex_;  // what follows; taken after the server's lock, never before
  bool connected_ = false;
  std::string defaultSink_;
  std::string defaultSource_;
  Device sink_;
  Device source_;
  SystemLevels waiting_[2];  // LINE, MIC while their port is not in use
  bool waitingKnown_ = false;
  bool sinkFallbackAsked_ = false;  // the default asked for in place of a missing named device
  bool sourceFallbackAsked_ = false;
  bool sinkAnswered_ = false;    // the sink asked for has answered, found or not
  bool sourceAnswered_ = false;  // and the source
  std::condition_variable answered_;
  std::deque<bool> writes_;  // the program's writes on their way, in order: the sink's (true) or the source's
};

// The level (0..65535) of a server volume, and back: linear in the server's
// own volume scale (the one its mixers show as per cent), 65535 being 100 %.
std::uint32_t LevelOfServerVolume(pa_volume_t volume);
pa_volume_t ServerVolumeOfLevel(std::uint32_t level);
// Left and right levels of a volume, from its loudest channel and balance; and back.
SystemLevels LevelsOfServerVolume(const pa_cvolume& volume, const pa_channel_map& map);
pa_cvolume ServerVolumeOfLevels(std::uint32_t left, std::uint32_t right, const pa_channel_map& map);
