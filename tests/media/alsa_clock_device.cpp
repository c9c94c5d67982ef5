// SPDX-License-Identifier: GPL-3.0-or-later
// An ALSA device for tests that plays like a card: it takes frames at 44100
// a second of the monotonic clock from the moment it starts, reports its
// position as a card's DMA pointer would, wakes a waiting writer once a
// period as a card's interrupt does (when a period's room is free), and runs
// dry (an underrun) when it is not fed in time. What it is given goes to a file; each start appends
// "<monotonic seconds> <frame offset in the file>" to the file's index, so a
// test knows when every frame was heard. Opened for capture it records, on
// the same clock, a counter: frame n of a run holds (n mod 65536) / 65536 and
// its negative; a reader that does not keep up overruns it, as a card's.
//
//   pcm_type.jovclock { lib "<path of this module>" }
//   pcm.card { type jovclock file "<path>" }
#include <alsa/asoundlib.h>
#include <alsa/pcm_external.h>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr unsigned kRate = 44100;

struct ClockDevice {
  snd_pcm_ioplug_t io{};
  std::FILE* data = nullptr;
  std::FILE* index = nullptr;
  double started = 0;
  bool running = false;
  unsigned long long fileFrames = 0;  // written to the file in all
  unsigned long long runFrames = 0;   // written since this run started
  snd_pcm_sframes_t lastPointer = 0;
  unsigned long long counter = 0;  // capture: the next frame's value
};

// The period interrupt: the timer fires once a period while the device plays.
void Arm(snd_pcm_ioplug_t* io, bool on) {
  itimerspec period{};
  if (on) {
    const long ns = static_cast<long>(1e9 * static_cast<double>(io->period_size) / kRate);
    period.it_interval.tv_sec = ns / 1'000'000'000;
    period.it_interval.tv_nsec = ns % 1'000'000'000;
    period.it_value = period.it_interval;
  }
  timerfd_settime(io->poll_fd, 0, &period, nullptr);
}

double Monotonic() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

ClockDevice* Of(snd_pcm_ioplug_t* io) { return static_cast<ClockDevice*>(io->private_data); }

int Start(snd_pcm_ioplug_t* io) {
  ClockDevice* d = Of(io);
  d->started = Monotonic();
  d->running = true;
  // What was written before the start plays from the start.
  std::fprintf(d->index, "%.9f %llu\n", d->started, d->fileFrames - d->runFrames);
  std::fflush(d->index);
  Arm(io, true);
  return 0;
}

int Stop(snd_pcm_ioplug_t* io) {
  Of(io)->running = false;
  Arm(io, false);
  return 0;
}

// Ready for writing when a period's room is free (or the device is not
// playing, so a write starts it); the timer's tick is taken either way.
int PollRevents(snd_pcm_ioplug_t* io, struct pollfd* fds, unsigned int count, unsigned short* revents) {
  ClockDevice* d = Of(io);
  std::uint64_t ticks = 0;
  if (count > 0 && read(fds[0].fd, &ticks, sizeof ticks) < 0) ticks = 0;
  bool ready = !d->running;
  if (d->running) {
    const auto played = static_cast<unsigned long long>((Monotonic() - d->started) * kRate);
    const unsigned long long held = d->runFrames > played ? d->runFrames - played : 0;
    ready = io->stream == SND_PCM_STREAM_CAPTURE ? played >= d->runFrames + io->period_size
                                                 : held + io->period_size <= io->buffer_size;
  }
  *revents = ready ? POLLOUT : 0;
  return 0;
}

int Prepare(snd_pcm_ioplug_t* io) {
  ClockDevice* d = Of(io);
  d->running = false;
  d->runFrames = 0;
  d->lastPointer = 0;
  Arm(io, false);
  return 0;
}

snd_pcm_sframes_t Pointer(snd_pcm_ioplug_t* io) {
  ClockDevice* d = Of(io);
  if (!d->running) return d->lastPointer;
  const auto played = static_cast<unsigned long long>((Monotonic() - d->started) * kRate);
  if (io->stream == SND_PCM_STREAM_CAPTURE) {
    if (played > d->runFrames + io->buffer_size) return -EPIPE;  // overran
  } else if (played > d->runFrames) {
    return -EPIPE;  // ran dry
  }
  d->lastPointer = static_cast<snd_pcm_sframes_t>(played % io->buffer_size);
  return d->lastPointer;
}

snd_pcm_sframes_t Transfer(snd_pcm_ioplug_t* io, const snd_pcm_channel_area_t* areas, snd_pcm_uframes_t offset,
                           snd_pcm_uframes_t size) {
  ClockDevice* d = Of(io);
  if (io->stream == SND_PCM_STREAM_CAPTURE) {
    auto* out =
        reinterpret_cast<float*>(static_cast<char*>(areas[0].addr) + (areas[0].first + offset * areas[0].step) / 8);
    if (d->runFrames == 0) d->counter = 0;
    for (snd_pcm_uframes_t i = 0; i < size; ++i, ++d->counter) {
      const auto v = static_cast<float>(d->counter % 65536) / 65536.0f;
      out[2 * i] = v;
      out[2 * i + 1] = -v;
    }
    d->runFrames += size;
    return static_cast<snd_pcm_sframes_t>(size);
  }
  const auto* base = static_cast<const char*>(areas[0].addr) + (areas[0].first + offset * areas[0].step) / 8;
  std::fwrite(base, 2 * sizeof(float), size, d->data);
  std::fflush(d->data);
  d->fileFrames += size;
  d->runFrames += size;
  return static_cast<snd_pcm_sframes_t>(size);
}

int Close(snd_pcm_ioplug_t* io) {
  ClockDevice* d = Of(io);
  if (d->data != nullptr) std::fclose(d->data);
  if (d->index != nullptr) std::fclose(d->index);
  if (io->poll_fd >= 0) close(io->poll_fd);
  delete d;
  return 0;
}

const snd_pcm_ioplug_callback_t kCallbacks = [] {
  snd_pcm_ioplug_callback_t c{};
  c.start = Start;
  c.stop = Stop;
  c.pointer = Pointer;
  c.transfer = Transfer;
  c.close = Close;
  c.prepare = Prepare;
  c.poll_revents = PollRevents;
  return c;
}();

}  // namespace

extern "C" {

SND_PCM_PLUGIN_DEFINE_FUNC(jovclock) {
  (void)root;
  std::string file;
  snd_config_iterator_t i, next;
  snd_config_for_each(i, next, conf) {
    snd_config_t* n = snd_config_iterator_entry(i);
    const char* id = nullptr;
    if (snd_config_get_id(n, &id) < 0) continue;
    if (std::strcmp(id, "comment") == 0 || std::strcmp(id, "type") == 0 || std::strcmp(id, "hint") == 0) continue;
    if (std::strcmp(id, "file") == 0) {
      const char* value = nullptr;
      if (snd_config_get_string(n, &value) < 0) return -EINVAL;
      file = value;
      continue;
    }
    return -EINVAL;
  }
  if (file.empty()) return -EINVAL;

  auto* d = new ClockDevice;
  d->data = std::fopen(file.c_str(), "ab");
  d->index = std::fopen((file + ".index").c_str(), "a");
  d->io.version = SND_PCM_IOPLUG_VERSION;
  d->io.name = "test card on the monotonic clock";
  d->io.callback = &kCallbacks;
  d->io.private_data = d;
  d->io.poll_fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK);
  d->io.poll_events = POLLIN;
  d->io.mmap_rw = 0;
  if (d->data == nullptr || d->index == nullptr || d->io.poll_fd < 0) {
    Close(&d->io);
    return -EIO;
  }
  int e = snd_pcm_ioplug_create(&d->io, name, stream, mode);
  if (e < 0) return e;
  static const unsigned int access[] = {SND_PCM_ACCESS_RW_INTERLEAVED};
  static const unsigned int format[] = {SND_PCM_FORMAT_FLOAT};
  e = snd_pcm_ioplug_set_param_list(&d->io, SND_PCM_IOPLUG_HW_ACCESS, 1, access);
  if (e >= 0) e = snd_pcm_ioplug_set_param_list(&d->io, SND_PCM_IOPLUG_HW_FORMAT, 1, format);
  if (e >= 0) e = snd_pcm_ioplug_set_param_minmax(&d->io, SND_PCM_IOPLUG_HW_CHANNELS, 2, 2);
  if (e >= 0) e = snd_pcm_ioplug_set_param_minmax(&d->io, SND_PCM_IOPLUG_HW_RATE, kRate, kRate);
  if (e >= 0) e = snd_pcm_ioplug_set_param_minmax(&d->io, SND_PCM_IOPLUG_HW_PERIOD_BYTES, 64 * 8, 4096 * 8);
  if (e >= 0) e = snd_pcm_ioplug_set_param_minmax(&d->io, SND_PCM_IOPLUG_HW_PERIODS, 2, 1024);
  if (e >= 0) e = snd_pcm_ioplug_set_param_minmax(&d->io, SND_PCM_IOPLUG_HW_BUFFER_BYTES, 4096 * 8, 65536 * 8);
  if (e < 0) {
    snd_pcm_ioplug_delete(&d->io);
    return e;
  }
  *pcmp = d->io.pcm;
  return 0;
}

SND_PCM_PLUGIN_SYMBOL(jovclock)
}
