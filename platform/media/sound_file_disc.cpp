// SPDX-License-Identifier: GPL-3.0-or-later
// The disc of sound files. Sections: opening the files; laying them on the
// disc; reading sectors.
#include "platform/media/sound_file_disc.h"

#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <mutex>
#include <numeric>
#include <vector>

#include "platform/mci/mci_errors.h"
#include "platform/media/disc_image.h"
#include "platform/media/resampler.h"

namespace {

// Opens the sound files a cue sheet names, gives each a run of whole sectors after the one before,
// and serves the result as a CD sector source. OpenSoundFileDisc checks the lengths and places
// before it hands the files over to the disc. ReadSectors then cuts a request where one file ends
// and the next begins, and Decode fills each piece, seeking only when the piece does not continue
// the last one. Files at the disc's rate are copied as samples, others pass through a resampler.
// All reads share one decoding position, one resampler and the scratch buffers, so they run under
// one lock.
constexpr unsigned kDiscRate = 44100;
// A converted file is read from this far before the place asked for, so the
// converter's filter is filled as it would be had it played from the start.
constexpr std::uint64_t kConverterLeadFrames = 4096;
// The most frames handled in one step; the scratch buffers are sized by it, so no single read or
// Get may ask for more.
constexpr std::size_t kReadFrames = 4096;

// Owns the libsndfile handle and the descriptor under it. It can be moved but not copied, since
// two owners would close both twice.
struct SoundFile {
  std::string path;
  SNDFILE* sound = nullptr;
  int fd = -1;
  SF_INFO info{};
  std::uint64_t discFrames = 0;  // at 44.1 kHz
  std::int32_t firstSector = 0;  // where it starts on the disc
  std::int32_t sectors = 0;

  SoundFile() = default;
  SoundFile(const SoundFile&) = delete;
  SoundFile& operator=(const SoundFile&) = delete;
  // The members' initial values are in place before the assignment runs, so the swap leaves other
  // with a null handle and descriptor -1, and its destructor closes nothing.
  SoundFile(SoundFile&& other) noexcept { *this = std::move(other); }
  SoundFile& operator=(SoundFile&& other) noexcept {
    std::swap(path, other.path);
    std::swap(sound, other.sound);
    std::swap(fd, other.fd);
    std::swap(info, other.info);
    discFrames = other.discFrames;
    firstSector = other.firstSector;
    sectors = other.sectors;
    return *this;
  }
  ~SoundFile() {
    // The handle goes first, as it reads through the descriptor. It was opened without ownership
    // of the descriptor, which therefore needs a close of its own.
    if (sound != nullptr) sf_close(sound);
    if (fd >= 0) close(fd);
  }
  bool Converted() const { return static_cast<unsigned>(info.samplerate) != kDiscRate; }
};

// --- opening the files ------------------------------------------------------------

unsigned OpenSoundFile(const std::string& cuePath, const std::string& name, SoundFile& file, std::string& why) {
  // Stands as the answer when there is no candidate path at all.
  unsigned code = MCIERR_FILE_NOT_FOUND;
  std::string looked;
  std::string reason = "it does not exist";
  struct stat status {};
  for (const std::string& path : CueFileCandidates(cuePath, name)) {
    looked += (looked.empty() ? "" : ", then ") + path;
    code = OpenRegularFile(path, file.fd, status, reason);
    if (code == 0) {
      file.path = path;
      break;
    }
    if (code != MCIERR_FILE_NOT_FOUND) break;  // there, but unusable: that is the answer
  }
  if (code != 0) {
    why = "the sound file \"" + name + "\" of " + cuePath + " cannot be opened (looked for " + looked + "): " + reason;
    return code;
  }
  // SF_FALSE leaves the descriptor with file, so its destructor closes it whether or not the open
  // succeeds.
  file.sound = sf_open_fd(file.fd, SFM_READ, &file.info, SF_FALSE);
  // Seeking is required because the disc may be read from any sector; the positive rate also keeps
  // the divisions by it valid.
  if (file.sound == nullptr || file.info.channels <= 0 || file.info.samplerate <= 0 || file.info.frames < 0 ||
      !file.info.seekable) {
    why = "the sound file " + file.path + " of " + cuePath +
          " is no sound that can be read: " + (file.sound == nullptr ? sf_strerror(nullptr) : "it cannot be sought");
    return MCIERR_FILE_CORRUPT;
  }
  // Reading a file of floating-point samples as 16-bit ones clips what lies beyond full scale.
  sf_command(file.sound, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  const auto rate = static_cast<std::uint64_t>(file.info.samplerate);
  const auto frames = static_cast<std::uint64_t>(file.info.frames);
  // Rounded up, so a last partial frame still counts: 48001 frames at 48000 Hz are 44100.9 disc
  // frames and give 44101. At 44100 Hz the count stays as it is.
  file.discFrames = (frames * kDiscRate + rate - 1) / rate;
  return 0;
}

// Minutes, seconds and sectors, at 75 sectors a second: sector 10000 is 133 seconds and 25
// sectors, written 02:13:25.
std::string Place(std::uint32_t sector) {
  char text[16];
  std::snprintf(text, sizeof text, "%02u:%02u:%02u", sector / 75 / 60, sector / 75 % 60, sector % 75);
  return text;
}

// --- reading sectors ----------------------------------------------------------------

class SoundFileDisc final : public CdSectorSource {
 public:
  SoundFileDisc(std::vector<SoundFile> files, CdToc toc, CdText text)
      : files_(std::move(files)), toc_(std::move(toc)), text_(std::move(text)) {}

  const CdToc& Toc() const override { return toc_; }
  CdByteOrder ByteOrder() const override { return CdByteOrder::LittleEndian; }
  CdText Text() const override { return text_; }

  bool ReadSectors(std::int32_t sector, unsigned count, std::uint8_t* bytes) override {
    // The sum is taken in 64 bits, so a large count cannot wrap round and pass the check.
    if (sector < 0 || sector + static_cast<std::int64_t>(count) > toc_.leadout) return false;
    std::lock_guard lock(mutex_);
    while (count > 0) {
      const std::size_t f = FileAt(sector);
      const SoundFile& file = files_[f];
      // The part of the request that lies in this file; the loop goes on with the next file for
      // the rest.
      const auto here = static_cast<unsigned>(std::min<std::int64_t>(count, file.firstSector + file.sectors - sector));
      const std::uint64_t frame = std::uint64_t(sector - file.firstSector) * kCdFramesPerSector;
      if (!Decode(f, frame, std::size_t{here} * kCdFramesPerSector, reinterpret_cast<std::int16_t*>(bytes))) {
        return false;
      }
      sector += static_cast<std::int32_t>(here);
      count -= here;
      bytes += std::size_t{here} * kCdSectorBytes;
    }
    return true;
  }

 private:
  // The last file that starts at or before sector. A file without sound shares its first sector
  // with the next one and is passed over, so the file found holds at least one sector from here
  // on.
  std::size_t FileAt(std::int32_t sector) const {
    std::size_t f = 0;
    while (f + 1 < files_.size() && files_[f + 1].firstSector <= sector) ++f;
    return f;
  }

  // frames disc frames of file f from frame on, as 16-bit little-endian stereo.
  bool Decode(std::size_t f, std::uint64_t frame, std::size_t frames, std::int16_t* out) {
    // A read that continues the last one goes on without a seek, which keeps the converter's
    // filter running across reads. Any other place, or another file, starts afresh.
    if (f != file_ || frame != frame_) Seek(f, frame);
    SoundFile& file = files_[f];
    // How many of the frames come from the file. With 588 frames to a sector, a file of 100000
    // frames has its last sector at frame 99960: 40 frames sound and 548 are silence.
    const std::size_t sounding =
        frame >= file.discFrames ? 0
                                 : static_cast<std::size_t>(std::min<std::uint64_t>(frames, file.discFrames - frame));
    const bool read = file.Converted() ? Converted(file, sounding, out) : Direct(file, sounding, out);
    if (!read) {
      file_ = kNoFile;
      return false;
    }
    // The rest of the file's last sector.
    std::fill(out + 2 * sounding, out + 2 * frames, std::int16_t{0});
    // Samples are decoded in the machine's own order, while ByteOrder promises little-endian, so a
    // big-endian machine swaps each one.
    if constexpr (std::endian::native == std::endian::big) {
      for (std::size_t i = 0; i < 2 * frames; ++i) {
        const auto s = static_cast<std::uint16_t>(out[i]);
        out[i] = static_cast<std::int16_t>((s >> 8) | (s << 8));
      }
    }
    frame_ = frame + frames;
    return true;
  }

  void Seek(std::size_t f, std::uint64_t frame) {
    SoundFile& file = files_[f];
    file_ = f;
    frame_ = frame;
    if (!file.Converted()) {
      sf_seek(file.sound, static_cast<sf_count_t>(std::min<std::uint64_t>(frame, file.discFrames)), SEEK_SET);
      return;
    }
    // Start on a frame whose time is a whole disc frame, so that what comes out
    // lines up with the disc's frames exactly as it would from the file's start.
    const auto rate = static_cast<std::uint64_t>(file.info.samplerate);
    // At 48000 Hz the common divisor is 300, so 160 input frames last exactly as long as 147 disc
    // frames.
    const std::uint64_t common = std::gcd(rate, std::uint64_t{kDiscRate});
    const std::uint64_t step = rate / common;  // input frames of one whole step
    const std::uint64_t input = frame * rate / kDiscRate;
    // For disc frame 44100 at 48000 Hz, input is 48000; less the lead that is 43904, rounded down
    // to a multiple of 160 gives 43840. Near the file's start there is no room for the lead, and
    // reading begins at 0.
    const std::uint64_t start = input > kConverterLeadFrames ? (input - kConverterLeadFrames) / step * step : 0;
    // One converter serves all files and is made anew only when the rate changes. Otherwise it is
    // reset, so nothing of the sound before the seek leaks into what follows.
    if (resampler_ == nullptr || resampler_->InputRate() != rate) {
      resampler_ = std::make_unique<Resampler>(static_cast<unsigned>(rate), kDiscRate, 2);
    } else {
      resampler_->Reset();
    }
    sf_seek(file.sound, static_cast<sf_count_t>(start), SEEK_SET);
    inputEnded_ = false;
    // The converted frames between start and the frame wanted. In the example 43840 is 274 steps,
    // or disc frame 40278, which leaves 3822 to throw away.
    skip_ = frame - start / step * (kDiscRate / common);
  }

  // A 44.1 kHz file, read as 16-bit samples.
  bool Direct(SoundFile& file, std::size_t frames, std::int16_t* out) {
    const auto channels = static_cast<std::size_t>(file.info.channels);
    // Stereo already has the disc's layout and is read straight into out; other channel counts go
    // through shorts_.
    if (channels == 2) return Got(sf_readf_short(file.sound, out, static_cast<sf_count_t>(frames)), frames, out);
    shorts_.resize(kReadFrames * channels);
    while (frames > 0) {
      const std::size_t n = std::min(frames, kReadFrames);
      const sf_count_t got = sf_readf_short(file.sound, shorts_.data(), static_cast<sf_count_t>(n));
      if (got <= 0) break;
      for (sf_count_t i = 0; i < got; ++i) {
        const std::int16_t* in = shorts_.data() + static_cast<std::size_t>(i) * channels;
        out[2 * i] = in[0];
        out[2 * i + 1] = channels == 1 ? in[0] : in[1];
      }
      out += 2 * got;
      frames -= static_cast<std::size_t>(got);
    }
    // After an early end, frames still counts what is missing and out points just past the last
    // sample written, so this fills the gap with silence.
    std::fill(out, out + 2 * frames, std::int16_t{0});
    return true;
  }

  // A short read is the end of what the file holds (it was cut since it was opened): silence after it.
  static bool Got(sf_count_t got, std::size_t frames, std::int16_t* out) {
    const std::size_t have = got < 0 ? 0 : static_cast<std::size_t>(got);
    std::fill(out + 2 * have, out + 2 * frames, std::int16_t{0});
    return true;
  }

  // A file of another rate, through the converter.
  bool Converted(SoundFile& file, std::size_t frames, std::int16_t* out) {
    const auto channels = static_cast<std::size_t>(file.info.channels);
    floats_.resize(kReadFrames * channels);
    stereo_.resize(kReadFrames * 2);
    std::size_t done = 0;
    while (done < frames) {
      // Feeds the converter until it can give a full step, or whatever is left including the
      // frames to skip if that is less.
      while (resampler_->Available() < std::min<std::size_t>(kReadFrames, skip_ + frames - done)) {
        if (inputEnded_) {
          // The converter holds back the last of the sound in its filter; silence pushes it out,
          // and keeps the loop from waiting for input that will not come.
          resampler_->PadSilence(kReadFrames);
          continue;
        }
        const sf_count_t got = sf_readf_float(file.sound, floats_.data(), static_cast<sf_count_t>(kReadFrames));
        if (got <= 0) {
          inputEnded_ = true;
          continue;
        }
        for (sf_count_t i = 0; i < got; ++i) {
          const float* in = floats_.data() + static_cast<std::size_t>(i) * channels;
          stereo_[2 * i] = in[0];
          stereo_[2 * i + 1] = channels == 1 ? in[0] : in[1];
        }
        resampler_->Put(stereo_.data(), static_cast<std::size_t>(got));
      }
      // Lead frames are drawn off first, with stereo_ as a place to drop them. Nothing is written
      // to out until skip_ is 0.
      if (skip_ > 0) {
        skip_ -= resampler_->Get(stereo_.data(), std::min<std::uint64_t>(skip_, kReadFrames));
        continue;
      }
      const std::size_t n = resampler_->Get(stereo_.data(), std::min(frames - done, kReadFrames));
      for (std::size_t i = 0; i < 2 * n; ++i) {
        const float scaled = std::nearbyint(stereo_[i] * 32768.0f);
        // Clamped before the cast, because converting a float out of range is undefined: 0.5 gives
        // 16384, while 1.0 scales to 32768 and is held at 32767.
        out[2 * done + i] = static_cast<std::int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
      }
      done += n;
    }
    return true;
  }

  static constexpr std::size_t kNoFile = static_cast<std::size_t>(-1);

  // Guards the decoding state below and the read positions inside files_. toc_ and text_ are const
  // and are read without it.
  std::mutex mutex_;
  std::vector<SoundFile> files_;
  const CdToc toc_;
  const CdText text_;
  // Where decoding stands: the next disc frame of file_ that comes out.
  std::size_t file_ = kNoFile;
  std::uint64_t frame_ = 0;
  std::unique_ptr<Resampler> resampler_;
  bool inputEnded_ = false;
  std::uint64_t skip_ = 0;  // converted frames still to throw away after a seek
  std::vector<std::int16_t> shorts_;
  std::vector<float> floats_, stereo_;
};

}  // namespace

// --- laying them on the disc ------------------------------------------------------------

unsigned OpenSoundFileDisc(const std::string& cuePath, const CueSheet& sheet, std::shared_ptr<CdSectorSource>& disc,
                           std::string& why) {
  // Cleared first, so every failing return leaves disc null; files already opened are closed when
  // the vector goes.
  disc.reset();
  std::vector<SoundFile> files(sheet.files.size());
  std::uint64_t sectors = 0;
  for (std::size_t f = 0; f < files.size(); ++f) {
    if (unsigned code = OpenSoundFile(cuePath, sheet.files[f], files[f], why)) return code;
    // Both values are capped one above the limit so that they fit 32 bits. A capped value still
    // takes the sum over the limit, and the check after the loop refuses the disc.
    files[f].firstSector = static_cast<std::int32_t>(std::min(sectors, kCdMaxSectors + 1));
    files[f].sectors = static_cast<std::int32_t>(std::min<std::uint64_t>(
        (files[f].discFrames + kCdFramesPerSector - 1) / kCdFramesPerSector, kCdMaxSectors + 1));
    sectors += static_cast<std::uint64_t>(files[f].sectors);
  }
  if (sectors > kCdMaxSectors) {
    why = "the sound files of " + cuePath + " last " + std::to_string(sectors / 75 / 60) + " minutes, more than a disc";
    return MCIERR_FILE_CORRUPT;
  }
  CdToc toc;
  for (const CueTrack& track : sheet.tracks) {
    const SoundFile& file = files[track.file];
    // INDEX 00 may lie exactly at its file's end, but a track's start needs a sector of sound
    // after it. In a file of 750 sectors, index0 750 passes and start 750 is refused.
    const bool index0Beyond = track.hasIndex0 && std::int64_t{track.index0} > files[track.index0File].sectors;
    if (std::int64_t{track.start} >= file.sectors || index0Beyond) {
      const SoundFile& named = index0Beyond ? files[track.index0File] : file;
      why = "track " + std::to_string(track.number) + " of " + cuePath + " starts at " +
            Place(index0Beyond ? track.index0 : track.start) + " of " + named.path + ", which lasts only " +
            Place(static_cast<std::uint32_t>(named.sectors));
      return MCIERR_FILE_CORRUPT;
    }
    // From a place in the file to a place on the disc: start 150 in a file that begins at sector
    // 1000 is sector 1150.
    toc.tracks.push_back({track.number, file.firstSector + static_cast<std::int32_t>(track.start), true});
  }
  toc.leadout = static_cast<std::int32_t>(sectors);
  if (!CdTocIsSound(toc)) {
    why = "the cue sheet " + cuePath + " gives no table of contents a disc can have";
    return MCIERR_FILE_CORRUPT;
  }
  // Taken before files is moved into the disc, since the message below still needs the number.
  const std::size_t count = files.size();
  disc = std::make_shared<SoundFileDisc>(std::move(files), std::move(toc), CueSheetText(sheet));
  why = "the disc image " + cuePath + " (" + std::to_string(sheet.tracks.size()) + " tracks in " +
        std::to_string(count) + (count == 1 ? " sound file)" : " sound files)");
  return 0;
}
