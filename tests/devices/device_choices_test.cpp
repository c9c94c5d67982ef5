// SPDX-License-Identifier: GPL-3.0-or-later
// What the Devices dialog offers: the rows of each key, and the value a
// dialog's text stands for.
#include <gtest/gtest.h>

#include <algorithm>

#include "devices/device_choices.h"
#include "tests/devices/devices_fixture.h"
#include "tests/support/private_sound_server.h"

namespace {

using DeviceChoicesTest = DevicesTest;

// Keeps the order of the rows, so that cases can check what comes first and last.
std::vector<std::string> Values(const std::vector<DeviceChoice>& rows) {
  std::vector<std::string> values;
  for (const DeviceChoice& row : rows) values.push_back(row.value);
  return values;
}

bool HasValue(const std::vector<DeviceChoice>& rows, const std::string& value) { return ChoiceRow(rows, value) >= 0; }

TEST_F(DeviceChoicesTest, TheMixerChoicesRunFromAutoToSoftwareWithWhatIsSetAmongThem) {
  DeviceSettings current;
  // A card that isn't in the machine: the setting must still be offered, or opening the dialog
  // could lose it.
  current[DeviceKey::Mixer] = "card:Gone";
  // Copied, since the choices it is taken from are a temporary that ends with this statement.
  const std::vector<DeviceChoice> rows = ListDeviceChoices(current)[DeviceKey::Mixer];
  const std::vector<std::string> values = Values(rows);
  // Auto, server, card, the value set and software make five. The check also guards the size() - 2
  // below.
  ASSERT_GE(values.size(), 5u);
  EXPECT_EQ(values.front(), "auto");
  EXPECT_EQ(values.back(), "software");
  EXPECT_EQ(values[values.size() - 2], "card:Gone");
  EXPECT_TRUE(HasValue(rows, "server"));
  EXPECT_TRUE(HasValue(rows, "card"));
}

TEST_F(DeviceChoicesTest, TheInstalledSoundFontsAreListedAndFilesThatAreNoneAreNot) {
  const std::string good = WriteSoundFont("sf2/good.sf2");
  // The right ending with the wrong content: a file must be judged by what is in it, not by its
  // name.
  WriteFile("sf2/broken.sf2", "not a SoundFont");
  WriteFile("sf2/readme.txt", "text");
  const std::vector<DeviceChoice> rows = ListDeviceChoices({})[DeviceKey::SoundFont];
  // The whole list is compared, so an extra row would fail as well. The empty value, for the
  // default, comes first.
  EXPECT_EQ(Values(rows), (std::vector<std::string>{"", good}));
}

TEST_F(DeviceChoicesTest, WhatIsSetIsOfferedEvenWhereNothingListsIt) {
  DeviceSettings current;
  current[DeviceKey::CDAudio] = WriteDisc("disc");
  current[DeviceKey::AudioOut] = "plughw:7,0";
  const DeviceChoices choices = ListDeviceChoices(current);
  for (DeviceKey key : {DeviceKey::CDAudio, DeviceKey::AudioOut}) {
    // The default keeps the first place even when something else is set.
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
  // A row's label gives that row's value. A text that is no label is taken as typed without the
  // blanks around it, so "  hw:1,0 " becomes "hw:1,0", and blanks alone become the empty value.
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
    // The label's ending tells where a row comes from, so none may name the sound server here.
    for (const DeviceChoice& row : rows) EXPECT_EQ(row.label.find("(sound server)"), std::string::npos) << row.label;
  }
}

TEST(DeviceChoicesWithServer, TheServersSinksAndSourcesAreOfferedByNameWithoutTheMonitors) {
  PrivateSoundServer server;
  ASSERT_TRUE(server.Running()) << server.Problem();
  // What the server tells a user of its sink.
  const std::string sinks = server.Pactl({"list", "sinks"});
  // The search starts at testsink's own entry, so another sink's description isn't taken. If the
  // name is missing, the outer search finds nothing either and the check below stops the case.
  const std::size_t at = sinks.find("Description: ", sinks.find("Name: testsink"));
  ASSERT_NE(at, std::string::npos) << sinks;
  // 13 is the length of "Description: ". With the word at 100 and the line's end at 124, the text
  // starts at 113 and is 124 - 100 - 13 = 11 characters long.
  const std::string description = sinks.substr(at + 13, sinks.find('\n', at) - at - 13);

  const DeviceChoices choices = ListDeviceChoices({});
  const std::vector<DeviceChoice>& outputs = choices[DeviceKey::AudioOut];
  // Collected only to be shown if testsink isn't among the rows.
  std::string listed;
  for (const DeviceChoice& output : outputs) listed += output.value + " = " + output.label + "\n";
  const int row = ChoiceRow(outputs, "testsink");
  ASSERT_GE(row, 0) << listed;
  EXPECT_EQ(outputs[static_cast<std::size_t>(row)].label, description + " (sound server)");
  const std::vector<DeviceChoice>& inputs = choices[DeviceKey::AudioIn];
  EXPECT_TRUE(HasValue(inputs, "testsine"));
  // The server also lists a monitor source for each sink, which carries the sink's own output; it
  // must not be offered as an input.
  EXPECT_FALSE(HasValue(inputs, "testsink.monitor"));
}

}  // namespace
