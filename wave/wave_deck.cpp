#include "wave/wave_deck.h"

WaveDeck Tape1 = {1, "", "tape1", 0, {132, 58, 126, 43}, {139, 111, 113, 3}, 0, 0, 0, 0, 0, 0, 0, 0, Stopped, 0, 0, 0, 0, 0, 0};
WaveDeck Tape2 = {2, "", "tape2", 0, {271, 58, 126, 43}, {277, 111, 113, 3}, 0, 0, 0, 0, 0, 0, 0, 0, Stopped, 0, 0, 0, 0, 0, 0};

int SelectedWaveDeck = 1;
int RecordStandby = 0;
int WavePlaylistIndex = 0;
int WavePlaylistTotal = 0;
