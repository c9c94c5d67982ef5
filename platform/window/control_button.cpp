// SPDX-License-Identifier: GPL-3.0-or-later
// Push buttons, check boxes and radio buttons.
//
// A click posts BN_CLICKED. Only the automatic kinds change their own check
// mark on a click (an auto radio button checks itself and clears the other
// radio buttons of its group); the plain kinds leave it to the dialog
// procedure, as the program's procedures expect.
#include <QCheckBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>

#include "platform/window/internal/dialog_object.h"

namespace dialog_internal {

namespace {

struct ButtonControl;

// Templates size check boxes and radio buttons for a small gap between the
// mark and the text; Qt's styles leave a wider one and would cut the text.
class CompactMarkStyle : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    if (metric == PM_RadioButtonLabelSpacing || metric == PM_CheckBoxLabelSpacing) {
      return 3;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

QStyle* CompactStyle() {
  // Shared by every check mark of every dialog for the life of the program.
  static QStyle* style = new CompactMarkStyle();
  return style;
}

bool IsArrowKey(int key) {
  return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
}

class RadioWidget : public QRadioButton {
 public:
  RadioWidget(ButtonControl* control, bool automatic, QWidget* parent)
      : QRadioButton(parent), control_(control), automatic_(automatic) {}

 protected:
  void nextCheckState() override;
  void keyPressEvent(QKeyEvent* event) override;
  // A double click is one notice of its own, not a second click.
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  ButtonControl* control_;
  bool automatic_;
};

class CheckWidget : public QCheckBox {
 public:
  CheckWidget(bool automatic, QWidget* parent) : QCheckBox(parent), automatic_(automatic) {}

 protected:
  void nextCheckState() override {
    if (automatic_) {
      setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
  }

 private:
  bool automatic_;
};

struct ButtonControl : ControlObject {
  QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget.data()); }

  void ShowText() override {
    if (QAbstractButton* button = Button(); button != nullptr) {
      button->setText(ToQt(text));
    }
  }
  bool IsPushButton() const override {
    return kind == DialogItemKind::PushButton || kind == DialogItemKind::DefPushButton;
  }
  bool IsRadio() const override {
    return kind == DialogItemKind::RadioButton || kind == DialogItemKind::AutoRadioButton;
  }
  bool IsChecked() const override { return Button() != nullptr && Button()->isChecked(); }

  bool Click() override {
    if (!CanTakeUserInput()) {
      return false;
    }
    widget->setFocus(Qt::MouseFocusReason);
    Button()->click();
    return true;
  }

  unsigned CheckState() const {
    if (IsPushButton() || Button() == nullptr) {
      return BST_UNCHECKED;
    }
    if (auto* box = qobject_cast<QCheckBox*>(widget.data()); box != nullptr) {
      switch (box->checkState()) {
        case Qt::Checked:
          return BST_CHECKED;
        case Qt::PartiallyChecked:
          return BST_INDETERMINATE;
        default:
          return BST_UNCHECKED;
      }
    }
    return Button()->isChecked() ? BST_CHECKED : BST_UNCHECKED;
  }

  void SetCheckState(unsigned state) {
    if (IsPushButton() || Button() == nullptr) {
      return;
    }
    if (auto* box = qobject_cast<QCheckBox*>(widget.data()); box != nullptr) {
      box->setCheckState(state == BST_CHECKED         ? Qt::Checked
                         : state == BST_INDETERMINATE ? Qt::PartiallyChecked
                                                      : Qt::Unchecked);
      return;
    }
    Button()->setChecked(state == BST_CHECKED);
  }

  LResult Handle(unsigned message, WParam wParam, LParam lParam) override {
    switch (message) {
      case BM_GETCHECK:
        return CheckState();
      case BM_SETCHECK:
        SetCheckState(static_cast<unsigned>(wParam));
        return 0;
      case BM_CLICK:
        Click();
        return 0;
      default:
        return ControlObject::Handle(message, wParam, lParam);
    }
  }
};

void RadioWidget::nextCheckState() {
  if (!automatic_) {
    return;
  }
  if (DialogObject* dialog = control_->Dialog(); dialog != nullptr) {
    for (ControlObject* member : RadioGroupOf(dialog, control_)) {
      if (member != control_) {
        SendMessage(window_internal::ToHandle(member), BM_SETCHECK, BST_UNCHECKED, 0);
      }
    }
  }
  setChecked(true);
}

void RadioWidget::keyPressEvent(QKeyEvent* event) {
  if (IsArrowKey(event->key()) && control_->Dialog() != nullptr &&
      HandleDialogKey(control_->Dialog(), event->key(), false)) {
    event->accept();
    return;
  }
  QRadioButton::keyPressEvent(event);
}

void RadioWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && control_->CanTakeUserInput()) {
    control_->Notify(BN_DOUBLECLICKED);
  }
  event->accept();
}

}  // namespace

ControlObject* MakeButton(const DialogItem& item, QWidget* parent) {
  auto* control = new ButtonControl();
  control->kind = item.kind;
  QAbstractButton* button = nullptr;
  switch (item.kind) {
    case DialogItemKind::RadioButton:
    case DialogItemKind::AutoRadioButton:
      button = new RadioWidget(control, item.kind == DialogItemKind::AutoRadioButton, parent);
      break;
    case DialogItemKind::CheckBox:
    case DialogItemKind::AutoCheckBox:
      button = new CheckWidget(item.kind == DialogItemKind::AutoCheckBox, parent);
      break;
    default: {
      auto* push = new QPushButton(parent);
      push->setAutoDefault(false);
      push->setDefault(item.kind == DialogItemKind::DefPushButton);
      button = push;
      break;
    }
  }
  if (!control->IsPushButton()) {
    button->setStyle(CompactStyle());
    button->setCheckable(true);
    // Groups are the template's, not Qt's siblings.
    button->setAutoExclusive(false);
  }
  button->setFocusPolicy(Qt::StrongFocus);
  QObject::connect(button, &QAbstractButton::clicked, button, [control] { control->Notify(BN_CLICKED); });
  control->Attach(button);
  return control;
}

}  // namespace dialog_internal
