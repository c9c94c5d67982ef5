// SPDX-License-Identifier: GPL-3.0-or-later
// What a save does to what already lies at its target: links are followed
// (in a shared sticky folder only where the kernel would follow them),
// what is not a plain file of ours is refused, a file keeps its own format,
// a damaged source is told apart from a folder that cannot be written, and
// what a killed save left behind goes at the next save there.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>

#include "platform/core/config_dir.h"
#include "platform/mci/mci_quote.h"
#include "platform/media/wave_element.h"
#include "platform/media/wave_file.h"
#include "tests/mci/mci_fixture.h"

namespace {

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

bool IsLink(const std::string& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

// tape2 holds a second of a known ramp; "older.wav" in the folder holds another sound.
class SaveTargetTest : public MciTest {
 protected:
  void SetUp() override {
    OpenWave(MakeFile("sound.wav", 2, 44100, 44100), "tape2");
    sound = samplesOf("sound.wav");
    folder = dir.File("keep");
    std::filesystem::create_directory(folder);
    older = folder + "/older.wav";
    WriteSoundFile(older, 1, 8000, SF_FORMAT_PCM_16, SixteenBitRamp(800, 1, 3, 1));
    olderBytes = Bytes(older);
  }

  unsigned Save(const std::string& path) { return Error("save tape2 " + MciQuote(path)); }

  std::vector<float> sound;
  std::string folder;
  std::string older;
  std::string olderBytes;
};

TEST_F(SaveTargetTest, ALinkIsFollowedAndItsFileReplaced) {
  // A link to a file elsewhere, and one whose file does not exist yet.
  const std::string link = folder + "/link.wav";
  ASSERT_EQ(symlink("older.wav", link.c_str()), 0);
  const std::string dangling = folder + "/dangling.wav";
  ASSERT_EQ(symlink("made-by-save.wav", dangling.c_str()), 0);

  ASSERT_EQ(Save(link), 0u);
  EXPECT_TRUE(IsLink(link));
  EXPECT_EQ(ReadSoundFile(older).samples, sound);
  ASSERT_EQ(Save(dangling), 0u);
  EXPECT_TRUE(IsLink(dangling));
  EXPECT_EQ(ReadSoundFile(folder + "/made-by-save.wav").samples, sound);
  EXPECT_EQ(Names(folder), (std::set<std::string>{"older.wav", "link.wav", "dangling.wav", "made-by-save.wav"}));
}

// A link in a shared folder is followed only where the kernel's
// protected_symlinks would follow it for us: the link is ours or the folder
// owner's, or the folder is not both sticky and world-writable.
struct SharedFolderCase {
  const char* what;
  mode_t folderMode;
  bool folderOfOther;  // the folder belongs to the other user
  bool linkOfOther;    // the link belongs to the other user
  bool followed;
};

void PrintTo(const SharedFolderCase& c, std::ostream* os) { *os << c.what; }

class SharedFolderLinkTest : public SaveTargetTest, public ::testing::WithParamInterface<SharedFolderCase> {};

TEST_P(SharedFolderLinkTest, IsFollowedOnlyWhereTheKernelWould) {
  const SharedFolderCase& c = GetParam();
  constexpr uid_t kOther = 65534;
  const std::string shared = dir.File("shared");
  ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
  ASSERT_EQ(chmod(shared.c_str(), c.folderMode), 0);
  const std::string take = shared + "/take.wav";
  ASSERT_EQ(symlink(older.c_str(), take.c_str()), 0);
  if (c.linkOfOther && lchown(take.c_str(), kOther, kOther) != 0) {
    GTEST_SKIP() << "links cannot be given away here";
  }
  if (c.folderOfOther) {
    ASSERT_EQ(chown(shared.c_str(), kOther, kOther), 0);
  }

  if (c.followed) {
    ASSERT_EQ(Save(take), 0u);
    EXPECT_EQ(ReadSoundFile(older).samples, sound);
  } else {
    EXPECT_EQ(Save(take), MCIERR_FILE_WRITE);
    char detail[512];
    EXPECT_GT(mciGetErrorDetail(detail, sizeof detail), 0u);
    EXPECT_NE(std::string(detail).find("another user's link"), std::string::npos) << detail;
    EXPECT_EQ(Bytes(older), olderBytes);
  }
  EXPECT_TRUE(IsLink(take));
  EXPECT_EQ(Names(shared), std::set<std::string>{"take.wav"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SharedFolderLinkTest,
    ::testing::Values(SharedFolderCase{"other's link, sticky shared folder", 01777, false, true, false},
                      SharedFolderCase{"own link, sticky shared folder", 01777, false, false, true},
                      SharedFolderCase{"folder owner's link, sticky shared folder", 01777, true, true, true},
                      SharedFolderCase{"other's link, shared folder not sticky", 0777, false, true, true},
                      SharedFolderCase{"other's link, sticky folder not world-writable", 01775, false, true, true}),
    [](const auto& info) { return CaseName(info.param.what, info.index); });

struct RefusedCase {
  const char* what;
  unsigned error;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.what; }

class RefusedTargetTest : public SaveTargetTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedTargetTest, IsLeftAsItIs) {
  const std::string what = GetParam().what;
  std::string target = folder + "/target";
  std::unique_ptr<PermissionsBind> bind;
  if (what == "fifo") {
    ASSERT_EQ(mkfifo(target.c_str(), 0644), 0);
  } else if (what == "link to a device") {
    // A link, so that a save that replaced what it found would replace the link, never the device.
    ASSERT_EQ(symlink("/dev/null", target.c_str()), 0);
  } else if (what == "hard link") {
    ASSERT_EQ(link(older.c_str(), target.c_str()), 0);
  } else if (what == "write-protected") {
    target = older;
    ASSERT_EQ(chmod(older.c_str(), 0444), 0);
    bind = std::make_unique<PermissionsBind>();
    if (!bind->Active()) GTEST_SKIP() << "permission bits do not bind here";
  }
  struct stat before {};
  ASSERT_EQ(lstat(target.c_str(), &before), 0);
  const std::set<std::string> names = Names(folder);

  EXPECT_EQ(Save(target), GetParam().error);
  char detail[512];
  EXPECT_GT(mciGetErrorDetail(detail, sizeof detail), 0u);
  EXPECT_NE(std::string(detail).find(what == "link to a device" ? "/dev/null" : target), std::string::npos) << detail;

  struct stat after {};
  ASSERT_EQ(lstat(target.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(Names(folder), names);
  EXPECT_EQ(Bytes(older), olderBytes);
  struct stat null {};
  ASSERT_EQ(stat("/dev/null", &null), 0);
  EXPECT_TRUE(S_ISCHR(null.st_mode));
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedTargetTest,
                         ::testing::Values(RefusedCase{"fifo", MCIERR_FILE_NOT_REGULAR},
                                           RefusedCase{"link to a device", MCIERR_FILE_NOT_REGULAR},
                                           RefusedCase{"hard link", MCIERR_FILE_HARD_LINKED},
                                           RefusedCase{"write-protected", MCIERR_FILE_WRITE_PROTECTED}),
                         [](const auto& info) { return CaseName(info.param.what, info.index); });

TEST_F(SaveTargetTest, LeftoversOfAKilledSaveGoAtTheNextSaveThere) {
  const std::string stale = folder + "/.older.wav.saving-Ab3xYz";
  std::ofstream(stale) << "half a file";
  // A save still running (in another process, as far as its lock tells) keeps its file.
  const std::string running = folder + "/.other.wav.saving-Qw12er";
  std::ofstream(running) << "being written";
  const int held = open(running.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  // Names that only look alike are the user's.
  std::ofstream(folder + "/notes.saving-abcdef") << "mine";
  std::ofstream(folder + "/.older.wav.saving-short") << "mine";

  ASSERT_EQ(Save(folder + "/new.wav"), 0u);
  close(held);
  EXPECT_EQ(Names(folder), (std::set<std::string>{"older.wav", "new.wav", ".other.wav.saving-Qw12er",
                                                  "notes.saving-abcdef", ".older.wav.saving-short"}));
}

// A sound whose frames after the first tenth of a second never come: a save
// of it is under way until its process is killed.
class EndlessSound final : public WaveElement {
 public:
  EndlessSound() : WaveElement(WaveFormat{2, 44100, SampleEncoding::Signed16}) {}
  std::uint64_t Frames() const override { return 44100 * 60; }
  std::size_t ReadFloat(std::uint64_t frame, float* out, std::size_t count) override {
    Wait(frame);
    std::fill(out, out + count * 2, 0.0f);
    return count;
  }
  std::size_t ReadStored(std::uint64_t frame, void* out, std::size_t count) override {
    Wait(frame);
    std::memset(out, 0, count * 4);
    return count;
  }

 private:
  static void Wait(std::uint64_t frame) {
    if (frame >= 4410) pause();
  }
};

// A save of its own, in a child process, into folder; its pid once its temporary file is there.
pid_t SaveUnderWay(const std::string& folder, const std::string& name) {
  const pid_t child = fork();
  if (child == 0) {
    EndlessSound sound;
    SaveWaveElement(sound, folder + "/" + name);
    _exit(0);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  const std::string mark = "." + name + ".saving-";
  while (std::chrono::steady_clock::now() < deadline) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.path().filename().string().rfind(mark, 0) == 0) return child;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return child;
}

// The next start clears what a killed save left, in whatever folder, without
// a save going there; a save that still runs keeps its file.
TEST_F(SaveTargetTest, LeftoversOfAKilledSaveGoAtTheNextStart) {
  const std::string elsewhere = dir.File("elsewhere");
  std::filesystem::create_directory(elsewhere);
  const pid_t killed = SaveUnderWay(folder, "take.wav");
  const pid_t running = SaveUnderWay(elsewhere, "other.wav");
  ASSERT_EQ(kill(killed, SIGKILL), 0);
  ASSERT_EQ(waitpid(killed, nullptr, 0), killed);
  ASSERT_EQ(Names(folder).size(), 2u) << "the killed save's file is there";
  ASSERT_EQ(Names(elsewhere).size(), 1u);

  RemoveKilledSaveLeftovers();
  EXPECT_EQ(Names(folder), (std::set<std::string>{"older.wav"}));
  EXPECT_EQ(Names(elsewhere).size(), 1u) << "a save that runs keeps its file";
  kill(running, SIGKILL);
  waitpid(running, nullptr, 0);
  RemoveKilledSaveLeftovers();
  EXPECT_TRUE(Names(elsewhere).empty());
  EXPECT_TRUE(std::filesystem::is_empty(DataDirectory() + "/saving")) << "the notes go with them";
}

TEST_F(SaveTargetTest, ASourceThatCannotBeReadIsToldApartFromTheFolder) {
  const std::string source = dir.File("sound.wav");
  ASSERT_EQ(truncate(source.c_str(), 4096), 0);
  EXPECT_EQ(Save(folder + "/copy.wav"), MCIERR_SOURCE_UNREADABLE);
  char detail[256];
  mciGetErrorDetail(detail, sizeof detail);
  EXPECT_NE(std::string(detail).find("frame"), std::string::npos) << detail;
  EXPECT_EQ(Names(folder), (std::set<std::string>{"older.wav"}));
}

// --- the file's own format ----------------------------------------------------

struct OwnFormatCase {
  const char* what;
  int format;  // major | subtype
  bool exact;  // lossless: the samples come back as they were
};

void PrintTo(const OwnFormatCase& c, std::ostream* os) { *os << c.what; }

class OwnFormatTest : public MciTest, public ::testing::WithParamInterface<OwnFormatCase> {};

TEST_P(OwnFormatTest, SaveWithoutANameKeepsTheFilesFormat) {
  const OwnFormatCase& c = GetParam();
  const std::string path = MakeFile(std::string("song.") + c.what, 2, 44100, 44100, c.format & SF_FORMAT_SUBMASK,
                                    c.format & SF_FORMAT_TYPEMASK);
  const SoundFileContents original = ReadSoundFile(path);
  ASSERT_EQ(original.format, c.format);
  OpenWave(path, "tape1");

  Reply("save tape1");
  // The same again under its own name, as the save dialog proposes it.
  Reply("save tape1 " + MciQuote(path));
  const SoundFileContents saved = ReadSoundFile(path);
  EXPECT_EQ(saved.format, c.format);
  EXPECT_EQ(saved.channels, 2);
  if (c.exact) {
    EXPECT_EQ(saved.samples, original.samples);
  }

  // Under a new name it is WAV of its encoding.
  Reply("save tape1 " + MciQuote(dir.File("copy.wav")));
  EXPECT_EQ(ReadSoundFile(dir.File("copy.wav")).format & SF_FORMAT_TYPEMASK, SF_FORMAT_WAV);
}

INSTANTIATE_TEST_SUITE_P(Formats, OwnFormatTest,
                         ::testing::Values(OwnFormatCase{"aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, true},
                                           OwnFormatCase{"flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, true},
                                           OwnFormatCase{"mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, false}),
                         [](const auto& info) { return CaseName(info.param.what, info.index); });

TEST(OwnFormatRefusedTest, AFormatThatCannotBeWrittenAsksForAName) {
  ScratchDir dir;
  RecordedWaveElement element({2, 44100, SampleEncoding::Signed16});
  const std::vector<std::int16_t> frames(2 * 100, 1000);
  ASSERT_TRUE(element.WriteStored(0, frames.data(), 100));
  std::ofstream(dir.File("old.mp2")) << "the older file";
  std::string why;
  // Layer II is read but not written; floats do not fit a FLAC file.
  EXPECT_EQ(SaveWaveElement(element, dir.File("old.mp2"), SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_II, nullptr, &why),
            MCIERR_SAVE_FORMAT);
  EXPECT_FALSE(why.empty());
  RecordedWaveElement floats({2, 44100, SampleEncoding::Float32});
  EXPECT_EQ(SaveWaveElement(floats, dir.File("old.mp2"), SF_FORMAT_FLAC | SF_FORMAT_PCM_16), MCIERR_SAVE_FORMAT);
  EXPECT_EQ(Bytes(dir.File("old.mp2")), "the older file");
  std::set<std::string> left = Names(dir.Path());
  left.erase("data");  // the data folder (XDG_DATA_HOME) lies in the scratch folder too
  EXPECT_EQ(left, (std::set<std::string>{"old.mp2"}));
}

}  // namespace
