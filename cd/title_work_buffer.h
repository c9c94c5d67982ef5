// SPDX-License-Identifier: GPL-3.0-or-later
// The editors' work buffer: one text buffer shared by the program list
// editor, the title editor and the track description dialog. It is obtained
// when the program list editor opens, grown whenever a longer text must fit
// (its old contents are not kept), and released when that editor closes.
// A request the memory cannot meet fails and leaves the buffer as it was.
//
// Thread: UI thread.
#pragma once

#include <cstddef>

struct TitleWorkBuffer {
  char* text = nullptr;
  int size = 0;  // characters, the terminating NUL included
};

// A buffer of size characters holding an empty text.
bool ObtainWorkBuffer(TitleWorkBuffer& buffer, int size);
// Room for size characters: the buffer as it is when it is large enough,
// else a larger one (holding an empty text).
bool FitWorkBuffer(TitleWorkBuffer& buffer, int size);
void ReleaseWorkBuffer(TitleWorkBuffer& buffer);

// For tests: requests for more than limit characters fail, as they would
// with the memory used up; 0 lifts the limit.
void SetWorkBufferLimit(int limit);
