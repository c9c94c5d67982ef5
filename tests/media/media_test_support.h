// SPDX-License-Identifier: GPL-3.0-or-later
// Support shared by the media and media control tests: a scratch directory
// (also the configuration directory), WAV files written with libsndfile, a
// recorder of posted notices, a manual-clock engine installed for the test,
// and a way to make permission bits bind for root.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/types.h"
#include "platform/media/audio_engine.h"
#include "tests/support/permissions_bind.h"

// A fresh directory, removed with everything in it at the end; XDG_CONFIG_HOME
// and XDG_DATA_HOME point into it (config/, data/) while it lives.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
  std::string oldConfigHome_;
  bool hadConfigHome_ = false;
  std::string oldDataHome_;
  bool hadDataHome_ = false;
};

// The General MIDI set the set-up installs for the tests: small, and the same
// on every machine, whatever other SoundFonts are installed beside it.
inline constexpr const char* kTestSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// While it lives, the SoundFont folder holds kTestSoundFont alone, so a
// sequencer opened without a "SoundFont" setting loads it.
class PinnedSoundFont {
 public:
  PinnedSoundFont();
  ~PinnedSoundFont();
  PinnedSoundFont(const PinnedSoundFont&) = delete;
  PinnedSoundFont& operator=(const PinnedSoundFont&) = delete;

 private:
  std::string folder_;
  std::string previous_;
};

// Writes frames of interleaved float samples as a sound file; subtype is a
// libsndfile SF_FORMAT_* subtype, major its container (WAV by default).
void WriteSoundFile(const std::string& path, int channels, int rate, int subtype, const std::vector<float>& samples,
                    int major = 0x010000 /* SF_FORMAT_WAV */);

struct SoundFileContents {
  int channels = 0;
  int rate = 0;
  int format = 0;
  std::vector<float> samples;
};
// Reads a sound file back; channels 0 when it cannot be opened.
SoundFileContents ReadSoundFile(const std::string& path);

// Samples that 16-bit PCM holds exactly: k / 32768 for k of a ramp.
std::vector<float> SixteenBitRamp(std::size_t frames, int channels, int start = 0, int step = 7);

struct PostedNotice {
  WindowHandle window;
  unsigned message;
  unsigned code;
  unsigned deviceId;
};

// Installs itself as the message poster while it lives.
class NoticeRecorder {
 public:
  NoticeRecorder();
  ~NoticeRecorder();
  std::vector<PostedNotice> Take();

 private:
  static bool Post(WindowHandle window, unsigned message, WParam wParam, LParam lParam);
};

// A test name made of text's letters and digits, numbered so it is unique.
std::string CaseName(const std::string& text, std::size_t index);

// A window handle for notices; tests never draw into it.
WindowHandle TestWindow(int n = 1);

// A manual-clock engine for the devices opened while it lives; every device
// is closed when it ends.
class ManualEngine {
 public:
  ManualEngine();
  ~ManualEngine();
  AudioEngine& operator*() const { return *engine_; }
  AudioEngine* operator->() const { return engine_.get(); }

 private:
  std::shared_ptr<AudioEngine> engine_;
  std::shared_ptr<AudioEngine> previous_;
};

// Catches what the process writes to standard error while it lives (the
// libraries under the devices must write nothing there).
class StandardErrorCapture {
 public:
  StandardErrorCapture();
  ~StandardErrorCapture();
  StandardErrorCapture(const StandardErrorCapture&) = delete;
  StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;
  // Puts standard error back and returns what was written to it.
  std::string Take();

 private:
  int saved_ = -1;
  int file_ = -1;
};

// What a program printed on its standard output, and its exit status (-1
// when it did not exit by itself).
struct ProgramRun {
  int status = -1;
  std::string out;
};
// Runs the program at path with args, feeding it input on its standard input
// (then closed); environment holds NAME=VALUE settings added to its own.
ProgramRun RunProgram(const char* path, const std::vector<std::string>& args, const std::string& input = "",
                      const std::vector<std::string>& environment = {});

// A renderer whose rest the test switches: it counts the blocks it is asked for.
class SwitchedRenderer final : public AudioRenderer {
 public:
  void Render(float* out, const float*, std::size_t frames) override;
  bool Awake() const override { return awake.load(); }
  std::atomic<bool> awake{true};
  std::atomic<unsigned> calls{0};
};

// Starts renderer on backend and checks the rest: while awake it renders;
// once not, the device stops asking; after Wake it asks again. Destroys the
// backend at the end, before renderer may go.
void ExpectTheOutputRestsAndWakes(std::unique_ptr<AudioBackend> backend, SwitchedRenderer& renderer);
