// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/mixerdev/mixer_factory.h"

#include <cstdio>
#include <new>

#include "platform/core/config_dir.h"
#include "platform/mixerdev/card_mixer.h"
#include "platform/mixerdev/mixer_choice.h"
#include "platform/mixerdev/server_mixer.h"
#include "platform/mixerdev/software_mixer.h"
#include "platform/profile/profile.h"
#include "platform/soundserver/server_devices.h"

namespace {

// Builds the program's mixer device from the settings file. CreateMixerBackends reads the choice,
// opens the system mixer it asks for and hands that, or null, to a SoftwareMixer. The functions on
// the way append what failed to one report string, each piece ending in "; " so that pieces and a
// closing phrase can be joined. This limit bounds both the wait for a server's answer and the
// later wait for its mixer's state.
constexpr auto kServerAnswerLimit = std::chrono::milliseconds(1500);

// A key that is not set reads as the empty default, which ParseMixerChoice takes as auto.
std::string ReadDevicesKey(const std::string& settingsFile, const char* key) {
  char buffer[512];
  GetPrivateProfileString("Devices", key, "", buffer, sizeof buffer, settingsFile.c_str());
  return buffer;
}

// What the program tells once on standard error: a setting that means
// nothing, what a system mixer lacks.
void Tell(const std::string& text) { std::fprintf(stderr, "jov300: %s\n", text.c_str()); }

std::unique_ptr<SystemMixer> MakeServerMixer(std::shared_ptr<SoundServer> server, const std::string& settingsFile) {
  // The devices the settings name, where the server has them; the defaults otherwise.
  const std::string sink =
      FindServerDevice(ListServerDevices(*server, false), ReadDevicesKey(settingsFile, "AudioOut"));
  const std::string source =
      FindServerDevice(ListServerDevices(*server, true), ReadDevicesKey(settingsFile, "AudioIn"));
  // The server pointer is moved away here, so both device lookups above must come first.
  auto mixer = std::make_unique<ServerMixer>(std::move(server), sink, source);
  // The mixer is returned however this wait ends.
  mixer->WaitUntilKnown(kServerAnswerLimit);
  return mixer;
}

std::unique_ptr<SystemMixer> MakeCardMixer(const std::string& card, std::string& report) {
  std::string why;
  std::unique_ptr<CardMixer> mixer = CardMixer::Open(card, why);
  if (mixer == nullptr) {
    report += why + "; ";
    return nullptr;
  }
  // What the card lacks is only told; the mixer is still returned and used.
  if (!mixer->Missing().empty()) Tell(mixer->Missing() + ": the program's own lines stand in");
  return mixer;
}

std::unique_ptr<SystemMixer> OpenChoice(const MixerChoice& choice, std::string& report) {
  const std::string settingsFile = ConfigDirectory() + "/jov.ini";
  switch (choice.kind) {
    case MixerChoice::Kind::Software:
      return nullptr;
    case MixerChoice::Kind::Server: {
      // Chosen: kept even while no server answers, which it joins when one comes.
      std::shared_ptr<SoundServer> server = SoundServer::Shared();
      // Here the report can hold text although a mixer is returned, so a caller must test the
      // pointer and not the report.
      if (!server->WaitForAnswer(kServerAnswerLimit)) report += "sound server: none answers yet; ";
      return MakeServerMixer(std::move(server), settingsFile);
    }
    case MixerChoice::Kind::Card:
      return MakeCardMixer(choice.card, report);
    case MixerChoice::Kind::Auto:
      break;
  }
  // Auto tries the server first and the default card, named by "", second. If both fail, the
  // report holds both reasons in that order.
  std::shared_ptr<SoundServer> server = SoundServer::Shared();
  if (server->WaitForAnswer(kServerAnswerLimit)) return MakeServerMixer(std::move(server), settingsFile);
  report += "sound server: none answers; ";
  return MakeCardMixer("", report);
}

}  // namespace

// Null is an ordinary result: software asks for it, and auto may end with it without a message.
std::unique_ptr<SystemMixer> OpenSystemMixer(const MixerChoice& choice, std::string& report) {
  std::unique_ptr<SystemMixer> system = OpenChoice(choice, report);
  // A mixer chosen by name that cannot be had is told; auto finding none is the usual case.
  if (system == nullptr && (choice.kind == MixerChoice::Kind::Card || choice.kind == MixerChoice::Kind::Server)) {
    Tell("[Devices] Mixer=" + MixerChoiceText(choice) + ": " + report + "the program's own mixer stands in");
  }
  return system;
}

MixerChoice ReadMixerChoice() {
  MixerChoice choice = ParseMixerChoice(ReadDevicesKey(ConfigDirectory() + "/jov.ini", "Mixer"));
  if (!choice.problem.empty()) Tell(choice.problem);
  return choice;
}

MixerBackends CreateMixerBackends() {
  MixerBackends backends;
  const MixerChoice choice = ReadMixerChoice();
  try {
    std::string report;
    std::unique_ptr<SystemMixer> system = OpenSystemMixer(choice, report);
    // A null system mixer is passed on as it is, so the device exists even without a server or
    // card.
    backends.drivers.push_back(std::make_unique<SoftwareMixer>(std::move(system)));
  } catch (const std::bad_alloc&) {
    // Drivers must be empty whenever error is set. Only running out of memory is handled here;
    // other exceptions reach the caller.
    backends.drivers.clear();
    backends.error = "no mixer device: tried the built-in software mixer (not enough memory)";
  }
  return backends;
}
