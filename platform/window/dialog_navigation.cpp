// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog manager's keys: Enter and Escape become the default button's and
// Cancel's commands, Tab walks the tab stops in template order, and arrows
// move within a group of radio buttons.
#include <QWidget>
#include <algorithm>

#include "platform/window/internal/dialog_object.h"

namespace dialog_internal {

namespace {

bool StartsGroup(const ControlObject* control) { return (control->itemStyle & DS_GROUP) != 0; }

bool TakesInput(const ControlObject* control) { return control->TakesFocus() && control->CanTakeUserInput(); }

// Templates that mark no tab stop at all get every control that takes the
// focus as one, as a resource compiler's defaults would have given them.
bool AnyTabStop(const std::vector<ControlObject*>& controls) {
  return std::any_of(controls.begin(), controls.end(),
                     [](const ControlObject* c) { return (c->itemStyle & DS_TABSTOP) != 0; });
}

bool IsTabStop(const ControlObject* control, bool anyMarked) {
  // When the template marks at least one tab stop, unmarked controls are left out of the tab
  // order.
  return anyMarked ? (control->itemStyle & DS_TABSTOP) != 0 : control->TakesFocus();
}

// The radio button that stands for its group in the tab order.
ControlObject* GroupRepresentative(const std::vector<ControlObject*>& group) {
  // The checked button comes first, so Tab lands on the current choice. If it cannot take input,
  // the first member that can stands in; null means that the group cannot be entered.
  for (ControlObject* member : group) {
    if (member->IsChecked() && TakesInput(member)) {
      return member;
    }
  }
  for (ControlObject* member : group) {
    if (TakesInput(member)) {
      return member;
    }
  }
  return nullptr;
}

void PostCommand(DialogObject* dialog, unsigned id, ControlObject* control) {
  // The notification goes in the upper 16 bits and the identifier in the lower 16, so an
  // identifier of 0x10002 would arrive as 2. The command is posted, so key handling finishes
  // before the program's procedure sees it.
  PostMessage(window_internal::ToHandle(dialog), WM_COMMAND, (static_cast<WParam>(BN_CLICKED) << 16) | (id & 0xFFFFu),
              reinterpret_cast<LParam>(window_internal::ToHandle(control)));
}

}  // namespace

std::vector<ControlObject*> RadioGroupOf(DialogObject* dialog, ControlObject* member) {
  const std::vector<ControlObject*> controls = dialog->Controls();
  const auto at = std::find(controls.begin(), controls.end(), member);
  if (at == controls.end()) {
    return {};
  }
  auto first = at;
  // Walks back to the nearest control marked DS_GROUP, the member itself included, or to the first
  // control if none is marked.
  while (first != controls.begin() && !StartsGroup(*first)) {
    --first;
  }
  // Starts one past the member, so that its own DS_GROUP mark does not end the group. With R1
  // (marked), R2, R3 and a marked button, asking for R2 gives the range R1 to R3.
  auto last = at + 1;
  while (last != controls.end() && !StartsGroup(*last)) {
    ++last;
  }
  std::vector<ControlObject*> group;
  // Other kinds of control inside the range are dropped. A member that is not a radio button is
  // therefore absent from its own result, and NextInGroup then returns null.
  std::copy_if(first, last, std::back_inserter(group), [](const ControlObject* c) { return c->IsRadio(); });
  return group;
}

ControlObject* NextInGroup(DialogObject* dialog, ControlObject* from, bool backwards) {
  const std::vector<ControlObject*> group = RadioGroupOf(dialog, from);
  const auto at = std::find(group.begin(), group.end(), from);
  if (at == group.end()) {
    return nullptr;
  }
  const int n = static_cast<int>(group.size());
  const int start = static_cast<int>(at - group.begin());
  for (int step = 1; step <= n; ++step) {
    // In C++ the remainder of a negative number is negative, hence the added n. Going back from
    // index 0 of 3, -1 % 3 is -1, plus 3 is 2, the last button. The final step comes back to the
    // starting button, so the result can be from itself.
    ControlObject* candidate = group[static_cast<std::size_t>(((start + (backwards ? -step : step)) % n + n) % n)];
    if (TakesInput(candidate)) {
      return candidate;
    }
  }
  return nullptr;
}

ControlObject* NextTabStop(DialogObject* dialog, ControlObject* from, bool backwards) {
  const std::vector<ControlObject*> controls = dialog->Controls();
  const int n = static_cast<int>(controls.size());
  if (n == 0) {
    return nullptr;
  }
  const bool anyMarked = AnyTabStop(controls);
  const auto at = std::find(controls.begin(), controls.end(), from);
  // Without a starting control the walk begins just outside the list: -1 makes the first forward
  // step reach index 0, and n makes the first backward step reach n - 1.
  const int start = at != controls.end() ? static_cast<int>(at - controls.begin()) : (backwards ? n : -1);
  const std::vector<ControlObject*> fromGroup =
      (from != nullptr && from->IsRadio()) ? RadioGroupOf(dialog, from) : std::vector<ControlObject*>{};
  for (int step = 1; step <= n; ++step) {
    ControlObject* candidate = controls[static_cast<std::size_t>(((start + (backwards ? -step : step)) % n + n) % n)];
    if (!TakesInput(candidate)) {
      continue;
    }
    if (!candidate->IsRadio()) {
      if (IsTabStop(candidate, anyMarked)) {
        return candidate;
      }
      continue;
    }
    const std::vector<ControlObject*> group = RadioGroupOf(dialog, candidate);
    if (std::find(fromGroup.begin(), fromGroup.end(), candidate) != fromGroup.end()) {
      continue;  // Tab leaves the group it is in
    }
    // One marked member makes the whole group a stop, even when the member that represents it is
    // unmarked.
    const bool groupIsStop = std::any_of(group.begin(), group.end(),
                                         [anyMarked](const ControlObject* c) { return IsTabStop(c, anyMarked); });
    // Only the representative is accepted, so Tab stops once per group. With R2 checked among R1,
    // R2 and R3, a forward walk passes R1 and lands on R2.
    if (groupIsStop && candidate == GroupRepresentative(group)) {
      return candidate;
    }
  }
  return nullptr;
}

bool HandleDialogKey(DialogObject* dialog, int qtKey, bool shift) {
  ControlObject* focused = dialog->FocusedControl();
  switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      ControlObject* target = nullptr;
      // A focused push button takes Enter ahead of the default button. After that come the first
      // default button in the template and then the control with identifier IDOK.
      if (focused != nullptr && focused->IsPushButton()) {
        target = focused;
      } else {
        for (ControlObject* c : dialog->Controls()) {
          if (c->kind == DialogItemKind::DefPushButton) {
            target = c;
            break;
          }
        }
      }
      if (target == nullptr) {
        target = dialog->Control(IDOK);
      }
      // A target that cannot take input swallows the key, and no command is posted.
      if (target != nullptr && !target->CanTakeUserInput()) {
        return true;
      }
      // With no target at all IDOK is still posted, with no control attached, so a dialog without
      // buttons can respond to Enter.
      PostCommand(dialog, target != nullptr ? target->controlId : static_cast<unsigned>(IDOK), target);
      return true;
    }
    case Qt::Key_Escape: {
      ControlObject* cancel = dialog->Control(IDCANCEL);
      // Escape follows the same rule: a disabled Cancel button blocks it, while a dialog that has
      // none still gets the command.
      if (cancel != nullptr && !cancel->CanTakeUserInput()) {
        return true;
      }
      PostCommand(dialog, IDCANCEL, cancel);
      return true;
    }
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
      ControlObject* next = NextTabStop(dialog, focused, shift || qtKey == Qt::Key_Backtab);
      if (next != nullptr && next->widget != nullptr) {
        next->widget->setFocus(Qt::TabFocusReason);
      }
      // Reported as handled even when there is nowhere to go, so that Qt does not move the focus
      // by its own order.
      return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Left:
    case Qt::Key_Down:
    case Qt::Key_Right: {
      // Outside radio buttons the arrows are left to the caller's default handling.
      if (focused == nullptr || !focused->IsRadio()) {
        return false;
      }
      ControlObject* next = NextInGroup(dialog, focused, qtKey == Qt::Key_Up || qtKey == Qt::Key_Left);
      // A group with one usable button leads back to itself, and then nothing is clicked.
      if (next != nullptr && next != focused) {
        next->widget->setFocus(Qt::TabFocusReason);
        next->Click();
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace dialog_internal
