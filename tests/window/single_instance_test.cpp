// SPDX-License-Identifier: GPL-3.0-or-later
// One running copy: where the copies meet, who may answer, and the frames
// they send.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QWidget>

#include <QApplication>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "platform/core/config_dir.h"
#include "platform/window/hand_over_message.h"
#include "platform/window/single_instance.h"

namespace {

namespace fs = std::filesystem;

// A start that hands over calls HandOverToRunningInstance, which talks through a local socket to
// the copy that called ListenForLaterInstances, and that copy then runs the callbacks a test gave
// it. This counter and the list below are where those callbacks leave their trace; SetUp resets
// both before each test.
std::atomic<int> showRequests{0};
void CountShowRequest() { ++showRequests; }

// One entry for each call, so a size of one shows that the files of a start came together.
std::vector<std::vector<std::string>> openRequests;
void RecordOpenRequest(const std::vector<std::string>& files) {
  // A file arrives only once the copy has shown itself.
  EXPECT_GT(showRequests, 0);
  openRequests.push_back(files);
}

// Keeps Qt's events going for a fixed time, for tests that must show nothing happens and so have
// no condition to wait for.
void PumpFor(std::chrono::milliseconds time) {
  const auto end = std::chrono::steady_clock::now() + time;
  while (std::chrono::steady_clock::now() < end) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Runs HandOverToRunningInstance on a thread of its own while this one keeps
// the running copy's side going, as two processes would.
bool HandOverWhileListening(const std::vector<std::string>& files = {}) {
  // -1 until the thread has its answer, then 1 for handed over or 0 for not.
  std::atomic<int> result{-1};
  std::thread later([&] { result = HandOverToRunningInstance(files) ? 1 : 0; });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (result < 0 && std::chrono::steady_clock::now() < deadline) QCoreApplication::processEvents();
  // The thread works on this function's locals, so it must be finished before they go.
  later.join();
  // The sender can have its answer while events are still queued on this side; a few more turns
  // let them run before a test looks at the counts.
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  return result == 1;
}

// A fresh $XDG_RUNTIME_DIR and $TMPDIR for each test.
class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An array, not a pointer to a literal, because mkdtemp writes the name it picked over the
    // X's.
    char pattern[] = "/tmp/jov300-instance-XXXXXX";
    root_ = mkdtemp(pattern);
    runtime_ = root_ + "/runtime";
    temporary_ = root_ + "/tmp";
    fs::create_directories(runtime_);
    fs::create_directories(temporary_);
    // Set explicitly because the umask may leave a new folder open to others, and the program
    // refuses such a runtime folder.
    chmod(runtime_.c_str(), 0700);
    Keep("XDG_RUNTIME_DIR", runtime_);
    Keep("TMPDIR", temporary_);
    showRequests = 0;
    openRequests.clear();
    // Make sure Qt runs before the first hand-over.
    HandOverToRunningInstance();
  }
  void TearDown() override {
    // Stopped first, while the folder that holds the socket still exists.
    StopListeningForLaterInstances();
    // Restored in the order kept, so keep a name only once per test: a second entry would hold the
    // test's own value and win. Tests may unset a kept variable freely.
    for (const auto& [name, value] : saved_) {
      if (value.has_value())
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
    fs::remove_all(root_);
  }
  void Keep(const std::string& name, const std::string& value) {
    const char* old = std::getenv(name.c_str());
    // The old value is copied before setenv, which may make the pointer invalid. A variable that
    // was not set is recorded as such, so TearDown unsets it again instead of leaving it empty.
    saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
    setenv(name.c_str(), value.c_str(), 1);
  }
  std::vector<fs::path> In(const std::string& folder) const {
    // A default-made iterator marks the end of any folder. The order of entries is unspecified, so
    // the tests use the count or a single entry.
    return {fs::directory_iterator(folder), fs::directory_iterator()};
  }

  std::string root_;
  std::string runtime_;
  std::string temporary_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(SingleInstanceTest, ALaterStartHandsOverAndTheRunningCopyShowsItself) {
  EXPECT_FALSE(HandOverToRunningInstance());
  ASSERT_TRUE(ListenForLaterInstances(CountShowRequest));
  const std::vector<fs::path> points = In(runtime_);
  ASSERT_EQ(points.size(), 1u);
  EXPECT_TRUE(fs::is_socket(points[0]));
  // With a usable runtime folder, nothing is put into the shared temporary one.
  EXPECT_TRUE(In(temporary_).empty());

  EXPECT_TRUE(HandOverWhileListening());
  EXPECT_EQ(showRequests, 1);
  StopListeningForLaterInstances();
  // Once the copy has stopped listening, the next start is on its own again.
  EXPECT_FALSE(HandOverToRunningInstance());
}

TEST_F(SingleInstanceTest, ALaterStartsFilesReachTheRunningCopy) {
  ASSERT_TRUE(ListenForLaterInstances(CountShowRequest, RecordOpenRequest));
  // Spaces, quotes and a semicolon must come through unchanged, which shows that the list is
  // neither split nor quoted on the way.
  const std::vector<std::string> files = {"/music/a b.wav", "/music/\"quoted\" name;.mid", "/discs/x.cue"};
  EXPECT_TRUE(HandOverWhileListening(files));
  EXPECT_EQ(showRequests, 1);
  ASSERT_EQ(openRequests.size(), 1u);
  EXPECT_EQ(openRequests[0], files);
  // A start without files only asks the copy to show itself.
  EXPECT_TRUE(HandOverWhileListening());
  EXPECT_EQ(showRequests, 2);
  EXPECT_EQ(openRequests.size(), 1u);
}

TEST_F(SingleInstanceTest, FilesWaitUntilTheModalWindowHasClosed) {
  ASSERT_TRUE(ListenForLaterInstances(CountShowRequest, RecordOpenRequest));
  QWidget dialog;
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.show();
  // Without an active modal window the files would not be held back, and the test would prove
  // nothing.
  ASSERT_NE(QApplication::activeModalWidget(), nullptr);
  // The later start is answered at once, and the copy comes to the front; the
  // files wait, for the dialog may be working on the player they are for.
  EXPECT_TRUE(HandOverWhileListening({"/music/a.wav"}));
  EXPECT_EQ(showRequests, 1);
  PumpFor(std::chrono::milliseconds(300));
  EXPECT_TRUE(openRequests.empty());
  dialog.close();
  PumpFor(std::chrono::milliseconds(300));
  ASSERT_EQ(openRequests.size(), 1u);
  EXPECT_EQ(openRequests[0], std::vector<std::string>{"/music/a.wav"});
}

TEST_F(SingleInstanceTest, ACopyThatTakesNoFilesLeavesTheStartWithFilesOnItsOwn) {
  ASSERT_TRUE(ListenForLaterInstances(CountShowRequest));
  // With no callback for files the copy turns the request down, and false tells the later start to
  // open them itself. The copy is not brought forward either.
  EXPECT_FALSE(HandOverWhileListening({"/music/a.wav"}));
  EXPECT_EQ(showRequests, 0);
  // The refusal did not upset the listener: a start without files is still answered.
  EXPECT_TRUE(HandOverWhileListening());
}

TEST_F(SingleInstanceTest, AFileListThatIsNoneOfOursIsNotAnswered) {
  ASSERT_TRUE(ListenForLaterInstances(CountShowRequest, RecordOpenRequest));
  const std::vector<std::string> points = [this] {
    std::vector<std::string> names;
    for (const fs::path& point : In(runtime_)) names.push_back(point.string());
    return names;
  }();
  ASSERT_EQ(points.size(), 1u);
  QLocalSocket peer;
  // A bare socket takes the place of a later start, so it can send a frame
  // HandOverToRunningInstance might not.
  peer.connectToServer(QString::fromStdString(points[0]));
  ASSERT_TRUE(peer.waitForConnected(1000));
  // The length is given because a string made from the literal alone would stop at the zero byte:
  // 12 characters and the end mark make 13. The name is relative and would mean a different file
  // in the running copy's working folder.
  const std::string frame = EncodeHandOver({HandOverKind::Open, std::string("relative.wav\0", 13)});
  peer.write(frame.data(), static_cast<qint64>(frame.size()));
  peer.flush();
  PumpFor(std::chrono::milliseconds(200));
  EXPECT_EQ(peer.bytesAvailable(), 0);
  EXPECT_EQ(peer.state(), QLocalSocket::UnconnectedState) << "the copy hangs up on it";
  EXPECT_EQ(showRequests, 0);
  EXPECT_TRUE(openRequests.empty());
}

TEST_F(SingleInstanceTest, FilesStillWaitingAreDroppedWhenTheCopyStopsListening) {
  ASSERT_TRUE(ListenForLaterInstances(CountShowRequest, RecordOpenRequest));
  QWidget dialog;
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.show();
  EXPECT_TRUE(HandOverWhileListening({"/music/a.wav"}));
  // Stopped while the dialog is still open, so the files are waiting at this moment. The later
  // start has already been told they were taken.
  StopListeningForLaterInstances();
  dialog.close();
  PumpFor(std::chrono::milliseconds(300));
  EXPECT_TRUE(openRequests.empty());
}

TEST_F(SingleInstanceTest, AListenerInTheSharedTemporaryFolderIsNeverAsked) {
  // Where the meeting point used to be: a name in the shared temporary folder
  // that anyone could work out from the user and the configuration, and take first.
  const QByteArray key = QByteArray::fromStdString(ConfigDirectory());
  const QString hash = QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16));
  QLocalServer squatter;
  ASSERT_TRUE(squatter.listen(QString("jov300-%1-%2").arg(getuid()).arg(hash)));
  // Confirms that Qt put the socket at this path; otherwise the test could pass with the listener
  // in the wrong place.
  ASSERT_TRUE(fs::is_socket(temporary_ + "/jov300-" + std::to_string(getuid()) + "-" + hash.toStdString()));
  // Leaves the temporary folder as the only place to look, where the listener is waiting.
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_FALSE(HandOverToRunningInstance());
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  // Not even a connection was made, so nothing about this start was given away.
  EXPECT_FALSE(squatter.hasPendingConnections());
  squatter.close();
}

TEST_F(SingleInstanceTest, WithoutARuntimeFolderAPrivateFolderOfOursIsMade) {
  unsetenv("XDG_RUNTIME_DIR");
  ASSERT_TRUE(ListenForLaterInstances(CountShowRequest));
  const std::string folder = temporary_ + "/jov300-" + std::to_string(getuid());
  struct stat status {};
  // lstat does not follow links, so a link to a folder would fail the check below.
  ASSERT_EQ(lstat(folder.c_str(), &status), 0);
  EXPECT_TRUE(S_ISDIR(status.st_mode));
  // The mask drops the file type bits and keeps the permissions.
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  EXPECT_TRUE(HandOverWhileListening());
  EXPECT_EQ(showRequests, 1);
}

TEST_F(SingleInstanceTest, FoldersOthersCanEnterAreNotUsed) {
  // A runtime folder open to others, and a folder of "ours" that someone made
  // first open to all, then one that is a link: the program runs on its own.
  chmod(runtime_.c_str(), 0755);
  const std::string folder = temporary_ + "/jov300-" + std::to_string(getuid());
  fs::create_directories(folder);
  // A separate chmod, because the umask would cut the mode of a newly made folder.
  chmod(folder.c_str(), 0777);
  EXPECT_FALSE(ListenForLaterInstances(CountShowRequest));
  EXPECT_FALSE(HandOverToRunningInstance());
  fs::remove(folder);
  fs::create_directories(root_ + "/elsewhere");
  // The link's target is private and our own, so the link itself is the only reason left to refuse
  // it.
  chmod((root_ + "/elsewhere").c_str(), 0700);
  fs::create_symlink(root_ + "/elsewhere", folder);
  EXPECT_FALSE(ListenForLaterInstances(CountShowRequest));
  EXPECT_TRUE(In(runtime_).empty());
  // Refusing also means leaving nothing behind, neither in the open runtime folder nor behind the
  // link.
  EXPECT_TRUE(In(root_ + "/elsewhere").empty());
}

TEST_F(SingleInstanceTest, AListenerOfAnotherUserIsNotHandedTo) {
  // Only root can give the child another user's identity.
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run a listener as another user";
  // Learn the meeting point's name from a listener of our own.
  ASSERT_TRUE(ListenForLaterInstances(CountShowRequest));
  const std::string point = In(runtime_).at(0);
  StopListeningForLaterInstances();
  // bind fails on a path that exists, so our own socket file must be gone.
  fs::remove(point);

  // The child writes a byte once it is listening; without that wait the hand-over could come too
  // early and fail for the wrong reason.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  if (child == 0) {
    // Bound where ours would be, then listening as nobody: what it answers must not count.
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address was zeroed and one byte is left over, so the path stays terminated.
    point.copy(address.sun_path, sizeof address.sun_path - 1);
    // The order matters. The bind needs root to get into the private folder, and leaves a socket
    // file owned by us. The group goes before the user, since afterwards there is no right left to
    // change it. The listen comes last, because Linux reports to a connecting peer the identity
    // the listener had at that call. So the file looks like ours and only the peer's identity
    // gives it away.
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || setgid(65534) != 0 ||
        setuid(65534) != 0 || listen(fd, 4) != 0) {
      _exit(1);
    }
    (void)!write(ready[1], "r", 1);
    const int peer = accept(fd, nullptr, nullptr);
    char buffer[64];
    (void)!read(peer, buffer, sizeof buffer);
    // A correct answer in every respect, so a refusal can only come from who sent it.
    const std::string shown = EncodeHandOver({HandOverKind::Shown, {}});
    (void)!write(peer, shown.data(), shown.size());
    // Holds the connection open long enough for the answer to be read.
    sleep(1);
    // _exit leaves without running the exit handlers and buffers inherited from the test program.
    _exit(0);
  }
  char byte = 0;
  // Waits for the child's byte before trying the hand-over.
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  EXPECT_FALSE(HandOverToRunningInstance());
  kill(child, SIGKILL);
  // Collects the killed child so that it does not stay behind as a zombie.
  waitpid(child, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
}

// A connection to the meeting point that sends the start of a frame and no
// more; -1 when none could be made.
int HalfSentConnection(const std::string& point) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  point.copy(address.sun_path, sizeof address.sun_path - 1);
  if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    if (fd >= 0) close(fd);
    return -1;
  }
  (void)!write(fd, "JOV3", 4);
  return fd;
}

int OpenDescriptors() { return static_cast<int>(std::distance(fs::directory_iterator("/proc/self/fd"), {})); }

// UndefinedBehaviorSanitizer checks the type of the object of each member
// call; the first time it meets a class it reads the object's vtable through a
// pipe, and with no descriptor left to open one it takes a live object for a
// wrong one. It remembers each class it has checked, so the socket notifier's
// is checked here, while there are descriptors (in a build without the
// sanitizer, a notifier made and dropped).
void LetTheTypeCheckSeeASocketNotifier() {
  const auto notifier = std::make_unique<QSocketNotifier>(QSocketNotifier::Read);
  notifier->setEnabled(false);
}

// Out of file descriptors, the copy cannot accept a start; it keeps its
// meeting point and answers the next start once it can.
TEST_F(SingleInstanceTest, AFailedAcceptLeavesTheMeetingPointForTheNextStart) {
  ASSERT_TRUE(ListenForLaterInstances(CountShowRequest));
  const std::string point = In(runtime_).at(0);
  LetTheTypeCheckSeeASocketNotifier();
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit low = saved;
  low.rlim_cur = static_cast<rlim_t>(OpenDescriptors() + 16);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  const int client = HalfSentConnection(point);
  ASSERT_GE(client, 0);
  std::vector<int> filler;
  for (int fd; (fd = dup(0)) >= 0;) filler.push_back(fd);
  ASSERT_EQ(errno, EMFILE);
  PumpFor(std::chrono::milliseconds(300));  // the copy's accept fails meanwhile
  for (int fd : filler) close(fd);
  setrlimit(RLIMIT_NOFILE, &saved);
  close(client);
  EXPECT_TRUE(fs::is_socket(point));
  EXPECT_TRUE(HandOverWhileListening());
  EXPECT_EQ(showRequests, 1);
}

// Starts that connect and never finish their frame are dropped after a
// while and never hold more than a few descriptors of the copy; a real start
// among them is still answered.
TEST_F(SingleInstanceTest, HalfSentConnectionsAreTimedOutAndCapped) {
  ASSERT_TRUE(ListenForLaterInstances(CountShowRequest));
  const std::string point = In(runtime_).at(0);
  const int before = OpenDescriptors();
  std::vector<int> stuck;
  for (int i = 0; i < 40; ++i) {
    const int fd = HalfSentConnection(point);
    ASSERT_GE(fd, 0);
    stuck.push_back(fd);
  }
  PumpFor(std::chrono::milliseconds(300));
  const int held = OpenDescriptors() - before - static_cast<int>(stuck.size());
  EXPECT_LE(held, 10) << "descriptors the copy holds for the stuck starts";
  EXPECT_TRUE(HandOverWhileListening());
  // Each stuck start is hung up on in time.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  for (int fd : stuck) {
    pollfd wait{fd, POLLIN, 0};
    char byte = 0;
    while (std::chrono::steady_clock::now() < deadline && !(poll(&wait, 1, 0) == 1 && read(fd, &byte, 1) == 0)) {
      PumpFor(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(read(fd, &byte, 1), 0) << "the copy still holds it";
    close(fd);
  }
  EXPECT_EQ(showRequests, 1);
}

// --- the frames -------------------------------------------------------------

TEST(HandOverMessageTest, FramesRoundTripAndArriveInPieces) {
  const std::string frame = EncodeHandOver({HandOverKind::Show, "a payload for later kinds"});
  HandOverMessage message;
  std::size_t used = 0;
  // Every proper beginning of the frame, from no bytes to all but the last, must ask for more and
  // never be taken as broken.
  for (std::size_t cut = 0; cut < frame.size(); ++cut) {
    EXPECT_EQ(DecodeHandOver(std::string_view(frame).substr(0, cut), message, used), HandOverDecode::NeedMore) << cut;
  }
  // Bytes of a following frame do not disturb this one; used says where that next frame begins.
  ASSERT_EQ(DecodeHandOver(frame + "next", message, used), HandOverDecode::Ok);
  EXPECT_EQ(used, frame.size());
  EXPECT_EQ(message.kind, HandOverKind::Show);
  EXPECT_EQ(message.payload, "a payload for later kinds");
}

TEST(HandOverMessageTest, WhatIsNotAFrameOfOursIsRefused) {
  const std::string show = EncodeHandOver({HandOverKind::Show, {}});
  std::string otherVersion = show;
  otherVersion[4] = 2;
  std::string unknownKind = show;
  unknownKind[5] = 7;
  std::string tooLong = show;
  // Only the header is here, yet the answer must be Bad rather than NeedMore: a length beyond the
  // limit is refused at once, not waited for.
  tooLong[6] = 0x7f;
  HandOverMessage message;
  std::size_t used = 0;
  // A lone "J" can still grow into a frame and needs more; "show\n" is wrong from its start.
  for (const std::string& bytes : {std::string("show\n"), std::string("J"), otherVersion, unknownKind, tooLong}) {
    EXPECT_EQ(DecodeHandOver(bytes, message, used), bytes == "J" ? HandOverDecode::NeedMore : HandOverDecode::Bad)
        << bytes;
  }
}

struct FileListCase {
  const char* what;
  std::string payload;
  bool ours;
};

TEST(HandOverMessageTest, FileListsRoundTripAndOnlyOursAreRead) {
  const std::vector<std::string> files = {"/a b/c.wav", "/d/\xc3\xa9t\xc3\xa9.mid", "/x.cue"};
  std::vector<std::string> read;
  ASSERT_TRUE(DecodeFileList(EncodeFileList(files), read));
  EXPECT_EQ(read, files);

  std::string allowed;
  // The end mark is added as a string of its own, since a zero inside a literal would end it there
  // and be lost. This list holds exactly the number allowed, and one more name makes the one that
  // is refused.
  for (std::size_t i = 0; i < kHandOverMaxFiles; ++i) allowed += "/f" + std::to_string(i) + std::string(1, '\0');
  const std::string tooMany = allowed + "/one more" + std::string(1, '\0');
  // Lengths are given where zero bytes count: "/a.wav" is 6 characters, so 8 takes in both zeros,
  // and the second one ends an empty name.
  const FileListCase cases[] = {
      {"no file", "", false},
      {"no end mark", "/a.wav", false},
      {"an empty name", std::string("/a.wav\0\0", 8), false},
      {"a relative name", std::string("a.wav\0", 6), false},
      {"a name longer than a path can be", "/" + std::string(PATH_MAX, 'x') + std::string(1, '\0'), false},
      {"more files than a start sends", tooMany, false},
      {"as many as may come", allowed, true},
  };
  for (const FileListCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Filled beforehand to show that a refused list clears the result and leaves nothing old in
    // it.
    read = {"stale"};
    EXPECT_EQ(DecodeFileList(c.payload, read), c.ours);
    if (!c.ours) {
      EXPECT_TRUE(read.empty());
    }
  }
}

}  // namespace
