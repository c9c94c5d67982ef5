// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small printed symbols of the keys and panels: transport marks, arrows,
// power, note, speaker and the like, drawn by size around a centre point.

#include <QColor>
#include <QPainter>
#include <QPointF>

namespace skingen {

enum class Symbol {
  None,
  Play,
  Stop,
  Pause,
  PausePlay,
  Record,
  Rewind,
  Forward,
  PrevTrack,
  NextTrack,
  Eject,
  Up,
  Down,
  Left,
  Right,
  Plus,
  Minus,
  Power,
  Minimise,
  Note,
  Mute,
  Disc,
  Wave,
  Surround,
  Count
};

// `size` is the height of the symbol in pixels.
void DrawSymbol(QPainter& p, Symbol symbol, const QPointF& centre, double size, const QColor& colour);

}  // namespace skingen
