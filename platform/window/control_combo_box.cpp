// SPDX-License-Identifier: GPL-3.0-or-later
// Combo boxes: a drop-down list of UTF-8 rows, with or without an edit field
// (CBS_DROPDOWN, CBS_DROPDOWNLIST), optionally sorted. The template's height
// includes the dropped-down list; the closed box takes the height its font
// needs. Only the user's choice posts CBN_SELCHANGE.
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <algorithm>

#include "platform/window/internal/dialog_object.h"

namespace dialog_internal {

namespace {

// Keeps the rows and the selection in a Qt combo box and makes them answer the CB_ messages.
// MakeComboBox builds the pair and connects Qt's signals; messages then arrive at Handle, which
// reads or changes the box directly, while ChooseRow carries out a user's choice from code. The
// control's text is a copy that the signal handlers and ShowText keep in step with the box. Row
// numbers travel in an unsigned WParam, so the signed step here brings -1 back as -1.
int ToIndex(WParam wParam) { return static_cast<int>(static_cast<std::intptr_t>(wParam)); }

struct ComboBoxControl : ControlObject, ComboUserActions {
  ComboUserActions* ComboActions() override { return this; }
  QComboBox* Box() const { return static_cast<QComboBox*>(widget.data()); }
  // CBS_SORT alone: LBS_SORT shares its bit with the box kinds (CBS_DROPDOWN, CBS_DROPDOWNLIST).
  bool Sorted() const { return (itemStyle & CBS_SORT) != 0; }
  // Needs a living box: Handle and ChooseRow check for it before they count or test a row.
  int Count() const { return Box()->count(); }
  bool InRange(int index) const { return index >= 0 && index < Count(); }

  std::vector<QString> Rows() const {
    std::vector<QString> rows;
    for (int i = 0; i < Count(); ++i) {
      rows.push_back(Box()->itemText(i));
    }
    return rows;
  }

  void ShowText() override {
    QComboBox* box = Box();
    if (box == nullptr) {
      return;
    }
    if (box->isEditable()) {
      box->setEditText(ToQt(text));
      return;
    }
    // A list without an edit field can only show one of its rows.
    box->setCurrentIndex(FindExact(Rows(), -1, ToQt(text)));
    // A text that matches no row must not linger here. currentIndexChanged is silent when the
    // selection was already empty, so its handler cannot be relied on to reset it.
    text = FromQt(box->currentText());
  }
  unsigned SetFocusNotice() const override { return CBN_SETFOCUS; }
  unsigned KillFocusNotice() const override { return CBN_KILLFOCUS; }

  // Qt selects the first row of an empty box and the next row of a removed
  // selected one; the program expects no selection until it makes one.
  int Insert(int index, const char* row) {
    // Asked before the insertion, since afterwards Qt's own selection looks like the program's.
    const bool hadSelection = Box()->currentIndex() >= 0;
    Box()->insertItem(index, ToQt(row));
    if (!hadSelection) {
      Box()->setCurrentIndex(-1);
    }
    return index;
  }

  LResult Handle(unsigned message, WParam wParam, LParam lParam) override {
    QComboBox* box = Box();
    if (box == nullptr) {
      return ControlObject::Handle(message, wParam, lParam);
    }
    const int index = ToIndex(wParam);
    switch (message) {
      case CB_ADDSTRING: {
        const char* row = reinterpret_cast<const char*>(lParam);
        // The returned row may lie anywhere in a sorted box, so callers cannot assume the last
        // one.
        return Insert(Sorted() ? SortedInsertIndex(Rows(), ToQt(row)) : Count(), row);
      }
      case CB_INSERTSTRING:
        // -1 appends, even in a sorted box. With 3 rows, 3 appends too and 4 is refused.
        if (index == -1) {
          return Insert(Count(), reinterpret_cast<const char*>(lParam));
        }
        return (index >= 0 && index <= Count()) ? Insert(index, reinterpret_cast<const char*>(lParam)) : CB_ERR;
      case CB_DELETESTRING:
        if (!InRange(index)) {
          return CB_ERR;
        }
        // Cleared before the removal, so Qt has no selected row to replace with its neighbour.
        if (box->currentIndex() == index) {
          box->setCurrentIndex(-1);
        }
        box->removeItem(index);
        return Count();
      case CB_RESETCONTENT:
        box->clear();
        return 0;
      case CB_GETCOUNT:
        return Count();
      case CB_GETCURSEL:
        return box->currentIndex() >= 0 ? box->currentIndex() : CB_ERR;
      case CB_SETCURSEL:
        // Any index outside the rows, -1 included, clears the selection and still answers CB_ERR.
        if (!InRange(index)) {
          box->setCurrentIndex(-1);
          return CB_ERR;
        }
        box->setCurrentIndex(index);
        return index;
      case CB_GETLBTEXT: {
        auto* out = reinterpret_cast<TextBuffer*>(lParam);
        if (!InRange(index) || out == nullptr) {
          return CB_ERR;
        }
        return CopyText(FromQt(box->itemText(index)), out->text, out->size);
      }
      case CB_GETLBTEXTLEN:
        // Measured after FromQt, so the length fits the text CB_GETLBTEXT copies, not QString's
        // units.
        return InRange(index) ? static_cast<LResult>(FromQt(box->itemText(index)).size()) : CB_ERR;
      case CB_FINDSTRINGEXACT: {
        const int row = FindExact(Rows(), index, ToQt(reinterpret_cast<const char*>(lParam)));
        return row >= 0 ? row : CB_ERR;
      }
      case CB_SHOWDROPDOWN:
        if (wParam != 0) {
          box->showPopup();
        } else {
          box->hidePopup();
        }
        return 1;
      case CB_GETDROPPEDSTATE:
        return box->view() != nullptr && box->view()->isVisible() ? 1 : 0;
      default:
        return ControlObject::Handle(message, wParam, lParam);
    }
  }

  bool ChooseRow(int index) override {
    if (!CanTakeUserInput() || !InRange(index)) {
      return false;
    }
    widget->setFocus(Qt::MouseFocusReason);
    Box()->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, so the notice is posted by hand, even for the row
    // already selected.
    Notify(CBN_SELCHANGE);
    return true;
  }
};

}  // namespace

ControlObject* MakeComboBox(const DialogItem& item, QWidget* parent, int templateHeightPx) {
  auto* control = new ComboBoxControl();
  control->kind = item.kind;
  control->itemStyle = item.style;
  auto* box = new QComboBox(parent);
  box->setEditable((item.style & 0x3u) == CBS_DROPDOWN);
  // Otherwise Enter in the edit field would add the typed text as a row.
  box->setInsertPolicy(QComboBox::NoInsert);
  box->setFocusPolicy(Qt::StrongFocus);
  const int closed = box->sizeHint().height();
  const int rowHeight = std::max(1, box->fontMetrics().height() + 2);
  // A template height of 120 with a closed box of 24 and rows of 18 shows 96 / 18 = 5 rows; a
  // template lower than the closed box still gets one.
  box->setMaxVisibleItems(std::max(1, (templateHeightPx - closed) / rowHeight));
  QObject::connect(box, &QComboBox::activated, box, [control](int) { control->Notify(CBN_SELCHANGE); });
  QObject::connect(box, &QComboBox::currentIndexChanged, box, [control](int) {
    if (!control->Box()->isEditable()) {
      control->text = FromQt(control->Box()->currentText());
    }
  });
  if (QLineEdit* line = box->lineEdit(); line != nullptr) {
    // textChanged also follows changes made by the program, textEdited only typing, so WM_SETTEXT
    // updates the text without posting CBN_EDITCHANGE.
    QObject::connect(line, &QLineEdit::textChanged, box,
                     [control](const QString& now) { control->text = FromQt(now); });
    QObject::connect(line, &QLineEdit::textEdited, box, [control](const QString&) { control->Notify(CBN_EDITCHANGE); });
  }
  // Sets the widget that Box() returns; the handlers above use it, so nothing may change the box's
  // selection before this.
  control->Attach(box);
  return control;
}

}  // namespace dialog_internal
