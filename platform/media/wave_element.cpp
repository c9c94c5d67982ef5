// SPDX-License-Identifier: GPL-3.0-or-later
// Elements. Sections: file elements; recorded elements; copying.
#include "platform/media/wave_element.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

// --- file elements ----------------------------------------------------------

FileWaveElement::FileWaveElement(SNDFILE* file, int fd, const SF_INFO& info, const WaveFormat& format)
    : WaveElement(format),
      fileFormat_(info.format),
      file_(file),
      fd_(fd),
      frames_(static_cast<std::uint64_t>(std::max<sf_count_t>(info.frames, 0))) {}

// The constructor took over both handles. OpenWaveFile opens the file with SF_FALSE, so sf_close
// leaves the descriptor open and it must be closed here, after libsndfile has let go of it.
FileWaveElement::~FileWaveElement() {
  sf_close(file_);
  close(fd_);
}

// Call with mutex_ held. cursor_ mirrors the frame libsndfile stands at, starting at 0 for a newly
// opened file, so reads that follow one another skip the seek.
bool FileWaveElement::SeekTo(std::uint64_t frame) {
  if (cursor_ == frame) return true;
  if (sf_seek(file_, static_cast<sf_count_t>(frame), SEEK_SET) < 0) return false;
  cursor_ = frame;
  return true;
}

std::size_t FileWaveElement::ReadFloat(std::uint64_t frame, float* out, std::size_t count) {
  std::lock_guard lock(mutex_);
  if (frame >= frames_) return 0;
  // The check above keeps this subtraction from wrapping. With 1000 frames in the file, a request
  // for 4096 at frame 900 becomes 100.
  count = static_cast<std::size_t>(std::min<std::uint64_t>(count, frames_ - frame));
  if (!SeekTo(frame)) return 0;
  const sf_count_t got = sf_readf_float(file_, out, static_cast<sf_count_t>(count));
  if (got <= 0) {
    // No frame below frames_ can equal this value, so the next read has to seek instead of
    // trusting a stale position.
    cursor_ = UINT64_MAX;  // unknown after a failed read
    return 0;
  }
  cursor_ += static_cast<std::uint64_t>(got);
  return static_cast<std::size_t>(got);
}

// Shares mutex_ and cursor_ with ReadFloat, so a save and a play may alternate on one handle, each
// seeking back to its own place. out must be aligned for the encoding's sample type and hold count
// whole frames.
std::size_t FileWaveElement::ReadStored(std::uint64_t frame, void* out, std::size_t count) {
  std::lock_guard lock(mutex_);
  if (frame >= frames_) return 0;
  count = static_cast<std::size_t>(std::min<std::uint64_t>(count, frames_ - frame));
  if (!SeekTo(frame)) return 0;
  const auto n = static_cast<sf_count_t>(count);
  sf_count_t got = 0;
  switch (format_.encoding) {
    case SampleEncoding::Unsigned8: {
      // libsndfile reads any 8-bit data as shorts shifted up by 8, exactly.
      std::vector<short> shorts(count * format_.channels);
      got = sf_readf_short(file_, shorts.data(), n);
      auto* bytes = static_cast<std::uint8_t*>(out);
      // Goes by got, not count, so a short read leaves the rest of out untouched. A stored byte of
      // 200 arrives as 72 * 256 = 18432; shifted down that is 72, and adding 128 gives 200 again.
      for (sf_count_t i = 0; i < got * static_cast<sf_count_t>(format_.channels); ++i)
        bytes[i] = static_cast<std::uint8_t>((shorts[static_cast<std::size_t>(i)] >> 8) + 128);
      break;
    }
    case SampleEncoding::Signed16:
      got = sf_readf_short(file_, static_cast<short*>(out), n);
      break;
    // libsndfile scales integers to the full width of an int, so a 24-bit sample takes four bytes
    // here with its value in the upper three: 1 becomes 256.
    case SampleEncoding::Signed24:
    case SampleEncoding::Signed32:
      got = sf_readf_int(file_, static_cast<int*>(out), n);
      break;
    case SampleEncoding::Float32:
      got = sf_readf_float(file_, static_cast<float*>(out), n);
      break;
    case SampleEncoding::Count:
      break;
  }
  if (got <= 0) {
    cursor_ = UINT64_MAX;
    return 0;
  }
  cursor_ += static_cast<std::uint64_t>(got);
  return static_cast<std::size_t>(got);
}

// --- recorded elements ------------------------------------------------------

RecordedWaveElement::RecordedWaveElement(const WaveFormat& format, std::size_t memoryBudget)
    : WaveElement(format), store_(format.StoredBytesPerFrame(), memoryBudget) {}

std::size_t RecordedWaveElement::ReadFloat(std::uint64_t frame, float* out, std::size_t count) {
  std::array<std::uint8_t, 16384> stored;
  const std::size_t perRead = std::max<std::size_t>(1, stored.size() / format_.StoredBytesPerFrame());
  std::size_t done = 0;
  while (done < count) {
    // The store counts in frames while out counts in single samples, hence the factor of channels
    // below. A read of 0 ends the loop and the caller gets the shorter count.
    const std::size_t got = store_.Read(frame + done, stored.data(), std::min(perRead, count - done));
    if (got == 0) break;
    DecodeSamples(format_.encoding, stored.data(), out + done * format_.channels, got * format_.channels);
    done += got;
  }
  return done;
}

std::size_t RecordedWaveElement::ReadStored(std::uint64_t frame, void* out, std::size_t count) {
  return store_.Read(frame, out, count);
}

bool RecordedWaveElement::WriteStored(std::uint64_t frame, const void* data, std::size_t count) {
  return store_.Write(frame, data, count);
}

// --- copying ----------------------------------------------------------------

std::unique_ptr<RecordedWaveElement> CopyToRecording(WaveElement& source) {
  auto copy = std::make_unique<RecordedWaveElement>(source.Format());
  const std::uint64_t frames = source.Frames();
  constexpr std::size_t kPiece = 16384;
  std::vector<std::uint8_t> buffer(kPiece * source.Format().StoredBytesPerFrame());
  std::uint64_t at = 0;
  while (at < frames) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, frames - at));
    const std::size_t got = source.ReadStored(at, buffer.data(), want);
    // A read of 0 before the known end counts as a failure, since going on would loop forever; the
    // partial copy is freed on return. Short reads are fine, as at moves by got. A source of 40000
    // frames goes over in pieces of 16384, 16384 and 7232.
    if (got == 0 || !copy->WriteStored(at, buffer.data(), got)) return nullptr;
    at += got;
  }
  return copy;
}
