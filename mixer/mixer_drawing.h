// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing of the mixer panel's live parts (PaintMixerPanel and DrawRackLamps
// are in mixer_panel.h). Each call takes its own window context and loads
// and frees its bitmaps; a bitmap the resources lack is drawn as nothing.
#pragma once

void DrawChannelLabel(int channel, bool selected);
// Both bars of a stereo channel, the left bar only of a mono one.
void DrawChannelBars(int channel);
// The scale and the marker of the selected channel.
void DrawBalanceMarker();
