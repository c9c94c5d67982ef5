#include "shell/file_drop.h"

#include <string>
#include <vector>

#include "midi/midi_deck.h"
#include "platform/window/drop_files.h"
#include "playlist/m3u_list.h"
#include "rack/rack_state.h"
#include "shell/media_keys.h"
#include "shell/open_media.h"
#include "shell/rack_panels.h"
#include "wave/wave_commands.h"

// The MIDI deck has one place for a file, wherever on its panel it lands.
void DropOnMidiPanel(int, int, const std::string& path) {
  if (IsM3uFileName(path)) {
    OpenFileOnMidiDeck(path);
  } else {
    OpenDroppedMidiFile(path);
  }
}

// A playlist becomes the current list of the deck it lands on.
void DropOnWaveDecks(int x, int y, const std::string& path) {
  if (IsM3uFileName(path)) {
    OpenFileOnWaveDeck(WaveDeckAt(x, y), path);
  } else {
    DropOnWavePanel(x, y, path);
  }
}

LResult OnDropFiles(WindowHandle, unsigned, WParam wParam, LParam) {
  auto drop = reinterpret_cast<DropHandle>(wParam);
  const std::vector<std::string> files = DroppedFiles(drop);
  Point point;
  const bool placed = DragQueryPoint(drop, &point);
  DragFinish(drop);
  if (files.empty() || !placed || point.x < 0 || point.x >= kPanelWidth) {
    return 0;
  }
  for (const PanelParts& target : kRackPanelParts) {
    const int top = PanelTop(target.panel);
    if (target.takeDrop != nullptr && PanelShown(target.panel) && point.y >= top &&
        point.y < top + PanelHeight(target.panel)) {
      // A deck holds one file: the first of several is the one taken.
      NoteDropOnPanel(target.panel);
      target.takeDrop(point.x, point.y - top, files.front());
      return 0;
    }
  }
  return 0;
}
