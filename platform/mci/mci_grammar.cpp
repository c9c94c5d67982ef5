// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/mci/mci_grammar.h"

#include <cassert>
#include <cstddef>
#include <iterator>

#include "platform/mci/mci_text.h"

namespace {

// Holds the command language as constant tables: the verbs, the keywords and items each verb
// takes, and the keyword pairs that exclude each other. Keyword and item rows name their verbs as
// a bit mask, so one row can serve several verbs. The verb, keyword and item tables are also
// indexed directly by their enum, which the compile-time checks protect. The functions at the end
// search these tables, index them or hand them out whole.
constexpr std::uint32_t Bit(MciVerb verb) { return MciVerbBit(verb); }
// One bit for each verb: with 14 verbs this is (1 << 14) - 1 = 0x3FFF. The shift needs fewer than
// 32 verbs to stay within 32 bits.
constexpr std::uint32_t kAllVerbs = (1u << static_cast<unsigned>(MciVerb::Count)) - 1u;
constexpr std::uint32_t kStatus = Bit(MciVerb::Status);
constexpr std::uint32_t kCapability = Bit(MciVerb::Capability);
constexpr std::uint32_t kInfo = Bit(MciVerb::Info);

using E = MciNoticeEffect;
using P = MciPositional;

// The effect column says what a verb does to a notice still pending on the device. Play, record
// and resume leave it to the driver, since they start something that ends later. "all" is allowed
// for close and stop only, and save alone takes a positional file name.
static constexpr MciVerbRule kVerbRules[] = {
    // name, verb, notice effect, positional, takes item, allows "all"
    {"open", MciVerb::Open, E::None, P::None, false, false},
    {"close", MciVerb::Close, E::Abort, P::None, false, true},
    {"play", MciVerb::Play, E::DeviceOwned, P::None, false, false},
    {"record", MciVerb::Record, E::DeviceOwned, P::None, false, false},
    {"pause", MciVerb::Pause, E::Abort, P::None, false, false},
    {"resume", MciVerb::Resume, E::DeviceOwned, P::None, false, false},
    {"stop", MciVerb::Stop, E::Abort, P::None, false, true},
    {"seek", MciVerb::Seek, E::Supersede, P::None, false, false},
    {"status", MciVerb::Status, E::None, P::None, true, false},
    {"set", MciVerb::Set, E::None, P::None, false, false},
    {"cue", MciVerb::Cue, E::None, P::None, false, false},
    {"save", MciVerb::Save, E::None, P::FileName, false, false},
    {"capability", MciVerb::Capability, E::None, P::None, true, false},
    {"info", MciVerb::Info, E::None, P::None, true, false},
};
static_assert(std::size(kVerbRules) == static_cast<std::size_t>(MciVerb::Count));

using K = MciValueKind;
constexpr std::uint32_t kPlayRecord = Bit(MciVerb::Play) | Bit(MciVerb::Record);
constexpr std::uint32_t kSet = Bit(MciVerb::Set);
constexpr std::uint32_t kOpen = Bit(MciVerb::Open);

// A phrase can be several words, and "to" also begins "to start" and "to end". For seek all three
// are allowed, so code matching words against these rows has to prefer the longer phrase.
// MciCommand keeps one bit per keyword in 64 bits, which limits the table to 64 rows.
static constexpr MciKeywordRule kKeywordRules[] = {
    {"notify", MciKeyword::Notify, K::Flag, kAllVerbs},
    {"wait", MciKeyword::Wait, K::Flag, kAllVerbs},
    {"from", MciKeyword::From, K::Position, kPlayRecord},
    {"to", MciKeyword::To, K::Position, kPlayRecord | Bit(MciVerb::Seek)},
    {"to start", MciKeyword::ToStart, K::Flag, Bit(MciVerb::Seek)},
    {"to end", MciKeyword::ToEnd, K::Flag, Bit(MciVerb::Seek)},
    {"type", MciKeyword::Type, K::Word, kOpen},
    {"alias", MciKeyword::Alias, K::Word, kOpen},
    {"buffer", MciKeyword::Buffer, K::Number, kOpen},
    {"shareable", MciKeyword::Shareable, K::Flag, kOpen},
    {"input", MciKeyword::Input, K::Flag, Bit(MciVerb::Cue)},
    {"output", MciKeyword::Output, K::Flag, Bit(MciVerb::Cue)},
    {"insert", MciKeyword::Insert, K::Flag, Bit(MciVerb::Record)},
    {"overwrite", MciKeyword::Overwrite, K::Flag, Bit(MciVerb::Record)},
    {"time format", MciKeyword::TimeFormat, K::Word, kSet},
    {"door open", MciKeyword::DoorOpen, K::Flag, kSet},
    {"door closed", MciKeyword::DoorClosed, K::Flag, kSet},
    {"audio all on", MciKeyword::AudioAllOn, K::Flag, kSet},
    {"audio all off", MciKeyword::AudioAllOff, K::Flag, kSet},
    {"channels", MciKeyword::Channels, K::Number, kSet},
    {"samplespersec", MciKeyword::SamplesPerSec, K::Number, kSet},
    {"bytespersec", MciKeyword::BytesPerSec, K::Number, kSet},
    {"bitspersample", MciKeyword::BitsPerSample, K::Number, kSet},
    {"alignment", MciKeyword::Alignment, K::Number, kSet},
    {"format tag", MciKeyword::FormatTag, K::Word, kSet},
    {"track", MciKeyword::Track, K::Number, kStatus | kInfo},
};
static_assert(std::size(kKeywordRules) == static_cast<std::size_t>(MciKeyword::Count));

// The None row keeps the indexes in step with the enum; its mask is 0, so it belongs to no verb. A
// phrase may also be a keyword: "channels" is an item of status here and a keyword with a number
// for set above.
static constexpr MciItemRule kItemRules[] = {
    {"", MciItem::None, 0},
    {"position", MciItem::Position, kStatus},
    {"length", MciItem::Length, kStatus},
    {"mode", MciItem::Mode, kStatus},
    {"ready", MciItem::Ready, kStatus},
    {"time format", MciItem::TimeFormat, kStatus},
    {"media present", MciItem::MediaPresent, kStatus},
    {"number of tracks", MciItem::NumberOfTracks, kStatus},
    {"current track", MciItem::CurrentTrack, kStatus},
    {"start position", MciItem::StartPosition, kStatus},
    {"channels", MciItem::Channels, kStatus},
    {"samplespersec", MciItem::SamplesPerSec, kStatus},
    {"bytespersec", MciItem::BytesPerSec, kStatus},
    {"bitspersample", MciItem::BitsPerSample, kStatus},
    {"alignment", MciItem::Alignment, kStatus},
    {"format tag", MciItem::FormatTag, kStatus},
    {"level", MciItem::Level, kStatus},
    {"tempo", MciItem::Tempo, kStatus},
    {"division", MciItem::Division, kStatus},
    {"port", MciItem::Port, kStatus},
    {"can eject", MciItem::CanEject, kCapability},
    {"can play", MciItem::CanPlay, kCapability},
    {"can record", MciItem::CanRecord, kCapability},
    {"can save", MciItem::CanSave, kCapability},
    {"compound device", MciItem::CompoundDevice, kCapability},
    {"device type", MciItem::DeviceType, kCapability},
    {"has audio", MciItem::HasAudio, kCapability},
    {"has video", MciItem::HasVideo, kCapability},
    {"uses files", MciItem::UsesFiles, kCapability},
    {"title", MciItem::Title, kInfo},
    {"performer", MciItem::Performer, kInfo},
    {"product", MciItem::Product, kInfo},
    {"file", MciItem::File, kInfo},
    {"type", MciItem::Type, kStatus},
    {"input", MciItem::Input, kInfo},
    {"recovery", MciItem::Recovery, kInfo},
};
static_assert(std::size(kItemRules) == static_cast<std::size_t>(MciItem::Count));

// Conflicts are pairs, so three keywords that exclude one another need three rows, as To, ToStart
// and ToEnd have. Each pair is listed in one order only.
static constexpr MciKeywordConflict kConflicts[] = {
    {MciKeyword::To, MciKeyword::ToStart},
    {MciKeyword::To, MciKeyword::ToEnd},
    {MciKeyword::ToStart, MciKeyword::ToEnd},
    {MciKeyword::Insert, MciKeyword::Overwrite},
    {MciKeyword::Input, MciKeyword::Output},
    {MciKeyword::DoorOpen, MciKeyword::DoorClosed},
    {MciKeyword::AudioAllOn, MciKeyword::AudioAllOff},
};

// The size checks would not notice swapped rows, which would make the lookups by enum return
// another verb's, keyword's or item's rule.
constexpr bool RowsInEnumOrder() {
  for (std::size_t i = 0; i < std::size(kVerbRules); ++i)
    if (static_cast<std::size_t>(kVerbRules[i].verb) != i) return false;
  for (std::size_t i = 0; i < std::size(kKeywordRules); ++i)
    if (static_cast<std::size_t>(kKeywordRules[i].keyword) != i) return false;
  for (std::size_t i = 0; i < std::size(kItemRules); ++i)
    if (static_cast<std::size_t>(kItemRules[i].item) != i) return false;
  return true;
}
static_assert(RowsInEnumOrder(), "rules are indexed by their enum");

}  // namespace

const MciVerbRule* FindMciVerb(std::string_view word) {
  for (const MciVerbRule& rule : kVerbRules) {
    if (EqualsIgnoringCase(word, rule.name)) return &rule;
  }
  return nullptr;
}

const MciVerbRule& MciVerbRuleOf(MciVerb verb) {
  // A fresh MciCommand has the verb Count, which would index one past the table, so the verb must
  // be set before this call.
  assert(verb < MciVerb::Count);
  return kVerbRules[static_cast<std::size_t>(verb)];
}

const MciKeywordRule* MciKeywordRules(std::size_t& count) {
  // The returned pointer does not carry the array's size, so it goes out through count. The table
  // is static and is never freed.
  count = std::size(kKeywordRules);
  return kKeywordRules;
}

const MciItemRule* MciItemRules(std::size_t& count) {
  count = std::size(kItemRules);
  return kItemRules;
}

const MciKeywordConflict* MciKeywordConflicts(std::size_t& count) {
  count = std::size(kConflicts);
  return kConflicts;
}

const char* MciKeywordPhrase(MciKeyword keyword) {
  // Count is no keyword and has no row.
  assert(keyword < MciKeyword::Count);
  return kKeywordRules[static_cast<std::size_t>(keyword)].phrase;
}

const char* MciItemPhrase(MciItem item) {
  // None passes this check and yields the phrase of row 0; Count does not.
  assert(item < MciItem::Count);
  return kItemRules[static_cast<std::size_t>(item)].phrase;
}
