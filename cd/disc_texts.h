// The disc title and track descriptions as the display and the editors show
// them: while the disc is known, those of its section of the disc title
// file; where the disc is not known, or its section holds a text blank or
// not at all, the CD-Text suggestion (none for a disc without CD-Text).
//
// Thread: UI thread.
#pragma once

#include <string>

std::string ShownDiscTitle(const char* discId, bool known);
std::string ShownTrackText(const char* discId, bool known, int track);
