#include "platform/media/sequencer_soundfont.h"

#include <algorithm>
#include <filesystem>
#include <mutex>

#include "platform/core/config_dir.h"
#include "platform/mci/mci_text.h"

#if JOV_HAVE_PROFILE
#include "platform/profile/profile.h"
#endif

namespace {

constexpr const char* kSystemChoice = "default-GM.sf2";

struct Folder {
  std::mutex mutex;
  std::string path = kSystemSoundFontFolder;
};

Folder& TheFolder() {
  static Folder folder;
  return folder;
}

std::string ConfiguredSoundFont() {
#if JOV_HAVE_PROFILE
  const std::string settings = ConfigDirectory() + "/jov.ini";
  char buffer[1024];
  GetPrivateProfileString("Devices", "SoundFont", "", buffer, sizeof buffer, settings.c_str());
  const std::string named = buffer;
  if (named.empty() || named.find('/') != std::string::npos) return named;
  return ConfigDirectory() + "/" + named;
#else
  return {};
#endif
}

bool IsSoundFontName(const std::string& name) {
  return name.size() > 4 && EqualsIgnoringCase(std::string_view(name).substr(name.size() - 4), ".sf2");
}

// The folder's .sf2 files (following links), the system's choice first, then in name order.
std::vector<std::string> FolderSoundFonts(const std::string& folder) {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    std::error_code statError;
    if (IsSoundFontName(name) && fs::is_regular_file(it->path(), statError)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  auto choice = std::find(names.begin(), names.end(), kSystemChoice);
  if (choice != names.end()) std::rotate(names.begin(), choice, choice + 1);
  std::vector<std::string> paths;
  for (const std::string& name : names) paths.push_back(folder + "/" + name);
  return paths;
}

}  // namespace

std::vector<std::string> SoundFontCandidates() {
  std::string folder;
  {
    Folder& shared = TheFolder();
    std::lock_guard lock(shared.mutex);
    folder = shared.path;
  }
  std::vector<std::string> paths;
  if (std::string named = ConfiguredSoundFont(); !named.empty()) paths.push_back(std::move(named));
  for (std::string& path : FolderSoundFonts(folder)) paths.push_back(std::move(path));

  // The system's choice is usually a link to one of the others: try each file once.
  std::vector<std::string> unique;
  std::vector<std::filesystem::path> seen;
  for (std::string& path : paths) {
    std::error_code error;
    std::filesystem::path real = std::filesystem::weakly_canonical(path, error);
    if (error) real = path;
    if (std::find(seen.begin(), seen.end(), real) != seen.end()) continue;
    seen.push_back(real);
    unique.push_back(std::move(path));
  }
  return unique;
}

std::string SetSoundFontFolder(std::string folder) {
  Folder& shared = TheFolder();
  std::lock_guard lock(shared.mutex);
  std::swap(shared.path, folder);
  return folder;
}
