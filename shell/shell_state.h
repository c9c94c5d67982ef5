// SPDX-License-Identifier: GPL-3.0-or-later
// The shell's own state: the rack's timer, the held-button record and the
// player used last. One record for the whole run.
#pragma once

#include <cstdint>

constexpr unsigned kRackTimerId = 100;
constexpr unsigned kRackTimerPeriodMs = 200;
constexpr unsigned kStandbyTimerId = 101;
constexpr unsigned kRackAccelerators = 269;

// The held-button record: active while a repeatable button is down.
struct HeldButtonRecord {
  int active;
  unsigned command;
};

// The players the desktop's media keys can drive.
enum class RackPlayer { Cd, Wave, Midi };

struct ShellState {
  // The result of SetTimer for timer 100; non-zero while the timer runs.
  std::uintptr_t RackTimer = 0;
  HeldButtonRecord HeldButton = {0, 0};
  // The player the user used last: the media keys act on it (media_keys.h).
  RackPlayer LastUsedPlayer = RackPlayer::Cd;
};

extern ShellState Shell;

// Back to the state before start-up, the real player calls in force.
void ResetShell();
