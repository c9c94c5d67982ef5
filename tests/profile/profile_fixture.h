// SPDX-License-Identifier: GPL-3.0-or-later
// A fresh configuration directory for each test, and raw access to the files
// in it, so tests can set up and inspect the exact bytes on disk.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/permissions_bind.h"

class ProfileFileTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The configuration directory (it does not exist until a test makes it).
  std::string Dir() const;
  std::string PathOf(const std::string& name) const;
  // Writes bytes to name in the configuration directory, making it first.
  void Store(const std::string& name, const std::string& bytes) const;
  // The bytes of name, or nothing when it cannot be read.
  std::optional<std::string> Load(const std::string& name) const;
  // The names in the configuration directory, sorted.
  std::vector<std::string> Listing() const;

  std::string root_;  // XDG_CONFIG_HOME for this test
};

// Counts how often a file of a folder was put in place by a rename (an
// atomic replacement) since the counter was made or last asked. It counts
// the hidden temporaries named after the file (".NAME.") that were renamed
// away: the kernel folds repeated events of one name into one.
class ReplacementCounter {
 public:
  explicit ReplacementCounter(const std::string& folder);
  ~ReplacementCounter();
  ReplacementCounter(const ReplacementCounter&) = delete;
  ReplacementCounter& operator=(const ReplacementCounter&) = delete;

  // The replacements of each name seen so far; those of name are taken.
  int Take(const std::string& name);

 private:
  void Drain();
  int watch_ = -1;
  std::vector<std::string> seen_;
};
