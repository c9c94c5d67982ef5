// SPDX-License-Identifier: GPL-3.0-or-later
// A framebuffer window's parts: the list the program gives, the keyboard
// focus that moves through it, and the keys and screen-reader requests that
// work the parts.
//
// Index: the list · finding parts · the focus · keys · the default procedure.
#include <QRect>

#include <algorithm>

#include "platform/window/internal/framebuffer_window.h"
#include "platform/window/internal/window_object.h"
#include "platform/window/internal/window_parts_state.h"
#include "platform/window/window_parts.h"

using window_internal::FindPart;

namespace {

// Readings may ask devices: a screen reader hears at most ten a second.
constexpr std::uint32_t kReadingIntervalMs = 100;
// The outline lies two pixels outside the part, on the edge of its well.
constexpr int kOutlineReach = 3;

FramebufferWindow* FramebufferOfHandle(WindowHandle handle) {
  WindowObject* window = window_internal::FromHandle(handle);
  FramebufferWindow* fb = window_internal::FramebufferOf(window);
  return fb == window ? fb : nullptr;
}

// The visible owner-drawn button that stands for the part, or nullptr.
ButtonWindow* ButtonOf(FramebufferWindow* window, unsigned id) {
  // The first match in the children's order wins. A hidden button does not count, so PressKeyDown
  // then treats its part as one without a button and activates it directly.
  for (WindowObject* child : window->children) {
    if (ButtonWindow* button = child->AsButton(); button != nullptr && button->visible && button->controlId == id) {
      return button;
    }
  }
  return nullptr;
}

QRect OutlineArea(const WindowPart& part) {
  return QRect(part.rect.left, part.rect.top, part.rect.right - part.rect.left, part.rect.bottom - part.rect.top)
      .adjusted(-kOutlineReach, -kOutlineReach, kOutlineReach, kOutlineReach);
}

void ShowOutlineChange(FramebufferWindow* window, const WindowPart* part) {
  if (part != nullptr) {
    window->Repaint(OutlineArea(*part));
  }
}

// A part that is disabled while it has the focus keeps it, because RefreshParts asks only whether
// its id is still listed. So Activate and PressKeyDown test this again instead of relying on the
// focus.
bool Focusable(const WindowPart& part) { return part.actionable && (part.states & kPartDisabled) == 0; }

}  // namespace

// ---- the list ---------------------------------------------------------------------------

void window_internal::RefreshParts(FramebufferWindow* window) {
  PartsState& state = window->parts;
  // The old list is kept for the comparisons below and freed on return, so a WindowPart pointer or
  // reference obtained before this call must not be used after it.
  std::vector<WindowPart> before = std::move(state.parts);
  std::vector<std::string> readingsBefore = std::move(state.readings);
  state.parts.clear();
  state.readings.clear();
  if (state.source != nullptr && state.source->list != nullptr) {
    state.source->list(&state.parts);
  }
  for (WindowPart& part : state.parts) {
    if (ButtonWindow* button = ButtonOf(window, part.id); button != nullptr) {
      part.states |= button->pressed ? kPartPressed : 0u;
      part.states |= button->enabled ? 0u : kPartDisabled;
    }
  }
  const bool listening = ScreenReaderListens();
  if (listening && state.source != nullptr && state.source->reading != nullptr) {
    state.readings.reserve(state.parts.size());
    for (const WindowPart& part : state.parts) {
      // Parts that are no text get an empty entry, so that readings[i] belongs to parts[i]. With
      // no screen reader listening, the readings stay empty as a whole.
      state.readings.push_back(part.role == PartRole::Text ? state.source->reading(part.id) : std::string());
    }
    state.readAt = GetTickCount();
  }
  state.stale = false;
  state.layoutStale = false;

  // A focused part that went (its panel was switched off) takes the focus
  // with it; one that moved takes its outline along.
  for (const WindowPart& old : before) {
    if (old.id == state.focus && state.focus != 0) {
      ShowOutlineChange(window, &old);
    }
  }
  const WindowPart* focused = state.focus != 0 ? FindPart(window, state.focus) : nullptr;
  if (focused == nullptr) {
    state.focus = 0;
    state.keyPressed = 0;
  }
  ShowOutlineChange(window, focused);
  TellPartChanges(window, before, readingsBefore);
}

void window_internal::RefreshStaleParts() {
  const bool listening = ScreenReaderListens();
  for (WindowObject* top : TopLevelWindows()) {
    FramebufferWindow* window = FramebufferOf(top);
    if (window != top || window->parts.source == nullptr || window->destroying) {
      continue;
    }
    PartsState& state = window->parts;
    // Stale readings wait out the interval, while a stale layout is refreshed at once. With the
    // last reading at tick 5000, a call at 5040 leaves the readings alone and one at 5100 renews
    // them. Without a listener, stale alone starts nothing here; KeyDown catches up.
    const bool readingsDue = listening && state.stale && GetTickCount() - state.readAt >= kReadingIntervalMs;
    if (state.layoutStale || readingsDue) {
      RefreshParts(window);
    }
  }
}

void window_internal::NoteDispatched(WindowObject* window, unsigned message) {
  // FramebufferOf may answer with another object than the window, and it is that object's parts
  // that become stale. Only flags are set; the listing itself waits for RefreshStaleParts or the
  // next key.
  FramebufferWindow* fb = FramebufferOf(window);
  if (fb == nullptr || fb->parts.source == nullptr) {
    return;
  }
  fb->parts.stale = true;
  if (message == WM_PAINT) {
    fb->parts.layoutStale = true;
  }
}

// ---- finding parts ------------------------------------------------------------------------

const WindowPart* window_internal::FindPart(const FramebufferWindow* window, unsigned id) {
  // The pointer leads into the list itself and holds until the next RefreshParts. Id 0 means no
  // part in focus and keyPressed, so a part that is to take the focus needs another.
  for (const WindowPart& part : window->parts.parts) {
    if (part.id == id) {
      return &part;
    }
  }
  return nullptr;
}

bool window_internal::PartPressed(FramebufferWindow* window, unsigned id) {
  const ButtonWindow* button = ButtonOf(window, id);
  return button != nullptr && button->pressed;
}

const WindowPart* window_internal::PartAt(const FramebufferWindow* window, const QPoint& client) {
  for (const WindowPart& part : window->parts.parts) {
    const Rect& r = part.rect;
    // Left and top belong to the part, right and bottom do not: one from x 10 to 50 takes 10
    // through 49. Where parts overlap, the earlier in the list wins.
    if (client.x() >= r.left && client.x() < r.right && client.y() >= r.top && client.y() < r.bottom) {
      return &part;
    }
  }
  return nullptr;
}

std::string window_internal::PartTip(const WindowPart& part) {
  return part.shortcut.empty() ? part.name : part.name + " (" + part.shortcut + ")";
}

void SetWindowParts(WindowHandle handle, const WindowPartsSource* source) {
  FramebufferWindow* window = FramebufferOfHandle(handle);
  if (window == nullptr) {
    return;
  }
  window->parts.source = source;
  // Ids of the former source may mean other parts in the new one, so focus and held key are
  // dropped before the new list is read. With a nullptr source the refresh leaves the list empty.
  window->parts.focus = 0;
  window->parts.keyPressed = 0;
  window_internal::RefreshParts(window);
}

unsigned FocusedPart(WindowHandle handle) {
  FramebufferWindow* window = FramebufferOfHandle(handle);
  return window != nullptr ? window->parts.focus : 0;
}

// ---- the focus ---------------------------------------------------------------------------------

namespace {

// A key pressed by Space or Enter comes up without a click when the focus leaves it.
void LetGoOfKey(FramebufferWindow* window) {
  PartsState& state = window->parts;
  if (state.keyPressed == 0) {
    return;
  }
  if (ButtonWindow* button = ButtonOf(window, state.keyPressed); button != nullptr) {
    SendMessage(window_internal::ToHandle(button), WM_KILLFOCUS, 0, 0);
  }
  // From here on the release of the key still held finds nothing pressed, so KeyUp cannot turn it
  // into a click.
  state.keyPressed = 0;
}

void FocusOn(FramebufferWindow* window, unsigned id) {
  PartsState& state = window->parts;
  if (state.focus == id) {
    return;
  }
  LetGoOfKey(window);
  ShowOutlineChange(window, FindPart(window, state.focus));
  state.focus = id;
  ShowOutlineChange(window, FindPart(window, id));
  window_internal::TellPartFocus(window);
}

// The next focusable part after the focused one in reading order (before it
// for a step of -1), round the end; the first (or last) with no focus yet.
unsigned NextFocus(const FramebufferWindow* window, int step) {
  const std::vector<WindowPart>& parts = window->parts.parts;
  const int count = static_cast<int>(parts.size());
  if (count == 0) {
    return 0;
  }
  int at = -1;
  for (int i = 0; i < count; ++i) {
    if (parts[static_cast<std::size_t>(i)].id == window->parts.focus) {
      at = i;
    }
  }
  // The start lies one step before the first candidate: -1 leads to 0, count to count - 1. Adding
  // count mends a negative remainder: with 5 parts, a step of -1 from 0 gives -1, then 4. The
  // focused part is tried last and keeps the focus if no other can take it.
  int i = at >= 0 ? at : (step > 0 ? -1 : count);
  for (int tried = 0; tried < count; ++tried) {
    i = ((i + step) % count + count) % count;
    if (Focusable(parts[static_cast<std::size_t>(i)])) {
      return parts[static_cast<std::size_t>(i)].id;
    }
  }
  return 0;
}

// ---- keys ----------------------------------------------------------------------------------------

void Activate(FramebufferWindow* window, const WindowPart& part) {
  // PressKeyDown has tested this already, but a screen reader's request comes straight here and
  // may name a display or a disabled part.
  if (!Focusable(part) || window->parts.source == nullptr || window->parts.source->activate == nullptr) {
    return;
  }
  window->parts.source->activate(part.id);
}

void SetValue(FramebufferWindow* window, const WindowPart& part, long long value) {
  if (part.role != PartRole::Level || (part.states & kPartDisabled) != 0 || window->parts.source == nullptr ||
      window->parts.source->setValue == nullptr) {
    return;
  }
  // The value arrives as long long, so a step up from the largest int does not overflow before it
  // is held in bounds. With bounds 0 and 100, a step up from 100 asks for 101 and sets 100 again.
  // std::clamp needs minimum <= maximum.
  const int held = static_cast<int>(std::clamp<long long>(value, part.minimum, part.maximum));
  window->parts.source->setValue(part.id, held);
  // The next arrow steps from the new value.
  window_internal::RefreshParts(window);
}

bool PressKeyDown(FramebufferWindow* window, const WindowPart& part) {
  if (!Focusable(part)) {
    return true;
  }
  if (ButtonWindow* button = ButtonOf(window, part.id); button != nullptr) {
    // Noted before the message is sent, since SendMessage runs the button's procedure before it
    // returns. Enter too goes to the button as VK_SPACE. A part without a button is activated on
    // the way down and leaves keyPressed at 0, so KeyUp has nothing to release.
    window->parts.keyPressed = part.id;
    SendMessage(window_internal::ToHandle(button), WM_KEYDOWN, VK_SPACE, 0);
    return true;
  }
  Activate(window, part);
  return true;
}

bool KeyDown(FramebufferWindow* window, unsigned key, LParam lParam) {
  PartsState& state = window->parts;
  if (state.stale || state.layoutStale) {
    window_internal::RefreshParts(window);
  }
  const WindowPart* focused = FindPart(window, state.focus);
  switch (key) {
    case VK_TAB:
      FocusOn(window, NextFocus(window, (lParam & kKeyShiftDown) != 0 ? -1 : 1));
      return true;
    case VK_ESCAPE:
      if (focused == nullptr) {
        return false;
      }
      FocusOn(window, 0);
      return true;
    // A repeat, or the second key while the first holds a button down, is taken without effect;
    // only a first press gets to PressKeyDown.
    case VK_SPACE:
    case VK_RETURN:
      if (focused == nullptr) {
        return false;
      }
      // The keyboard's own repeat: a held key repeats by the program's timer, as under the mouse.
      return (lParam & kKeyRepeat) != 0 || state.keyPressed != 0 || PressKeyDown(window, *focused);
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_LEFT:
      if (focused == nullptr || focused->role != PartRole::Level) {
        return false;
      }
      SetValue(window, *focused, static_cast<long long>(focused->value) + (key == VK_UP || key == VK_RIGHT ? 1 : -1));
      return true;
    default:
      return false;
  }
}

bool KeyUp(FramebufferWindow* window, unsigned key) {
  PartsState& state = window->parts;
  if ((key != VK_SPACE && key != VK_RETURN) || state.keyPressed == 0) {
    return false;
  }
  const unsigned id = state.keyPressed;
  // Cleared before the button hears of it: its click may run program code that moves the focus,
  // and LetGoOfKey must then find nothing to let go.
  state.keyPressed = 0;
  if (ButtonWindow* button = ButtonOf(window, id); button != nullptr) {
    SendMessage(window_internal::ToHandle(button), WM_KEYUP, VK_SPACE, 0);
  }
  return true;
}

}  // namespace

// ---- the default procedure -------------------------------------------------------------------------

bool window_internal::PartsDefaultProcedure(FramebufferWindow* window, unsigned message, WParam wParam, LParam lParam) {
  if (window->parts.source == nullptr) {
    return false;
  }
  switch (message) {
    case WM_KEYDOWN:
      // Under a modal window the rack takes no keys, as it takes no clicks.
      return window_internal::ModalDepth() > 0 || KeyDown(window, static_cast<unsigned>(wParam), lParam);
    // Unlike key-down, this is not held back by a modal window, so a button pressed before one
    // opened can still come up.
    case WM_KEYUP:
      return KeyUp(window, static_cast<unsigned>(wParam));
    case WM_PARTACTION:
      // The request was posted, so the part is looked up on arrival, and one that has gone
      // meanwhile is ignored. The message counts as handled in either case.
      if (const WindowPart* part = FindPart(window, static_cast<unsigned>(wParam));
          part != nullptr && ModalDepth() == 0) {
        Activate(window, *part);
      }
      return true;
    case WM_PARTVALUE:
      if (const WindowPart* part = FindPart(window, static_cast<unsigned>(wParam));
          part != nullptr && ModalDepth() == 0) {
        SetValue(window, *part, lParam);
      }
      return true;
    default:
      return false;
  }
}
