// SPDX-License-Identifier: GPL-3.0-or-later
// Accelerator tables: a key press that a table names becomes its command.
#include "platform/window/internal/window_object.h"
#include "platform/window/resource_lookup.h"
#include "platform/window/window.h"

const AcceleratorTable* LoadAccelerators(unsigned resourceId) { return LookUpAcceleratorTable(resourceId); }

int TranslateAccelerator(WindowHandle handle, const AcceleratorTable* table, const Message* message) {
  if (table == nullptr || message == nullptr || message->message != WM_KEYDOWN) {
    return 0;
  }
  WindowObject* window = window_internal::FromHandle(handle);
  WindowObject* target = window_internal::FromHandle(message->window);
  if (window == nullptr || target == nullptr) {
    return 0;
  }
  // The key counts wherever the focus is among the window and its children.
  while (target != nullptr && target != window) {
    target = target->parent;
  }
  if (target == nullptr) {
    return 0;
  }
  // Entries carry no shift, control or alt: those keys held make no match.
  if ((message->lParam & (kKeyShiftDown | kKeyControlDown)) != 0) {
    return 0;
  }
  for (unsigned i = 0; i < table->count; ++i) {
    if (table->entries[i].virtualKey == message->wParam) {
      SendMessage(handle, WM_COMMAND, (WParam{1} << 16) | table->entries[i].commandId, 0);
      return 1;
    }
  }
  return 0;
}
