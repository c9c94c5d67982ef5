// The playlist editor. Its behaviour comes with the playlists; until then the
// command opens nothing.
#include "playlist/playlist_editor.h"

PlaylistEditorState Playlist;

void ResetPlaylistEditor() { Playlist = PlaylistEditorState{}; }

LResult ShowPlaylistEditor(WindowHandle, unsigned, WParam, LParam) { return 0; }
