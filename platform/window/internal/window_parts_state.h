// SPDX-License-Identifier: GPL-3.0-or-later
// What a framebuffer window keeps of its parts (window_parts.h) and the calls
// between its halves: the list and the keyboard (window_parts.cpp), the
// screen reader's objects (parts_accessible.cpp).
//
// Thread: UI thread only.
#pragma once

#include <QPoint>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/window/window_parts.h"

struct FramebufferWindow;
struct WindowObject;

struct PartsState {
  const WindowPartsSource* source = nullptr;
  std::vector<WindowPart> parts;      // as the source last gave them
  std::vector<std::string> readings;  // by index of parts; kept only while a screen reader listens
  unsigned focus = 0;                 // the part with the keyboard focus, 0: none
  unsigned keyPressed = 0;            // the button part that Space or Enter holds down
  bool stale = true;                  // a message went to the window since the list was taken
  bool layoutStale = true;            // the window painted since: places may have moved
  std::uint32_t readAt = 0;           // when the readings were last taken
};

namespace window_internal {

// ---- the list and the keyboard (window_parts.cpp) ----

// Takes the list again, the readings too while a screen reader listens, and
// tells the screen reader what changed.
void RefreshParts(FramebufferWindow* window);
// The loop calls it before it waits: every window whose parts may have
// changed takes them again (the readings at most ten times a second).
void RefreshStaleParts();
// After a message to a window, or a paint of it.
void NoteDispatched(WindowObject* window, unsigned message);
const WindowPart* FindPart(const FramebufferWindow* window, unsigned id);
// The part's button shows its down face now.
bool PartPressed(FramebufferWindow* window, unsigned id);
// The part under a client point, or nullptr.
const WindowPart* PartAt(const FramebufferWindow* window, const QPoint& client);
// WM_KEYDOWN, WM_KEYUP, WM_PARTACTION and WM_PARTVALUE of a window with
// parts, reaching DefWindowProc; true when the message was taken.
bool PartsDefaultProcedure(FramebufferWindow* window, unsigned message, WParam wParam, LParam lParam);
// The tooltip of a part: its name, and its shortcut in brackets.
std::string PartTip(const WindowPart& part);

// ---- the screen reader's objects (parts_accessible.cpp) ----

// Qt asks us for the accessible object of every framebuffer widget.
void InstallPartsAccessibility();
bool ScreenReaderListens();
// What changed between the lists before and now; nothing while no screen reader listens.
void TellPartChanges(FramebufferWindow* window, const std::vector<WindowPart>& before,
                     const std::vector<std::string>& readingsBefore);
void TellPartFocus(FramebufferWindow* window);
// The window goes: its parts' objects go with it.
void ForgetPartObjects(FramebufferWindow* window);

}  // namespace window_internal
