// SPDX-License-Identifier: GPL-3.0-or-later
// What a dialog's handle and its controls' handles point to, for the dialog
// system's own files.
//
// A dialog is a DialogObject with a top-level Qt widget; each control is a
// ControlObject (a subclass per kind, control_*.cpp) whose Qt widget is a
// child of the dialog's. The generic window calls (window.h) act on the
// widgets directly (show, enable, move, focus); a text set with SetWindowText
// reaches the widget through TextChanged, and what the user types is copied
// back into `text`.
//
// Thread: UI thread only.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/dialog.h"
#include "platform/window/internal/window_object.h"

class QFont;

namespace dialog_internal {

struct ControlObject;
struct ListUserActions;
struct ComboUserActions;

// What the nested loop of DialogBoxParam watches; it outlives the dialog
// object, so the loop can tell that the dialog went away under it.
struct LoopState {
  bool ended = false;
  bool destroyed = false;
  std::intptr_t result = 0;
};

struct DialogObject : WindowObject {
  ~DialogObject() override;

  const DialogTemplate* dialogTemplate = nullptr;
  DialogProcedure dialogProcedure = nullptr;
  WindowHandle owner = nullptr;
  DialogBaseUnits units;
  QPointer<QWidget> widget;
  std::shared_ptr<LoopState> loop = std::make_shared<LoopState>();

  QWidget* Widget() override { return widget; }
  void OnDestroy() override;
  void TextChanged() override;
  DialogObject* AsDialog() override { return this; }

  // The controls in template order (the tab order).
  std::vector<ControlObject*> Controls() const;
  ControlObject* Control(unsigned controlId) const;
  // The control whose widget (or a widget inside it) has the keyboard focus.
  ControlObject* FocusedControl() const;
};

// The base of every control kind. Messages sent to a control go to Handle;
// what a kind does not take falls to ControlObject::Handle (texts, focus).
struct ControlObject : WindowObject {
  ~ControlObject() override;

  DialogItemKind kind = DialogItemKind::Static;
  unsigned itemStyle = 0;  // the template item's style
  QPointer<QWidget> widget;

  QWidget* Widget() override { return widget; }
  void OnDestroy() override;
  void TextChanged() override { ShowText(); }
  ControlObject* AsControl() override { return this; }
  // The user's actions on the rows of a list or a combo box (ui_driver.h).
  virtual ListUserActions* ListActions() { return nullptr; }
  virtual ComboUserActions* ComboActions() { return nullptr; }

  DialogObject* Dialog() const;
  // Posts WM_COMMAND with the notice to the dialog.
  void Notify(unsigned notice);
  // Ties the widget to this control: focus tracking, the handle lookup.
  void Attach(QWidget* controlWidget);

  virtual LResult Handle(unsigned message, WParam wParam, LParam lParam);
  // Shows the window's `text` in the widget.
  virtual void ShowText() = 0;
  virtual bool TakesFocus() const { return true; }
  virtual bool IsPushButton() const { return false; }
  virtual bool IsRadio() const { return false; }
  virtual bool IsChecked() const { return false; }
  // As a user's click with the mouse: false when the control takes none.
  virtual bool Click() { return false; }
  // Focus notices of the kind (EN_SETFOCUS ...); 0 for none.
  virtual unsigned SetFocusNotice() const { return 0; }
  virtual unsigned KillFocusNotice() const { return 0; }

  bool CanTakeUserInput() const;
};

// A list box's rows as the user's click would change them (ui_driver.h).
struct ListUserActions {
  virtual ~ListUserActions() = default;
  virtual bool ClickRow(int index) = 0;
  virtual bool DoubleClickRow(int index) = 0;
};
// A combo box's choice as the user's (ui_driver.h).
struct ComboUserActions {
  virtual ~ComboUserActions() = default;
  virtual bool ChooseRow(int index) = 0;
};

// The window procedures of the built-in class "Dialog" and of the controls.
LResult DialogWindowProcedure(WindowHandle window, unsigned message, WParam wParam, LParam lParam);
LResult ControlWindowProcedure(WindowHandle window, unsigned message, WParam wParam, LParam lParam);

DialogObject* DialogFromHandle(WindowHandle handle);
ControlObject* ControlFromHandle(WindowHandle handle);
// The control a widget belongs to (the widget itself or one of its parents).
ControlObject* ControlOfWidget(QWidget* widget);

// The controls of each kind, their widgets children of parent.
ControlObject* MakeStatic(const DialogItem& item, QWidget* parent);
ControlObject* MakeGroupBox(const DialogItem& item, QWidget* parent);
ControlObject* MakeButton(const DialogItem& item, QWidget* parent);
ControlObject* MakeEdit(const DialogItem& item, QWidget* parent);
ControlObject* MakeListBox(const DialogItem& item, QWidget* parent);
ControlObject* MakeComboBox(const DialogItem& item, QWidget* parent, int templateHeightPx);
// Lets a static's mnemonic move the focus to the control after it.
void SetStaticBuddy(ControlObject* label, ControlObject* buddy);

// The top-level widget of a dialog: keys, the close box, Tab.
QWidget* MakeDialogWidget(DialogObject* dialog, QWidget* ownerWindow, bool hasCaption);

// The Qt font of a template font (the face resolved, the size in pixels at
// 96 dpi); the dialog units derive from it.
QFont DialogFont(const char* fontName, int fontPoints);
DialogBaseUnits BaseUnitsOf(const QFont& font);
// Dialog units to pixels (x, y, width, height) as a Rect (left, top, right, bottom).
Rect DialogUnitsToPixels(const DialogBaseUnits& units, int x, int y, int width, int height);

// Copies text into buffer cut to size - 1 bytes at a UTF-8 character
// boundary; returns the bytes copied.
int CopyText(const std::string& text, char* buffer, int size);
inline QString ToQt(const std::string& text) { return QString::fromStdString(text); }
inline QString ToQt(const char* text) { return QString::fromUtf8(text != nullptr ? text : ""); }
inline std::string FromQt(const QString& text) { return text.toStdString(); }

// Where a row goes in a sorted list: after the rows equal to it, letter case aside.
int SortedInsertIndex(const std::vector<QString>& rows, const QString& text);
// The row equal to text (letter case aside) searching after `after`, wrapping;
// -1 when none.
int FindExact(const std::vector<QString>& rows, int after, const QString& text);

// The tab stop after (or before) from in template order, wrapping; within a
// group of radio buttons the checked one (or the first) stands for the group.
// nullptr when the dialog has none.
ControlObject* NextTabStop(DialogObject* dialog, ControlObject* from, bool backwards);
// The next (or previous) radio button of from's group that takes input, wrapping.
ControlObject* NextInGroup(DialogObject* dialog, ControlObject* from, bool backwards);
// The radio buttons of the control's group (between DS_GROUP items).
std::vector<ControlObject*> RadioGroupOf(DialogObject* dialog, ControlObject* member);

// Enter, Escape, Tab and arrows as the dialog manager treats them; true when
// the key was taken.
bool HandleDialogKey(DialogObject* dialog, int qtKey, bool shift);

}  // namespace dialog_internal
