// The pair of files libcdio reads a disc image through.
//
// libcdio reads the sectors from the file named like the cue sheet with
// ".bin", whatever the sheet's FILE line says, and fails on a CDTEXTFILE that
// is missing. So an image is always opened through a private pair: a plain
// cue sheet written from the one already checked, and beside it a link named
// to match that leads to the image's real sector file. The pair lives in a
// fresh directory of its own under $TMPDIR (else /tmp), readable by its owner
// only, and is removed when the last holder lets it go.
//
// Thread: any; one holder at a time (a CdDisc keeps it alive).
#pragma once

#include <memory>
#include <string>

#include "platform/media/cd_cue_sheet.h"

class DiscImagePair {
 public:
  // Writes the pair for sheet whose sectors are in binPath (an absolute path).
  // Null and why when the directory or its files cannot be made.
  static std::shared_ptr<DiscImagePair> Make(const CueSheet& sheet, const std::string& binPath, std::string& error);
  ~DiscImagePair();
  DiscImagePair(const DiscImagePair&) = delete;
  DiscImagePair& operator=(const DiscImagePair&) = delete;

  const std::string& CuePath() const { return cue_; }

 private:
  explicit DiscImagePair(std::string directory);

  std::string directory_;
  std::string cue_;
  std::string bin_;
};
