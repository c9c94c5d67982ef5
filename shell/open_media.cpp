#include "shell/open_media.h"

#include <string>

#include "midi/midi_deck.h"
#include "rack/command_ids.h"
#include "rack/media_open.h"
#include "wave/wave_commands.h"

LResult OpenMediaFile(WindowHandle, unsigned, WParam wParam, LParam) {
  const unsigned command = LowWord(wParam);
  std::string path;
  if (command == kMidiOpen) {
    if (ChooseMediaFile(kMidiFileFilter, path)) {
      OpenMidiDeckFile(path);
    }
  } else if (command == kTape1Open || command == kTape2Open) {
    if (ChooseMediaFile(kWaveFileFilter, path)) {
      OpenWaveDeckFile(command == kTape1Open ? Wave.tape1 : Wave.tape2, path);
    }
  }
  return 0;
}
