// SPDX-License-Identifier: GPL-3.0-or-later
// The words of media control commands: verbs, keywords with values, and the
// items that status, capability and info ask about.
//
// The grammar is one for all device types; each device carries out what it
// supports and answers MCIERR_UNSUPPORTED for the rest. Adding a keyword or an
// item is a row in a table of mci_grammar.cpp plus its enum entry.
//
// Thread: any; the tables are constant.
#pragma once

#include <cstdint>
#include <string_view>

enum class MciVerb {
  Open,
  Close,
  Play,
  Record,
  Pause,
  Resume,
  Stop,
  Seek,
  Status,
  Set,
  Cue,
  Save,
  Capability,
  Info,
  Count
};

// What a successful command does to a notice still pending on its device.
enum class MciNoticeEffect {
  None,        // nothing, unless the command itself asks for a notice (it then supersedes)
  Supersede,   // the pending notice arrives as superseded
  Abort,       // the pending notice arrives as aborted
  DeviceOwned  // the device handles it: the command starts something that ends later
};

enum class MciKeyword {
  Notify,
  Wait,
  From,
  To,
  ToStart,
  ToEnd,
  Type,
  Alias,
  Buffer,
  Shareable,
  Input,
  Output,
  Insert,
  Overwrite,
  TimeFormat,
  DoorOpen,
  DoorClosed,
  AudioAllOn,
  AudioAllOff,
  Channels,
  SamplesPerSec,
  BytesPerSec,
  BitsPerSample,
  Alignment,
  FormatTag,
  Track,
  Count
};
static_assert(static_cast<int>(MciKeyword::Count) <= 64, "keywords are kept in a 64-bit set");

enum class MciItem {
  None,
  Position,
  Length,
  Mode,
  Ready,
  TimeFormat,
  MediaPresent,
  NumberOfTracks,
  CurrentTrack,
  StartPosition,
  Channels,
  SamplesPerSec,
  BytesPerSec,
  BitsPerSample,
  Alignment,
  FormatTag,
  Level,
  Tempo,
  Division,
  Port,
  CanEject,
  CanPlay,
  CanRecord,
  CanSave,
  CompoundDevice,
  DeviceType,
  HasAudio,
  HasVideo,
  UsesFiles,
  Title,      // info: CD-Text of the disc, or of a track with "track n"
  Performer,  // info: likewise
  Product,
  File,
  Type,
  Input,
  Recovery,  // info of waveaudio: the recovery file of the unsaved take, empty when it has none
  Count
};

// How the word or words after a keyword are read.
enum class MciValueKind {
  Flag,      // no value
  Number,    // a decimal number that fits 32 bits
  Position,  // one to four decimal numbers joined by colons (a time in any format)
  Word       // one word, quoted or not
};

// What a verb takes after its device name.
enum class MciPositional {
  None,
  FileName  // an optional file name (save): the first word that is quoted or is no keyword
};

struct MciVerbRule {
  const char* name;
  MciVerb verb;
  MciNoticeEffect noticeEffect;
  MciPositional positional;
  bool takesItem;  // status, capability, info ask about one item
  bool allowsAll;  // "all" may stand for every open device
};

struct MciKeywordRule {
  const char* phrase;  // one or more words separated by one blank
  MciKeyword keyword;
  MciValueKind kind;
  std::uint32_t verbs;  // bit (1 << MciVerb) for each verb that takes it
};

struct MciItemRule {
  const char* phrase;
  MciItem item;
  std::uint32_t verbs;
};

// The rule of a verb, or nullptr. Letter case is ignored.
const MciVerbRule* FindMciVerb(std::string_view word);
const MciVerbRule& MciVerbRuleOf(MciVerb verb);

// Every keyword and item rule, in table order.
const MciKeywordRule* MciKeywordRules(std::size_t& count);
const MciItemRule* MciItemRules(std::size_t& count);

// Pairs of keywords that exclude each other within one command.
struct MciKeywordConflict {
  MciKeyword first;
  MciKeyword second;
};
const MciKeywordConflict* MciKeywordConflicts(std::size_t& count);

// The phrase of a keyword or item (for messages and for building commands).
const char* MciKeywordPhrase(MciKeyword keyword);
const char* MciItemPhrase(MciItem item);

constexpr std::uint32_t MciVerbBit(MciVerb verb) { return 1u << static_cast<unsigned>(verb); }
