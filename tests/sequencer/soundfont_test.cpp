// Where the SoundFont comes from: the setting, then the system's choice, then
// the folder's other fonts; and what opening does when none loads.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "platform/core/config_dir.h"
#include "platform/mci/mci.h"
#include "platform/mci/mci_quote.h"
#include "platform/media/sequencer_soundfont.h"
#include "tests/sequencer/sequencer_fixture.h"

namespace {

const char kSystemFont[] = "/usr/share/sounds/sf2/TimGM6mb.sf2";

class SoundFontTest : public SequencerTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(EnsureConfigDirectory());
    folder_ = dir.File("fonts");
    ASSERT_EQ(mkdir(folder_.c_str(), 0755), 0);
    previous_ = SetSoundFontFolder(folder_);
  }
  void TearDown() override {
    SetSoundFontFolder(previous_);
    SequencerTest::TearDown();
  }
  std::string InFolder(const std::string& name) const { return folder_ + "/" + name; }
  void Touch(const std::string& path) { WriteBytes(path, {'R', 'I', 'F', 'F'}); }

  std::string folder_;
  std::string previous_;
};

TEST_F(SoundFontTest, TriesTheSystemChoiceFirstThenTheOthersInNameOrder) {
  for (const char* name : {"b.sf2", "a.SF2", "default-GM.sf2", "notes.txt", "sf2"}) Touch(InFolder(name));
  ASSERT_EQ(mkdir(InFolder("folder.sf2").c_str(), 0755), 0);
  EXPECT_EQ(SoundFontCandidates(),
            (std::vector<std::string>{InFolder("default-GM.sf2"), InFolder("a.SF2"), InFolder("b.sf2")}));
}

TEST_F(SoundFontTest, TriesAFileOnceWhenTheSystemChoiceLinksToIt) {
  Touch(InFolder("a.sf2"));
  Touch(InFolder("b.sf2"));
  ASSERT_EQ(symlink(InFolder("b.sf2").c_str(), InFolder("default-GM.sf2").c_str()), 0);
  EXPECT_EQ(SoundFontCandidates(), (std::vector<std::string>{InFolder("default-GM.sf2"), InFolder("a.sf2")}));
}

TEST_F(SoundFontTest, TheSettingComesFirstAndANameAloneLivesInTheConfigDirectory) {
  Touch(InFolder("a.sf2"));
  SetSoundFontSetting("mine.sf2");
  EXPECT_EQ(SoundFontCandidates(), (std::vector<std::string>{ConfigDirectory() + "/mine.sf2", InFolder("a.sf2")}));
  SetSoundFontSetting("/elsewhere/gm.sf2");
  EXPECT_EQ(SoundFontCandidates().front(), "/elsewhere/gm.sf2");
}

TEST_F(SoundFontTest, OpensWithTheFontTheSettingNames) {
  const std::string link = dir.File("my gm.sf2");
  ASSERT_EQ(symlink(kSystemFont, link.c_str()), 0);
  SetSoundFontSetting(link);
  OpenMidi(MakeFile("a.mid", TempoChangeSong()));
  EXPECT_EQ(Reply("status mymidi length"), "1500");
}

TEST_F(SoundFontTest, FallsBackToTheFolderWhenTheNamedFontIsMissing) {
  ASSERT_EQ(symlink(kSystemFont, InFolder("gm.sf2").c_str()), 0);
  SetSoundFontSetting(dir.File("gone.sf2"));
  OpenMidi(MakeFile("a.mid", TempoChangeSong()));
}

TEST_F(SoundFontTest, RefusesToOpenWhenNoFontLoads) {
  const std::string song = MakeFile("a.mid", TempoChangeSong());
  // Nothing at all, then only files that are no SoundFont.
  EXPECT_EQ(Error("open " + MciQuote(song) + " alias mymidi"), MCIERR_NO_SOUNDFONT);
  // A SoundFont's header over junk, which FluidSynth hands on to libinstpatch.
  Bytes broken = {'R', 'I', 'F', 'F', 0xe8, 3, 0, 0, 's', 'f', 'b', 'k'};
  for (int i = 0; i < 1000; ++i) broken.push_back(static_cast<std::uint8_t>(i * 131));
  WriteBytes(InFolder("broken.sf2"), broken);
  SetSoundFontSetting(song);
  StandardErrorCapture standardError;
  EXPECT_EQ(Error("open " + MciQuote(song) + " alias mymidi"), MCIERR_NO_SOUNDFONT);
  char detail[1024];
  mciGetErrorDetail(detail, sizeof detail);
  EXPECT_EQ(standardError.Take(), "");
  EXPECT_EQ(mciGetDeviceID("mymidi"), 0u);
  // Each font tried, and why it did not do.
  EXPECT_NE(std::string(detail).find(song + " is no SoundFont"), std::string::npos) << detail;
  EXPECT_NE(std::string(detail).find(InFolder("broken.sf2") + " does not load"), std::string::npos) << detail;

  char text[256];
  ASSERT_TRUE(mciGetErrorString(MCIERR_NO_SOUNDFONT, text, sizeof text));
  EXPECT_EQ(std::strncmp(text, "No General MIDI sound font was found.", 37), 0) << text;
}

}  // namespace
