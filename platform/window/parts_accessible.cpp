// SPDX-License-Identifier: GPL-3.0-or-later
// The screen reader's view of a framebuffer window: the window is one Qt
// accessible object, each of its parts (window_parts.h) a child object with
// a role, states, actions, and a text or a value. The objects answer from the
// list the window last took; what a screen reader asks to be done is posted
// to the window, so the program's logic never runs inside Qt's handlers.
//
// Index: the objects of the parts · the window's object · changes told.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleTextInterface>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

#include "platform/window/framebuffer_widget.h"
#include "platform/window/internal/framebuffer_window.h"
#include "platform/window/internal/window_parts_state.h"

namespace {

// ---- the objects of the parts ---------------------------------------------------------------

QAccessible::Role RoleOf(PartRole role) {
  switch (role) {
    case PartRole::PushButton:
      return QAccessible::Button;
    case PartRole::ToggleButton:
      // Qt's AT-SPI bridge has no toggle button: a check box is the role that
      // carries a checked state to the screen reader.
      return QAccessible::CheckBox;
    case PartRole::Text:
      return QAccessible::StaticText;
    case PartRole::Level:
      return QAccessible::Slider;
  }
  // Reached only by a value outside the cases above, which is then announced as a button.
  return QAccessible::Button;
}

// One part as Qt sees it. It keeps only the widget and the part's id and looks the part up again
// on every question, so the window may replace its list at any time. Once the widget, the window
// or the part is gone, Part() is null and the answers turn empty or invalid.
class PartObject : public QAccessibleInterface,
                   public QAccessibleActionInterface,
                   public QAccessibleTextInterface,
                   public QAccessibleValueInterface {
 public:
  PartObject(FramebufferWidget* widget, unsigned id) : widget_(widget), id_(id) {}

  FramebufferWindow* Window() const { return widget_ != nullptr ? widget_->Window() : nullptr; }
  // The result points into the window's current list, so use it at once and do not store it: a new
  // list would leave it dangling.
  const WindowPart* Part() const {
    FramebufferWindow* window = Window();
    return window != nullptr ? window_internal::FindPart(window, id_) : nullptr;
  }
  std::string Reading() const {
    FramebufferWindow* window = Window();
    const WindowPart* part = Part();
    if (part == nullptr) {
      return {};
    }
    // Readings run parallel to the parts, so the part's position in its vector is also the index
    // of its reading: the third part gives 2 and takes readings[2]. A shorter readings list yields
    // an empty text.
    const auto index = static_cast<std::size_t>(part - window->parts.parts.data());
    return index < window->parts.readings.size() ? window->parts.readings[index] : std::string();
  }

  // QAccessibleInterface
  bool isValid() const override { return Part() != nullptr; }
  // No QObject stands behind a part, so Qt cannot find this object through one; PartInterface
  // registers it by hand instead.
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return widget_ != nullptr ? widget_->windowHandle() : nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override {
    return widget_ != nullptr ? QAccessible::queryAccessibleInterface(widget_.data()) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text t) const override {
    const WindowPart* part = Part();
    if (part == nullptr) {
      return {};
    }
    switch (t) {
      case QAccessible::Name:
        return QString::fromStdString(part->name);
      case QAccessible::Description:
        return QString::fromStdString(part->description);
      case QAccessible::Accelerator:
        return QString::fromStdString(part->shortcut);
      case QAccessible::Value:
        // A text part's value is its reading and a level's is its number; the buttons have none
        // and tell their condition through state().
        if (part->role == PartRole::Text) {
          return QString::fromStdString(Reading());
        }
        return part->role == PartRole::Level ? QString::number(part->value) : QString();
      default:
        return {};
    }
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    const WindowPart* part = Part();
    if (part == nullptr || widget_ == nullptr) {
      return {};
    }
    const Rect& r = part->rect;
    // Part rectangles hold edges while QRect takes a size, so left 10 and right 50 become a width
    // of 40. The result goes from the window's picture to the widget and then to the screen,
    // because Qt expects screen coordinates here.
    const QRect local = widget_->WidgetRect(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
    return QRect(widget_->mapToGlobal(local.topLeft()), local.size());
  }
  QAccessible::Role role() const override {
    const WindowPart* part = Part();
    return part != nullptr ? RoleOf(part->role) : QAccessible::NoRole;
  }
  QAccessible::State state() const override {
    QAccessible::State s;
    const WindowPart* part = Part();
    if (part == nullptr) {
      s.invalid = true;
      return s;
    }
    s.disabled = (part->states & kPartDisabled) != 0;
    // Uses the disabled bit set just above, so the order of these two lines matters.
    s.focusable = part->actionable && !s.disabled;
    // Window() needs no null check from here on: Part() found a part, which it can only do through
    // a window.
    s.focused = Window()->parts.focus == id_;
    s.pressed = window_internal::PartPressed(Window(), id_);
    s.checkable = part->role == PartRole::ToggleButton;
    s.checked = (part->states & kPartChecked) != 0;
    s.selectable = part->role == PartRole::Level;
    s.selected = (part->states & kPartSelected) != 0;
    s.readOnly = part->role == PartRole::Text;
    return s;
  }
  // What is offered depends on the role: a level has actions and a value, a text part has the text
  // interface, and the rest have actions if they are actionable. The casts to the exact base are
  // needed because the result is a void pointer and the bases lie at different offsets in the
  // object; a bare "this" would be read as the wrong type.
  void* interface_cast(QAccessible::InterfaceType type) override {
    const WindowPart* part = Part();
    if (part == nullptr) {
      return nullptr;
    }
    if (type == QAccessible::ActionInterface && (part->actionable || part->role == PartRole::Level)) {
      return static_cast<QAccessibleActionInterface*>(this);
    }
    if (type == QAccessible::TextInterface && part->role == PartRole::Text) {
      return static_cast<QAccessibleTextInterface*>(this);
    }
    if (type == QAccessible::ValueInterface && part->role == PartRole::Level) {
      return static_cast<QAccessibleValueInterface*>(this);
    }
    return nullptr;
  }

  // QAccessibleActionInterface: the first action does what a click does.
  QStringList actionNames() const override {
    const WindowPart* part = Part();
    if (part == nullptr) {
      return {};
    }
    // A level offers two actions, any other role one. The order counts: keyBindingsForAction ties
    // the shortcut to the first name.
    if (part->role == PartRole::Level) {
      return {increaseAction(), decreaseAction()};
    }
    return {part->role == PartRole::ToggleButton ? toggleAction() : pressAction()};
  }
  void doAction(const QString& name) override {
    const WindowPart* part = Part();
    if (part == nullptr || Window() == nullptr) {
      return;
    }
    const WindowHandle handle = window_internal::ToHandle(Window());
    if (name == increaseAction() || name == decreaseAction()) {
      // The message carries the wanted value, not a step: at value 7 an increase asks for 8 and a
      // decrease for 6. Posting returns at once, and the part shows the new value only when the
      // window's list has it.
      PostMessage(handle, WM_PARTVALUE, id_, part->value + (name == increaseAction() ? 1 : -1));
    } else if (name == pressAction() || name == toggleAction()) {
      PostMessage(handle, WM_PARTACTION, id_, 0);
    }
  }
  QStringList keyBindingsForAction(const QString& name) const override {
    const WindowPart* part = Part();
    // Only the first action has the shortcut; for a level that is the increase. value(0) gives an
    // empty string on an empty list, so it is safe to call without a size check.
    if (part == nullptr || part->shortcut.empty() || name != actionNames().value(0)) {
      return {};
    }
    return {QString::fromStdString(part->shortcut)};
  }

  // QAccessibleTextInterface: a display's reading, read only.
  void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int startOffset, int endOffset) const override {
    // Offsets count QString's UTF-16 units, not the bytes of the stored UTF-8, so the reading is
    // converted before anything is cut.
    const QString all = QString::fromStdString(Reading());
    const int start = std::clamp(startOffset, 0, static_cast<int>(all.size()));
    // A negative end means the end of the text, and an end before the start is raised to it. For
    // "12:34", (3, -1) gives "34" and (4, 2) gives an empty string.
    const int end =
        endOffset < 0 ? static_cast<int>(all.size()) : std::clamp(endOffset, start, static_cast<int>(all.size()));
    return all.mid(start, end - start);
  }
  // Counted after conversion so that it agrees with the offsets text() takes: a two-byte "é" is
  // one character here.
  int characterCount() const override { return static_cast<int>(QString::fromStdString(Reading()).size()); }
  QRect characterRect(int) const override { return rect(); }
  int offsetAtPoint(const QPoint&) const override { return 0; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* startOffset, int* endOffset) const override {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
  }

  // QAccessibleValueInterface: a level, set by a posted request.
  QVariant currentValue() const override {
    const WindowPart* part = Part();
    return part != nullptr ? part->value : 0;
  }
  void setCurrentValue(const QVariant& value) override {
    // Finding the part also proves that Window() is not null for the next line. A value that does
    // not convert to a number is posted as 0.
    if (Part() != nullptr) {
      PostMessage(window_internal::ToHandle(Window()), WM_PARTVALUE, id_, static_cast<LParam>(value.toInt()));
    }
  }
  QVariant maximumValue() const override {
    const WindowPart* part = Part();
    return part != nullptr ? part->maximum : 0;
  }
  QVariant minimumValue() const override {
    const WindowPart* part = Part();
    return part != nullptr ? part->minimum : 0;
  }
  QVariant minimumStepSize() const override { return 1; }

 private:
  // Becomes null by itself when Qt destroys the widget, which the registry's objects may outlive.
  QPointer<FramebufferWidget> widget_;
  unsigned id_;
};

// The objects made so far, by window and part: Qt's registry owns them and
// knows them by these ids until we delete them.
std::map<std::pair<const FramebufferWindow*, unsigned>, QAccessible::Id>& PartIds() {
  static std::map<std::pair<const FramebufferWindow*, unsigned>, QAccessible::Id> ids;
  return ids;
}

QAccessibleInterface* PartInterface(FramebufferWindow* window, unsigned id) {
  auto& ids = PartIds();
  const auto key = std::make_pair(static_cast<const FramebufferWindow*>(window), id);
  // A known part gets its registered object back, so the same part keeps the same pointer;
  // RackObject::indexOfChild relies on that when it compares pointers.
  if (auto it = ids.find(key); it != ids.end()) {
    return QAccessible::accessibleInterface(it->second);
  }
  if (window->widget == nullptr) {
    return nullptr;
  }
  // Registering hands the object to Qt, so it is released through deleteAccessibleInterface and
  // not with delete. The id is recorded together with it, since without the entry neither the next
  // lookup nor the cleanup would find the object.
  auto* object = new PartObject(window->widget, id);
  ids.emplace(key, QAccessible::registerAccessibleInterface(object));
  return object;
}

// Looks up without creating, so null tells the caller that no object was made for this part.
QAccessibleInterface* ExistingPartInterface(const FramebufferWindow* window, unsigned id) {
  auto& ids = PartIds();
  auto it = ids.find(std::make_pair(window, id));
  return it != ids.end() ? QAccessible::accessibleInterface(it->second) : nullptr;
}

// ---- the window's object ----------------------------------------------------------------------

class RackObject : public QAccessibleWidget {
 public:
  explicit RackObject(FramebufferWidget* widget) : QAccessibleWidget(widget, QAccessible::Window) {}

  // The cast holds because the constructor accepts nothing but a FramebufferWidget.
  FramebufferWindow* Window() const { return static_cast<FramebufferWidget*>(widget())->Window(); }

  int childCount() const override {
    FramebufferWindow* window = Window();
    return window != nullptr ? static_cast<int>(window->parts.parts.size()) : 0;
  }
  QAccessibleInterface* child(int index) const override {
    FramebufferWindow* window = Window();
    if (window == nullptr || index < 0 || index >= childCount()) {
      return nullptr;
    }
    // The index is a position in the current list and may shift when the list changes; the id is
    // what ties the object to its part. The object is made on the first request.
    return PartInterface(window, window->parts.parts[static_cast<std::size_t>(index)].id);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    FramebufferWindow* window = Window();
    if (window == nullptr || child == nullptr) {
      return -1;
    }
    for (int i = 0; i < childCount(); ++i) {
      // Lookup only: a part without an object cannot be the child asked about, so nothing needs to
      // be made during the search.
      if (ExistingPartInterface(window, window->parts.parts[static_cast<std::size_t>(i)].id) == child) {
        return i;
      }
    }
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    FramebufferWindow* window = Window();
    if (window == nullptr) {
      return nullptr;
    }
    // From the screen to the widget, then past the border to the coordinates PartAt works in: with
    // a border of 4, widget point (14, 9) becomes (10, 5).
    const QPoint local = widget()->mapFromGlobal(QPoint(x, y)) - QPoint(window->border, window->border);
    const WindowPart* part = window_internal::PartAt(window, local);
    return part != nullptr ? PartInterface(window, part->id) : nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    FramebufferWindow* window = Window();
    // Focus id 0 means that no part has the focus.
    if (window == nullptr || window->parts.focus == 0) {
      return nullptr;
    }
    return PartInterface(window, window->parts.focus);
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) {
      return widget()->windowTitle();
    }
    return QAccessibleWidget::text(t);
  }
};

// Qt offers objects of many kinds to the factory; null for anything but a framebuffer widget
// leaves them to Qt's other factories.
QAccessibleInterface* MakeObject(const QString&, QObject* object) {
  if (auto* widget = dynamic_cast<FramebufferWidget*>(object); widget != nullptr) {
    return new RackObject(widget);
  }
  return nullptr;
}

// Takes a temporary, so callers can build the event in place; the named parameter has an address
// to pass on.
void Tell(QAccessibleEvent&& event) { QAccessible::updateAccessibility(&event); }

// A set bit means "this state changed", not "this state is now on": going from checked to
// unchecked also sets checked. The listener reads the new condition from state().
QAccessible::State StateDifference(const QAccessible::State& a, const QAccessible::State& b) {
  QAccessible::State changed;
  changed.checked = a.checked != b.checked;
  changed.pressed = a.pressed != b.pressed;
  changed.selected = a.selected != b.selected;
  changed.disabled = a.disabled != b.disabled;
  changed.focused = a.focused != b.focused;
  return changed;
}

// Works from a part's flags alone, so it can also describe a part of the old list, which state()
// cannot. Focus is not among the flags and stays false on both sides; TellPartFocus reports it.
QAccessible::State StateOf(const WindowPart& part) {
  QAccessible::State s;
  s.checked = (part.states & kPartChecked) != 0;
  s.pressed = (part.states & kPartPressed) != 0;
  s.selected = (part.states & kPartSelected) != 0;
  s.disabled = (part.states & kPartDisabled) != 0;
  return s;
}

bool AnyState(const QAccessible::State& s) { return s.checked || s.pressed || s.selected || s.disabled || s.focused; }

}  // namespace

// ---- changes told -----------------------------------------------------------------------------------

void window_internal::InstallPartsAccessibility() { QAccessible::installFactory(MakeObject); }

bool window_internal::ScreenReaderListens() { return QAccessible::isActive(); }

// Call it once the window holds the new list, with the old parts and readings passed in. Parts are
// matched by id, not by position: first the vanished ones are withdrawn, then new ones are
// announced and the rest compared field by field.
void window_internal::TellPartChanges(FramebufferWindow* window, const std::vector<WindowPart>& before,
                                      const std::vector<std::string>& readingsBefore) {
  if (!ScreenReaderListens() || window->widget == nullptr) {
    return;
  }
  const std::vector<WindowPart>& now = window->parts.parts;
  auto find = [](const std::vector<WindowPart>& list, unsigned id) -> std::ptrdiff_t {
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i].id == id) {
        return static_cast<std::ptrdiff_t>(i);
      }
    }
    return -1;
  };
  for (const WindowPart& old : before) {
    if (find(now, old.id) < 0) {
      if (QAccessibleInterface* object = ExistingPartInterface(window, old.id); object != nullptr) {
        // The order matters: the event needs the object alive, and the deletion needs the id still
        // stored in the map, so the entry goes last.
        Tell(QAccessibleEvent(object, QAccessible::ObjectDestroyed));
        QAccessible::deleteAccessibleInterface(PartIds().at({window, old.id}));
        PartIds().erase({window, old.id});
      }
    }
  }
  for (std::size_t i = 0; i < now.size(); ++i) {
    const WindowPart& part = now[i];
    const std::ptrdiff_t at = find(before, part.id);
    if (at < 0) {
      // A new part's object is made here, since the event has to refer to one.
      Tell(QAccessibleEvent(PartInterface(window, part.id), QAccessible::ObjectCreated));
      continue;
    }
    // Only objects a screen reader has already seen need to hear of changes.
    QAccessibleInterface* object = ExistingPartInterface(window, part.id);
    if (object == nullptr) {
      continue;
    }
    const WindowPart& old = before[static_cast<std::size_t>(at)];
    if (old.name != part.name) {
      Tell(QAccessibleEvent(object, QAccessible::NameChanged));
    }
    if (old.description != part.description) {
      Tell(QAccessibleEvent(object, QAccessible::DescriptionChanged));
    }
    if (const QAccessible::State changed = StateDifference(StateOf(old), StateOf(part)); AnyState(changed)) {
      Tell(QAccessibleStateChangeEvent(object, changed));
    }
    if (old.value != part.value && part.role == PartRole::Level) {
      Tell(QAccessibleValueChangeEvent(object, part.value));
    }
    // Each reading is taken at its own list's index because a part may have moved: one that went
    // from position 2 to 0 compares readingsBefore[2] with readings[0].
    const auto oldAt = static_cast<std::size_t>(at);
    const std::string oldReading = oldAt < readingsBefore.size() ? readingsBefore[oldAt] : std::string();
    const std::string newReading = i < window->parts.readings.size() ? window->parts.readings[i] : std::string();
    if (part.role == PartRole::Text && oldReading != newReading) {
      // Told as a replacement of the whole text from offset 0, without working out which
      // characters differ.
      Tell(QAccessibleTextUpdateEvent(object, 0, QString::fromStdString(oldReading),
                                      QString::fromStdString(newReading)));
    }
    if (std::memcmp(&old.rect, &part.rect, sizeof old.rect) != 0) {
      Tell(QAccessibleEvent(object, QAccessible::LocationChanged));
    }
  }
}

// Unlike the change reports, this makes the object if there is none yet, so the focus is announced
// even for a part no screen reader has asked about.
void window_internal::TellPartFocus(FramebufferWindow* window) {
  if (!ScreenReaderListens() || window->parts.focus == 0) {
    return;
  }
  QAccessibleInterface* object = PartInterface(window, window->parts.focus);
  if (object == nullptr) {
    return;
  }
  Tell(QAccessibleEvent(object, QAccessible::Focus));
}

// Entries are keyed by the window's address, so they must go before that address can be used
// again; otherwise a new window there would be handed the old window's objects.
void window_internal::ForgetPartObjects(FramebufferWindow* window) {
  auto& ids = PartIds();
  for (auto it = ids.begin(); it != ids.end();) {
    if (it->first.first == window) {
      QAccessible::deleteAccessibleInterface(it->second);
      // erase returns the next entry, so only the other branch steps forward.
      it = ids.erase(it);
    } else {
      ++it;
    }
  }
}
