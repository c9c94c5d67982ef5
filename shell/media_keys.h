// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's media keys and media controls (platform/desktop) drive the
// player the user used last, the CD, the wave decks or the MIDI deck, by
// posting the commands that player's own buttons post, so every rule of the
// player applies to them as to a press of its buttons; a player with nothing
// to play (CanPlay false) is asked nothing. What the desktop shows
// (playing or not, the item's title, length and position) follows the same
// player.
//
// The player used last is Shell.LastUsedPlayer. The command dispatch updates
// it for the commands the user gives: a button pressed, a key of the
// accelerator table, a popup menu's item or a click area of a panel (and the
// drop of a file on a deck updates it too). The
// commands the players send themselves (the next track at a track's end, a
// panel switch's stop, the sources of a synchronised recording) leave it.
//
// Thread: UI thread only.
#pragma once

#include <optional>

#include "platform/core/types.h"
#include "platform/desktop/media_controls.h"
#include "rack/rack_state.h"
#include "shell/shell_state.h"

// The player a command belongs to: that of the panel or the popup menu that
// carries it; none for the mixer's and the frame's commands.
std::optional<RackPlayer> PlayerOfCommand(unsigned commandId);
// A WM_COMMAND that is the user's use of a player makes it the player used last.
void NoteUsedPlayer(WParam wParam, LParam lParam);
// So does a file dropped on a deck's panel.
void NoteDropOnPanel(RackPanel panel);

// The command a request of the desktop posts for a player, given whether it
// plays now; 0 when the request asks nothing of it (Next of a deck, Pause of
// a player at rest).
unsigned MediaKeyCommand(RackPlayer player, MediaRequest request, bool playing);

// What the desktop is shown of a player now (it asks the devices).
MediaTrack DescribePlayer(RackPlayer player);

// Starts the media controls with the rack as their player; false without a
// session bus (the rack runs as before). The desktop's volume is MASTER's,
// Shuffle the CD's RANDOM, LoopStatus the CD's REPEAT or a deck's auto
// repeat, a place asked for a seek of the player used last, and OpenUri
// opens its file as a file named on the command line would.
bool StartRackMediaControls();
// Publishes what the player used last shows now, when the media controls
// run; after every command and at every tick.
void RefreshMediaControls();
void StopRackMediaControls();
