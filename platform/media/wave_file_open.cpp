// SPDX-License-Identifier: GPL-3.0-or-later
#include <unistd.h>

#include <cerrno>

#include "platform/mci/mci_error_detail.h"
#include "platform/mci/mci_errors.h"
#include "platform/media/media_file.h"
#include "platform/media/wave_file.h"

// ChooseFormat also calls this, to see whether a file's own subtype still matches the element's
// encoding, so a change here alters what saves write. 16-bit PCM is covered by the default.
SampleEncoding EncodingOfSubtype(int format) {
  switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
      return SampleEncoding::Unsigned8;
    case SF_FORMAT_PCM_24:
      return SampleEncoding::Signed24;
    case SF_FORMAT_PCM_32:
      return SampleEncoding::Signed32;
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
      return SampleEncoding::Float32;
    default:
      return SampleEncoding::Signed16;
  }
}

unsigned OpenWaveFile(const std::string& path, std::unique_ptr<WaveElement>& element) {
  int fd = -1;
  std::uint64_t size = 0;
  if (const unsigned error = OpenMediaFileForReading(path, &fd, &size); error != 0) return error;

  SF_INFO info{};
  SNDFILE* file = sf_open_fd(fd, SFM_READ, &info, SF_FALSE);
  if (file == nullptr) {
    // With no handle to ask, a null argument makes libsndfile report why the last open failed.
    SetMciErrorDetail(path + ": " + sf_strerror(nullptr));
    close(fd);
    return MCIERR_FILE_CORRUPT;
  }
  // Elements are read from any frame, so the file must be seekable, and the transport divides by
  // the sample rate.
  if (info.channels <= 0 || info.samplerate <= 0 || info.frames < 0 || !info.seekable) {
    sf_close(file);
    close(fd);
    return MCIERR_FILE_CORRUPT;
  }
  WaveFormat format;
  format.channels = static_cast<unsigned>(info.channels);
  format.samplesPerSec = static_cast<unsigned>(info.samplerate);
  format.encoding = EncodingOfSubtype(info.format);
  // From here the element owns file and fd; the failure paths above close them and leave element
  // unchanged.
  element = std::make_unique<FileWaveElement>(file, fd, info, format);
  return 0;
}
