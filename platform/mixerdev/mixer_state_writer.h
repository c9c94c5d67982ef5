// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps mixer.ini up to date without the UI thread ever waiting for the disk.
//
// A change is handed over at once (Changed) and written by the writer's own
// thread at most once a second: one second after the first change not yet
// written, all the changes since then in one atomic replacement of the file.
// Flush writes what is pending and returns when it is on disk, so a clean
// exit (the last close of the mixer, the end of the program) never loses a
// change. A write that fails is tried again with the next change or flush.
//
// Thread: Changed, Flush, Disk and the destructor on the UI thread; the
// writing on the writer's thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "platform/mixerdev/mixer_state_file.h"
#include "platform/mixerdev/software_mixer_state.h"

class MixerStateWriter {
 public:
  static constexpr std::chrono::milliseconds kDelay{1000};

  // disk: the state the file holds now (what was read from it).
  MixerStateWriter(std::string file, const SoftwareMixerState& disk);
  ~MixerStateWriter();  // flushes
  MixerStateWriter(const MixerStateWriter&) = delete;
  MixerStateWriter& operator=(const MixerStateWriter&) = delete;

  // The mixer's state is now state.
  void Changed(const SoftwareMixerState& state);
  void Flush();
  // What the file holds as far as this writer knows (what it last wrote or was told).
  SoftwareMixerState Disk() const;
  // The file was changed by someone else to hold disk; the mixer's state is now state.
  void Rebase(const SoftwareMixerState& disk, const SoftwareMixerState& state);
  // The file's signature right after this writer's last write: a watch that
  // sees it knows the change was its own.
  FileSignature LastWritten() const;

 private:
  void Loop();
  void WriteLocked(std::unique_lock<std::mutex>& lock);

  const std::string file_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable written_;
  SoftwareMixerState disk_;
  SoftwareMixerState wanted_;
  bool pending_ = false;
  std::chrono::steady_clock::time_point due_;
  bool flushNow_ = false;
  bool writing_ = false;
  bool quit_ = false;
  FileSignature lastWritten_;
  std::thread thread_;
};
