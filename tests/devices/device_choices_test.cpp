// SPDX-License-Identifier: GPL-3.0-or-later
// What the Devices dialog offers: the rows of each key, and the value a
// dialog's text stands for.
#include <gtest/gtest.h>

#include <algorithm>

#include "devices/device_choices.h"
#include "tests/devices/devices_fixture.h"
#include "tests/devices/private_sound_server.h"

namespace {

using DeviceChoicesTest = DevicesTest;

std::vector<std::string> Values(const std::vector<DeviceChoice>& rows) {
  std::vector<std::string> values;
  for (const DeviceChoice& row : rows) values.push_back(row.value);
  return values;
}

bool HasValue(const std::vector<DeviceChoice>& rows, const std::string& value) { return ChoiceRow(rows, value) >= 0; }

TEST_F(DeviceChoicesTest, TheMixerChoicesRunFromAutoToSoftwareWithWhatIsSetAmongThem) {
  DeviceSettings current;
  current[DeviceKey::Mixer] = "card:Gone";
  const std::vector<DeviceChoice> rows = ListDeviceChoices(current)[DeviceKey::Mixer];
  const std::vector<std::string> values = Values(rows);
  ASSERT_GE(values.size(), 5u);
  EXPECT_EQ(values.front(), "auto");
  EXPECT_EQ(values.back(), "software");
  EXPECT_EQ(values[values.size() - 2], "card:Gone");
  EXPECT_TRUE(HasValue(rows, "server"));
  EXPECT_TRUE(HasValue(rows, "card"));
}

TEST_F(DeviceChoicesTest, TheInstalledSoundFontsAreListedAndFilesThatAreNoneAreNot) {
  const std::string good = WriteSoundFont("sf2/good.sf2");
  WriteFile("sf2/broken.sf2", "not a SoundFont");
  WriteFile("sf2/readme.txt", "text");
  const std::vector<DeviceChoice> rows = ListDeviceChoices({})[DeviceKey::SoundFont];
  EXPECT_EQ(Values(rows), (std::vector<std::string>{"", good}));
}

TEST_F(DeviceChoicesTest, WhatIsSetIsOfferedEvenWhereNothingListsIt) {
  DeviceSettings current;
  current[DeviceKey::CDAudio] = WriteDisc("disc");
  current[DeviceKey::AudioOut] = "plughw:7,0";
  const DeviceChoices choices = ListDeviceChoices(current);
  for (DeviceKey key : {DeviceKey::CDAudio, DeviceKey::AudioOut}) {
    EXPECT_EQ(choices[key].front().value, "");
    EXPECT_TRUE(HasValue(choices[key], current[key])) << current[key];
  }
}

TEST_F(DeviceChoicesTest, ADialogTextStandsForItsRowsValueElseForItself) {
  const std::vector<DeviceChoice> rows = {{"", "(the system's default)"}, {"sink-a", "Speakers (sound server)"}};
  struct Case {
    const char* text;
    const char* value;
  };
  for (const Case& c : {Case{"(the system's default)", ""}, Case{"Speakers (sound server)", "sink-a"},
                        Case{"  hw:1,0 ", "hw:1,0"}, Case{"", ""}, Case{"   ", ""}}) {
    EXPECT_EQ(ChoiceValue(rows, c.text), c.value) << c.text;
  }
}

TEST(DeviceChoicesWithoutServer, OnlyTheDefaultAndAlsaDevicesAreOffered) {
  for (DeviceKey key : {DeviceKey::AudioOut, DeviceKey::AudioIn}) {
    const std::vector<DeviceChoice> rows = ListDeviceChoices({})[key];
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front().value, "");
    for (const DeviceChoice& row : rows) EXPECT_EQ(row.label.find("(sound server)"), std::string::npos) << row.label;
  }
}

TEST(DeviceChoicesWithServer, TheServersSinksAreOutputsAndTheirMonitorsNoInputs) {
  PrivateSoundServer server;
  ASSERT_TRUE(server.Up()) << server.Why();
  const DeviceChoices choices = ListDeviceChoices({});
  const std::vector<DeviceChoice>& outputs = choices[DeviceKey::AudioOut];
  const int row = ChoiceRow(outputs, PrivateSoundServer::kSinkName);
  std::string listed;
  for (const DeviceChoice& output : outputs) listed += output.value + " = " + output.label + "\n";
  ASSERT_GE(row, 0) << listed;
  EXPECT_EQ(outputs[static_cast<std::size_t>(row)].label,
            std::string(PrivateSoundServer::kSinkDescription) + " (sound server)");
  const std::vector<DeviceChoice>& inputs = choices[DeviceKey::AudioIn];
  EXPECT_FALSE(HasValue(inputs, std::string(PrivateSoundServer::kSinkName) + ".monitor"));
}

}  // namespace
