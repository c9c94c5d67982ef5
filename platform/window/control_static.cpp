// SPDX-License-Identifier: GPL-3.0-or-later
// Static texts and group boxes: they show a text and take no input.
#include <QGroupBox>
#include <QLabel>

#include "platform/window/internal/dialog_object.h"

namespace dialog_internal {

namespace {

// "&&" shows one ampersand; a single "&" marks the mnemonic and is not shown.
QString WithoutMnemonic(const QString& text) {
  QString shown;
  shown.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'&') {
      if (i + 1 < text.size() && text[i + 1] == u'&') {
        shown += u'&';
        ++i;
      }
      continue;
    }
    shown += text[i];
  }
  return shown;
}

struct StaticControl : ControlObject {
  QLabel* Label() const { return static_cast<QLabel*>(widget.data()); }
  // With a buddy the label underlines its mnemonic; without one it must not
  // show the marker.
  void ShowText() override {
    QLabel* label = Label();
    if (label == nullptr) {
      return;
    }
    if ((itemStyle & SS_PATHELLIPSIS) != 0) {
      // A path too long for its place loses its middle, never its end: the
      // whole text stays the control's and shows as its tip.
      const QString whole = WithoutMnemonic(ToQt(text));
      label->setText(label->fontMetrics().elidedText(whole, Qt::ElideMiddle, label->width()));
      label->setToolTip(label->text() != whole ? whole : QString());
      return;
    }
    label->setText(label->buddy() != nullptr ? ToQt(text) : WithoutMnemonic(ToQt(text)));
  }
  bool TakesFocus() const override { return false; }
};

struct GroupBoxControl : ControlObject {
  void ShowText() override {
    if (auto* box = static_cast<QGroupBox*>(widget.data()); box != nullptr) {
      box->setTitle(ToQt(text));
    }
  }
  bool TakesFocus() const override { return false; }
};

}  // namespace

ControlObject* MakeStatic(const DialogItem& item, QWidget* parent) {
  auto* control = new StaticControl();
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap((item.style & SS_PATHELLIPSIS) == 0);
  label->setFocusPolicy(Qt::NoFocus);
  const Qt::Alignment horizontal = item.kind == DialogItemKind::StaticCentered ? Qt::AlignHCenter : Qt::AlignLeft;
  label->setAlignment(horizontal | Qt::AlignTop);
  label->setContentsMargins(0, 0, 0, 0);
  control->Attach(label);
  return control;
}

ControlObject* MakeGroupBox(const DialogItem&, QWidget* parent) {
  auto* control = new GroupBoxControl();
  auto* box = new QGroupBox(parent);
  box->setFocusPolicy(Qt::NoFocus);
  box->setAttribute(Qt::WA_TransparentForMouseEvents);
  control->Attach(box);
  return control;
}

void SetStaticBuddy(ControlObject* label, ControlObject* buddy) {
  auto* qlabel = qobject_cast<QLabel*>(label != nullptr ? label->widget.data() : nullptr);
  if (qlabel == nullptr || buddy == nullptr || buddy->widget == nullptr) {
    return;
  }
  qlabel->setBuddy(buddy->widget);
  label->ShowText();
}

}  // namespace dialog_internal
