// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/drop_files.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "platform/window/framebuffer_widget.h"
#include "platform/window/internal/framebuffer_window.h"
#include "platform/window/internal/window_object.h"

// Keeps the paths and landing point of a file drop behind an opaque handle, and switches drop
// acceptance for a top-level window. CreateDrop allocates the record and enters it in the
// LiveDrops set; the query functions look a handle up there before reading it, and DragFinish
// takes it out and frees it. The set is plain shared state without a lock, so the calls belong on
// one thread.
struct DropObject {
  std::vector<std::string> paths;
  Point point;
};

namespace {

// Live drops, so that a handle already finished is recognised.
std::set<DropObject*>& LiveDrops() {
  static std::set<DropObject*> drops;
  return drops;
}

// Compares the pointer value only and never reads through it, so a finished or null handle can be
// asked about.
DropObject* LiveDrop(DropHandle drop) { return LiveDrops().count(drop) != 0 ? drop : nullptr; }

}  // namespace

bool DragAcceptFiles(WindowHandle handle, bool accept) {
  auto* window = dynamic_cast<FramebufferWindow*>(window_internal::FromHandle(handle));
  if (window == nullptr || window->parent != nullptr || window->widget == nullptr) {
    return false;
  }
  window->widget->setAcceptDrops(accept);
  return true;
}

DropHandle CreateDrop(const std::vector<std::string>& paths, Point point) {
  auto* drop = new DropObject{paths, point};
  LiveDrops().insert(drop);
  return drop;
}

unsigned DragQueryFile(DropHandle handle, unsigned index, char* buffer, unsigned size) {
  const DropObject* drop = LiveDrop(handle);
  if (drop == nullptr) {
    return 0;
  }
  if (index == kDropFileCount) {
    return static_cast<unsigned>(drop->paths.size());
  }
  if (index >= drop->paths.size()) {
    return 0;
  }
  const std::string& path = drop->paths[index];
  if (buffer != nullptr && size > 0) {
    // One byte is kept for the NUL: "abcdef" with size 4 copies "abc", and the function still
    // returns 6.
    const std::size_t n = std::min<std::size_t>(path.size(), size - 1);
    std::memcpy(buffer, path.data(), n);
    buffer[n] = '\0';
  }
  return static_cast<unsigned>(path.size());
}

std::vector<std::string> DroppedFiles(DropHandle handle) {
  const DropObject* drop = LiveDrop(handle);
  return drop != nullptr ? drop->paths : std::vector<std::string>{};
}

bool DragQueryPoint(DropHandle handle, Point* point) {
  const DropObject* drop = LiveDrop(handle);
  if (drop == nullptr || point == nullptr) {
    return false;
  }
  *point = drop->point;
  return true;
}

void DragFinish(DropHandle handle) {
  if (DropObject* drop = LiveDrop(handle); drop != nullptr) {
    LiveDrops().erase(drop);
    delete drop;
  }
}
