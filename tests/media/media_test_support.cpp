// SPDX-License-Identifier: GPL-3.0-or-later
#include "media_test_support.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "platform/core/messages.h"
#include "platform/core/post.h"
#include "platform/mci/mci.h"
#include "platform/media/sequencer_soundfont.h"
#include "platform/media/shared_engine.h"

// Sets up surroundings for media tests and puts them back. The guard classes change state of the
// whole process (environment variables, the SoundFont folder, the message poster, the installed
// engine, descriptor 2) in their constructors and undo it in their destructors, so guards of one
// kind must end in the reverse order of their start. The free functions write and read sound files
// through libsndfile, run a child program over two pipes, and take an output backend through
// rendering, rest and waking by watching a renderer's call count.
ScratchDir::ScratchDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "jov-media-test-XXXXXX").string();
  // mkdtemp writes the final name over the X's in place, so the path is taken from pattern only
  // after the call.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  // The value is copied before setenv can invalidate the pointer. The flag is kept apart from it
  // because a variable set to nothing is not the same as an unset one.
  if (const char* old = std::getenv("XDG_CONFIG_HOME")) {
    hadConfigHome_ = true;
    oldConfigHome_ = old;
  }
  setenv("XDG_CONFIG_HOME", (path_ + "/config").c_str(), 1);
  if (const char* old = std::getenv("XDG_DATA_HOME")) {
    hadDataHome_ = true;
    oldDataHome_ = old;
  }
  setenv("XDG_DATA_HOME", (path_ + "/data").c_str(), 1);
}

ScratchDir::~ScratchDir() {
  if (hadConfigHome_) {
    setenv("XDG_CONFIG_HOME", oldConfigHome_.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
  if (hadDataHome_) {
    setenv("XDG_DATA_HOME", oldDataHome_.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
  // Tests make folders read-only; give them back so they can be removed.
  std::error_code ec;
  // The root comes first: without its permissions the walk below could not start. Errors go to ec
  // throughout, since a destructor must not throw.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    // A folder is opened up while the iterator stands on it, before the increment descends into
    // it. Links are left out because permissions would follow them and change a target outside the
    // scratch directory.
    if (it->is_directory(ec) && !it->is_symlink(ec))
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                   ec);
  }
  std::filesystem::remove_all(path_, ec);
}

PinnedSoundFont::PinnedSoundFont() {
  std::string pattern = (std::filesystem::temp_directory_path() / "jov-soundfont-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  folder_ = pattern;
  // The link keeps the file's own name, and with it the extension.
  const std::string link = folder_ + "/" + std::filesystem::path(kTestSoundFont).filename().string();
  if (symlink(kTestSoundFont, link.c_str()) != 0) throw std::runtime_error("cannot link " + link);
  // Comes last because everything above may throw, and the destructor does not run for a
  // constructor that threw; the old folder setting then stays untouched.
  previous_ = SetSoundFontFolder(folder_);
}

PinnedSoundFont::~PinnedSoundFont() {
  // The setting goes back before the folder is removed, so it does not point at a missing one.
  // Removing the folder deletes the link and not the SoundFont.
  SetSoundFontFolder(previous_);
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
}

void WriteSoundFile(const std::string& path, int channels, int rate, int subtype, const std::vector<float>& samples,
                    int major) {
  SF_INFO info{};
  info.channels = channels;
  info.samplerate = rate;
  info.format = major | subtype;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));
  // Whole frames only: an incomplete last frame is dropped. channels must not be 0.
  const auto frames = static_cast<sf_count_t>(samples.size() / static_cast<std::size_t>(channels));
  // libsndfile scales floats by 32767 when it writes integers; whole samples
  // written as integers stay exact.
  if (subtype == SF_FORMAT_PCM_16 || subtype == SF_FORMAT_PCM_U8 || subtype == SF_FORMAT_PCM_S8) {
    // Scaling by 32768 undoes the ramp's division exactly: 0.5 becomes 16384. Full scale, 1.0,
    // would be 32768 and is clamped to 32767.
    std::vector<short> shorts(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
      shorts[i] = static_cast<short>(std::clamp(std::lround(samples[i] * 32768.0), -32768L, 32767L));
    sf_writef_short(file, shorts.data(), frames);
  } else if (subtype == SF_FORMAT_PCM_24 || subtype == SF_FORMAT_PCM_32) {
    // The same with the full 32-bit range, for 24-bit files too, since libsndfile takes the upper
    // bits of each int. 1.0 is clamped to 2147483647.
    std::vector<int> ints(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
      ints[i] = static_cast<int>(std::clamp(std::llround(samples[i] * 2147483648.0), -2147483648LL, 2147483647LL));
    sf_writef_int(file, ints.data(), frames);
  } else {
    sf_writef_float(file, samples.data(), frames);
  }
  // Closing also completes the header, so the file can be read back only after this.
  sf_close(file);
}

SoundFileContents ReadSoundFile(const std::string& path) {
  SoundFileContents contents;
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) return contents;
  contents.channels = info.channels;
  contents.rate = info.samplerate;
  contents.format = info.format;
  contents.samples.resize(static_cast<std::size_t>(info.frames * info.channels));
  // libsndfile scales integer formats to the range -1 to 1 by default, so 16-bit samples come back
  // as k / 32768.
  sf_readf_float(file, contents.samples.data(), info.frames);
  sf_close(file);
  return contents;
}

// The value moves on with each sample and not with each frame, so the channels of one frame differ
// and a swap would show.
std::vector<float> SixteenBitRamp(std::size_t frames, int channels, int start, int step) {
  std::vector<float> samples(frames * static_cast<std::size_t>(channels));
  int value = start;
  for (float& s : samples) {
    s = static_cast<float>(value) / 32768.0f;
    value += step;
    // Falls back by a multiple of step, which keeps the ramp on the same grid. With start 0 and
    // step 7 it reaches 30002, takes off 8571 * 7 = 59997 and goes on from -29995, within 16 bits.
    // step must be positive.
    if (value > 30000) value -= (60000 / step) * step;
  }
  return samples;
}

namespace {
// Shared by all recorders, because the poster is a plain function with no object to go with it.
// The mutex allows notices to arrive from another thread.
std::mutex noticeMutex;
std::vector<PostedNotice> notices;
}  // namespace

NoticeRecorder::NoticeRecorder() {
  // Drops what an earlier recorder left behind, before new notices can come in.
  Take();
  SetMessagePoster(&NoticeRecorder::Post);
}

// Leaves no poster at all; one installed before the recorder is not brought back.
NoticeRecorder::~NoticeRecorder() { SetMessagePoster(nullptr); }

std::vector<PostedNotice> NoticeRecorder::Take() {
  std::lock_guard lock(noticeMutex);
  std::vector<PostedNotice> taken;
  // Swapping under the lock hands out each notice once and leaves the list empty.
  taken.swap(notices);
  return taken;
}

bool NoticeRecorder::Post(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
  std::lock_guard lock(noticeMutex);
  // Of lParam only the low word is kept, as the device id.
  notices.push_back({window, message, static_cast<unsigned>(wParam), LowWord(static_cast<std::uintptr_t>(lParam))});
  return true;
}

// GoogleTest allows only letters, digits and underscores in a parameter's name. Each run of other
// characters becomes one underscore, and none at the start: "open a.wav!" with index 3 gives
// 3_open_a_wav_.
std::string CaseName(const std::string& text, std::size_t index) {
  std::string name;
  for (char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      name.push_back(c);
    } else if (!name.empty() && name.back() != '_') {
      name.push_back('_');
    }
  }
  // The number keeps names apart that are equal in their first 40 characters.
  return std::to_string(index) + "_" + name.substr(0, 40);
}

WindowHandle TestWindow(int n) { return reinterpret_cast<WindowHandle>(static_cast<std::uintptr_t>(0x1000 + n)); }

ManualEngine::ManualEngine() : engine_(AudioEngine::CreateManual()) { previous_ = InstallAudioEngine(engine_); }

ManualEngine::~ManualEngine() {
  // The devices are closed while the engine they were opened on is still installed.
  mciSendString("close all", nullptr, 0, nullptr);
  InstallAudioEngine(previous_);
}

StandardErrorCapture::StandardErrorCapture() {
  // Sends text buffered so far to the old destination.
  std::fflush(stderr);
  char pattern[] = "/tmp/jov-stderr-XXXXXX";
  file_ = mkstemp(pattern);
  if (file_ < 0) return;
  // The file lives on without a name until its descriptor is closed, so nothing is left behind
  // even after a crash.
  unlink(pattern);
  saved_ = dup(2);
  // Redirecting the descriptor, and not just the stream, also catches libraries that write to
  // descriptor 2 directly.
  dup2(file_, 2);
}

StandardErrorCapture::~StandardErrorCapture() { Take(); }

std::string StandardErrorCapture::Take() {
  // Covers a failed start and a second call, such as the destructor's after an explicit Take: both
  // return an empty string.
  if (saved_ < 0) return {};
  std::fflush(stderr);
  dup2(saved_, 2);
  close(saved_);
  saved_ = -1;
  std::string text;
  char buffer[4096];
  ssize_t n;
  // file_ shares its offset with the duplicate on descriptor 2, so it stands at the end of what
  // was written.
  lseek(file_, 0, SEEK_SET);
  while ((n = read(file_, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
  close(file_);
  file_ = -1;
  return text;
}

ProgramRun RunProgram(const char* path, const std::vector<std::string>& args, const std::string& input,
                      const std::vector<std::string>& environment) {
  int toChild[2];
  int fromChild[2];
  if (pipe(toChild) != 0 || pipe(fromChild) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(toChild[0], 0);
    dup2(fromChild[1], 1);
    // With its own copy of the write end open, the child would never see the end of its input.
    close(toChild[1]);
    close(fromChild[0]);
    // putenv keeps the pointer and not a copy; the strings last until execv. Only the child's
    // environment changes.
    for (const std::string& setting : environment) putenv(const_cast<char*>(setting.c_str()));
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(path, argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and stream buffers inherited
    // from the test process.
    _exit(127);
  }
  close(toChild[0]);
  // The read loop ends only when no write end is left open, this one included.
  close(fromChild[1]);
  if (!input.empty()) (void)!write(toChild[1], input.data(), input.size());
  close(toChild[1]);
  ProgramRun run;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fromChild[0], buffer, sizeof buffer)) > 0) run.out.append(buffer, static_cast<std::size_t>(n));
  close(fromChild[0]);
  int status = 0;
  // Waits only after the output has ended, so the child is not stuck on a full pipe. Death by a
  // signal gives -1.
  waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

void SwitchedRenderer::Render(float* out, const float*, std::size_t frames) {
  std::fill_n(out, frames * AudioEngine::kChannels, 0.0f);
  calls.fetch_add(1);
}

namespace {

// Waits up to limit for check to hold.
template <typename Check>
bool Eventually(Check check, std::chrono::milliseconds limit) {
  // The steady clock is not moved by changes to the system time.
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!check()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace

void ExpectTheOutputRestsAndWakes(std::unique_ptr<AudioBackend> backend, SwitchedRenderer& renderer) {
  ASSERT_NE(backend, nullptr);
  backend->Start(renderer);
  // Three calls and not one, so that a single block at the start does not pass for running output.
  EXPECT_TRUE(Eventually([&] { return renderer.calls.load() >= 3; }, std::chrono::seconds(5))) << backend->Name();

  renderer.awake = false;
  // A block under way when the rest began may still finish.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  const unsigned resting = renderer.calls.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_EQ(renderer.calls.load(), resting) << backend->Name() << " went on rendering at rest";

  // Set before Wake, so that a backend which asks Awake as it wakes gets the new answer.
  renderer.awake = true;
  backend->Wake();
  EXPECT_TRUE(Eventually([&] { return renderer.calls.load() >= resting + 3; }, std::chrono::seconds(5)))
      << backend->Name() << " did not wake";
  backend.reset();
}
