// SPDX-License-Identifier: GPL-3.0-or-later
// Single-line edit fields.
//
// Lengths and EM_LINELENGTH count UTF-8 bytes, so a buffer sized from them
// always holds the text; positions of EM_SETSEL and EM_GETSEL count
// characters. Every change of the text, the program's own included, posts
// EN_CHANGE.
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <algorithm>

#include "platform/window/internal/dialog_object.h"

namespace dialog_internal {

namespace {

// Wraps a QLineEdit as a dialog control and keeps the inherited text as a copy of what the field
// shows. Typing and ShowText both reach the textChanged handler connected in MakeEdit, which
// refreshes that copy and then calls Notify with EN_CHANGE. Handle answers length queries from the
// copy but asks the widget for limit, cursor and selection. Once the widget is gone, Handle passes
// every message to ControlObject.
constexpr int kDefaultLimit = 32767;
constexpr int kLargestLimit = 0x7FFFFFFE;

struct EditControl : ControlObject {
  QLineEdit* Line() const { return static_cast<QLineEdit*>(widget.data()); }

  void ShowText() override {
    if (QLineEdit* line = Line(); line != nullptr) {
      // Qt emits textChanged only if the content differs. When the field already shows the cut
      // text, no handler runs, and only the read-back brings text into step.
      line->setText(ToQt(text));
      // What the field holds (it may have cut the text to its limit) is the text.
      text = FromQt(line->text());
    }
  }
  unsigned SetFocusNotice() const override { return EN_SETFOCUS; }
  unsigned KillFocusNotice() const override { return EN_KILLFOCUS; }

  LResult Handle(unsigned message, WParam wParam, LParam lParam) override {
    QLineEdit* line = Line();
    if (line == nullptr) {
      return ControlObject::Handle(message, wParam, lParam);
    }
    switch (message) {
      case EM_LINELENGTH:
        return static_cast<LResult>(text.size());
      case EM_LIMITTEXT: {
        const int limit = static_cast<int>(wParam);
        // Zero or a negative limit means the largest one, not a field that accepts nothing.
        line->setMaxLength(limit <= 0 ? kLargestLimit : limit);
        return 0;
      }
      case EM_GETLIMITTEXT:
        return line->maxLength();
      case EM_SETSEL: {
        const int start = static_cast<int>(static_cast<std::intptr_t>(wParam));
        int end = static_cast<int>(lParam);
        const int length = static_cast<int>(line->text().size());
        if (start < 0) {
          line->deselect();
          return 0;
        }
        if (end < 0 || end > length) {
          end = length;
        }
        // With 5 characters, start 2 and end -1 give setSelection(2, 3); start 9 is pulled back to
        // 5 and selects nothing.
        const int from = std::min(start, length);
        line->setSelection(from, end - from);
        return 0;
      }
      case EM_GETSEL: {
        // Without a selection both ends report the cursor position.
        int start = line->cursorPosition();
        int end = start;
        if (line->hasSelectedText()) {
          start = line->selectionStart();
          end = line->selectionEnd();
        }
        if (wParam != 0) {
          *reinterpret_cast<int*>(wParam) = start;
        }
        if (lParam != 0) {
          *reinterpret_cast<int*>(lParam) = end;
        }
        return MakeLParam(static_cast<unsigned>(start), static_cast<unsigned>(end));
      }
      default:
        return ControlObject::Handle(message, wParam, lParam);
    }
  }
};

}  // namespace

ControlObject* MakeEdit(const DialogItem& item, QWidget* parent) {
  auto* control = new EditControl();
  control->kind = item.kind;
  auto* line = new QLineEdit(parent);
  line->setMaxLength(kDefaultLimit);
  line->setFocusPolicy(Qt::StrongFocus);
  line->setFrame(true);
  if ((item.style & ES_NUMBER) != 0) {
    // The pattern also accepts an empty field. It filters typing, not text set through setText;
    // line owns the validator.
    line->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), line));
  }
  // Having line as context ends the connection together with the widget.
  QObject::connect(line, &QLineEdit::textChanged, line, [control](const QString& now) {
    control->text = FromQt(now);
    control->Notify(EN_CHANGE);
  });
  control->Attach(line);
  return control;
}

}  // namespace dialog_internal
