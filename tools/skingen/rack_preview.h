// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A picture of the whole rack as the program shows it, put together from the
// generated PNG files: every unit, every key's up face at its place, the logo
// and the live pieces in a resting or a playing state. For looking at the
// skin only; the program composes its window itself.

#include <QImage>
#include <QString>

namespace skingen {

enum class PreviewState { Resting, Playing };

// Empty image when a bitmap file is missing.
QImage ComposeRackPreview(const QString& bitmapDir, PreviewState state);

}  // namespace skingen
