// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The colours of the rack's design language, shared by every panel and key.

#include <QColor>

namespace skingen::palette {

// Fixes the shared colours as inline constants, one object of each for the whole program. Pairs
// named top and bottom are the ends of a vertical blend.
inline const QColor kMetalTop(70, 72, 77);
inline const QColor kMetalBottom(46, 48, 52);
inline const QColor kEar(40, 41, 45);
inline const QColor kWell(11, 11, 13);
inline const QColor kGlass(0, 0, 0);
inline const QColor kBezel(24, 25, 28);
inline const QColor kDoor(30, 31, 35);

inline const QColor kPrint(205, 208, 213);
inline const QColor kPrintDim(150, 153, 160);
inline const QColor kPrintAccent(224, 68, 52);

// The full cyan marks what is lit; the two after it are darker steps of nearly the same hue.
inline const QColor kCyan(0, 255, 255);
inline const QColor kCyanPrint(0, 200, 212);
inline const QColor kCyanGhost(0, 40, 46);
inline const QColor kYellow(255, 255, 0);
inline const QColor kGridLine(30, 44, 56);

// A raised key is lighter at the top; the pressed pair is darker there, so the key looks sunk.
inline const QColor kKeyTop(84, 86, 92);
inline const QColor kKeyBottom(52, 54, 59);
inline const QColor kKeyDownTop(34, 35, 38);
inline const QColor kKeyDownBottom(50, 52, 56);
inline const QColor kKeyPrint(222, 224, 228);
inline const QColor kKeyPrintDown(176, 178, 183);
inline const QColor kRecordRed(222, 36, 30);

}  // namespace skingen::palette
