// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in owner-drawn button: it tracks the mouse and asks its parent to
// draw it, with the actions and states a parent's WM_DRAWITEM expects:
// pressed -> select + selected; released or dragged off -> select; a repaint ->
// draw entire. A release over the button clicks it (WM_COMMAND to the parent).
// Space or Enter, which the parent's keyboard focus hands on, press it the
// same way, the key's release clicking it; losing the focus lets it up unclicked.
#include "platform/window/gdi.h"
#include "platform/window/internal/framebuffer_window.h"
#include "platform/window/internal/window_object.h"

namespace {

// Turns raw mouse messages into a button's pressed look and its click, leaving the drawing to the
// parent. ButtonProcedure keeps two flags on the button: tracking lasts from press to release,
// while pressed says whether the pointer is over it meanwhile. Changes of pressed, and WM_PAINT,
// go through AskParentToDraw, which sends WM_DRAWITEM straight to the parent.
void AskParentToDraw(ButtonWindow* button, unsigned action) {
  if (button->parent == nullptr || !button->visible) {
    return;
  }
  DrawItem item;
  item.controlType = ODT_BUTTON;
  item.controlId = button->controlId;
  item.itemAction = action;
  item.itemState = button->pressed ? unsigned{ODS_SELECTED} : 0u;
  item.item = window_internal::ToHandle(button);
  item.dc = GetDC(window_internal::ToHandle(button));
  // The button's own coordinates, starting at 0, 0: a button spanning 40 to 100 across gets a
  // right edge of 60.
  item.rect = Rect{0, 0, button->rect.right - button->rect.left, button->rect.bottom - button->rect.top};
  // The send returns only after the parent's procedure has run, so the local item and its DC stay
  // valid for the drawing.
  SendMessage(window_internal::ToHandle(button->parent), WM_DRAWITEM, button->controlId,
              reinterpret_cast<LParam>(&item));
  ReleaseDC(window_internal::ToHandle(button), item.dc);
}

bool Inside(const ButtonWindow* button, LParam lParam) {
  // The cast restores the sign: a pointer 5 pixels left of the button arrives as 0xFFFB and has to
  // read as -5, not 65531.
  const int x = static_cast<std::int16_t>(LowWord(static_cast<std::uintptr_t>(lParam)));
  const int y = static_cast<std::int16_t>(HighWord(static_cast<std::uintptr_t>(lParam)));
  return x >= 0 && y >= 0 && x < button->rect.right - button->rect.left && y < button->rect.bottom - button->rect.top;
}

}  // namespace

LResult window_internal::ButtonProcedure(WindowHandle handle, unsigned message, WParam wParam, LParam lParam) {
  WindowObject* window = window_internal::FromHandle(handle);
  ButtonWindow* button = window != nullptr ? window->AsButton() : nullptr;
  if (button == nullptr) {
    return 0;
  }
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (!button->enabled || button->keyDown) {
        return 0;
      }
      button->tracking = true;
      button->pressed = true;
      AskParentToDraw(button, ODA_SELECT);
      return 0;
    case WM_MOUSEMOVE:
      if (button->tracking) {
        const bool inside = Inside(button, lParam);
        if (inside != button->pressed) {
          button->pressed = inside;
          AskParentToDraw(button, ODA_SELECT);
        }
      }
      return 0;
    case WM_LBUTTONUP: {
      if (!button->tracking) {
        return 0;
      }
      button->tracking = false;
      const bool click = button->pressed && Inside(button, lParam);
      if (button->pressed) {
        button->pressed = false;
        AskParentToDraw(button, ODA_SELECT);
      }
      if (click && button->parent != nullptr) {
        SendMessage(window_internal::ToHandle(button->parent), WM_COMMAND,
                    (WParam{BN_CLICKED} << 16) | button->controlId, reinterpret_cast<LParam>(handle));
      }
      return 0;
    }
    case WM_KEYDOWN:
      if ((wParam == VK_SPACE || wParam == VK_RETURN) && button->enabled && !button->tracking && !button->keyDown) {
        button->keyDown = true;
        button->pressed = true;
        AskParentToDraw(button, ODA_SELECT);
      }
      return 0;
    case WM_KEYUP:
    case WM_KILLFOCUS:
      if (button->keyDown && (message == WM_KILLFOCUS || wParam == VK_SPACE || wParam == VK_RETURN)) {
        button->keyDown = false;
        button->pressed = false;
        AskParentToDraw(button, ODA_SELECT);
        if (message == WM_KEYUP && button->parent != nullptr) {
          SendMessage(window_internal::ToHandle(button->parent), WM_COMMAND,
                      (WParam{BN_CLICKED} << 16) | button->controlId, reinterpret_cast<LParam>(handle));
        }
      }
      return 0;
    case WM_PAINT:
      AskParentToDraw(button, ODA_DRAWENTIRE);
      return 0;
    default:
      return DefWindowProc(handle, message, wParam, lParam);
  }
}
