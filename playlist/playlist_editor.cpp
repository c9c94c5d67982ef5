// The playlist editor. Its behaviour comes with the playlists; until then the
// command opens nothing.
#include "playlist/playlist_editor.h"

WindowHandle PlaylistDialog = nullptr;
unsigned PlaylistTarget = 0;

LResult ShowPlaylistEditor(WindowHandle, unsigned, WParam, LParam) { return 0; }
