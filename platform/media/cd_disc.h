// SPDX-License-Identifier: GPL-3.0-or-later
// A disc to read: its table of contents and its raw audio sectors.
//
// CdSectorSource is what the reader needs; CdDisc is one over libcdio, for a
// real drive (a disc image is read by a source of its own, disc_image.h). Samples are 16-bit stereo at 44.1 kHz, in the
// byte order the source names (drives give little-endian; an image may hold
// either).
//
// Thread: ReadSectors may be called from any thread (the reader's); a CdDisc
// serializes its libcdio calls with a lock of its own. Toc() is fixed once
// made. A disc is shared: the device and its reader hold it, and it lets go of
// the drive or image when the last holder does.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/media/cd_text.h"
#include "platform/media/cd_toc.h"

// libcdio's handles, named here so that users of this header need not include libcdio.
typedef struct _CdIo CdIo_t;
typedef struct cdtext_s cdtext_t;

enum class CdByteOrder { LittleEndian, BigEndian };

class CdSectorSource {
 public:
  virtual ~CdSectorSource() = default;
  virtual const CdToc& Toc() const = 0;
  virtual CdByteOrder ByteOrder() const = 0;
  // Reads count sectors from sector on into bytes (count * 2352 bytes); false
  // when the drive or image could not give them.
  virtual bool ReadSectors(std::int32_t sector, unsigned count, std::uint8_t* bytes) = 0;
  // The disc's CD-Text; none unless the source has some.
  virtual CdText Text() const { return {}; }
};

class CdDisc final : public CdSectorSource {
 public:
  // Reads the table of contents of handle, whose ownership it takes (it is
  // destroyed on failure too). keepAlive is held as long as the disc. False
  // and why when there is no sound table of contents (no disc in a drive, for
  // one).
  static bool Open(CdIo_t* handle, CdByteOrder order, std::shared_ptr<void> keepAlive, std::shared_ptr<CdDisc>& disc,
                   std::string& error);
  ~CdDisc() override;
  CdDisc(const CdDisc&) = delete;
  CdDisc& operator=(const CdDisc&) = delete;

  const CdToc& Toc() const override { return toc_; }
  CdByteOrder ByteOrder() const override { return order_; }
  bool ReadSectors(std::int32_t sector, unsigned count, std::uint8_t* bytes) override;
  // Read from the disc at the first call, which can take a drive a moment.
  CdText Text() const override;

 private:
  CdDisc(CdIo_t* handle, CdByteOrder order, std::shared_ptr<void> keepAlive, CdToc toc);

  mutable std::mutex mutex_;
  CdIo_t* handle_;
  const CdByteOrder order_;
  std::shared_ptr<void> keepAlive_;
  const CdToc toc_;
  mutable bool textRead_ = false;
  mutable CdText text_;
};

// The title and performer of the disc and of each track of toc that cdtext
// holds (null: none), in libcdio's first language block.
CdText CdTextFromCdio(const cdtext_t* cdtext, const CdToc& toc);

// Routes libcdio's messages nowhere: they are expected (a drive without a
// disc, an image's odd pregap) and every caller reports failures itself.
// Thread: any; idempotent.
void QuietCdioLog();
