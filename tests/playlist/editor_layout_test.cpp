// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's two templates as they come out on the screen: every shown
// control inside the dialog, none over another, every text whole. The same
// test runs at twice the scale (QT_SCALE_FACTOR=2).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QStyle>
#include <QWidget>

#include <span>
#include <string>
#include <vector>

#include "platform/window/dialog.h"
#include "platform/window/file_dialog.h"
#include "platform/window/internal/window_object.h"
#include "playlist/editor_controls.h"
#include "playlist/playlist_name_dialog.h"
#include "rack/command_ids.h"
#include "resources/resource_tables.h"
#include "tests/playlist/editor_fixture.h"

namespace {

// Measures the real Qt widgets of the playlist editor and its name dialog against the templates
// they are built from. ExpectLaidOutWell pairs each visible child with its template item, checks
// text and frame against the widget's size, and then compares the rectangles two by two. The tests
// call it from inside a dialog script, since the widgets have to be there while they are measured.
// Shown drops the ampersands that mark access keys, so "&Add" is matched and measured as "Add".
QString Shown(const char* text) {
  QString shown = QString::fromUtf8(text);
  shown.remove(u'&');
  return shown;
}

// Every shown item of the template against its widget.
void ExpectLaidOutWell(WindowHandle dialog, unsigned templateId) {
  const DialogTemplate* dialogTemplate = FindDialogTemplate(templateId);
  ASSERT_NE(dialogTemplate, nullptr);
  WindowObject* object = window_internal::FromHandle(dialog);
  ASSERT_NE(object, nullptr);
  QWidget* window = object->Widget();
  ASSERT_NE(window, nullptr);
  struct Placed {
    const DialogItem* item;
    QRect rect;
  };
  std::vector<Placed> placed;
  for (WindowObject* child : object->children) {
    QWidget* widget = child->Widget();
    // isVisibleTo asks whether the child would show along with the window, so the answer does not
    // depend on the window being on screen.
    if (widget == nullptr || !widget->isVisibleTo(window)) {
      continue;
    }
    const DialogItem* item = nullptr;
    for (const DialogItem& candidate : std::span(dialogTemplate->items, dialogTemplate->itemCount)) {
      // Items without an id of their own share kNoControlId, so for them the text has to match as
      // well; for others the id is enough.
      if (candidate.id == child->controlId &&
          (candidate.id != kNoControlId || Shown(candidate.text) == Shown(child->text.c_str()))) {
        item = &candidate;
      }
    }
    ASSERT_NE(item, nullptr) << child->controlId;
    // The geometry is in the parent's coordinates, the same ones window->rect() uses, so the two
    // can be compared directly.
    placed.push_back({item, widget->geometry()});
    // Lasts until the end of this pass and adds the item's id and text to the failures below.
    SCOPED_TRACE(std::to_string(item->id) + " \"" + item->text + "\"");
    EXPECT_TRUE(window->rect().contains(widget->geometry())) << "outside the dialog";
    const QFontMetrics metrics(widget->font());
    const QString text = Shown(item->text);
    if (auto* label = qobject_cast<QLabel*>(widget); label != nullptr && !text.isEmpty()) {
      // heightForWidth tells how tall the text becomes at the label's width. Where it gives
      // nothing positive, one line of the font is taken instead.
      EXPECT_LE(label->heightForWidth(label->width()) > 0 ? label->heightForWidth(label->width()) : metrics.height(),
                label->height())
          << "the text does not fit";
      // Wrapping breaks at blanks, so a word has to fit on a line by itself; the first word is
      // measured.
      EXPECT_LE(metrics.horizontalAdvance(text.split(u' ').first()), label->width());
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget); button != nullptr) {
      const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
      // The text needs the frame on both sides and 4 pixels more: a 50 pixel text with a frame of
      // 2 needs a button 58 wide.
      EXPECT_LE(metrics.horizontalAdvance(text) + 2 * frame + 4, button->width()) << "the text is cut";
      EXPECT_LE(metrics.height() + 2 * frame, button->height());
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo != nullptr) {
      EXPECT_GE(combo->height(), combo->sizeHint().height());
    }
  }
  std::size_t shownItems = 0;
  for (const DialogItem& item : std::span(dialogTemplate->items, dialogTemplate->itemCount)) {
    // Counting the items not marked hidden catches one that got no visible widget, which the loop
    // above would pass over.
    shownItems += (item.style & DS_HIDDEN) == 0 ? 1 : 0;
  }
  EXPECT_EQ(placed.size(), shownItems);
  for (std::size_t i = 0; i < placed.size(); ++i) {
    // Starting at i + 1 compares each pair once and no rectangle with itself. Neighbours may
    // touch: one 10 wide at 0 covers 0 to 9 and does not intersect one that starts at 10.
    for (std::size_t j = i + 1; j < placed.size(); ++j) {
      EXPECT_FALSE(placed[i].rect.intersects(placed[j].rect))
          << placed[i].item->id << " \"" << placed[i].item->text << "\" and " << placed[j].item->id << " \""
          << placed[j].item->text << "\" overlap";
    }
  }
}

using EditorLayout = EditorTest;

TEST_F(EditorLayout, TheEditorShowsEveryControlWholeAndApart) {
  MediaFile("a tone with a rather long name of its own.wav");
  RunEditor(kTape1Playlist, [&](WindowHandle dialog) {
    ExpectLaidOutWell(dialog, kPlaylistEditorDialog);
    Click(dialog, kEditorCancel);
  });
}

TEST_F(EditorLayout, ALongFolderLosesItsMiddleOnScreenButStaysWhole) {
  const std::string deep = MediaFile("a folder with a long name/and another one inside it/third/x.wav");
  // Cuts the file name off, which leaves the path that ends in "third".
  const std::string folder = deep.substr(0, deep.rfind('/'));
  // The editor opens on the current folder, so this has to come before RunEditor. TearDown goes
  // back to the starting folder.
  ASSERT_EQ(::chdir(folder.c_str()), 0);
  std::string text;
  QString onScreen;
  RunEditor(kTape1Playlist, [&](WindowHandle dialog) {
    text = ControlText(dialog, kFileDialogFolderText);
    // Reads the label's own text, past the window layer: ControlText gives the whole path, the
    // label what is drawn.
    onScreen =
        static_cast<QLabel*>(window_internal::FromHandle(GetDlgItem(dialog, kFileDialogFolderText))->Widget())->text();
    Click(dialog, kEditorCancel);
  });
  EXPECT_EQ(text, folder);
  // U+2026 is the ellipsis that stands for the part left out; the last folder has to remain
  // readable after it.
  EXPECT_TRUE(onScreen.contains(QChar(0x2026))) << onScreen.toStdString();
  EXPECT_TRUE(onScreen.endsWith(u"third")) << onScreen.toStdString();
}

TEST_F(EditorLayout, TheNameDialogShowsEveryControlWholeAndApart) {
  ui.AnswerNextDialog([](WindowHandle dialog) {
    ExpectLaidOutWell(dialog, kPlaylistNameDialog);
    ClickDlgButton(dialog, IDCANCEL);
  });
  std::string name;
  // Cancel makes the call return false.
  EXPECT_FALSE(AskPlaylistName(nullptr, name));
}

}  // namespace
