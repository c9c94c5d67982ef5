// SPDX-License-Identifier: GPL-3.0-or-later
// The main of every test program: the environment every test runs in, so a
// test program run by hand behaves as under CTest. Qt draws offscreen, audio
// goes to SDL's dummy driver, and nothing reads or writes the user's own
// configuration, data or cache: each run gets fresh directories of its own.
// Nor does a test reach the user's sound: no sound server answers (a test
// that needs one starts its own and points PULSE_SERVER at it) and the
// default card has no mixer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

std::string MakeTemporaryDirectory(const char* prefix) {
  std::string pattern = std::filesystem::temp_directory_path().string() + "/" + prefix + "XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    return std::filesystem::temp_directory_path().string();
  }
  return pattern;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const std::string config = MakeTemporaryDirectory("jov300-config-");
  const std::string runtime = MakeTemporaryDirectory("jov300-runtime-");
  const std::string data = MakeTemporaryDirectory("jov300-data-");
  const std::string cache = MakeTemporaryDirectory("jov300-cache-");
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  setenv("XDG_CACHE_HOME", cache.c_str(), 1);
  if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  }
  setenv("PULSE_SERVER", ("unix:" + runtime + "/no-sound-server").c_str(), 1);
  setenv("ALSA_CTL_CARD", "no-such-card", 1);
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  std::error_code ignored;
  std::filesystem::remove_all(config, ignored);
  std::filesystem::remove_all(runtime, ignored);
  std::filesystem::remove_all(data, ignored);
  std::filesystem::remove_all(cache, ignored);
  return result;
}
