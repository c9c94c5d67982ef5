// SPDX-License-Identifier: GPL-3.0-or-later
// Modal dialogs: building the window and its controls from a template, the
// dialog's own window procedure, and the nested loop that runs until
// EndDialog.
//
// Index: the dialog object · the dialog procedure · building · the loop.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "platform/window/close_signals.h"
#include "platform/window/dialog.h"
#include "platform/window/internal/dialog_object.h"
#include "platform/window/resource_lookup.h"
#include "platform/window/ui_driver.h"

namespace dialog_internal {

// ---- the dialog object ---------------------------------------------------------------------

DialogObject::~DialogObject() {
  // The loop state is shared with DialogBoxParam, which holds its own reference, so this flag can
  // still be read there after the object is gone.
  loop->destroyed = true;
  delete widget.data();
}

// Marks the loop before the widget goes, so code that runs while Qt tears the widget down already
// sees the dialog as destroyed. The destructor deletes the widget once more, which relies on the
// pointer reading null when its QWidget no longer exists.
void DialogObject::OnDestroy() {
  loop->destroyed = true;
  delete widget.data();
}

void DialogObject::TextChanged() {
  if (widget != nullptr) {
    widget->setWindowTitle(ToQt(text));
  }
}

std::vector<ControlObject*> DialogObject::Controls() const {
  std::vector<ControlObject*> controls;
  for (WindowObject* child : children) {
    // A control in the middle of being destroyed is left out, so key handling and lookups by
    // identifier cannot pick it. The result keeps the order of children, and both the tab order
    // and the mnemonic links depend on that order.
    if (auto* control = child->AsControl(); control != nullptr && !control->destroying) {
      controls.push_back(control);
    }
  }
  return controls;
}

ControlObject* DialogObject::Control(unsigned controlId) const {
  // If two controls share an identifier, the first in child order wins.
  for (ControlObject* control : Controls()) {
    if (control->controlId == controlId) {
      return control;
    }
  }
  return nullptr;
}

ControlObject* DialogObject::FocusedControl() const {
  QWidget* focus = QApplication::focusWidget();
  // An inactive dialog still knows which of its controls has the focus.
  if ((focus == nullptr || focus->window() != widget) && widget != nullptr) {
    focus = widget->focusWidget();
  }
  ControlObject* control = ControlOfWidget(focus);
  // The focus can belong to a control elsewhere, so it counts only when this dialog is the
  // control's parent.
  return control != nullptr && control->parent == this ? control : nullptr;
}

// ---- the dialog procedure -----------------------------------------------------------------

LResult DialogWindowProcedure(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
  DialogObject* dialog = DialogFromHandle(window);
  // WM_NULL is what EndDialog posts to wake the loop, so it stops here and does not reach the
  // program's procedure. That procedure sets itself up on WM_INITDIALOG, which DialogBoxParam
  // sends after the controls are built.
  if (dialog == nullptr || message == WM_CREATE || message == WM_NULL) {
    return 0;
  }
  const std::intptr_t handled =
      dialog->dialogProcedure != nullptr ? dialog->dialogProcedure(window, message, wParam, lParam) : 0;
  // For most messages 0 means "not handled" and the defaults below apply. For WM_INITDIALOG 0 is a
  // real answer, telling DialogBoxParam to leave the focus alone, so it is returned as it is.
  if (message == WM_INITDIALOG || handled != 0) {
    return handled;
  }
  switch (message) {
    case WM_CLOSE:
      // The program's procedures end their dialogs themselves.
      return 0;
    case WM_SETTEXT:
      SetWindowText(window, reinterpret_cast<const char*>(lParam));
      return 1;
    case WM_GETTEXT:
      // wParam is the buffer size including the terminator, and CopyText cuts longer text at a
      // character boundary.
      return CopyText(dialog->text, reinterpret_cast<char*>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
      return static_cast<LResult>(dialog->text.size());
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

namespace {

// ---- building -------------------------------------------------------------------------------

const char* ClassNameOf(DialogItemKind kind) {
  switch (kind) {
    case DialogItemKind::Static:
    case DialogItemKind::StaticCentered:
      return "Static";
    case DialogItemKind::Edit:
      return "Edit";
    case DialogItemKind::ListBox:
      return "ListBox";
    case DialogItemKind::ComboBox:
      return "ComboBox";
    default:
      // Push buttons, radio buttons, check boxes and group boxes share one class name;
      // control->kind tells them apart.
      return "Button";
  }
}

ControlObject* MakeControl(const DialogItem& item, QWidget* parent, const Rect& place) {
  const int heightPx = place.bottom - place.top;
  switch (item.kind) {
    case DialogItemKind::Static:
    case DialogItemKind::StaticCentered:
      return MakeStatic(item, parent);
    case DialogItemKind::GroupBox:
      return MakeGroupBox(item, parent);
    case DialogItemKind::PushButton:
    case DialogItemKind::DefPushButton:
    case DialogItemKind::RadioButton:
    case DialogItemKind::AutoRadioButton:
    case DialogItemKind::CheckBox:
    case DialogItemKind::AutoCheckBox:
      return MakeButton(item, parent);
    case DialogItemKind::Edit:
      return MakeEdit(item, parent);
    case DialogItemKind::ListBox:
      return MakeListBox(item, parent);
    case DialogItemKind::ComboBox:
      // The combo box alone gets the template's height as well, because AddControl may then give
      // its widget a smaller one.
      return MakeComboBox(item, parent, heightPx);
    default:
      // A null result makes AddControl fail, and BuildDialog then destroys the whole dialog rather
      // than showing it with a control left out.
      return nullptr;
  }
}

bool AddControl(DialogObject* dialog, const DialogItem& item) {
  const Rect place = DialogUnitsToPixels(dialog->units, item.x, item.y, item.width, item.height);
  ControlObject* control = MakeControl(item, dialog->widget, place);
  if (control == nullptr) {
    return false;
  }
  // The fields are filled in before FinishCreate, so whatever creation triggers finds the
  // control's identifier, parent, styles and text in place.
  control->className = ClassNameOf(item.kind);
  control->procedure = ControlWindowProcedure;
  control->kind = item.kind;
  control->itemStyle = item.style;
  control->style = WS_CHILD | item.style;
  control->controlId = item.id;
  control->parent = dialog;
  // A std::string cannot be built from a null pointer, so an item without text gets an empty one.
  control->text = item.text != nullptr ? item.text : "";
  control->visible = (item.style & DS_HIDDEN) == 0;
  control->enabled = (item.style & DS_DISABLED) == 0;
  int height = place.bottom - place.top;
  if (item.kind == DialogItemKind::ComboBox) {
    // The closed combo box is kept no taller than Qt's preferred height. A template height of 150
    // pixels with a hint of 25 gives 25, while a template height of 20 stays 20.
    height = std::min(height, control->widget->sizeHint().height());
  }
  control->widget->setGeometry(place.left, place.top, place.right - place.left, height);
  // This rectangle is relative to the dialog's client area and uses the reduced height; the
  // dialog's own rect is in screen coordinates.
  control->rect = Rect{place.left, place.top, place.right, place.top + height};
  control->widget->setEnabled(control->enabled);
  control->widget->setVisible(control->visible);
  control->ShowText();
  const CreateParams params{nullptr,
                            window_internal::ToHandle(dialog),
                            place.left,
                            place.top,
                            place.right - place.left,
                            height,
                            control->style,
                            item.text,
                            control->className.c_str()};
  return window_internal::FinishCreate(control, params);
}

// A static's mnemonic goes to the next control in template order that takes
// the focus.
void LinkMnemonics(DialogObject* dialog) {
  // The search looks forward through the list, so this has to run after all controls have been
  // added.
  const std::vector<ControlObject*> controls = dialog->Controls();
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (controls[i]->kind != DialogItemKind::Static && controls[i]->kind != DialogItemKind::StaticCentered) {
      continue;
    }
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      // Controls that do not take the focus are passed over, so several labels in a row can end up
      // with the same buddy. A static with no such control after it gets none.
      if (controls[j]->TakesFocus()) {
        SetStaticBuddy(controls[i], controls[j]);
        break;
      }
    }
  }
}

QWidget* OwnerWindowWidget(WindowObject* owner) {
  // Climbs from the owner until an object with a widget turns up, then takes that widget's
  // top-level window. A null owner, or a chain without widgets, leaves the dialog with no Qt
  // parent.
  for (WindowObject* w = owner; w != nullptr; w = w->parent) {
    if (QWidget* widget = w->Widget(); widget != nullptr) {
      return widget->window();
    }
  }
  return nullptr;
}

DialogObject* BuildDialog(const DialogTemplate* dialogTemplate, WindowHandle owner, DialogProcedure procedure) {
  auto* dialog = new DialogObject();
  dialog->className = "Dialog";
  dialog->procedure = DialogWindowProcedure;
  dialog->dialogTemplate = dialogTemplate;
  dialog->dialogProcedure = procedure;
  dialog->owner = owner;
  dialog->style = WS_POPUP | (dialogTemplate->hasCaption ? (WS_CAPTION | WS_SYSMENU) : WS_BORDER);
  dialog->text = dialogTemplate->title != nullptr ? dialogTemplate->title : "";

  const QFont font = DialogFont(dialogTemplate->fontName, dialogTemplate->fontPoints);
  // The units come from the font, so they must be known before the dialog or its controls are
  // measured. The same font is set on the widget below, so that controls inherit it and their
  // texts match the measured sizes.
  dialog->units = BaseUnitsOf(font);
  QWidget* widget =
      MakeDialogWidget(dialog, OwnerWindowWidget(window_internal::FromHandle(owner)), dialogTemplate->hasCaption);
  dialog->widget = widget;
  widget->setFont(font);
  widget->setWindowTitle(ToQt(dialog->text));
  widget->setWindowModality(Qt::ApplicationModal);
  // Closing must not delete the widget behind the dialog object, which deletes it itself in
  // OnDestroy or its destructor.
  widget->setAttribute(Qt::WA_DeleteOnClose, false);

  // The template places the dialog from its owner's client corner.
  const Rect client = DialogUnitsToPixels(dialog->units, dialogTemplate->x, dialogTemplate->y, dialogTemplate->width,
                                          dialogTemplate->height);
  // Without an owner the template position counts from the screen's origin. With average width 6
  // and height 13, a template position of (10, 20) scales to (15, 33); an owner whose client
  // corner is at (100, 200) then puts the dialog at (115, 233).
  Point origin{0, 0};
  if (owner != nullptr) {
    ClientToScreen(owner, &origin);
  }
  widget->setFixedSize(client.right - client.left, client.bottom - client.top);
  widget->move(origin.x + client.left, origin.y + client.top);
  const QRect frame = widget->frameGeometry();
  // QRect's right and bottom name the last pixel inside, whereas Rect's edges lie one past it. A
  // frame at 115 that is 300 wide has right() 414 and is stored as 415.
  dialog->rect = Rect{frame.left(), frame.top(), frame.right() + 1, frame.bottom() + 1};

  const CreateParams params{nullptr,        nullptr,       frame.left(),          frame.top(), frame.width(),
                            frame.height(), dialog->style, dialogTemplate->title, "Dialog"};
  if (!window_internal::FinishCreate(dialog, params)) {
    return nullptr;
  }
  for (unsigned i = 0; i < dialogTemplate->itemCount; ++i) {
    if (!AddControl(dialog, dialogTemplate->items[i])) {
      // Controls added so far go with the dialog, so the caller gets either a complete dialog or
      // null.
      DestroyWindow(window_internal::ToHandle(dialog));
      return nullptr;
    }
  }
  LinkMnemonics(dialog);
  return dialog;
}

// ---- the loop ---------------------------------------------------------------------------------

// Under a driver, a dialog left open too long is cancelled rather than waited for.
void ArmDriverTimeout(UiDriver* driver, DialogObject* dialog) {
  const int timeoutMs = driver->DialogTimeoutMs();
  // A timeout of zero or less means that the driver wants no limit.
  if (timeoutMs <= 0 || dialog->widget == nullptr) {
    return;
  }
  // The timer holds only a weak reference, so it does not prolong the loop state's life. The
  // widget is passed as the timer's context, so Qt drops the callback if the widget is deleted
  // first.
  std::weak_ptr<LoopState> watched = dialog->loop;
  WindowHandle handle = window_internal::ToHandle(dialog);
  QTimer::singleShot(timeoutMs, dialog->widget, [watched, handle] {
    std::shared_ptr<LoopState> state = watched.lock();
    if (state == nullptr || state->ended || state->destroyed) {
      return;
    }
    // The driver is looked up again because it may have been replaced or removed while the timer
    // ran.
    if (UiDriver* current = GetUiDriver(); current != nullptr) {
      current->OnDialogTimeout(handle);
    }
    // If the driver has already ended the dialog in OnDialogTimeout, this call returns false and
    // the driver's result stands.
    EndDialog(handle, IDCANCEL);
  });
}

}  // namespace

}  // namespace dialog_internal

using dialog_internal::DialogFromHandle;
using dialog_internal::DialogObject;
using dialog_internal::LoopState;

std::intptr_t DialogBoxParam(unsigned templateId, WindowHandle owner, DialogProcedure procedure, LParam initParam) {
  return DialogBoxParam(LookUpDialogTemplate(templateId), owner, procedure, initParam);
}

std::intptr_t DialogBoxParam(const DialogTemplate* dialogTemplate, WindowHandle owner, DialogProcedure procedure,
                             LParam initParam) {
  window_internal::EnsureApplication();
  // While the session ends no dialog opens: nobody is there to answer it.
  if (SessionEnding()) {
    return -1;
  }
  // A null owner is allowed, but a handle that no longer resolves to a window is refused.
  if (dialogTemplate == nullptr || procedure == nullptr ||
      (owner != nullptr && window_internal::FromHandle(owner) == nullptr)) {
    return -1;
  }
  DialogObject* dialog = dialog_internal::BuildDialog(dialogTemplate, owner, procedure);
  if (dialog == nullptr) {
    return -1;
  }
  // The program's procedure can destroy the dialog during any message. From here on this copy of
  // the state is consulted before the dialog pointer or handle is used again.
  const std::shared_ptr<LoopState> state = dialog->loop;
  WindowHandle handle = window_internal::ToHandle(dialog);

  dialog_internal::ControlObject* first = dialog_internal::NextTabStop(dialog, nullptr, false);
  const LResult focusDefault =
      SendMessage(handle, WM_INITDIALOG, reinterpret_cast<WParam>(window_internal::ToHandle(first)), initParam);

  window_internal::EnterModal();
  // The procedure may call EndDialog while handling WM_INITDIALOG. The dialog is then not shown,
  // the loop below does not run, and the result is returned at once.
  if (!state->destroyed && !state->ended) {
    if (focusDefault != 0 && first != nullptr) {
      first->widget->setFocus(Qt::TabFocusReason);
    }
    ShowWindow(handle, SW_SHOW);
    // Showing the window can run program code, so the state is checked again before the widget is
    // touched.
    if (!state->destroyed) {
      dialog->widget->activateWindow();
    }
  }
  if (UiDriver* driver = GetUiDriver(); driver != nullptr && !state->destroyed && !state->ended) {
    // The dialog is up for the driver once Qt has shown and activated it (the
    // focus has landed); only Qt's events run here, not the program's queue.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    dialog_internal::ArmDriverTimeout(driver, dialog);
    driver->OnDialogShown(handle);
  }

  bool quit = false;
  int quitCode = 0;
  while (!state->ended && !state->destroyed) {
    Message message;
    if (!GetMessage(&message)) {
      // The quit message was meant for the outer loop too, but this nested loop has consumed it.
      // Its code is kept and posted again after the dialog is gone.
      quit = true;
      quitCode = static_cast<int>(message.wParam);
      break;
    }
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
  window_internal::LeaveModal();

  // A dialog that goes away without EndDialog, by destruction or by a quit, returns 0; failure to
  // open returns -1.
  const std::intptr_t result = state->ended ? state->result : 0;
  if (!state->destroyed) {
    // EndDialog only hides the window, so the procedure can go on using its handle until the
    // current message is finished. The real destruction happens here, outside any dispatch by this
    // loop.
    DestroyWindow(handle);
  }
  if (quit) {
    PostQuitMessage(quitCode);
  }
  return result;
}

bool EndDialog(WindowHandle dialogHandle, std::intptr_t result) {
  DialogObject* dialog = DialogFromHandle(dialogHandle);
  // The first call decides the result; later ones change nothing and return false.
  if (dialog == nullptr || dialog->loop->ended) {
    return false;
  }
  // Set before the window is hidden, so anything that hiding triggers already finds the dialog
  // ended.
  dialog->loop->ended = true;
  dialog->loop->result = result;
  ShowWindow(dialogHandle, SW_HIDE);
  // Wakes the loop when EndDialog comes from outside a dispatched message
  // (a Qt timer, a driver); the message dies with the dialog.
  PostMessage(dialogHandle, WM_NULL, 0, 0);
  return true;
}

unsigned GetDialogTemplateId(WindowHandle dialogHandle) {
  DialogObject* dialog = DialogFromHandle(dialogHandle);
  return dialog != nullptr && dialog->dialogTemplate != nullptr ? dialog->dialogTemplate->resourceId : 0;
}
