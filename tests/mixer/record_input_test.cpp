// SPDX-License-Identifier: GPL-3.0-or-later
// REC.INPUT: the dialog that fits the card's recording-source control, read
// from the mixer when it opens and written to it only on OK; and the
// built-in software mixer, whose list lets several sources record at once.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "mixer/mixer_device.h"
#include "mixer/mixer_state.h"
#include "platform/media/record_route.h"
#include "platform/window/dialog.h"
#include "platform/window/ui_driver.h"
#include "rack/command_ids.h"
#include "tests/mixer/mixer_rack_fixture.h"

namespace {

using Values = std::vector<std::uint32_t>;

// Drives the dialog on the made-to-order card. The multiplexer there is control 13 and the
// mixer-type list control 14.
class RecordInputDialogs : public MixerRackTest {
 protected:
  // Starts the rack on a card with the one list control given.
  void StartWith(bool mux) {
    // The two arguments are opposites, so the card has exactly one of the two controls and the
    // rack has no choice to make between them.
    card.BuildStandardCard(mux, !mux);
    StartRackAndSettle();
  }

  // Opens REC.INPUT; answer reads the dialog, then clicks as the user would.
  unsigned Open(const std::vector<unsigned>& clicks, std::vector<unsigned>* checked = nullptr) {
    // Stays 0 if no dialog opens, which no caller's expected template number matches.
    unsigned shown = 0;
    // The answer must be in place before the command is sent, because it is run when the dialog
    // appears. It refers to locals of this function, which holds because the dialog is over before
    // Open returns.
    ui.AnswerNextDialog([&, clicks](WindowHandle dialog) {
      shown = GetDialogTemplateId(dialog);
      if (checked != nullptr) {
        // The range spans the buttons of both dialogs, 1024 to 1027 for the multiplexer and 1028
        // to 1031 for the list. A check mark on a wrong button is thus collected too. This happens
        // before the clicks, so it records what the dialog showed on opening.
        for (unsigned id = 1024; id <= 1031; ++id) {
          if (IsDlgButtonChecked(dialog, id) == BST_CHECKED) checked->push_back(id);
        }
      }
      for (unsigned id : clicks) ClickDlgButton(dialog, id);
    });
    Command(kRecordInput);
    Settle();
    return shown;
  }

  // The values as the card holds them now, not the rack's idea of them.
  Values Sources(std::uint32_t controlId) { return card.Control(controlId)->values; }
};

TEST_F(RecordInputDialogs, AMultiplexerShowsItsOneSourceAndOkWritesTheChoice) {
  StartWith(true);
  struct Case {
    Values stored;  // both channels
    unsigned checked;
    unsigned click;
    Values written;
  };
  // Four sources for the left channel are followed by the same four for the right. Source n
  // belongs to button 1024 + n: a 1 in place 1 checks 1025, and choosing 1027 sets place 3 in both
  // halves and clears the old one.
  const Case cases[] = {
      {{0, 1, 0, 0, 0, 1, 0, 0}, 1025, 1027, {0, 0, 0, 1, 0, 0, 0, 1}},
      {{0, 0, 1, 0, 0, 0, 1, 0}, 1026, 1024, {1, 0, 0, 0, 1, 0, 0, 0}},
      {{0, 0, 0, 0, 0, 0, 0, 0}, 1024, 1026, {0, 0, 1, 0, 0, 0, 1, 0}},  // none reads as Line-In
  };
  // The rack keeps running between the cases while the card's values change under it, so the
  // dialog must read them afresh at each opening.
  for (const Case& c : cases) {
    card.SetValues(13, c.stored);
    std::vector<unsigned> checked;
    EXPECT_EQ(Open({c.click, IDOK}, &checked), 255u);
    EXPECT_EQ(checked, std::vector<unsigned>{c.checked});
    EXPECT_EQ(Sources(13), c.written);
    EXPECT_EQ(Rack.RecordSourceKind, kRecordSourceMux);
  }
}

TEST_F(RecordInputDialogs, AMixerTypeListShowsEverySourceAndOkWritesThemAll) {
  StartWith(false);
  card.SetValues(14, {0, 1, 1, 0, 0, 1, 1, 0});
  std::vector<unsigned> checked;
  // Here a click flips one source and leaves the others. With 1029 and 1030 checked at first,
  // clicking 1029 and 1031 leaves 1030 and 1031, which are places 2 and 3 of each half.
  EXPECT_EQ(Open({1029, 1031, IDOK}, &checked), 256u);
  EXPECT_EQ(checked, (std::vector<unsigned>{1029, 1030}));
  EXPECT_EQ(Sources(14), (Values{0, 0, 1, 1, 0, 0, 1, 1}));
  EXPECT_EQ(Rack.RecordSourceKind, kRecordSourceList);
}

TEST_F(RecordInputDialogs, CancelAndTheCloseBoxLeaveTheSourcesAsTheyWere) {
  for (bool mux : {true, false}) {
    StartWith(mux);
    const std::uint32_t id = mux ? 13 : 14;
    const Values before = Sources(id);
    // The writes are counted as well as the values compared, since writing the old values back
    // would leave the values equal.
    const std::size_t writes = card.Writes(id).size();
    Open({mux ? 1027u : 1031u, mux ? 1026u : 1028u, IDCANCEL});
    // The second round leaves by the close box. It clicks a button from each dialog, so one answer
    // serves both kinds of card.
    ui.AnswerNextDialog([](WindowHandle dialog) {
      ClickDlgButton(dialog, 1027);
      ClickDlgButton(dialog, 1031);
      CloseDlg(dialog);
    });
    Command(kRecordInput);
    EXPECT_EQ(Sources(id), before) << mux;
    EXPECT_EQ(card.Writes(id).size(), writes) << mux;
    // The next round builds a different card, so this rack has to be closed first.
    CloseRack();
  }
}

TEST_F(RecordInputDialogs, ACardWithoutARecordingSourceControlShowsNothing) {
  card.BuildStandardCard(false, false);
  StartRackAndSettle();
  Command(kRecordInput);
  // Neither the dialog nor a message appears: the command is passed over silently.
  EXPECT_TRUE(ui.dialogs().empty());
  EXPECT_TRUE(ui.messageBoxes().empty());
}

// The built-in mixer, as the program runs without a card of its own.
class SoftwareRecordInput : public RackFixture {};

TEST_F(SoftwareRecordInput, OffersSeveralSourcesAndRoutesWhatIsChosen) {
  StartRackAndSettle();
  EXPECT_EQ(Rack.RecordSourceKind, kRecordSourceList);
  unsigned shown = 0;
  ui.AnswerNextDialog([&](WindowHandle dialog) {
    shown = GetDialogTemplateId(dialog);
    // Each click flips a source, so this one turns Line-In off only because it is on from the
    // start.
    ClickDlgButton(dialog, 1028);  // Line-In off
    ClickDlgButton(dialog, 1029);  // MIDI on
    ClickDlgButton(dialog, 1030);  // Audio CD on
    ClickDlgButton(dialog, IDOK);
  });
  // The dialog runs inside SendMessage, so its answer has finished by the next line.
  SendMessage(Rack.mainWindow, WM_COMMAND, kRecordInput, 0);
  EXPECT_EQ(shown, 256u);
  const RecordRoute route = GetRecordRoute();
  EXPECT_FALSE(route.line);
  EXPECT_TRUE(route.midi);
  EXPECT_TRUE(route.cd);
  EXPECT_FALSE(route.mic);
  // The same choice is read back as a list, in the order Line-In, MIDI, CD, microphone.
  std::int32_t sources[4] = {};
  ReadRecordSources(sources, 4);
  EXPECT_EQ(std::vector<std::int32_t>(sources, sources + 4), (std::vector<std::int32_t>{0, 1, 1, 0}));
}

TEST_F(SoftwareRecordInput, OneSourceAtATimeWhenTheSettingsAskForAMultiplexer) {
  // The setting must be written before the rack starts, as that is when the kind of control is
  // settled.
  WriteSettings("[Devices]\nRecordSelect=MUX\n");
  StartRackAndSettle();
  unsigned shown = 0;
  ui.AnswerNextDialog([&](WindowHandle dialog) {
    shown = GetDialogTemplateId(dialog);
    // Place 2 of the multiplexer's buttons, the CD, as 1030 is in the list dialog.
    ClickDlgButton(dialog, 1026);
    ClickDlgButton(dialog, IDOK);
  });
  SendMessage(Rack.mainWindow, WM_COMMAND, kRecordInput, 0);
  EXPECT_EQ(shown, 255u);
  EXPECT_EQ(Rack.RecordSourceKind, kRecordSourceMux);
  const RecordRoute route = GetRecordRoute();
  EXPECT_TRUE(route.cd);
  EXPECT_FALSE(route.line || route.midi || route.mic);
}

}  // namespace
