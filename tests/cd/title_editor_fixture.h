// SPDX-License-Identifier: GPL-3.0-or-later
// The disc title file and the editors on a disc the test puts in the player:
// its identity, track count and track lengths (through a fake length query),
// a fresh disc title file, a main window that records the commands posted to
// it, and a UI driver that answers every dialog and message box.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cd/editor_rows.h"
#include "platform/window/window.h"
#include "tests/support/recording_ui_driver.h"

class TitleEditorTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A disc of tracks of these lengths is ready in the drive, under id.
  void InsertDisc(const std::vector<RowLength>& lengths, const char* id = kDiscId);
  // The disc's section, as the file holds it afterwards.
  void WriteTitleFile(const std::string& text);
  std::string TitleFileText() const;
  std::string TitleFilePath() const;
  // A value of the disc's section as the profile reads it.
  static std::string Stored(const char* key, const char* id = kDiscId);

  // Runs the program list editor; answer acts on it as the user, and must close it.
  void RunEditor(std::function<void(WindowHandle)> answer);

  // The user's actions: each runs what it queued before the next.
  static void Click(WindowHandle dialog, unsigned button);
  static void ClickRow(WindowHandle dialog, unsigned list, int row);
  static void DoubleClickRow(WindowHandle dialog, unsigned list, int row);
  static void Type(WindowHandle dialog, unsigned field, const std::string& text);

  static std::vector<std::string> Rows(WindowHandle dialog, unsigned list);
  static std::vector<int> SelectedRows(WindowHandle dialog, unsigned list);
  static int Caret(WindowHandle dialog, unsigned list);
  static std::string Text(WindowHandle dialog, unsigned item);
  // The program order of the player up to its end marker.
  static std::vector<int> ProgramOrder();
  static void SetProgramOrder(const std::vector<int>& entries);
  // The WM_COMMAND ids the main window received.
  static std::vector<unsigned> MainWindowCommands();

  static constexpr const char* kDiscId = "03-0705-0230-0220";
  // Three tracks of 2:30, 2:15 and 2:20.
  static inline const std::vector<RowLength> kThreeTracks = {{2, 30}, {2, 15}, {2, 20}};

  RecordingUiDriver ui;
};
