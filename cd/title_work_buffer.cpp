// SPDX-License-Identifier: GPL-3.0-or-later
#include "cd/title_work_buffer.h"

#include <cstdlib>

namespace {

// Allocates, grows and frees the editors' text buffer, with a test limit that Allocate checks on
// each request.
int limitForTests = 0;

char* Allocate(int size) {
  if (size <= 0 || (limitForTests > 0 && size > limitForTests)) return nullptr;
  return static_cast<char*>(std::malloc(static_cast<std::size_t>(size)));
}

}  // namespace

bool ObtainWorkBuffer(TitleWorkBuffer& buffer, int size) {
  // The old memory goes first, so a failed request here leaves the buffer empty.
  ReleaseWorkBuffer(buffer);
  char* text = Allocate(size);
  if (text == nullptr) return false;
  text[0] = '\0';
  buffer = {text, size};
  return true;
}

bool FitWorkBuffer(TitleWorkBuffer& buffer, int size) {
  if (buffer.text != nullptr && buffer.size >= size) return true;
  // Allocating before freeing keeps the old text usable on failure; on success, pointers into it
  // are no longer valid.
  char* text = Allocate(size);
  if (text == nullptr) return false;
  text[0] = '\0';
  std::free(buffer.text);
  buffer = {text, size};
  return true;
}

void ReleaseWorkBuffer(TitleWorkBuffer& buffer) {
  std::free(buffer.text);
  buffer = {};
}

void SetWorkBufferLimit(int limit) { limitForTests = limit; }
