// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/media/sequencer_synth_pool.h"

#include <sys/stat.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/media/sequencer_soundfont.h"

namespace {

// What a synthesizer is chosen from: the candidates, and each file as it is.
struct FontChoice {
  struct File {
    std::string path;
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    bool operator==(const File& o) const {
      return path == o.path && exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
             modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
    }
  };
  std::vector<File> files;

  static FontChoice Now() {
    FontChoice choice;
    for (std::string& path : SoundFontCandidates()) {
      File file;
      struct stat info {};
      if (stat(path.c_str(), &info) == 0) {
        file.exists = true;
        file.device = info.st_dev;
        file.inode = info.st_ino;
        file.size = info.st_size;
        file.modified = info.st_mtim;
      }
      file.path = std::move(path);
      choice.files.push_back(std::move(file));
    }
    return choice;
  }
  std::vector<std::string> Paths() const {
    std::vector<std::string> paths;
    for (const File& file : files) paths.push_back(file.path);
    return paths;
  }
  bool operator==(const FontChoice&) const = default;
};

struct Pool {
  std::mutex mutex;
  std::condition_variable changed;
  bool primed = false;  // PrepareSequencerSynth was called: one is kept ready
  std::unique_ptr<SequencerSynth> ready;
  FontChoice readyChoice;
  std::optional<FontChoice> making;  // what the worker makes now, or is to make next
  std::vector<std::unique_ptr<SequencerSynth>> toFree;
  bool quit = false;
  std::thread worker;
  SequencerSynthCounts counts;
};

// Never destroyed: a device closed while the program exits may still return its synthesizer.
Pool& ThePool() {
  static Pool* pool = new Pool;
  return *pool;
}

unsigned Make(const FontChoice& choice, std::unique_ptr<SequencerSynth>& synth, bool byOpen) {
  const unsigned error = SequencerSynth::Create(choice.Paths(), synth);
  if (error == 0) {
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    ++pool.counts.made;
    if (byOpen) ++pool.counts.madeByOpen;
  }
  return error;
}

void WorkerLoop() {
  Pool& pool = ThePool();
  std::unique_lock lock(pool.mutex);
  while (true) {
    pool.changed.wait(lock, [&] { return pool.quit || !pool.toFree.empty() || pool.making.has_value(); });
    if (pool.quit) return;
    std::vector<std::unique_ptr<SequencerSynth>> toFree = std::move(pool.toFree);
    pool.toFree.clear();
    const std::optional<FontChoice> choice = pool.making;
    lock.unlock();
    toFree.clear();
    std::unique_ptr<SequencerSynth> synth;
    if (choice.has_value()) Make(*choice, synth, false);
    lock.lock();
    if (!choice.has_value()) continue;
    std::unique_ptr<SequencerSynth> replaced = std::move(pool.ready);
    pool.ready = std::move(synth);
    pool.readyChoice = *choice;
    // A failed make is not tried again until asked: the open will say why.
    pool.making.reset();
    pool.changed.notify_all();
    lock.unlock();
    replaced.reset();
    lock.lock();
  }
}

// At the program's exit the worker stops first; what it held is left to the exit.
struct StopWorkerAtExit {
  ~StopWorkerAtExit() {
    Pool& pool = ThePool();
    {
      std::lock_guard lock(pool.mutex);
      pool.quit = true;
    }
    pool.changed.notify_all();
    if (pool.worker.joinable()) pool.worker.join();
  }
};

// Asks the worker for one for choice; under the pool's lock.
void MakeReadyLocked(Pool& pool, const FontChoice& choice) {
  if (pool.quit || pool.making.has_value() || (pool.ready != nullptr && pool.readyChoice == choice)) return;
  if (!pool.worker.joinable()) {
    static StopWorkerAtExit stopAtExit;
    pool.worker = std::thread(WorkerLoop);
  }
  pool.making = choice;
  pool.changed.notify_all();
}

}  // namespace

unsigned TakeSequencerSynth(std::unique_ptr<SequencerSynth>& synth) {
  const FontChoice now = FontChoice::Now();
  Pool& pool = ThePool();
  std::unique_lock lock(pool.mutex);
  // The one being made for these fonts comes sooner than one made here.
  pool.changed.wait(lock, [&] { return !(pool.making.has_value() && *pool.making == now); });
  unsigned error = 0;
  if (pool.ready != nullptr && pool.readyChoice == now) {
    synth = std::move(pool.ready);
  } else {
    lock.unlock();
    error = Make(now, synth, true);
    lock.lock();
  }
  if (pool.primed && error == 0) MakeReadyLocked(pool, now);
  return error;
}

void ReturnSequencerSynth(std::unique_ptr<SequencerSynth> synth) {
  if (synth == nullptr) return;
  Pool& pool = ThePool();
  std::unique_lock lock(pool.mutex);
  if (!pool.worker.joinable() || pool.quit) return;  // freed here, after the lock
  pool.toFree.push_back(std::move(synth));
  pool.changed.notify_all();
}

void PrepareSequencerSynth() {
  const FontChoice now = FontChoice::Now();
  Pool& pool = ThePool();
  std::lock_guard lock(pool.mutex);
  pool.primed = true;
  MakeReadyLocked(pool, now);
}

SequencerSynthCounts CountSequencerSynths() {
  Pool& pool = ThePool();
  std::lock_guard lock(pool.mutex);
  return pool.counts;
}
