// SPDX-License-Identifier: GPL-3.0-or-later
// Where the SoundFont comes from: the setting, then the folder's fonts, the
// fullest General MIDI set first; and what opening does when none loads.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/core/config_dir.h"
#include "platform/mci/mci.h"
#include "platform/mci/mci_quote.h"
#include "platform/media/sequencer_soundfont.h"
#include "tests/sequencer/sequencer_fixture.h"

namespace {

// A real font that must be installed at this path. The tests link to it with symlink, which
// succeeds even when the target is absent, so a machine without the font fails later, at the
// survey or the open.
const char kSystemFont[] = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// Lays out the low byte first, as RIFF fields need: Little(1000, 4) gives e8 03 00 00. Ask for at
// most 4 bytes, since shifting a 32-bit value by 32 or more is undefined.
Bytes Little(std::uint32_t value, int bytes) {
  Bytes out;
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  return out;
}

// The id must have at least four characters, because exactly four are read and no terminator is
// looked for. The size field counts the body alone, without these eight header bytes or the pad.
Bytes RiffChunk(const char* id, const Bytes& body) {
  Bytes out(id, id + 4);
  const Bytes size = Little(static_cast<std::uint32_t>(body.size()), 4);
  out.insert(out.end(), size.begin(), size.end());
  out.insert(out.end(), body.begin(), body.end());
  // RIFF chunks start at even offsets. A 77-byte body takes 8 + 77 + 1 bytes in the file while its
  // size field still says 77, and that is the figure the survey has to report.
  if (body.size() % 2 == 1) out.push_back(0);
  return out;
}

// The list's type is the first part of its body, so the LIST size includes those four bytes as
// well as the padded chunks.
Bytes List(const char* type, std::initializer_list<Bytes> chunks) {
  Bytes body(type, type + 4);
  for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
  return RiffChunk("LIST", body);
}

struct Preset {
  unsigned program;
  unsigned bank;
};

// The headers a SoundFont's survey reads: sample data of sampleBytes and one
// preset header per preset, ended by the closing record.
Bytes FontWith(const std::vector<Preset>& presets, std::uint32_t sampleBytes) {
  Bytes phdr;
  // Each record is 38 bytes: 20 of name, then 2 + 2 + 2 + 4 + 4 + 4. Program comes before bank,
  // and a wrong width here would shift every later record.
  auto record = [&](const char* name, unsigned program, unsigned bank) {
    // The name field is filled with zeros first and the copy checks no length, so a name must fit
    // into 20 bytes.
    Bytes r(20, 0);
    std::copy(name, name + std::strlen(name), r.begin());
    for (const Bytes& field :
         {Little(program, 2), Little(bank, 2), Little(0, 2), Little(0, 4), Little(0, 4), Little(0, 4)})
      r.insert(r.end(), field.begin(), field.end());
    phdr.insert(phdr.end(), r.begin(), r.end());
  };
  for (const Preset& p : presets) record("preset", p.program, p.bank);
  // The closing record carries program 0 and bank 0, so a reader that counted it would see one
  // melodic preset too many. With it, the 129 presets of a full set make 130 records, or 4940
  // bytes.
  record("EOP", 0, 0);
  // The form type has to lead the RIFF body. The preset headers come last, so a file that loses
  // only its tail still holds all its samples.
  const Bytes body = Cat({{'s', 'f', 'b', 'k'},
                          List("INFO", {RiffChunk("ifil", {2, 0, 1, 0})}),
                          List("sdta", {RiffChunk("smpl", Bytes(sampleBytes, 0))}),
                          List("pdta", {RiffChunk("phdr", phdr)})});
  return RiffChunk("RIFF", body);
}

// Melodic programs sit on bank 0 and the drum set on bank 128. GeneralMidi(true, 64) thus gives 65
// presets: programs 0 to 63 and the drums.
std::vector<Preset> GeneralMidi(bool drums = true, unsigned programs = 128) {
  std::vector<Preset> presets;
  for (unsigned p = 0; p < programs; ++p) presets.push_back({p, 0});
  if (drums) presets.push_back({0, 128});
  return presets;
}

// Gives each test an empty font folder inside its scratch directory and puts the former folder
// back afterwards, so that a test sees only the fonts it writes itself.
class SoundFontTest : public SequencerTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(EnsureConfigDirectory());
    folder_ = dir.File("fonts");
    ASSERT_EQ(mkdir(folder_.c_str(), 0755), 0);
    // The setter hands back the folder it replaces. It is kept because the choice is global and
    // would otherwise reach into later tests.
    previous_ = SetSoundFontFolder(folder_);
  }
  void TearDown() override {
    SetSoundFontFolder(previous_);
    SequencerTest::TearDown();
  }
  std::string InFolder(const std::string& name) const { return folder_ + "/" + name; }
  // Four bytes are less than a RIFF header, so such a file has the name of a font but nothing to
  // survey. Files made this way can differ in rank only by name.
  void Touch(const std::string& path) { WriteBytes(path, {'R', 'I', 'F', 'F'}); }

  std::string folder_;
  std::string previous_;
};

TEST_F(SoundFontTest, SurveysTheHeadersOfAFont) {
  WriteBytes(InFolder("gm.sf2"), FontWith(GeneralMidi(), 1000));
  const SoundFontSurvey gm = SurveySoundFont(InFolder("gm.sf2"));
  EXPECT_TRUE(gm.soundFont);
  EXPECT_EQ(gm.melodicPrograms, 128);
  EXPECT_TRUE(gm.drums);
  EXPECT_EQ(gm.sampleBytes, 1000u);

  // Three presets count as one melodic program: bank 1 only varies program 0, and program 200 lies
  // beyond 127.
  WriteBytes(InFolder("piano.sf2"), FontWith({{0, 0}, {0, 1}, {200, 0}}, 77));
  const SoundFontSurvey piano = SurveySoundFont(InFolder("piano.sf2"));
  EXPECT_EQ(piano.melodicPrograms, 1);
  EXPECT_FALSE(piano.drums);
  EXPECT_EQ(piano.sampleBytes, 77u);

  // Cut short anywhere, or no font at all: never more than the bytes hold.
  const Bytes whole = FontWith(GeneralMidi(), 1000);
  // The cuts fall at different depths: an empty file, one byte short of the 12-byte RIFF header,
  // just after the INFO list (which ends at 36), and inside the last preset record.
  for (std::size_t size : {std::size_t{0}, std::size_t{11}, std::size_t{40}, whole.size() - 10}) {
    WriteBytes(InFolder("cut.sf2"), Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)));
    const SoundFontSurvey cut = SurveySoundFont(InFolder("cut.sf2"));
    EXPECT_FALSE(cut.soundFont) << size;
    // An upper bound, not an exact figure: the last cut leaves the sample chunk whole, while the
    // shorter ones end before it.
    EXPECT_LE(cut.sampleBytes, 1000u) << size;
  }
  EXPECT_FALSE(SurveySoundFont(InFolder("missing.sf2")).soundFont);

  const SoundFontSurvey system = SurveySoundFont(kSystemFont);
  EXPECT_TRUE(system.soundFont);
  EXPECT_EQ(system.melodicPrograms, 128);
  EXPECT_TRUE(system.drums);
}

// A full General MIDI set before a partial one, more samples before fewer,
// whatever the names; anything that is no SoundFont last.
TEST_F(SoundFontTest, TheFullestGeneralMidiSetComesFirst) {
  // The incomplete sets get 50000 bytes of samples and the full ones 600 and 14000, so ranking by
  // samples alone would give another order.
  WriteBytes(InFolder("TimGM6mb.sf2"), FontWith(GeneralMidi(), 600));
  WriteBytes(InFolder("FluidR3_GM.sf2"), FontWith(GeneralMidi(), 14000));
  WriteBytes(InFolder("grand piano.sf2"), FontWith({{0, 0}}, 50000));
  WriteBytes(InFolder("no drums.sf2"), FontWith(GeneralMidi(false), 50000));
  WriteBytes(InFolder("half.sf2"), FontWith(GeneralMidi(true, 64), 50000));
  Touch(InFolder("broken.sf2"));
  ASSERT_EQ(symlink(InFolder("TimGM6mb.sf2").c_str(), InFolder("default-GM.sf2").c_str()), 0);
  // The link stands in for TimGM6mb.sf2, which is not listed a second time. Among the partial
  // sets, 128 programs without drums come before 64 with drums, and those before a single piano.
  const std::vector<std::string> expected = {InFolder("FluidR3_GM.sf2"),  InFolder("default-GM.sf2"),
                                             InFolder("no drums.sf2"),    InFolder("half.sf2"),
                                             InFolder("grand piano.sf2"), InFolder("broken.sf2")};
  EXPECT_EQ(RankedSoundFonts(folder_), expected);
  EXPECT_EQ(SoundFontCandidates(), expected);

  EXPECT_EQ(NamedSoundFont(), "");
  SetSoundFontSetting("TimGM6mb.sf2");
  EXPECT_EQ(NamedSoundFont(), ConfigDirectory() + "/TimGM6mb.sf2");
  // The named font leads although this test writes no such file in the config directory: the list
  // says what to try, not what will load.
  EXPECT_EQ(SoundFontCandidates().front(), ConfigDirectory() + "/TimGM6mb.sf2");
  SetSoundFontSetting(InFolder("TimGM6mb.sf2"));
  const std::vector<std::string> named = SoundFontCandidates();
  EXPECT_EQ(named.front(), InFolder("TimGM6mb.sf2"));
  // The setting now names the file the link points to, so the link is dropped as a repeat of the
  // first entry.
  EXPECT_EQ(std::count(named.begin(), named.end(), InFolder("default-GM.sf2")), 0);
}

// Of full sets, the recommended one first even where another holds more, and
// the small one after every other; a partial set still after them all.
TEST_F(SoundFontTest, TheRecommendedSetComesFirstAndTheSmallSetLastOfTheFullSets) {
  // The sizes work against the names: the small set has the most samples of the full sets and
  // still follows one with 600, while FluidR3_GM.sf2 leads with 14000 against 80000.
  WriteBytes(InFolder("TimGM6mb.sf2"), FontWith(GeneralMidi(), 90000));
  WriteBytes(InFolder("FluidR3_GM.sf2"), FontWith(GeneralMidi(), 14000));
  WriteBytes(InFolder("bigger.sf2"), FontWith(GeneralMidi(), 80000));
  WriteBytes(InFolder("smaller.sf2"), FontWith(GeneralMidi(), 600));
  WriteBytes(InFolder("half.sf2"), FontWith(GeneralMidi(true, 64), 900000));
  const std::vector<std::string> expected = {InFolder("FluidR3_GM.sf2"), InFolder("bigger.sf2"),
                                             InFolder("smaller.sf2"), InFolder("TimGM6mb.sf2"), InFolder("half.sf2")};
  EXPECT_EQ(RankedSoundFonts(folder_), expected);
  EXPECT_EQ(InstalledSoundFonts(), expected);
  SetSoundFontSetting("mine.sf2");
  EXPECT_EQ(InstalledSoundFonts(), expected);  // the setting is no installed font
}

TEST_F(SoundFontTest, TriesTheSystemChoiceFirstThenTheOthersInNameOrder) {
  // The extension matches in either case, so a.SF2 counts, while a file called just sf2 has no
  // extension and stays out, like the text file.
  for (const char* name : {"b.sf2", "a.SF2", "default-GM.sf2", "notes.txt", "sf2"}) Touch(InFolder(name));
  // A directory must be left out even when its name ends like a font's.
  ASSERT_EQ(mkdir(InFolder("folder.sf2").c_str(), 0755), 0);
  EXPECT_EQ(SoundFontCandidates(),
            (std::vector<std::string>{InFolder("default-GM.sf2"), InFolder("a.SF2"), InFolder("b.sf2")}));
}

TEST_F(SoundFontTest, TriesAFileOnceWhenTheSystemChoiceLinksToIt) {
  Touch(InFolder("a.sf2"));
  Touch(InFolder("b.sf2"));
  ASSERT_EQ(symlink(InFolder("b.sf2").c_str(), InFolder("default-GM.sf2").c_str()), 0);
  // The file is kept under the link's name, and its own name, b.sf2, drops out.
  EXPECT_EQ(SoundFontCandidates(), (std::vector<std::string>{InFolder("default-GM.sf2"), InFolder("a.sf2")}));
}

TEST_F(SoundFontTest, TheSettingComesFirstAndANameAloneLivesInTheConfigDirectory) {
  Touch(InFolder("a.sf2"));
  SetSoundFontSetting("mine.sf2");
  EXPECT_EQ(SoundFontCandidates(), (std::vector<std::string>{ConfigDirectory() + "/mine.sf2", InFolder("a.sf2")}));
  // A setting with a directory in it is used as it stands, not joined to the config directory.
  SetSoundFontSetting("/elsewhere/gm.sf2");
  EXPECT_EQ(SoundFontCandidates().front(), "/elsewhere/gm.sf2");
}

TEST_F(SoundFontTest, OpensWithTheFontTheSettingNames) {
  const std::string link = dir.File("my gm.sf2");
  ASSERT_EQ(symlink(kSystemFont, link.c_str()), 0);
  // The font folder is empty here, so the open can succeed only through this link, whose name also
  // has a blank in it.
  SetSoundFontSetting(link);
  OpenMidi(MakeFile("a.mid", TempoChangeSong()));
  EXPECT_EQ(Reply("status mymidi length"), "1500");
}

TEST_F(SoundFontTest, FallsBackToTheFolderWhenTheNamedFontIsMissing) {
  ASSERT_EQ(symlink(kSystemFont, InFolder("gm.sf2").c_str()), 0);
  // gone.sf2 is never created, so the first candidate fails and only the folder's gm.sf2 can serve
  // the open.
  SetSoundFontSetting(dir.File("gone.sf2"));
  OpenMidi(MakeFile("a.mid", TempoChangeSong()));
}

TEST_F(SoundFontTest, RefusesToOpenWhenNoFontLoads) {
  const std::string song = MakeFile("a.mid", TempoChangeSong());
  // Nothing at all, then only files that are no SoundFont.
  EXPECT_EQ(Error("open " + MciQuote(song) + " alias mymidi"), MCIERR_NO_SOUNDFONT);
  // A SoundFont's header over junk, which FluidSynth hands on to libinstpatch.
  Bytes broken = {'R', 'I', 'F', 'F', 0xe8, 3, 0, 0, 's', 'f', 'b', 'k'};
  // Multiplying by 131 scatters the bytes: the first four are 0, 131, 6 and 137, so no readable
  // chunk id follows the form type.
  for (int i = 0; i < 1000; ++i) broken.push_back(static_cast<std::uint8_t>(i * 131));
  WriteBytes(InFolder("broken.sf2"), broken);
  // The MIDI file itself is named as the font. It exists but is of the wrong kind, so the two
  // candidates fail for different reasons and the detail must give both.
  SetSoundFontSetting(song);
  EXPECT_EQ(Error("open " + MciQuote(song) + " alias mymidi"), MCIERR_NO_SOUNDFONT);
  char detail[1024];
  mciGetErrorDetail(detail, sizeof detail);
  // A failed open must leave no device behind under the alias.
  EXPECT_EQ(mciGetDeviceID("mymidi"), 0u);
  // Each font tried, and why it did not do.
  EXPECT_NE(std::string(detail).find(song + " is no SoundFont"), std::string::npos) << detail;
  EXPECT_NE(std::string(detail).find(InFolder("broken.sf2") + " does not load"), std::string::npos) << detail;

  char text[256];
  ASSERT_TRUE(mciGetErrorString(MCIERR_NO_SOUNDFONT, text, sizeof text));
  // 37 is the length of that first sentence, so whatever text follows it is free to change.
  EXPECT_EQ(std::strncmp(text, "No General MIDI sound font was found.", 37), 0) << text;
}

}  // namespace
