// SPDX-License-Identifier: GPL-3.0-or-later
// TAPE II's recorder checked by the command strings it sends and the boxes it
// shows: the Attribute dialog and its stored choice, New, the record button
// under the full-duplex rule, the question before unsaved sound is dropped,
// Save, SYNC.REC, and a recording the device had to stop.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "midi/midi_deck.h"
#include "mixer/mixer_device.h"
#include "mixer/mixer_state.h"
#include "platform/core/config_dir.h"
#include "platform/mci/mci.h"
#include "platform/profile/profile.h"
#include "platform/window/dialog.h"
#include "platform/window/message_box.h"
#include "platform/window/ui_driver.h"
#include "rack/command_ids.h"
#include "shell/timer_tick.h"
#include "tests/wave/deck_fixtures.h"
#include "wave/full_duplex.h"
#include "wave/recording.h"
#include "wave/wave_commands.h"

namespace {

using Strings = std::vector<std::string>;

// Gives the recorder tests a device that has an input and a recovery file, so neither of the
// warnings about those adds to the counted message boxes. Tests drive the rack through its
// commands, script dialog answers beforehand, and read back two logs: command strings through
// TakeCommands and structured messages through mci.sentCommands.
class RecorderCommands : public ScriptedDecks {
 protected:
  void SetUp() override {
    ScriptedDecks::SetUp();
    // A reply that is not empty stands for a present input; an empty one brings up the silent
    // input warning.
    mci.replies["info tape2 input"] = "capture";
    // The device's takes have their recovery file.
    mci.replies["info tape2 recovery"] = "/data/jov300/unsaved-11025-8-1-take.wav";
  }
  // An unsaved take left by a test would hold the close at its question.
  void TearDown() override {
    Wave.tape2.modified = 0;
    ScriptedDecks::TearDown();
  }

  // New through the Attribute dialog, answered with the clicks given (OK last).
  void NewWith(std::vector<unsigned> clicks, const char* typed = nullptr) {
    // The answer is queued before the command because the dialog runs inside it. Clicks and text
    // are captured by value, so the stored answer does not depend on this call's parameters.
    ui.AnswerNextDialog([clicks, typed](WindowHandle dialog) {
      for (unsigned id : clicks) {
        ClickDlgButton(dialog, id);
      }
      // Null leaves the rate field as the dialog filled it, while an empty string would be typed
      // and clear the field.
      if (typed != nullptr) {
        TypeDlgItemText(dialog, 1013, typed);
      }
      ClickDlgButton(dialog, IDOK);
    });
    Command(kTape2New);
    Settle();
  }

  // A new recording in the default format, cued; the commands it sent are taken.
  void NewDefault() {
    // The scripted length is 0 because a new take holds no sound yet. The commands of New are
    // dropped at the end, so a test sees only what it causes itself.
    ScriptFile("tape2", 2, 44100, 16, 0);
    NewWith({});
    TakeCommands();
  }

  // The message boxes shown so far, by text.
  Strings BoxTexts() const {
    Strings texts;
    for (const RecordedMessageBox& box : ui.messageBoxes()) {
      texts.push_back(box.text);
    }
    return texts;
  }
};

// --- the Attribute dialog and New ----------------------------------------------------

TEST_F(RecorderCommands, NewOpensAnElementInTheChosenFormatAndCuesIt) {
  struct Case {
    // Control ids in the dialog: 1009 to 1011 choose 11025, 22050 and 44100 Hz, and 1012 the typed
    // rate. 1014 and 1015 choose 8 and 16 bits, 1016 and 1017 mono and stereo.
    std::vector<unsigned> clicks;
    const char* typed;
    unsigned channels, rate, bits;
    const char* stored;  // SampRate, SampSize, Channels
  };
  // The order of the rows matters, because each dialog starts from the choice stored by the one
  // before. The last two rows click only 1012 and still get 8 bits and stereo, left by the fourth
  // row's 1014 and 1017.
  const Case cases[] = {
      {{}, nullptr, 2, 44100, 16, "1011 1015 1017"},
      {{1009, 1014, 1016}, nullptr, 1, 11025, 8, "1009 1014 1016"},
      {{1010, 1015, 1016}, nullptr, 1, 22050, 16, "1010 1015 1016"},
      {{1012, 1014, 1017}, "22.05", 2, 22050, 8, "1012 1014 1017"},
      {{1012}, " 44.1 ", 2, 44100, 8, "1012 1014 1017"},
      {{1012}, "11", 2, 11000, 8, "1012 1014 1017"},
  };
  for (const Case& c : cases) {
    // Emptied for each row so that the size check below counts this row's MCI_SET alone.
    mci.sentCommands.clear();
    // Read before New runs, since afterwards the deck holds a file in either case. Only the first
    // row starts with an empty deck; the later ones must stop and close the previous element
    // first.
    const bool hadFile = DeckHasFile(Wave.tape2);
    NewWith(c.clicks, c.typed);
    Strings expected{"open new type waveaudio alias tape2 buffer 4", "cue tape2 input wait"};
    if (hadFile) {
      expected.insert(expected.begin(), {"stop tape2", "close tape2"});
    }
    EXPECT_EQ(TakeCommands(), expected) << c.stored;
    ASSERT_EQ(mci.sentCommands.size(), 1u);
    const auto& set = mci.sentCommands[0];
    EXPECT_EQ(set.deviceId, 12u);
    EXPECT_EQ(set.message, unsigned{MCI_SET});
    // The whole format goes out in one message, and the flags name each field that is filled in.
    EXPECT_EQ(set.flags, MCI_SET_TIME_FORMAT | MCI_WAVE_SET_CHANNELS | MCI_WAVE_SET_SAMPLESPERSEC |
                             MCI_WAVE_SET_AVGBYTESPERSEC | MCI_WAVE_SET_BLOCKALIGN | MCI_WAVE_SET_BITSPERSAMPLE);
    EXPECT_EQ(set.parms.timeFormat, unsigned{MCI_FORMAT_MILLISECONDS});
    EXPECT_EQ(set.parms.channels, c.channels) << c.stored;
    EXPECT_EQ(set.parms.samplesPerSec, c.rate) << c.stored;
    EXPECT_EQ(set.parms.bitsPerSample, c.bits) << c.stored;
    // For 16 bits, 44100 Hz and stereo this is 2 * 44100 * 2 = 176400 bytes a second, with a block
    // of 2 * 16 / 8 = 4 bytes.
    EXPECT_EQ(set.parms.avgBytesPerSec, c.bits / 8 * c.rate * c.channels);
    EXPECT_EQ(set.parms.blockAlign, c.channels * c.bits / 8);
    EXPECT_EQ(Wave.tape2.path, "UNTITLED.WAV");
    EXPECT_EQ(Wave.tape2.deviceId, 12u);
    EXPECT_EQ(Wave.tape2.modified, 0);
    EXPECT_EQ(Wave.RecordStandby, 1);
    EXPECT_EQ(Wave.SelectedWaveDeck, 2);
    const std::string settings = ReadSettings();
    unsigned rate = 0, size = 0, channels = 0;
    // The settings hold the ids of the chosen buttons, not the values they mean: 11025 Hz is
    // stored as SampRate=1009.
    std::sscanf(c.stored, "%u %u %u", &rate, &size, &channels);
    EXPECT_NE(settings.find("SampRate=" + std::to_string(rate)), std::string::npos) << settings;
    EXPECT_NE(settings.find("SampSize=" + std::to_string(size)), std::string::npos) << settings;
    EXPECT_NE(settings.find("Channels=" + std::to_string(channels)), std::string::npos) << settings;
  }
  EXPECT_TRUE(ui.messageBoxes().empty());
}

TEST_F(RecorderCommands, TheDialogShowsTheStoredChoiceAndTheTypedRate) {
  WriteSettings("[Rack]\r\nSampRate=1010\r\nSampSize=1014\r\nChannels=1016\r\n");
  std::vector<unsigned> checked;
  ui.AnswerNextDialog([&](WindowHandle dialog) {
    // 1013 is the text field for the typed rate and has no checked state, so it is left out.
    for (unsigned id = 1009; id <= 1017; ++id) {
      if (id != 1013 && IsDlgButtonChecked(dialog, id) == BST_CHECKED) checked.push_back(id);
    }
    ClickDlgButton(dialog, IDCANCEL);
  });
  Command(kTape2New);
  EXPECT_EQ(checked, (std::vector<unsigned>{1010, 1014, 1016}));
  EXPECT_TRUE(TakeCommands().empty()) << "Cancel changes nothing";
  EXPECT_FALSE(DeckHasFile(Wave.tape2));

  // A typed rate is stored beside the choice and shown again: OK without
  // typing records at it. A stored rate no device records at shows nothing.
  struct Case {
    const char* typed;
    const char* stored;  // written over UserRate before the dialog opens again; nullptr: as New left it
    const char* shown;
    unsigned rate;  // 0: OK is refused
  };
  // The first three rows go out and come back unchanged. The last two damage the stored rate after
  // a valid one was saved: the field then comes up empty, and OK is refused as it is for an empty
  // entry.
  const Case cases[] = {
      {"32", nullptr, "32", 32000},
      {"22.05", nullptr, "22.05", 22050},
      {"11.025", nullptr, "11.025", 11025},
      {"44.1", "99000", "", 0},
      {"44.1", "junk", "", 0},
  };
  for (const Case& c : cases) {
    NewWith({1012}, c.typed);
    if (c.stored == nullptr) {
      // UserRate is kept in hertz though it is typed in kilohertz: 22.05 is stored as 22050 and
      // shown as 22.05 again.
      EXPECT_NE(ReadSettings().find("UserRate=" + std::to_string(c.rate)), std::string::npos) << ReadSettings();
    } else {
      ASSERT_TRUE(WritePrivateProfileString("Rack", "UserRate", c.stored, SettingsPath().c_str()));
    }
    TakeCommands();
    mci.sentCommands.clear();
    // Taken after the first New, so only boxes from the reopened dialog count.
    const std::size_t boxes = ui.messageBoxes().size();
    std::string field = "?";
    ui.AnswerNextDialog([&](WindowHandle dialog) {
      char text[16] = "";
      GetDlgItemText(dialog, 1013, text, sizeof text);
      field = text;
      EXPECT_EQ(IsDlgButtonChecked(dialog, 1012), unsigned{BST_CHECKED});
      // An accepted OK ends the dialog and the Cancel after it changes nothing. After a refused OK
      // the dialog is still open, and the Cancel is what lets the command return.
      ClickDlgButton(dialog, IDOK);
      ClickDlgButton(dialog, IDCANCEL);
    });
    Command(kTape2New);
    EXPECT_EQ(field, c.shown) << c.typed;
    if (c.rate != 0) {
      EXPECT_EQ(ui.messageBoxes().size(), boxes) << c.typed;
      ASSERT_EQ(mci.sentCommands.size(), 1u) << c.typed;
      EXPECT_EQ(mci.sentCommands[0].parms.samplesPerSec, c.rate);
    } else {
      ASSERT_EQ(ui.messageBoxes().size(), boxes + 1) << c.stored;
      EXPECT_EQ(ui.messageBoxes().back().text, kInvalidRateMessage);
    }
  }
}

TEST_F(RecorderCommands, ABadTypedRateIsRefusedAndTheDialogStays) {
  // 10.999 lies just under the lowest rate taken and 44.2 just over the highest. 44100 is a rate
  // in hertz, far out of range when read as kilohertz; the others are empty or not plain decimals.
  for (const char* text : {"10.999", "44.2", "", "abc", "22,05", "2.205e1", "-22", "44100"}) {
    const std::size_t before = ui.messageBoxes().size();
    ui.AnswerNextDialog([&](WindowHandle dialog) {
      ClickDlgButton(dialog, 1012);
      TypeDlgItemText(dialog, 1013, text);
      ClickDlgButton(dialog, IDOK);
      // Still open after the refusal, the dialog takes another choice.
      ClickDlgButton(dialog, 1009);
      ClickDlgButton(dialog, IDOK);
    });
    // Scripts the device for the second choice, so the 11025 read from the deck at the end matches
    // button 1009 and not the refused text.
    ScriptFile("tape2", 2, 11025, 16, 0);
    Command(kTape2New);
    ASSERT_EQ(ui.messageBoxes().size(), before + 1) << text;
    const RecordedMessageBox& box = ui.messageBoxes().back();
    EXPECT_EQ(box.text, kInvalidRateMessage);
    EXPECT_EQ(box.caption, "ERROR");
    EXPECT_EQ(box.flags, unsigned{MB_ICONEXCLAMATION});
    EXPECT_NE(box.owner, Rack.mainWindow) << "owned by the dialog";
    EXPECT_EQ(Wave.tape2.samplesPerSecond, 11025) << text;
  }
}

TEST(UserRate, TypedKilohertzAreReadAsDecimals) {
  // Zero means the text is no usable number. Digits past the third decimal are cut, not rounded:
  // 22.0509 gives 22050. The parser does not apply the dialog's limits, as .5 gives 500, and a
  // value too large for the result gives 0 instead of a wrapped number.
  const std::pair<const char*, int> cases[] = {
      {"22.05", 22050},   {"11.025", 11025}, {"44.1", 44100}, {"11", 11000}, {" 32 ", 32000},
      {"22.0509", 22050}, {".5", 500},       {"12.", 12000},  {"", 0},       {"abc", 0},
      {"22,05", 0},       {"1e1", 0},        {"-11", 0},      {".", 0},      {"99999999999", 0},
  };
  for (const auto& [text, rate] : cases) {
    EXPECT_EQ(ParseUserRate(text), rate) << '"' << text << '"';
    // Zero stands for unreadable text, so there is no rate to show again. For the others, text
    // made from a rate must read back as that same rate, or a stored choice would drift each time
    // the dialog opens.
    if (rate != 0) {
      EXPECT_EQ(ParseUserRate(UserRateText(rate)), rate) << "shown again as " << UserRateText(rate);
    }
  }
}

TEST_F(RecorderCommands, ADeviceThatCannotMakeTheElementLeavesTheDeckEmpty) {
  // First failure: the open itself is refused, so no element exists, the deck stays empty and one
  // box tells of it.
  mci.errors["open new type waveaudio alias tape2 buffer 4"] = MCIERR_DEVICE_NOT_READY;
  NewWith({});
  EXPECT_FALSE(DeckHasFile(Wave.tape2));
  EXPECT_EQ(Wave.RecordStandby, 0);
  EXPECT_EQ(ui.messageBoxes().size(), 1u);
  mci.errors.clear();
  // Second failure: the open succeeds but setting the format is refused. The element already
  // exists by then, so it has to be closed again or the alias would stay in use.
  mci.sendCommandError = MCIERR_BAD_FORMAT;
  NewWith({});
  EXPECT_FALSE(DeckHasFile(Wave.tape2));
  EXPECT_EQ(TakeCommands().back(), "close tape2");
}

TEST_F(RecorderCommands, NewWarnsOfAFormatTape1CannotPlayBeside) {
  Rack.RecordSourceKind = kRecordSourceList;
  // Tape1 holds 8 bit sound while the default new take has 16 bits. That difference alone brings
  // the warning, as rate and channels agree.
  Load(Wave.tape1, "/m/eight.wav", 2, 44100, 8);
  NewDefault();
  EXPECT_EQ(BoxTexts(), Strings{kFullDuplexFormatMessage});
  EXPECT_EQ(Wave.RecordStandby, 1) << "a warning only";
}

// --- the record button ------------------------------------------------------------------

TEST_F(RecorderCommands, TheRecordButtonStartsAndEndsARecording) {
  NewDefault();
  Command(kRecord);
  EXPECT_EQ(TakeCommands(), Strings{"record tape2 notify"});
  EXPECT_EQ(Wave.tape2.state, Recording);
  // The take counts as unsaved from the moment recording starts, not only once it has been
  // stopped.
  EXPECT_EQ(Wave.tape2.modified, 1);
  EXPECT_EQ(Wave.RecordLit, 1);
  EXPECT_EQ(Wave.RecordStandby, 0);
  // F12 stops tape1, never the recording.
  Command(kWaveStop);
  EXPECT_EQ(Wave.tape2.state, Recording);
  // The new length is scripted before the second press, because the deck reads its length from the
  // device when the recording ends.
  ScriptFile("tape2", 2, 44100, 16, 3250);
  Command(kRecord);
  // TAPE II's stop and rewind stand alone here, so the earlier F12 sent nothing to the device.
  EXPECT_EQ(TakeCommands(), (Strings{"stop tape2", "seek tape2 to start"}));
  EXPECT_EQ(Wave.tape2.state, Stopped);
  EXPECT_EQ(Wave.tape2.lengthMs, 3250);
  EXPECT_EQ(Wave.RecordLit, 0);
  EXPECT_EQ(Wave.tape2.modified, 1);
}

TEST_F(RecorderCommands, RecordsIntoAFileOpenedOnTape2AndStopsItsPlayFirst) {
  Load(Wave.tape2, "/m/take.wav");
  Command(kWavePlay);
  TakeCommands();
  Command(kRecord);
  // The element has to stop playing before it can record. Nothing is reopened, so the recording
  // goes into the file already on the deck.
  EXPECT_EQ(TakeCommands(), (Strings{"stop tape2", "record tape2 notify"}));
  EXPECT_EQ(Wave.tape2.state, Recording);
}

TEST_F(RecorderCommands, NothingToRecordOnAnEmptyDeckAndARefusedRecordIsNoRecording) {
  Command(kRecord);
  EXPECT_TRUE(TakeCommands().empty());
  NewDefault();
  // Set only after New, so the deck is cued normally and just the record command fails.
  mci.errors["record tape2 notify"] = MCIERR_DEVICE_NOT_READY;
  Command(kRecord);
  EXPECT_EQ(Wave.tape2.state, Stopped);
  // A refused start leaves nothing to save, so the take must not be marked and closing will not
  // ask. The single box is the device's error; the press on the empty deck above showed none.
  EXPECT_EQ(Wave.tape2.modified, 0);
  EXPECT_EQ(ui.messageBoxes().size(), 1u);
}

TEST_F(RecorderCommands, TheFullDuplexRuleRefusesARecordingTape1CannotPlayBeside) {
  struct Case {
    int kind;
    int tape1Bits;
    const char* message;  // nullptr: the recording starts
  };
  // With a multiplexer even a matching 16 bit file on tape1 blocks the recording. With a source
  // list only a differing format does, and with no record sources the rule does not apply.
  const Case cases[] = {
      {kRecordSourceMux, 16, kFullDuplexCardMessage},
      {kRecordSourceList, 8, kFullDuplexFormatMessage},
      {kRecordSourceList, 16, nullptr},
      {kNoRecordSources, 16, nullptr},
  };
  for (const Case& c : cases) {
    // Clears the take of the previous row directly, so each row begins with an empty TAPE II.
    CloseWaveDeck(Wave.tape2);
    Rack.RecordSourceKind = c.kind;
    Load(Wave.tape1, "/m/one.wav", 2, 44100, c.tape1Bits);
    NewDefault();
    // Counted after New, because in the 8 bit row New already shows its own format warning.
    const std::size_t before = ui.messageBoxes().size();
    Command(kRecord);
    if (c.message == nullptr) {
      EXPECT_EQ(TakeCommands(), Strings{"record tape2 notify"});
      EXPECT_EQ(Wave.tape2.state, Recording);
      EXPECT_EQ(ui.messageBoxes().size(), before);
      // Ends the recording so that the next row does not begin in the middle of one.
      Command(kRecord);
    } else {
      EXPECT_TRUE(TakeCommands().empty()) << c.message;
      EXPECT_EQ(Wave.tape2.state, Stopped);
      ASSERT_EQ(ui.messageBoxes().size(), before + 1);
      EXPECT_EQ(ui.messageBoxes().back().text, c.message);
      EXPECT_EQ(ui.messageBoxes().back().caption, "Error");
    }
  }
}

TEST_F(RecorderCommands, WithAMultiplexerAFileOpenedDuringARecordingHoldsTheRecordButton) {
  Rack.RecordSourceKind = kRecordSourceMux;
  NewDefault();
  Command(kRecord);
  // Tape1 was empty when the recording began, so the rule let it start. The file loaded now makes
  // the next press fail, although that press was meant to stop.
  Load(Wave.tape1, "/m/one.wav");
  Command(kRecord);
  EXPECT_EQ(ui.messageBoxes().back().text, kFullDuplexCardMessage);
  EXPECT_EQ(Wave.tape2.state, Recording);
  // With tape1 empty again the button is free, and the same press ends the recording.
  CloseWaveDeck(Wave.tape1);
  Command(kRecord);
  EXPECT_EQ(Wave.tape2.state, Stopped);
}

TEST_F(RecorderCommands, ARecordingTheDeviceStoppedIsShownStoppedAndKept) {
  NewDefault();
  Command(kRecord);
  TakeCommands();
  // Notices of another deck or code change nothing.
  SendMessage(Rack.mainWindow, MM_MCINOTIFY, MCI_NOTIFY_ABORTED, 12);
  SendMessage(Rack.mainWindow, MM_MCINOTIFY, MCI_NOTIFY_FAILURE, 11);
  EXPECT_EQ(Wave.tape2.state, Recording);
  // Only a failure notice carrying TAPE II's id counts. The take stays marked as modified, so what
  // was recorded up to then is still asked about before it is dropped.
  SendMessage(Rack.mainWindow, MM_MCINOTIFY, MCI_NOTIFY_FAILURE, 12);
  EXPECT_EQ(Wave.tape2.state, Stopped);
  EXPECT_EQ(Wave.RecordLit, 0);
  EXPECT_EQ(Wave.tape2.modified, 1);
  EXPECT_EQ(BoxTexts(), Strings{kRecordingStoppedMessage});
}

TEST_F(RecorderCommands, WithoutAnInputDeviceRecordingLineOrMicSaysOnceThatItIsSilent) {
  mci.replies["info tape2 input"] = "";
  struct Case {
    std::vector<std::int32_t> sources;
    bool told;
  };
  // The order matters because the warning comes once a run. The first row uses sources that need
  // no input and must not use the warning up, the second brings it, and the third would qualify
  // too but comes after it.
  const Case cases[] = {{{0, 1, 1, 0}, false}, {{0, 0, 0, 1}, true}, {{1, 0, 0, 0}, false /* once a run */}};
  for (const Case& c : cases) {
    NewDefault();
    // The sources are read when recording starts, so writing them after New is early enough.
    WriteRecordSources(c.sources.data(), 4);
    const std::size_t before = ui.messageBoxes().size();
    Command(kRecord);
    EXPECT_EQ(Wave.tape2.state, Recording);
    EXPECT_EQ(ui.messageBoxes().size(), before + (c.told ? 1 : 0));
    if (c.told) {
      EXPECT_EQ(ui.messageBoxes().back().text, kSilentInputMessage);
    }
    Command(kRecord);
    ui.AnswerMessageBox(IDNO);
    CloseWaveDeck(Wave.tape2);
  }
}

// A take the device records without a recovery file (the data folder cannot
// be written) still records, and the user hears once a run what a crash would cost.
TEST_F(RecorderCommands, ATakeWithoutARecoveryFileRecordsAndSaysSoOnce) {
  mci.replies["info tape2 recovery"] = "";
  // Both rounds run in the same program, so the second shows that the warning is remembered across
  // takes while recording itself still works.
  for (const bool told : {true, false /* once a run */}) {
    NewDefault();
    const std::size_t before = ui.messageBoxes().size();
    Command(kRecord);
    EXPECT_EQ(Wave.tape2.state, Recording);
    ASSERT_EQ(ui.messageBoxes().size(), before + (told ? 1 : 0));
    if (told) {
      // The box has to name the data folder, so the user knows which place could not be written,
      // and has to say what is at stake.
      EXPECT_NE(ui.messageBoxes().back().text.find(DataDirectory()), std::string::npos)
          << ui.messageBoxes().back().text;
      EXPECT_NE(ui.messageBoxes().back().text.find("lost"), std::string::npos);
    }
    Command(kRecord);
    ui.AnswerMessageBox(IDNO);
    CloseWaveDeck(Wave.tape2);
  }
}

// --- the question, Close and Save -------------------------------------------------------

class RecordedTake : public RecorderCommands {
 protected:
  // The first press starts a recording and the second ends it. Each test thus begins with a
  // stopped, modified UNTITLED.WAV on TAPE II and an empty command log.
  void SetUp() override {
    RecorderCommands::SetUp();
    NewDefault();
    Command(kRecord);
    Command(kRecord);
    TakeCommands();
  }
};

TEST_F(RecordedTake, CloseAsksAndYesSavesNoDropsCancelKeeps) {
  struct Case {
    int answer;
    bool chooseFile;
    Strings commands;
    bool kept;
  };
  // The first two rows keep the deck, so the same take carries over into the next one. The third
  // closes it, and the loop makes a fresh take for the fourth.
  const Case cases[] = {
      {IDCANCEL, false, {}, true},
      {IDYES, false, {}, true},  // the save dialog cancelled
      {IDYES, true, {"save tape2 \"/takes/a.wav\"", "stop tape2", "close tape2"}, false},
      {IDNO, false, {"stop tape2", "close tape2"}, false},
  };
  for (const Case& c : cases) {
    if (!DeckHasFile(Wave.tape2)) {
      NewDefault();
      Command(kRecord);
      Command(kRecord);
      TakeCommands();
    }
    ui.AnswerMessageBox(c.answer);
    // A file dialog answer is queued only for Yes; Cancel and No never get that far.
    if (c.chooseFile) {
      ui.ChooseFile("/takes/a.wav");
    } else if (c.answer == IDYES) {
      ui.CancelFileDialog();
    }
    Command(kTape2Close);
    const RecordedMessageBox& box = ui.messageBoxes().back();
    EXPECT_EQ(box.text, "UNTITLED.WAV was modified. Do you want to save it?");
    EXPECT_EQ(box.caption, "Verify");
    EXPECT_EQ(box.flags, unsigned{MB_YESNOCANCEL | MB_ICONQUESTION});
    // The save comes before stop and close, since the sound is gone from the device once the
    // element is closed.
    EXPECT_EQ(TakeCommands(), c.commands) << c.answer;
    EXPECT_EQ(DeckHasFile(Wave.tape2), c.kept) << c.answer;
    if (c.kept) {
      EXPECT_EQ(Wave.tape2.modified, 1) << c.answer;
    }
  }
  // The last row answers No and opens no file dialog, so the newest one recorded is that of the
  // successful save.
  const RecordedFileDialog& dialog = ui.fileDialogs().back();
  EXPECT_TRUE(dialog.save);
  EXPECT_EQ(dialog.initialFile, "UNTITLED.WAV");
  EXPECT_EQ(dialog.defaultExtension, "wav");
  EXPECT_EQ(dialog.flags, 0x8006u);
  EXPECT_EQ(dialog.filter[0].patterns, "*.wav");
}

TEST_F(RecordedTake, ClosingTheProgramAsksFirstAndCancelKeepsItRunning) {
  ui.AnswerMessageBox(IDCANCEL);
  SendMessage(Rack.mainWindow, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(Rack.mainWindow));
  EXPECT_TRUE(DeckHasFile(Wave.tape2));
  // Cancel has to leave the device untouched too: with the window kept open, the take must still
  // be usable.
  EXPECT_TRUE(TakeCommands().empty());
  ui.AnswerMessageBox(IDNO);
  SendMessage(Rack.mainWindow, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(Rack.mainWindow));
  // One box for the cancelled close and one for the close that went through.
  EXPECT_EQ(ui.messageBoxes().size(), 2u) << "asked once per close";
}

TEST_F(RecorderCommands, ClosingTheProgramDuringARecordingEndsItBeforeAsking) {
  NewDefault();
  Command(kRecord);
  TakeCommands();
  ui.AnswerMessageBox(IDYES);
  ui.ChooseFile("/takes/last.wav");
  SendMessage(Rack.mainWindow, WM_CLOSE, 0, 0);
  const Strings sent = TakeCommands();
  // Guards the range taken below, which needs at least three commands. Only those three are
  // compared, because the shutdown sends more after them.
  ASSERT_GE(sent.size(), 3u);
  EXPECT_EQ(Strings(sent.begin(), sent.begin() + 3),
            (Strings{"stop tape2", "seek tape2 to start", "save tape2 \"/takes/last.wav\""}));
  EXPECT_FALSE(IsWindow(Rack.mainWindow));
}

TEST_F(RecordedTake, AnotherFileOnTape2AsksFirstAndCancelKeepsTheTake) {
  ui.AnswerMessageBox(IDCANCEL);
  ScriptFile("tape2", 2, 44100, 16, 1000);
  ui.ChooseFile("/m/other.wav");
  Command(kTape2Open);
  // A refused open keeps both the name and the element; no command has reached the device.
  EXPECT_EQ(Wave.tape2.path, "UNTITLED.WAV");
  EXPECT_TRUE(TakeCommands().empty());
  ui.AnswerMessageBox(IDNO);
  ui.ChooseFile("/m/other.wav");
  Command(kTape2Open);
  EXPECT_EQ(Wave.tape2.path, "/m/other.wav");
  // The unsaved mark belongs to the dropped take and must not pass to the file opened in its
  // place.
  EXPECT_EQ(Wave.tape2.modified, 0);
  EXPECT_EQ(ui.messageBoxes().size(), 2u);
}

TEST_F(RecordedTake, SaveKeepsTheNameAndTheNextCloseAsksNothing) {
  ui.ChooseFile("/takes/b.wav");
  Command(kTape2Save);
  EXPECT_EQ(TakeCommands(), Strings{"save tape2 \"/takes/b.wav\""});
  EXPECT_EQ(ui.fileDialogs().back().initialFile, "UNTITLED.WAV");
  EXPECT_EQ(ui.fileDialogs().back().initialDirectory, "");
  // Saving writes a copy and does not rename the deck. Only the unsaved mark is cleared, and that
  // is what lets the close go through without a question.
  EXPECT_EQ(Wave.tape2.path, "UNTITLED.WAV");
  EXPECT_EQ(Wave.tape2.modified, 0);
  Command(kTape2Close);
  EXPECT_TRUE(ui.messageBoxes().empty());
}

TEST_F(RecordedTake, AFailedSaveKeepsTheRecordingUnsavedAndSaysWhy) {
  // Matches only a save to this path; the detail set next is what the box must pass on to the
  // user.
  mci.errors["save tape2 \"/ro/b.wav\""] = MCIERR_FILE_WRITE;
  mci.errorDetail = "/ro: Permission denied";
  ui.ChooseFile("/ro/b.wav");
  Command(kTape2Save);
  // The mark may be cleared only after the device has written the file, otherwise a failed save
  // would let the take be dropped without a question.
  EXPECT_EQ(Wave.tape2.modified, 1);
  ASSERT_EQ(ui.messageBoxes().size(), 1u);
  EXPECT_NE(ui.messageBoxes()[0].text.find("stays on TAPE II"), std::string::npos);
  EXPECT_NE(ui.messageBoxes()[0].text.find("Permission denied"), std::string::npos);
  // Closing then asks again, and a failed save there keeps the deck.
  ui.AnswerMessageBox(IDYES);
  ui.ChooseFile("/ro/b.wav");
  Command(kTape2Close);
  // Yes promises that the sound is kept, so a save that fails has to call off the close as Cancel
  // does.
  EXPECT_TRUE(DeckHasFile(Wave.tape2));
}

TEST_F(RecordedTake, ASaveOverTheFileTape1HoldsIsRefused) {
  Load(Wave.tape1, "/m/playing.wav");
  // The same path is on both decks' hands here: tape1 has it open and the save would overwrite it.
  // The refusal comes before any command is sent, and the take stays unsaved.
  ui.ChooseFile("/m/playing.wav");
  Command(kTape2Save);
  EXPECT_TRUE(TakeCommands().empty());
  EXPECT_EQ(BoxTexts(), Strings{kSaveOverTape1Message});
  EXPECT_EQ(Wave.tape2.modified, 1);
}

TEST_F(RecorderCommands, ASaveDuringARecordingLeavesWhatFollowsUnsaved) {
  NewDefault();
  Command(kRecord);
  ui.ChooseFile("/takes/c.wav");
  Command(kTape2Save);
  EXPECT_EQ(Wave.tape2.state, Recording);
  // Sound recorded after the save is not in the file, so the mark stays set while the recording
  // runs.
  EXPECT_EQ(Wave.tape2.modified, 1);
}

TEST_F(RecorderCommands, SaveOfAnOpenedFileStartsInItsFolderAndSaveEndsAStandby) {
  Load(Wave.tape2, "/music/live/set.wav");
  ui.ChooseFile("/music/live/set.wav");
  Command(kTape2Save);
  // The deck's path is split after the last slash: the dialog gets /music/live/ as its folder and
  // set.wav as its name. An untitled take has no folder to offer.
  EXPECT_EQ(ui.fileDialogs().back().initialDirectory, "/music/live/");
  EXPECT_EQ(ui.fileDialogs().back().initialFile, "set.wav");
  NewDefault();
  ui.ChooseFile("/takes/empty.wav");
  Command(kTape2Save);
  // New had cued the input and set the standby; saving the still empty take takes the deck out of
  // it.
  EXPECT_EQ(Wave.RecordStandby, 0);
}

// --- SYNC.REC ---------------------------------------------------------------------------

class SyncRecording : public RecorderCommands {
 protected:
  void SetUp() override {
    RecorderCommands::SetUp();
    // A MIDI file on its deck shows its start as its play command; the CD
    // player without a disc shows its start as its "not ready" box.
    std::snprintf(Midi.path, sizeof Midi.path, "%s", "/m/song.mid");
    // An id apart from the 11 and 12 of the wave decks, so notices cannot be mixed up.
    Midi.deviceId = 13;
  }

  // Compares only the beginning, so "record tape2" finds "record tape2 notify". When nothing
  // matches it returns the size of the list, and callers test for absence by comparing with that.
  std::size_t IndexOf(const Strings& sent, const std::string& prefix) {
    for (std::size_t i = 0; i < sent.size(); ++i) {
      if (sent[i].rfind(prefix, 0) == 0) return i;
    }
    return sent.size();
  }
};

TEST_F(SyncRecording, CuesRecordsThenStartsThePlayersOfTheChosenSources) {
  struct Case {
    std::vector<std::int32_t> sources;
    bool midi, cd;
  };
  // The second entry stands for MIDI and the third for the CD. The first and last are inputs with
  // no player to start, so that row records and starts nothing else.
  const Case cases[] = {
      {{0, 1, 1, 0}, true, true},
      {{0, 1, 0, 0}, true, false},
      {{0, 0, 1, 0}, false, true},
      {{1, 0, 0, 1}, false, false},
  };
  for (const Case& c : cases) {
    // A recording left by the previous row has to end first, since the button would otherwise not
    // begin a new one.
    if (Wave.tape2.state == Recording) {
      Command(kRecord);
    }
    // Puts the MIDI deck back to stopped, so that a play command in this row is a fresh start.
    Midi.state = Stopped;
    NewDefault();
    WriteRecordSources(c.sources.data(), 4);
    const std::size_t boxes = ui.messageBoxes().size();
    mci.commands.clear();
    Command(kSyncRecord);
    const Strings sent = mci.commands;
    ASSERT_GE(sent.size(), 2u);
    // The input is cued again even though New did so already, and the record command follows
    // directly. The players start only after it, so their first notes are not lost.
    EXPECT_EQ(sent[0], "cue tape2 input wait");
    EXPECT_EQ(IndexOf(sent, "record tape2"), 1u);
    EXPECT_EQ(Wave.tape2.state, Recording);
    const std::size_t midi = IndexOf(sent, "play mymidi");
    EXPECT_EQ(midi < sent.size(), c.midi);
    if (c.midi) {
      EXPECT_GT(midi, IndexOf(sent, "record tape2"));
    }
    // The count is compared first, because the newest box could otherwise be one left by an
    // earlier row.
    const bool cdAsked =
        ui.messageBoxes().size() > boxes && ui.messageBoxes().back().text == "Audio CD not ready or not present.";
    EXPECT_EQ(cdAsked, c.cd);
  }
}

TEST_F(SyncRecording, DoesNothingWithTape1SelectedOrDuringARecordingOrWhenRecordingIsRefused) {
  NewDefault();
  const std::int32_t midi[4] = {0, 1, 0, 0};
  WriteRecordSources(midi, 4);
  // With tape1 selected the command must send nothing, although a cued take and a chosen MIDI
  // source are ready.
  Command(kTape1Label);
  mci.commands.clear();
  Command(kSyncRecord);
  EXPECT_TRUE(mci.commands.empty());

  Command(kTape2Label);
  Command(kSyncRecord);
  // Drops the commands of the start, so the empty log below belongs to the second press. Unlike
  // the record button, SYNC.REC does not toggle.
  mci.commands.clear();
  Command(kSyncRecord);
  EXPECT_TRUE(TakeCommands().empty()) << "a running recording is not ended";
  EXPECT_EQ(Wave.tape2.state, Recording);
  Command(kRecord);

  Rack.RecordSourceKind = kRecordSourceMux;
  Load(Wave.tape1, "/m/one.wav");
  // Selects TAPE II again, so the refusal below comes from the full-duplex rule and not from the
  // wrong deck being selected.
  Command(kTape2Label);
  mci.commands.clear();
  Command(kSyncRecord);
  // An index equal to the size means no MIDI play was sent: the players must not start when the
  // recording they are meant for is refused.
  EXPECT_EQ(IndexOf(mci.commands, "play mymidi"), mci.commands.size());
  EXPECT_EQ(ui.messageBoxes().back().text, kFullDuplexCardMessage);
}

}  // namespace
