// SPDX-License-Identifier: GPL-3.0-or-later
// Calls on a dialog's items by control identifier: texts, numbers, check
// marks, and messages.
#include <cctype>
#include <climits>
#include <cstdio>
#include <string>

#include "platform/window/dialog.h"
#include "platform/window/internal/dialog_object.h"

namespace {

// GetDlgItemInt's reading: blanks, an optional minus sign, digits, blanks.
bool ParseInteger(const std::string& text, bool isSigned, long long* value) {
  // The casts to unsigned char matter because the cctype functions are undefined for negative char
  // values, which UTF-8 bytes can be.
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])) != 0) {
    ++i;
  }
  bool negative = false;
  if (isSigned && i < text.size() && text[i] == '-') {
    negative = true;
    ++i;
  }
  const std::size_t digitsStart = i;
  long long magnitude = 0;
  // The limit applies to the digits without their sign: 2147483648 after a minus, 2147483647 for
  // other signed input, 4294967295 for unsigned.
  const long long limit = isSigned ? (negative ? -static_cast<long long>(INT_MIN) : INT_MAX) : UINT_MAX;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0) {
    magnitude = magnitude * 10 + (text[i] - '0');
    // Checking after each digit keeps magnitude within the limit before the next multiplication,
    // so long long cannot overflow however many digits follow.
    if (magnitude > limit) {
      return false;
    }
    ++i;
  }
  // Rejects empty text, a lone minus and "- 5", where a blank comes before the digits.
  if (i == digitsStart) {
    return false;
  }
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])) != 0) {
    ++i;
  }
  // Anything left after the trailing blanks, as in "12a", makes the whole text invalid.
  if (i != text.size()) {
    return false;
  }
  *value = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace

bool SetDlgItemText(WindowHandle dialog, unsigned controlId, const char* text) {
  WindowHandle item = GetDlgItem(dialog, controlId);
  return item != nullptr && SetWindowText(item, text);
}

int GetDlgItemText(WindowHandle dialog, unsigned controlId, char* buffer, int size) {
  WindowObject* item = window_internal::FromHandle(GetDlgItem(dialog, controlId));
  if (item == nullptr) {
    // Callers that ignore the return value still find a terminated, empty string.
    if (buffer != nullptr && size > 0) {
      buffer[0] = '\0';
    }
    return 0;
  }
  return dialog_internal::CopyText(item->text, buffer, size);
}

std::string DlgItemText(WindowHandle dialog, unsigned controlId) {
  WindowHandle item = GetDlgItem(dialog, controlId);
  // One extra byte holds the terminator that GetWindowText writes; the resize then drops it along
  // with any unused space.
  std::string text(static_cast<std::size_t>(GetWindowTextLength(item)) + 1, '\0');
  text.resize(static_cast<std::size_t>(GetWindowText(item, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::string ListBoxRowText(WindowHandle dialog, unsigned listId, int row) {
  const LResult length = SendDlgItemMessage(dialog, listId, LB_GETTEXTLEN, static_cast<WParam>(row), 0);
  // A negative length reports a bad row. A missing list yields 0 instead, which passes this test
  // and ends as an empty string.
  if (length < 0) {
    return {};
  }
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  // The message carries the buffer's size along with its pointer, so lParam is the address of this
  // struct and not of the characters.
  TextBuffer buffer{text.data(), static_cast<int>(text.size())};
  SendDlgItemMessage(dialog, listId, LB_GETTEXT, static_cast<WParam>(row), reinterpret_cast<LParam>(&buffer));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

bool SetDlgItemInt(WindowHandle dialog, unsigned controlId, int value, bool isSigned) {
  // The longest result, "-2147483648", needs 12 bytes with its terminator.
  char text[16];
  if (isSigned) {
    std::snprintf(text, sizeof text, "%d", value);
  } else {
    // The same bits are read as unsigned, so -1 is written as "4294967295".
    std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(value));
  }
  return SetDlgItemText(dialog, controlId, text);
}

int GetDlgItemInt(WindowHandle dialog, unsigned controlId, bool* translated, bool isSigned) {
  WindowObject* item = window_internal::FromHandle(GetDlgItem(dialog, controlId));
  long long value = 0;
  const bool ok = item != nullptr && ParseInteger(item->text, isSigned, &value);
  if (translated != nullptr) {
    *translated = ok;
  }
  // An unsigned value above INT_MAX comes back as a negative int with the same bits: "4294967295"
  // gives -1, which the caller casts back. Failure and a genuine "0" both return 0, and translated
  // tells them apart.
  return ok ? static_cast<int>(static_cast<unsigned>(value)) : 0;
}

bool CheckRadioButton(WindowHandle dialog, unsigned firstId, unsigned lastId, unsigned checkId) {
  WindowObject* window = window_internal::FromHandle(dialog);
  if (window == nullptr) {
    return false;
  }
  for (WindowObject* child : window->children) {
    // The range goes by identifier, not by group. If checkId lies outside it, every button in the
    // range is cleared.
    if (child->controlId >= firstId && child->controlId <= lastId) {
      SendMessage(window_internal::ToHandle(child), BM_SETCHECK,
                  child->controlId == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
    }
  }
  return true;
}

bool CheckDlgButton(WindowHandle dialog, unsigned controlId, unsigned check) {
  WindowHandle item = GetDlgItem(dialog, controlId);
  if (item == nullptr) {
    return false;
  }
  SendMessage(item, BM_SETCHECK, check, 0);
  return true;
}

unsigned IsDlgButtonChecked(WindowHandle dialog, unsigned controlId) {
  WindowHandle item = GetDlgItem(dialog, controlId);
  return item != nullptr ? static_cast<unsigned>(SendMessage(item, BM_GETCHECK, 0, 0)) : BST_UNCHECKED;
}

LResult SendDlgItemMessage(WindowHandle dialog, unsigned controlId, unsigned message, WParam wParam, LParam lParam) {
  WindowHandle item = GetDlgItem(dialog, controlId);
  // A missing control gives 0, which callers cannot tell from a message that answered 0.
  return item != nullptr ? SendMessage(item, message, wParam, lParam) : 0;
}
