// The libraries under the media devices write nothing of their own to
// standard error: libmpg123 (through libsndfile, for MP3 files), libinstpatch
// (through FluidSynth, for SoundFonts it tries as DLS) and libcdio. What
// matters reaches the user through the devices' error codes and details; the
// last message GLib would have printed is kept for them.
//
// Thread: any; QuietMediaLibraries is idempotent.
#pragma once

#include <string>

void QuietMediaLibraries();

// The latest message libinstpatch (or another GLib user) logged, and forgets it.
std::string TakeLibraryMessage();
