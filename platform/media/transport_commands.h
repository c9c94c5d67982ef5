// SPDX-License-Identifier: GPL-3.0-or-later
// What the waveaudio, sequencer and cdaudio drivers share in carrying out
// their commands: the command switch, the range a play names, the place a
// seek names, Resume, and the wait for the end of what a command started.
// Each driver keeps only what is its own: its time format, its ranges, its
// status items, and the verbs only it has.
//
// A driver reads a position through its own read(value, position): 0 and the
// position value names in the device's time format, or an MCIERR_* code.
//
// Thread: the driver's (the media control layer serializes its commands).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/messages.h"
#include "platform/mci/mci_command.h"
#include "platform/mci/mci_errors.h"
#include "platform/mci/mci_notice.h"
#include "platform/media/audio_engine.h"

// The command switch of a driver: Pause and Stop go straight to its transport;
// Play, Resume, Seek, Status, Capability, Info and Set to the device's own
// handlers; Record, Cue and Save to its handlers where it has them, and are
// MCIERR_UNSUPPORTED where it has none.
template <typename Device, typename Transport>
unsigned ExecuteDeviceCommand(Device& device, Transport& transport, const MciCommand& command, std::string& reply) {
  switch (command.verb) {
    case MciVerb::Play:
      return device.Play(command);
    case MciVerb::Record:
      if constexpr (requires { device.Record(command); }) return device.Record(command);
      break;
    case MciVerb::Pause:
      transport.Pause();
      return 0;
    case MciVerb::Resume:
      return device.Resume(command);
    case MciVerb::Stop:
      transport.Stop();
      return 0;
    case MciVerb::Seek:
      return device.Seek(command);
    case MciVerb::Status:
      return device.Status(command, reply);
    case MciVerb::Capability:
      return device.Capability(command, reply);
    case MciVerb::Info:
      return device.Info(command, reply);
    case MciVerb::Set:
      return device.Set(command);
    case MciVerb::Cue:
      if constexpr (requires { device.Cue(command); }) return device.Cue(command);
      break;
    case MciVerb::Save:
      if constexpr (requires { device.Save(command); }) return device.Save(command);
      break;
    case MciVerb::Open:
    case MciVerb::Close:
    case MciVerb::Count:
      break;
  }
  return MCIERR_UNSUPPORTED;
}

// Reads the "from" and the "to" of a command, in that order; one the command
// does not give keeps its value.
template <typename Position, typename Read>
unsigned ReadFromTo(const MciCommand& command, Read read, Position& from, Position& to) {
  if (command.Has(MciKeyword::From)) {
    if (unsigned error = read(command.Value(MciKeyword::From), from)) return error;
  }
  if (command.Has(MciKeyword::To)) {
    if (unsigned error = read(command.Value(MciKeyword::To), to)) return error;
  }
  return 0;
}

// The place a seek names: "to end" is end, "to <position>" is read, "to
// start" is start; a seek that names none is MCIERR_MISSING_PARAMETER.
template <typename Position, typename Read>
unsigned ReadSeekTarget(const MciCommand& command, Position start, Position end, Read read, Position& target) {
  if (command.Has(MciKeyword::ToEnd)) {
    target = end;
    return 0;
  }
  if (command.Has(MciKeyword::To)) return read(command.Value(MciKeyword::To), target);
  if (!command.Has(MciKeyword::ToStart)) return MCIERR_MISSING_PARAMETER;
  target = start;
  return 0;
}

// Waits until the run that a command started has ended (the transport's Run()
// moved on), for at most maxFrames of the engine's mix; MCIERR_WAIT_FAILED
// when it had not ended by then.
template <typename Transport>
unsigned WaitForRunEnd(AudioEngine& engine, const Transport& transport, std::uint64_t run, std::uint64_t maxFrames) {
  const bool ended = engine.RunUntil([&] { return transport.Run() != run; }, maxFrames);
  return ended ? 0u : unsigned{MCIERR_WAIT_FAILED};
}

// The end of a command that started a run: at once, or with "wait" once the
// run has ended, given spanFrames of the mix and a second more.
template <typename Transport>
unsigned FinishRun(AudioEngine& engine, const Transport& transport, const MciCommand& command, std::uint64_t run,
                   std::uint64_t spanFrames) {
  if (!command.Has(MciKeyword::Wait)) return 0;
  return WaitForRunEnd(engine, transport, run, spanFrames + AudioEngine::kMixRate);
}

// Resume. A transport that was not paused resumes nothing, and the command is
// done at once: its notice is posted now. Otherwise remainingFrames() tells
// how much of the mix the resumed run has left, for a "wait", or nothing when
// the run has no end to wait for (an open-ended recording).
template <typename Transport, typename Remaining>
unsigned ResumeRun(AudioEngine& engine, Transport& transport, MciNoticeSlot& notices, const MciCommand& command,
                   Remaining remainingFrames) {
  const std::optional<std::uint64_t> run = transport.Resume(command.NoticeWindow());
  if (!run.has_value()) {
    notices.PostNow(command.NoticeWindow(), MCI_NOTIFY_SUCCESSFUL);
    return 0;
  }
  if (!command.Has(MciKeyword::Wait)) return 0;
  const std::optional<std::uint64_t> remaining = remainingFrames();
  if (!remaining.has_value()) return 0;
  return FinishRun(engine, transport, command, *run, *remaining);
}
