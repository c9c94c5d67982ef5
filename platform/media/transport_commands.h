// What the waveaudio, sequencer and cdaudio drivers share in carrying out
// their transport commands: the range a play names, the place a seek names,
// and the wait for the end of what a command started.
//
// A driver reads a position through its own read(value, position): 0 and the
// position value names in the device's time format, or an MCIERR_* code.
//
// Thread: the driver's (the media control layer serializes its commands).
#pragma once

#include <cstdint>

#include "platform/mci/mci_command.h"
#include "platform/mci/mci_errors.h"
#include "platform/media/audio_engine.h"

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
