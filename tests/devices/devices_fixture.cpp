// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/devices/devices_fixture.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/config_dir.h"
#include "platform/media/sequencer_soundfont.h"
#include "tests/cdaudio/test_disc.h"

namespace {

// These helpers build the smallest inputs the device tests need and keep the test's folders and
// settings file. A SoundFont is put together from the inside out: Little encodes numbers,
// PresetRecord and Chunk wrap them, and WriteSoundFontFile nests the chunks and writes the result.
// SetUp makes the folders and redirects the SoundFont folder, and TearDown puts the old one back,
// so the process-wide setting does not leak into the next test.
std::string Little(std::uint32_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  return out;
}

std::string Chunk(const std::string& id, const std::string& body) {
  // The size counts the body alone, without the id, the size field or the padding: four bytes of
  // "ifil" give a chunk of 12.
  std::string out = id + Little(static_cast<std::uint32_t>(body.size()), 4) + body;
  // RIFF chunks start at even offsets, so an odd body gets one zero byte that its size does not
  // count.
  if (body.size() % 2 == 1) out.push_back('\0');
  return out;
}

std::string PresetRecord(const char* name, unsigned program, unsigned bank) {
  std::string record(20, '\0');
  // Overwriting the front of 20 zero bytes keeps the field's width for names of up to 20
  // characters. The record is then 20 + 2 + 2 + 14 = 38 bytes, the fixed size of a preset header.
  record.replace(0, std::char_traits<char>::length(name), name);
  return record + Little(program, 2) + Little(bank, 2) + std::string(14, '\0');
}

}  // namespace

void WriteSoundFontFile(const std::string& path) {
  std::string presets;
  for (unsigned program = 0; program < 128; ++program) presets += PresetRecord("preset", program, 0);
  // Percussion lies in bank 128. The EOP record closes the list and is no preset, so 130 records
  // make a "phdr" body of 4940 bytes.
  presets += PresetRecord("drums", 0, 128) + PresetRecord("EOP", 0, 0);
  // The explicit length 4 is needed because the version bytes contain zeros, at which a plain
  // literal would end.
  const std::string body = "sfbk" + Chunk("LIST", "INFO" + Chunk("ifil", std::string("\2\0\1\0", 4))) +
                           Chunk("LIST", "sdta" + Chunk("smpl", std::string(64, '\0'))) +
                           Chunk("LIST", "pdta" + Chunk("phdr", presets));
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << Chunk("RIFF", body);
}

void DevicesTest::SetUp() {
  std::filesystem::create_directories(ConfigDirectory());
  std::filesystem::create_directories(FontFolder());
  oldFontFolder_ = SetSoundFontFolder(FontFolder());
}

void DevicesTest::TearDown() { SetSoundFontFolder(oldFontFolder_); }

std::string DevicesTest::SettingsPath() const { return ConfigDirectory() + "/jov.ini"; }

void DevicesTest::WriteSettings(const std::string& text) const {
  // Binary mode keeps the line ends exactly as given, and the old content is replaced.
  std::ofstream(SettingsPath(), std::ios::binary) << text;
}

std::string DevicesTest::ReadSettings() const {
  std::ifstream in(SettingsPath(), std::ios::binary);
  // A file that cannot be opened gives an empty string.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string DevicesTest::WriteFile(const std::string& name, const std::string& bytes) const {
  const std::string path = dir.File(name);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

std::string DevicesTest::WriteSoundFont(const std::string& name) const {
  const std::string path = dir.File(name);
  WriteSoundFontFile(path);
  return path;
}

std::string DevicesTest::WriteDisc(const std::string& name) const {
  // A CD has 75 sectors to the second, so the track lasts one second.
  return WriteTestDisc(dir.Path(), name, {TestTrack{75}}).cue;
}
