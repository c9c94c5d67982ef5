// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The faceplates of the rack's units, one file each.

#include <QImage>

namespace skingen {

void DrawMixerPanel(QImage& image, int);
void DrawMidiPanel(QImage& image, int);
void DrawWavePanel(QImage& image, int);
void DrawCdPanel(QImage& image, int);
void DrawFooterPanel(QImage& image, int);

}  // namespace skingen
