// SPDX-License-Identifier: GPL-3.0-or-later
// A take that a run left unsaved when it died is there at the next start: a
// WAV in the data folder, named once in a message box, and the program goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/media/recovery_file.h"
#include "tests/media/media_test_support.h"
#include "tests/support/rack_fixture.h"

namespace {

class StartupRecovery : public RackFixture {};

TEST_F(StartupRecovery, ALeftRecoveryFileBecomesAWaveNamedOnceAtTheStart) {
  const WaveFormat format{2, 44100, SampleEncoding::Signed16};
  std::vector<std::int16_t> take(2 * 4410);
  for (std::size_t i = 0; i < take.size(); ++i) take[i] = static_cast<std::int16_t>(i * 5);
  {
    auto file = RecoveryFile::Create(DataFolder(), format, nullptr);
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->Write(0, take.data(), 4410));
  }  // never flushed: the header still says nothing was recorded
  StartRackAndSettle();
  ASSERT_TRUE(IsWindow(Rack.mainWindow));
  ASSERT_EQ(ui.messageBoxes().size(), 1u);
  const RecordedMessageBox& box = ui.messageBoxes()[0];
  EXPECT_EQ(box.owner, Rack.mainWindow);
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(DataFolder())) files.push_back(entry.path().string());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_NE(box.text.find(files[0]), std::string::npos) << box.text;
  const SoundFileContents recovered = ReadSoundFile(files[0]);
  EXPECT_EQ(recovered.channels, 2);
  EXPECT_EQ(recovered.samples.size(), take.size());

  CloseRack();
  StartRackAndSettle();
  EXPECT_EQ(ui.messageBoxes().size(), 1u) << "said once";
}

TEST_F(StartupRecovery, NothingIsSaidWhenNothingWasLeft) {
  StartRackAndSettle();
  EXPECT_TRUE(ui.messageBoxes().empty());
}

}  // namespace
