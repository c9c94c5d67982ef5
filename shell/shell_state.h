// The shell's program-wide state: the main window, the panel switches, the
// drawing objects every panel shares, and the settings file's place.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/window/gdi.h"
#include "platform/window/window.h"

extern WindowHandle MainWindow;

// 1 while the panel is shown.
extern int MidiOn;
extern int WaveOn;
extern int CDAudioOn;

// The result of SetTimer for timer 100; non-zero while the timer runs.
extern std::uintptr_t RackTimer;

// The one memory context every bitmap is copied through, and the four fonts.
extern DcHandle MemoryDC;
extern GdiHandle CdTrackFont;
extern GdiHandle CdTextFont;
extern GdiHandle WaveFont;
extern GdiHandle MidiFont;

constexpr unsigned kRackTimerId = 100;
constexpr unsigned kRackTimerPeriodMs = 200;
constexpr unsigned kStandbyTimerId = 101;
constexpr unsigned kRackAccelerators = 269;

constexpr const char* kRackClassName = "JovRack";
constexpr const char* kRackTitle = "JOV300 Sound Utility";

// The settings file: the configuration directory followed by "/jov.ini",
// built anew at every use. Cut to the buffer like every path the program builds.
void BuildSettingsPath(char* buffer, std::size_t size);

// Reads a yes/no switch: the text, upper-cased, is exactly "YES".
bool ReadYesSwitch(const char* section, const char* key, const char* defaultValue);
