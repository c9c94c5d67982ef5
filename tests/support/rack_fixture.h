// SPDX-License-Identifier: GPL-3.0-or-later
// A test fixture that starts the whole rack in a fresh configuration
// directory, with recording media control and a UI driver that answers every
// modal window, and closes it again.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/window/window.h"
#include "rack/rack_state.h"
#include "shell/lifecycle.h"
#include "shell/shell_state.h"
#include "tests/support/fake_media_control.h"
#include "tests/support/recording_ui_driver.h"

class RackFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/jov300-test-XXXXXX";
    directory_ = mkdtemp(pattern);
    setenv("XDG_CONFIG_HOME", directory_.c_str(), 1);
    setenv("XDG_DATA_HOME", (directory_ + "/data").c_str(), 1);
    std::filesystem::create_directories(directory_ + "/jov300");
  }

  void TearDown() override {
    CloseRack();
    std::filesystem::remove_all(directory_);
  }

  std::string SettingsPath() const { return directory_ + "/jov300/jov.ini"; }
  // The data folder, where recovery files and recovered takes lie.
  std::string DataFolder() const { return directory_ + "/data/jov300"; }

  void WriteSettings(const std::string& text) {
    std::ofstream out(SettingsPath(), std::ios::binary);
    out << text;
  }

  std::string ReadSettings() const {
    std::ifstream in(SettingsPath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  void StartRackAndSettle() {
    ASSERT_TRUE(StartRack());
    Settle();
  }

  // Runs everything queued, paints included.
  static void Settle() {
    Message message;
    for (int guard = 0; guard < 10000 && PeekMessage(&message, PM_REMOVE); ++guard) {
      if (message.message == WM_QUIT) {
        quitSeen_ = true;
        break;
      }
      DispatchMessage(&message);
    }
  }

  void CloseRack() {
    if (IsWindow(Rack.mainWindow)) {
      SendMessage(Rack.mainWindow, WM_CLOSE, 0, 0);
    }
    Settle();
    UnregisterClass(kRackClassName);
  }

  FakeMediaControl mci;
  RecordingUiDriver ui;
  static inline bool quitSeen_ = false;

 private:
  std::string directory_;
};
