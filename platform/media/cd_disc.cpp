// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/media/cd_disc.h"

#include <cdio/cdio.h>
#include <cdio/cdtext.h>
#include <cdio/disc.h>
#include <cdio/logging.h>
#include <cdio/read.h>
#include <cdio/track.h>

#include <utility>

#include "platform/core/legacy_text.h"

namespace {

// Turns an open libcdio handle into a shared disc. Open reads the table of contents once, and a
// disc is made just when that table is sound. Afterwards ReadSectors and Text take turns on the
// handle under mutex_, while the table, being constant, is read without the lock.
void DropCdioMessage(cdio_log_level_t, const char[]) {}

bool ReadToc(CdIo_t* handle, CdToc& toc) {
  const track_t first = cdio_get_first_track_num(handle);
  const track_t count = cdio_get_num_tracks(handle);
  if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count == 0) return false;
  // The first track need not be number 1: first 3 with a count of 10 gives tracks 3 to 12.
  for (unsigned number = first; number < unsigned{first} + count; ++number) {
    const lsn_t start = cdio_get_track_lsn(handle, static_cast<track_t>(number));
    if (start == CDIO_INVALID_LSN) return false;
    const bool audio = cdio_get_track_format(handle, static_cast<track_t>(number)) == TRACK_FORMAT_AUDIO;
    toc.tracks.push_back({number, start, audio});
  }
  toc.leadout = cdio_get_track_lsn(handle, CDIO_CDROM_LEADOUT_TRACK);
  return toc.leadout != CDIO_INVALID_LSN && CdTocIsSound(toc);
}

std::string Field(const cdtext_t* cdtext, cdtext_field_t field, unsigned track) {
  const char* text = cdtext_get_const(cdtext, field, static_cast<track_t>(track));
  // libcdio converts to UTF-8; a disc it could not convert keeps its bytes.
  return text != nullptr ? TextAsUtf8(text) : "";
}

}  // namespace

CdText CdTextFromCdio(const cdtext_t* cdtext, const CdToc& toc) {
  CdText text;
  if (cdtext == nullptr) return text;
  // In libcdio's CD-Text, track 0 stands for the disc as a whole.
  text.disc = {Field(cdtext, CDTEXT_FIELD_TITLE, 0), Field(cdtext, CDTEXT_FIELD_PERFORMER, 0)};
  for (const CdTrack& track : toc.tracks) {
    CdTextFields fields{Field(cdtext, CDTEXT_FIELD_TITLE, track.number),
                        Field(cdtext, CDTEXT_FIELD_PERFORMER, track.number)};
    if (!fields.title.empty() || !fields.performer.empty()) text.tracks[track.number] = std::move(fields);
  }
  return text;
}

void QuietCdioLog() { cdio_log_set_handler(&DropCdioMessage); }

bool CdDisc::Open(CdIo_t* handle, CdByteOrder order, std::shared_ptr<void> keepAlive, std::shared_ptr<CdDisc>& disc,
                  std::string& error) {
  disc.reset();
  if (handle == nullptr) {
    error = "nothing to read";
    return false;
  }
  CdToc toc;
  if (!ReadToc(handle, toc)) {
    // No CdDisc owns the handle yet, so it is destroyed here; after a successful Open the
    // destructor does it.
    cdio_destroy(handle);
    error = "no readable table of contents";
    return false;
  }
  // The constructor is private, so std::make_shared could not call it.
  disc.reset(new CdDisc(handle, order, std::move(keepAlive), std::move(toc)));
  return true;
}

CdDisc::CdDisc(CdIo_t* handle, CdByteOrder order, std::shared_ptr<void> keepAlive, CdToc toc)
    : handle_(handle), order_(order), keepAlive_(std::move(keepAlive)), toc_(std::move(toc)) {}

CdDisc::~CdDisc() {
  // The image's files go after the handle that reads them.
  cdio_destroy(handle_);
  keepAlive_.reset();
}

bool CdDisc::ReadSectors(std::int32_t sector, unsigned count, std::uint8_t* bytes) {
  if (count == 0) return true;
  // The sum is made in 64 bits so that a large sector cannot overflow. The end may touch the
  // leadout: with a leadout of 20000, 10 sectors from 19990 pass and 11 are refused.
  if (sector < 0 || sector + static_cast<std::int64_t>(count) > toc_.leadout) return false;
  std::lock_guard lock(mutex_);
  return cdio_read_audio_sectors(handle_, bytes, sector, count) == DRIVER_OP_SUCCESS;
}

CdText CdDisc::Text() const {
  std::lock_guard lock(mutex_);
  if (!textRead_) {
    // libcdio keeps what it read with the handle, which frees it.
    text_ = CdTextFromCdio(cdio_get_cdtext(handle_), toc_);
    // Set even when the disc gave no text, so it is asked once. A sector read waits on the lock
    // meanwhile.
    textRead_ = true;
  }
  return text_;
}
