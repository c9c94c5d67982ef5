// SPDX-License-Identifier: GPL-3.0-or-later
// The records, constants and result codes of the mixer interface (mixer.h).
//
// A mixer device has destination lines (where sound goes: the speakers, the
// wave input) and source lines feeding each destination; each line carries
// controls (a volume fader, a mute switch, a recording-source list). A caller
// finds a line by its component type, a control by its type, and then reads
// or writes the control's values ("details"), one value per channel and item.
//
// The numbers are this platform's own; only their meaning follows the mixer
// interface the program was designed for, except for the component-type and
// control-type values, which the program's control map names.
//
// Every record is plain data owned by the caller: the calls fill what the
// caller hands them and keep no pointer to it.
#pragma once

#include <cstdint>

using MmResult = std::uint32_t;

// Results of every mixer call:
// ERROR        the device failed in a way no other code names;
// BADDEVICEID  no mixer device with that index or identifier;
// INVALHANDLE  not a handle mixerOpen returned, or one already closed;
// INVALFLAG    a flag bit the call does not know, or a missing query or object kind;
// INVALPARAM   a null pointer, a wrong cbStruct or record size, a channel or item count that does not fit;
// INVALLINE    no line with that destination, source, identifier or component type;
// INVALCONTROL no control with that identifier, or of that type on the line;
// INVALVALUE   a value outside the control's bounds, or a selection the list cannot take.
inline constexpr MmResult MMSYSERR_NOERROR = 0;
inline constexpr MmResult MMSYSERR_ERROR = 1;
inline constexpr MmResult MMSYSERR_BADDEVICEID = 2;
inline constexpr MmResult MMSYSERR_INVALHANDLE = 3;
inline constexpr MmResult MMSYSERR_INVALFLAG = 4;
inline constexpr MmResult MMSYSERR_INVALPARAM = 5;
inline constexpr MmResult MMSYSERR_NOMEM = 6;
inline constexpr MmResult MIXERR_INVALLINE = 16;
inline constexpr MmResult MIXERR_INVALCONTROL = 17;
inline constexpr MmResult MIXERR_INVALVALUE = 18;

// Object kind of the first argument of every query: MIXER for a device index
// (0 .. mixerGetNumDevs() - 1), HMIXER for a handle from mixerOpen. Exactly
// one must be given; neither is zero, so a call that forgets to say what it
// passes fails instead of reading a handle as a device index.
inline constexpr std::uint32_t MIXER_OBJECTF_MIXER = 0x01000000u;
inline constexpr std::uint32_t MIXER_OBJECTF_HMIXER = 0x02000000u;
inline constexpr std::uint32_t MIXER_OBJECTF_TYPEMASK = 0x0F000000u;

// mixerOpen's callback kind: none, or MM_MIXM_CONTROL_CHANGE to the window given.
inline constexpr std::uint32_t CALLBACK_NULL = 0x00000000u;
inline constexpr std::uint32_t CALLBACK_WINDOW = 0x00010000u;
inline constexpr std::uint32_t CALLBACK_TYPEMASK = 0x000F0000u;

// mixerGetLineInfo queries, by the member named: DESTINATION by dwDestination,
// SOURCE by dwDestination and dwSource, LINEID by dwLineID, COMPONENTTYPE by
// dwComponentType (the first such line, each destination before its sources).
inline constexpr std::uint32_t MIXER_GETLINEINFOF_DESTINATION = 0x1u;
inline constexpr std::uint32_t MIXER_GETLINEINFOF_SOURCE = 0x2u;
inline constexpr std::uint32_t MIXER_GETLINEINFOF_LINEID = 0x3u;
inline constexpr std::uint32_t MIXER_GETLINEINFOF_COMPONENTTYPE = 0x4u;
inline constexpr std::uint32_t MIXER_GETLINEINFOF_QUERYMASK = 0xFu;

// mixerGetLineControls queries: ALL the controls of dwLineID (cControls must
// be the line's cControls); ONEBYID the control dwControlID (dwLineID is
// filled in); ONEBYTYPE the control of type dwControlType on dwLineID
// (dwControlID is filled in).
inline constexpr std::uint32_t MIXER_GETLINECONTROLSF_ALL = 0x1u;
inline constexpr std::uint32_t MIXER_GETLINECONTROLSF_ONEBYID = 0x2u;
inline constexpr std::uint32_t MIXER_GETLINECONTROLSF_ONEBYTYPE = 0x3u;
inline constexpr std::uint32_t MIXER_GETLINECONTROLSF_QUERYMASK = 0xFu;

// Control details queries: VALUE transfers MixerControlDetailsUnsigned or
// MixerControlDetailsBoolean records, LISTTEXT (reading a list only)
// MixerControlDetailsListText records, one per channel and item.
inline constexpr std::uint32_t MIXER_GETCONTROLDETAILSF_VALUE = 0x1u;
inline constexpr std::uint32_t MIXER_GETCONTROLDETAILSF_LISTTEXT = 0x2u;
inline constexpr std::uint32_t MIXER_GETCONTROLDETAILSF_QUERYMASK = 0xFu;
inline constexpr std::uint32_t MIXER_SETCONTROLDETAILSF_VALUE = 0x1u;
inline constexpr std::uint32_t MIXER_SETCONTROLDETAILSF_QUERYMASK = 0xFu;

// Line component types.
inline constexpr std::uint32_t MIXERLINE_COMPONENTTYPE_DST_SPEAKERS = 0x0004u;
inline constexpr std::uint32_t MIXERLINE_COMPONENTTYPE_DST_WAVEIN = 0x0007u;
inline constexpr std::uint32_t MIXERLINE_COMPONENTTYPE_SRC_LINE = 0x1002u;
inline constexpr std::uint32_t MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE = 0x1003u;
inline constexpr std::uint32_t MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER = 0x1004u;
inline constexpr std::uint32_t MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC = 0x1005u;
inline constexpr std::uint32_t MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT = 0x1008u;
inline constexpr std::uint32_t MIXERLINE_COMPONENTTYPE_SRC_AUXILIARY = 0x1009u;

// Control types: a mute switch (boolean); a volume fader (unsigned, within
// Bounds); a multiplexer (a list with exactly one item selected); a
// mixer-type list (any items selected).
inline constexpr std::uint32_t MIXERCONTROL_CONTROLTYPE_MUTE = 0x20010002u;
inline constexpr std::uint32_t MIXERCONTROL_CONTROLTYPE_VOLUME = 0x50030001u;
inline constexpr std::uint32_t MIXERCONTROL_CONTROLTYPE_MUX = 0x70010001u;
inline constexpr std::uint32_t MIXERCONTROL_CONTROLTYPE_MIXER = 0x71010001u;

// MixerLine::fdwLine: SOURCE marks a source line (else it is a destination).
inline constexpr std::uint32_t MIXERLINE_LINEF_ACTIVE = 0x1u;
inline constexpr std::uint32_t MIXERLINE_LINEF_SOURCE = 0x2u;

// MixerControl::fdwControl: UNIFORM, one value acts on every channel of the
// line; MULTIPLE, cMultipleItems values per channel (the lists).
inline constexpr std::uint32_t MIXERCONTROL_CONTROLF_UNIFORM = 0x1u;
inline constexpr std::uint32_t MIXERCONTROL_CONTROLF_MULTIPLE = 0x2u;

inline constexpr std::uint32_t MIXER_SHORT_NAME_CHARS = 16;
inline constexpr std::uint32_t MIXER_LONG_NAME_CHARS = 64;

// A line. In: cbStruct = sizeof(MixerLine) and the members the query names.
struct MixerLine {
  std::uint32_t cbStruct;
  std::uint32_t dwDestination;  // index of the destination (of its own, for a destination line)
  std::uint32_t dwSource;       // index among the destination's sources (0 for a destination)
  std::uint32_t dwLineID;
  std::uint32_t fdwLine;
  std::uint32_t dwComponentType;
  std::uint32_t cChannels;     // 1 mono, 2 stereo
  std::uint32_t cConnections;  // sources of a destination; 0 for a source
  std::uint32_t cControls;
  char szShortName[MIXER_SHORT_NAME_CHARS];  // NUL-ended
  char szName[MIXER_LONG_NAME_CHARS];        // NUL-ended
};

struct MixerBounds {
  std::uint32_t dwMinimum;
  std::uint32_t dwMaximum;
};

struct MixerMetrics {
  std::uint32_t cSteps;  // steps a fader can take between its bounds; 0 for switches and lists
};

// A control, as mixerGetLineControls fills it (cbStruct included).
struct MixerControl {
  std::uint32_t cbStruct;
  std::uint32_t dwControlID;  // never 0, so a zeroed record matches no control
  std::uint32_t dwControlType;
  std::uint32_t fdwControl;
  std::uint32_t cMultipleItems;  // items of a list; 0 otherwise
  char szShortName[MIXER_SHORT_NAME_CHARS];
  char szName[MIXER_LONG_NAME_CHARS];
  MixerBounds Bounds;
  MixerMetrics Metrics;
};

// In: cbStruct = sizeof(MixerLineControls), cbmxctrl = sizeof(MixerControl),
// pamxctrl pointing at cControls records, and what the query names:
// dwLineID (ALL, ONEBYTYPE), dwControlType (ONEBYTYPE), dwControlID (ONEBYID).
struct MixerLineControls {
  std::uint32_t cbStruct;
  std::uint32_t dwLineID;
  std::uint32_t dwControlID;
  std::uint32_t dwControlType;
  std::uint32_t cControls;
  std::uint32_t cbmxctrl;
  MixerControl* pamxctrl;
};

// In: cbStruct = sizeof(MixerControlDetails); cChannels 1 (one value for every
// channel) or the line's cChannels; cMultipleItems the control's (0 for
// faders and switches); cbDetails the size of one detail record; paDetails
// pointing at cChannels * max(1, cMultipleItems) of them, the items of the
// first channel first.
struct MixerControlDetails {
  std::uint32_t cbStruct;
  std::uint32_t dwControlID;
  std::uint32_t cChannels;
  std::uint32_t cMultipleItems;
  std::uint32_t cbDetails;
  void* paDetails;
};

struct MixerControlDetailsUnsigned {
  std::uint32_t dwValue;
};

struct MixerControlDetailsBoolean {
  std::int32_t fValue;  // 0 or 1 when read; any non-zero value sets
};

// An item of a list: the source line it selects and its name.
struct MixerControlDetailsListText {
  std::uint32_t dwParam1;  // the item's line identifier
  std::uint32_t dwParam2;  // the item's line component type
  char szName[MIXER_LONG_NAME_CHARS];
};
