// SPDX-License-Identifier: GPL-3.0-or-later
// List boxes: rows of UTF-8 text with single, multiple (every click toggles a
// row) or extended (Shift and Ctrl) selection, optionally sorted, with a
// caret (the row with the focus rectangle) apart from the selection.
//
// Only the user's changes post LBN_SELCHANGE (with LBS_NOTIFY); the program's
// own messages change the rows and the selection quietly.
#include <QListWidget>
#include <algorithm>

#include "platform/window/internal/dialog_object.h"

namespace dialog_internal {

namespace {

// Answers the LB_ messages on top of a QListWidget, which holds the only copy of the rows; its
// current row serves as the caret, apart from the selected rows. Handle raises quiet while it
// works, so the itemSelectionChanged handler from MakeListBox stays silent for the program's
// changes and posts LBN_SELCHANGE for the user's. ClickRow and DoubleClickRow imitate the user:
// they silence that handler too and post the notices themselves. Indices pass through a signed
// type here so that -1 survives the trip through WParam.
int ToIndex(WParam wParam) { return static_cast<int>(static_cast<std::intptr_t>(wParam)); }

struct ListBoxControl : ControlObject, ListUserActions {
  ListUserActions* ListActions() override { return this; }
  // A count, not a flag: if one Handle call runs inside another it goes 0, 1, 2, 1, 0, and notices
  // stay off until the outer call ends.
  int quiet = 0;

  QListWidget* List() const { return static_cast<QListWidget*>(widget.data()); }
  bool Notifies() const { return (itemStyle & LBS_NOTIFY) != 0; }
  bool Sorted() const { return (itemStyle & LBS_SORT) != 0; }
  bool MultipleSelection() const { return (itemStyle & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
  // Uses the widget unchecked; Handle tests List() for null before anything gets here.
  int Count() const { return List()->count(); }
  bool InRange(int index) const { return index >= 0 && index < Count(); }

  // Lowers the count in its destructor, so every early return in Handle restores it.
  struct Quiet {
    explicit Quiet(ListBoxControl* c) : control(c) { ++control->quiet; }
    ~Quiet() { --control->quiet; }
    ListBoxControl* control;
  };

  std::vector<QString> Rows() const {
    std::vector<QString> rows;
    rows.reserve(static_cast<std::size_t>(Count()));
    for (int i = 0; i < Count(); ++i) {
      rows.push_back(List()->item(i)->text());
    }
    return rows;
  }

  // The control's own text has no place in a list, so setting it leaves the rows alone.
  void ShowText() override {}
  unsigned SetFocusNotice() const override { return Notifies() ? LBN_SETFOCUS : 0u; }
  unsigned KillFocusNotice() const override { return Notifies() ? LBN_KILLFOCUS : 0u; }

  // Qt reports -1 when no row is current; this turns it into 0, even for an empty list, so a
  // caller that must tell the two apart checks Count() first.
  int Caret() const { return List()->currentRow() >= 0 ? List()->currentRow() : 0; }

  void SetCaret(int index) {
    // NoUpdate moves the current row without touching the selection, which a plain setCurrentRow
    // would change. The index must be in range.
    List()->setCurrentRow(index, QItemSelectionModel::NoUpdate);
    List()->scrollToItem(List()->item(index));
  }

  int Insert(int index, const char* text) {
    auto* item = new QListWidgetItem(ToQt(text));
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    // The list takes ownership of the item.
    List()->insertItem(index, item);
    return index;
  }

  // Walks the rows from the top, which gives LB_GETSELITEMS its ascending order.
  std::vector<int> SelectedRows() const {
    std::vector<int> rows;
    for (int i = 0; i < Count(); ++i) {
      if (List()->item(i)->isSelected()) {
        rows.push_back(i);
      }
    }
    return rows;
  }

  LResult Handle(unsigned message, WParam wParam, LParam lParam) override {
    if (List() == nullptr) {
      return ControlObject::Handle(message, wParam, lParam);
    }
    Quiet quietly(this);
    const int index = ToIndex(wParam);
    switch (message) {
      case LB_ADDSTRING: {
        const QString row = ToQt(reinterpret_cast<const char*>(lParam));
        return Insert(Sorted() ? SortedInsertIndex(Rows(), row) : Count(), reinterpret_cast<const char*>(lParam));
      }
      case LB_INSERTSTRING:
        if (index == -1) {
          return Insert(Count(), reinterpret_cast<const char*>(lParam));
        }
        // An index equal to Count() is valid here and appends: with 3 rows, 0 to 3 are accepted,
        // while LB_DELETESTRING takes only 0 to 2.
        return (index >= 0 && index <= Count()) ? Insert(index, reinterpret_cast<const char*>(lParam)) : LB_ERR;
      case LB_DELETESTRING:
        if (!InRange(index)) {
          return LB_ERR;
        }
        // takeItem hands the item back to the caller, so without the delete it would leak.
        delete List()->takeItem(index);
        return Count();
      case LB_RESETCONTENT:
        List()->clear();
        return 0;
      case LB_GETCOUNT:
        return Count();
      case LB_GETTEXT: {
        auto* out = reinterpret_cast<TextBuffer*>(lParam);
        if (!InRange(index) || out == nullptr) {
          return LB_ERR;
        }
        return CopyText(FromQt(List()->item(index)->text()), out->text, out->size);
      }
      case LB_GETTEXTLEN:
        // Measured after conversion to UTF-8, because QString counts UTF-16 units: "é" is one unit
        // but 2 bytes.
        return InRange(index) ? static_cast<LResult>(FromQt(List()->item(index)->text()).size()) : LB_ERR;
      case LB_GETSEL:
        return InRange(index) ? (List()->item(index)->isSelected() ? 1 : 0) : LB_ERR;
      case LB_SETSEL: {
        const int row = static_cast<int>(lParam);
        if (!MultipleSelection() || (row != -1 && !InRange(row))) {
          return LB_ERR;
        }
        const bool select = wParam != 0;
        // With 4 rows, -1 runs over 0 to 3 and row 2 runs over 2 alone; -1 on an empty list does
        // nothing and still succeeds.
        for (int i = (row == -1 ? 0 : row); i < (row == -1 ? Count() : row + 1); ++i) {
          List()->item(i)->setSelected(select);
        }
        if (row != -1) {
          List()->scrollToItem(List()->item(row));
        }
        return 0;
      }
      case LB_GETSELCOUNT:
        return MultipleSelection() ? static_cast<LResult>(SelectedRows().size()) : LB_ERR;
      case LB_GETSELITEMS: {
        auto* out = reinterpret_cast<int*>(lParam);
        if (!MultipleSelection() || out == nullptr) {
          return LB_ERR;
        }
        const std::vector<int> rows = SelectedRows();
        // With 5 rows selected and room for 3, the first 3 indices are stored and 3 is returned.
        const std::size_t n = std::min(rows.size(), static_cast<std::size_t>(wParam));
        std::copy_n(rows.begin(), n, out);
        return static_cast<LResult>(n);
      }
      case LB_GETCARETINDEX:
        return Caret();
      case LB_SETCARETINDEX:
        if (!InRange(index)) {
          return LB_ERR;
        }
        SetCaret(index);
        return 0;
      case LB_GETCURSEL: {
        if (MultipleSelection()) {
          // The count is tested first because Caret() would answer 0 for an empty list.
          return Count() == 0 ? LB_ERR : Caret();
        }
        const std::vector<int> rows = SelectedRows();
        return rows.empty() ? LB_ERR : rows.front();
      }
      case LB_SETCURSEL:
        if (MultipleSelection()) {
          return LB_ERR;
        }
        if (index == -1) {
          List()->clearSelection();
          // Clearing succeeds yet returns LB_ERR, the same -1 as a refused index. The caret stays
          // where it was.
          return LB_ERR;
        }
        if (!InRange(index)) {
          return LB_ERR;
        }
        List()->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        List()->scrollToItem(List()->item(index));
        return index;
      case LB_FINDSTRINGEXACT: {
        const int row = FindExact(Rows(), index, ToQt(reinterpret_cast<const char*>(lParam)));
        return row >= 0 ? row : LB_ERR;
      }
      case LB_GETTOPINDEX: {
        // The point is in viewport coordinates, so this finds the topmost visible row; an empty
        // list has none and answers 0.
        QListWidgetItem* top = List()->itemAt(0, 0);
        return top != nullptr ? List()->row(top) : 0;
      }
      case LB_SETTOPINDEX:
        if (!InRange(index)) {
          return LB_ERR;
        }
        List()->scrollToItem(List()->item(index), QAbstractItemView::PositionAtTop);
        return 0;
      case WM_SETFOCUS:
        // The caret shows on the first row when none was set.
        if (List()->currentRow() < 0 && Count() > 0) {
          // NoUpdate keeps the row unselected: gaining the focus must not choose anything.
          List()->setCurrentRow(0, QItemSelectionModel::NoUpdate);
        }
        return ControlObject::Handle(message, wParam, lParam);
      default:
        return ControlObject::Handle(message, wParam, lParam);
    }
  }

  // As the mouse: single and extended selection take the row alone, multiple
  // selection toggles it; the caret goes to the row.
  bool ClickRow(int index) override {
    if (!CanTakeUserInput() || !InRange(index)) {
      return false;
    }
    widget->setFocus(Qt::MouseFocusReason);
    {
      // Without this the handler and the Notify below could both post LBN_SELCHANGE for one click.
      // The notice goes out even if the row was already selected, when Qt would signal no change.
      Quiet quietly(this);
      if ((itemStyle & LBS_MULTIPLESEL) != 0) {
        List()->setCurrentRow(index, QItemSelectionModel::Toggle);
      } else {
        List()->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
      }
    }
    if (Notifies()) {
      Notify(LBN_SELCHANGE);
    }
    return true;
  }

  bool DoubleClickRow(int index) override {
    // The click comes first, so the dialog gets LBN_SELCHANGE before LBN_DBLCLK; in a multiple
    // selection list the row is toggled once.
    if (!ClickRow(index)) {
      return false;
    }
    if (Notifies()) {
      Notify(LBN_DBLCLK);
    }
    return true;
  }
};

}  // namespace

ControlObject* MakeListBox(const DialogItem& item, QWidget* parent) {
  auto* control = new ListBoxControl();
  control->kind = item.kind;
  // The handlers below and the selection tests read the style from here.
  control->itemStyle = item.style;
  auto* list = new QListWidget(parent);
  // LBS_MULTIPLESEL wins when both styles are set, the same precedence as in ClickRow.
  if ((item.style & LBS_MULTIPLESEL) != 0) {
    list->setSelectionMode(QAbstractItemView::MultiSelection);
  } else if ((item.style & LBS_EXTENDEDSEL) != 0) {
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  } else {
    list->setSelectionMode(QAbstractItemView::SingleSelection);
  }
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Lets Qt measure one row for all, so rows must stay equally high.
  list->setUniformItemSizes(true);
  list->setFocusPolicy(Qt::StrongFocus);
  QObject::connect(list, &QListWidget::itemSelectionChanged, list, [control] {
    // The count is zero only outside Handle and ClickRow, which leaves changes made through the
    // mouse or keyboard.
    if (control->quiet == 0 && control->Notifies()) {
      control->Notify(LBN_SELCHANGE);
    }
  });
  QObject::connect(list, &QListWidget::itemDoubleClicked, list, [control] {
    if (control->Notifies()) {
      control->Notify(LBN_DBLCLK);
    }
  });
  control->Attach(list);
  return control;
}

}  // namespace dialog_internal
