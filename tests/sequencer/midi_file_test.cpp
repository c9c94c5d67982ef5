// SPDX-License-Identifier: GPL-3.0-or-later
// The MIDI file reader on files written byte by byte: lengths through the
// tempo map, best effort on damaged tracks, the headers it refuses, time
// conversions, the state a play from the middle starts with, and RIFF MIDI files.
#include "platform/media/midi_file.h"

#include <gtest/gtest.h>

#include <tuple>

#include "tests/media/media_test_support.h"
#include "tests/sequencer/midi_bytes.h"

namespace {

// Checks the MIDI reader by building files from byte helpers, reading them and comparing the song
// with values worked out by hand. Read is the way in for files that must be accepted; its check
// does not stop the test, so a refused file still returns a song and later checks fail too. Two
// parameterized suites cover lengths and refusals, with one table row for each file. The remaining
// tests look at the merged events, the tempo map, the RIFF wrapper and the state gathered before a
// start point.
MidiSong Read(const Bytes& bytes) {
  MidiSong song;
  EXPECT_EQ(ReadMidiFile(bytes, song), MidiReadResult::Read);
  return song;
}

// One track at 480 ticks a quarter: a note from 0 to ticks, then the end.
Bytes OneNote(std::uint32_t ticks, unsigned division = 480, const Bytes& before = {}) {
  // The bytes in before precede the note, so any delta in them would move it. The callers pass
  // tempo events with delta 0, which keeps the note at tick 0.
  return Cat(
      {Header(0, 1, division), Track(Cat({before, {0x00, 0x90, 60, 100}, Vlq(ticks), {0x80, 60, 0}, EndOfTrack(0)}))});
}

Bytes Repeated(const Bytes& piece, int times) {
  Bytes all;
  for (int i = 0; i < times; ++i) all.insert(all.end(), piece.begin(), piece.end());
  return all;
}

// One file and what reading it must give. The microseconds are exact expected values, rounded down
// where the length is not whole, and damaged tells whether the reader had to give up on part of
// the file.
struct LengthCase {
  const char* what;
  Bytes file;
  std::uint32_t endTick;
  std::uint64_t microseconds;
  bool damaged;
};

// GoogleTest finds this overload by argument type and prints the description instead of dumping
// the file's bytes.
void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.what; }

class MidiLengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(MidiLengthTest, EndsWhereItsLastTrackEnds) {
  const LengthCase& c = GetParam();
  const MidiSong song = Read(c.file);
  EXPECT_EQ(song.endTick, c.endTick);
  EXPECT_EQ(MidiTickToMicroseconds(song, song.endTick), c.microseconds);
  // Milliseconds round down as well: the drop frame case lasts 999999 microseconds and must report
  // 999.
  EXPECT_EQ(MidiSongMilliseconds(song), c.microseconds / 1000);
  EXPECT_EQ(song.damaged, c.damaged);
}

// Carries no end event, so each case can add its own ending or leave it out. It lasts 480 ticks,
// half a second at the default tempo.
const Bytes kNoteEvents = Cat({{0x00, 0x90, 60, 100}, Vlq(480), {0x80, 60, 0}});
// 0x0FFFFFFF is the largest delta that four bytes can hold, so a few repeats reach the reader's
// limits in a tiny file.
const Bytes kLongDelta = Cat({Vlq(0x0FFFFFFF), {0x90, 60, 100}});

// In an SMPTE division the high byte is the negative frame rate: 0xE728 is 25 frames of 40 ticks,
// 1000 ticks a second whatever the tempo. 0xE364 means 30000/1001 frames of 100 ticks, so 2997
// ticks take 999999 microseconds. Damaged tracks end at their last good event; the delta before
// the bad one does not count, hence 480 and not 720 for the system message. Of nine long deltas
// eight fit below 2^31 ticks. At the default tempo the limit is 2061584301 ticks, as one more
// would reach 2147483647 ms.
INSTANTIATE_TEST_SUITE_P(
    Files, MidiLengthTest,
    ::testing::Values(
        LengthCase{"default tempo", OneNote(960), 960, 1000000, false},
        LengthCase{"tempo change", TempoChangeSong(), 1920, 1500000, false},
        LengthCase{"tempo on a later track",
                   Cat({Header(1, 2, 480), Track(Cat({kNoteEvents, Vlq(480), {0x90, 62, 90}, EndOfTrack(0)})),
                        Track(Cat({TempoEvent(0, 1000000), EndOfTrack(0)}))}),
                   960, 2000000, false},
        LengthCase{"two tempos at one tick, the later wins",
                   OneNote(480, 480, Cat({TempoEvent(0, 500000), TempoEvent(0, 1000000)})), 480, 1000000, false},
        LengthCase{"smpte 25 frames of 40 ticks, its tempo ignored", OneNote(1000, 0xE728, TempoEvent(0, 250000)), 1000,
                   1000000, false},
        LengthCase{"smpte 30 drop frame of 100 ticks", OneNote(2997, 0xE364), 2997, 999999, false},
        LengthCase{
            "running status across a meta event",
            Cat({Header(0, 1, 480),
                 Track(Cat({{0x00, 0x90, 60, 100, 0x00, 0xFF, 0x01, 0x01, 'x'}, Vlq(960), {60, 0}, EndOfTrack(0)}))}),
            960, 1000000, false},
        LengthCase{"an unknown chunk before the track",
                   Cat({Header(0, 1, 480), Chunk("XFIH", {1, 2, 3}), Track(Cat({kNoteEvents, EndOfTrack(0)}))}), 480,
                   500000, false},
        LengthCase{"a track cut inside an event",
                   Cat({Header(0, 1, 480), Chunk("MTrk", Cat({kNoteEvents, Vlq(480), {0x90}}), 100)}), 480, 500000,
                   true},
        LengthCase{"a track without its end event", Cat({Header(0, 1, 480), Track(kNoteEvents)}), 480, 500000, true},
        LengthCase{"a system message inside a track",
                   Cat({Header(0, 1, 480), Track(Cat({kNoteEvents, Vlq(240), {0xF3, 0x01}, EndOfTrack(0)}))}), 480,
                   500000, true},
        LengthCase{"data where the first status belongs",
                   Cat({Header(0, 1, 480), Track(Cat({{0x00, 60, 100}, EndOfTrack(960)}))}), 0, 0, true},
        LengthCase{"fewer tracks than the header says",
                   Cat({Header(1, 3, 480), Track(Cat({kNoteEvents, EndOfTrack(0)}))}), 480, 500000, true},
        LengthCase{"ticks beyond the last a player can count",
                   Cat({Header(0, 1, 480), Track(Cat({TempoEvent(0, 1), Repeated(kLongDelta, 9), EndOfTrack(0)}))}),
                   0x0FFFFFFF * 8u, 0x0FFFFFFFull * 8 / 480, true},
        LengthCase{"longer than a position can name",
                   Cat({Header(0, 1, 480), Track(Cat({Repeated(kLongDelta, 8), EndOfTrack(0)}))}), 2061584301,
                   2147483646875, true},
        LengthCase{"no tracks at all", Header(0, 0, 480), 0, 0, false}),
    [](const auto& info) { return CaseName(info.param.what, info.index); });

TEST(MidiFileTest, MergesTracksInTimeOrderAndKeepsTrackOrderWithinATick) {
  const Bytes file =
      Cat({Header(1, 2, 96), Track(Cat({{0x00, 0x90, 60, 100}, Vlq(96), {0x80, 60, 0}, EndOfTrack(0)})),
           Track(Cat({{0x00, 0x91, 64, 90}, Vlq(48), {0xB1, 7, 100}, Vlq(48), {0x81, 64, 0}, EndOfTrack(0)}))});
  const MidiSong song = Read(file);
  // Stops the test on a wrong count, because the loop below indexes two arrays of five by the
  // song's size. The end events are not among the five.
  ASSERT_EQ(song.events.size(), 5u);
  // Both ties are covered: at tick 0 and at tick 96 the first track's event must come before the
  // second's.
  const std::uint8_t statuses[] = {0x90, 0x91, 0xB1, 0x80, 0x81};
  const std::uint32_t ticks[] = {0, 0, 48, 96, 96};
  for (std::size_t i = 0; i < song.events.size(); ++i) {
    EXPECT_EQ(song.events[i].status, statuses[i]) << i;
    EXPECT_EQ(song.events[i].tick, ticks[i]) << i;
  }
  EXPECT_EQ(song.tracksRead, 2u);
}

TEST(MidiFileTest, PlaysTheSongsOfAFormat2FileOneAfterAnother) {
  // The first song sets a slow tempo; the second starts where the first ends,
  // at the default tempo again.
  const Bytes file = Cat({Header(2, 2, 480), Track(Cat({TempoEvent(0, 1000000), kNoteEvents, EndOfTrack(0)})),
                          Track(Cat({{0x00, 0x91, 64, 90}, Vlq(480), {0x81, 64, 0}, EndOfTrack(0)}))});
  const MidiSong song = Read(file);
  EXPECT_FALSE(song.damaged);
  EXPECT_EQ(song.endTick, 960u);
  // 480 ticks at one second a quarter and 480 at half a second make 1500 ms.
  EXPECT_EQ(MidiSongMilliseconds(song), 1500u);
  EXPECT_EQ(MidiTempoAt(song, 479), 1000000u);
  // No tempo event in the second track says this, so the reader itself must return to the default
  // at the seam.
  EXPECT_EQ(MidiTempoAt(song, 480), kDefaultMidiTempo);
  std::vector<std::pair<std::uint8_t, std::uint32_t>> notes;
  for (const MidiEvent& e : song.events) {
    // Tempo changes sit in the same event list with status 0xFF. Leaving them out limits the
    // comparison to the notes.
    if (e.status != 0xFFu) notes.emplace_back(e.status, e.tick);
  }
  // At tick 480 the first song's note must end before the second song's note starts.
  const std::vector<std::pair<std::uint8_t, std::uint32_t>> expected = {
      {0x90, 0}, {0x80, 480}, {0x91, 480}, {0x81, 960}};
  EXPECT_EQ(notes, expected);
}

// A file that must be turned down. NotMidi is for bytes that do not begin with "MThd", Unusable
// for those that do but cannot be played.
struct RefusalCase {
  const char* what;
  Bytes file;
  MidiReadResult result;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.what; }

class MidiRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(MidiRefusalTest, Refuses) {
  MidiSong song;
  EXPECT_EQ(ReadMidiFile(GetParam().file, song), GetParam().result);
}

// A sound track, so that in the rows using it only the header can cause the refusal.
const Bytes kTrack = Track(Cat({kNoteEvents, EndOfTrack(0)}));

// The four-byte header holds a valid division, 0x01E0 = 480, and fails for its size alone. 0xE90A
// asks for 23 frames a second, which is not an SMPTE rate, and 0xE700 for 25 frames of zero ticks.
// A header that promises a track with none following is refused, whereas one that declares zero
// tracks is read as an empty song in the length cases.
INSTANTIATE_TEST_SUITE_P(
    Headers, MidiRefusalTest,
    ::testing::Values(
        RefusalCase{"empty", {}, MidiReadResult::NotMidi},
        RefusalCase{"words", Bytes{'n', 'o', ' ', 'm', 'u', 's', 'i', 'c', ' ', 'h', 'e', 'r', 'e'},
                    MidiReadResult::NotMidi},
        RefusalCase{"a riff container", RiffMidi(OneNote(96)), MidiReadResult::NotMidi},
        RefusalCase{"only the id", {'M', 'T', 'h', 'd'}, MidiReadResult::Unusable},
        RefusalCase{"header cut short", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0}, MidiReadResult::Unusable},
        RefusalCase{"header of four bytes", Cat({{'M', 'T', 'h', 'd', 0, 0, 0, 4, 0, 0, 0, 1, 1, 0xE0}, kTrack}),
                    MidiReadResult::Unusable},
        RefusalCase{"format 3", Cat({Header(3, 1, 480), kTrack}), MidiReadResult::Unusable},
        RefusalCase{"division 0", Cat({Header(0, 1, 0), kTrack}), MidiReadResult::Unusable},
        RefusalCase{"23 frames a second", Cat({Header(0, 1, 0xE90A), kTrack}), MidiReadResult::Unusable},
        RefusalCase{"no ticks a frame", Cat({Header(0, 1, 0xE700), kTrack}), MidiReadResult::Unusable},
        RefusalCase{"no track", Header(0, 1, 480), MidiReadResult::Unusable},
        RefusalCase{"only other chunks", Cat({Header(0, 1, 480), Chunk("JUNK", {1, 2, 3, 4})}),
                    MidiReadResult::Unusable}),
    [](const auto& info) { return CaseName(info.param.what, info.index); });

TEST(MidiTimeTest, ConvertsBothWaysThroughTheTempoMap) {
  const MidiSong song = Read(TempoChangeSong());
  struct Point {
    std::uint64_t microseconds;
    std::uint32_t tick;
  };
  static const Point kPoints[] = {{0, 0},          {500000, 480},   {1000000, 960},  {1250000, 1440},
                                  {1499999, 1919}, {1500000, 1920}, {90000000, 1920}};
  // Positions round down to a tick already reached: 1499999 microseconds is just short of tick
  // 1920 and gives 1919. Past the change a tick takes half as long, so 1250000 is 960 + 480 =
  // 1440. Times beyond the end stay at the last tick, as 90 seconds shows.
  for (const Point& p : kPoints) EXPECT_EQ(MidiMicrosecondsToTick(song, p.microseconds), p.tick) << p.microseconds;
  EXPECT_EQ(MidiTickToMicroseconds(song, 1440), 1250000u);
  EXPECT_EQ(MidiTickToMicroseconds(song, 480), 500000u);
  // A tempo holds from its own tick on, so tick 959 still has the old one and 960 the new.
  EXPECT_EQ(MidiTempoAt(song, 959), 500000u);
  EXPECT_EQ(MidiTempoAt(song, 960), 250000u);
}

TEST(MidiFileTest, KeepsOnlyWhatTheSynthesizerUses) {
  // The deltas of dropped events still count. The escape comes 0x10 after the system exclusive, so
  // the tempo after it lands on tick 0x70 although its own delta is 0.
  const Bytes file = Cat({Header(0, 1, 96), Track(Cat({
                                                {0x00, 0x90, 60, 100},
                                                {0x60, 60, 0},                               // running status
                                                {0x00, 0xFF, 0x01, 0x03, 'a', 'b', 'c'},     // text: dropped
                                                {0x00, 0xF0, 0x03, 0x7E, 0x7F, 0xF7},        // system exclusive
                                                {0x10, 0xF7, 0x01, 0x42},                    // escape: dropped
                                                {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20},  // tempo
                                                EndOfTrack(0x20),
                                            }))});
  const MidiSong song = Read(file);
  using Kept = std::tuple<std::uint32_t, int, int, int>;  // tick, status, data1 or size, data2 or tempo
  std::vector<Kept> kept;
  for (const MidiEvent& e : song.events) {
    // Which fields matter depends on the status: from 0xF0 up the size stands in for data1, and
    // only a tempo event shows its value in the last column.
    kept.emplace_back(e.tick, e.status, e.status >= 0xF0 ? static_cast<int>(e.size) : e.data1,
                      e.status == 0xFF ? static_cast<int>(e.value) : e.data2);
  }
  // The note-off written with running status stays a note-on with velocity 0. The system exclusive
  // counts three bytes, those after its length, including the closing F7.
  const std::vector<Kept> expected = {
      {0, 0x90, 60, 100}, {0x60, 0x90, 60, 0}, {0x60, 0xF0, 3, 0}, {0x70, 0xFF, 0, 500000}};
  EXPECT_EQ(kept, expected);
  // 0x60 + 0x10 + 0x20: the end event's delta belongs to the song's length.
  EXPECT_EQ(song.endTick, 0x90u);
}

TEST(RmiTest, FindsTheMidiFileInItsDataChunk) {
  const Bytes midi = TempoChangeSong();
  std::span<const std::uint8_t> found;
  const Bytes riff = RiffMidi(midi);
  ASSERT_EQ(FindRmiData(riff, found), RmiResult::Found);
  // A span has no equality operator, so its bytes are copied into a vector to compare. Finding
  // them also proves that the pad byte after the odd-sized chunk was skipped.
  EXPECT_EQ(Bytes(found.begin(), found.end()), midi);

  // A data chunk cut short gives what is there; the reader takes it from there.
  const Bytes cut(riff.begin(), riff.end() - 10);
  ASSERT_EQ(FindRmiData(cut, found), RmiResult::Found);
  // The chunk still declares its full size, so the result must be limited to the bytes present.
  EXPECT_EQ(found.size(), midi.size() - 10);

  // The RIFF size of 12 covers "RMID" and an empty eight-byte chunk: a well-formed container with
  // nothing to play.
  const Bytes noData = {'R', 'I', 'F', 'F', 12, 0, 0, 0, 'R', 'M', 'I', 'D', 'I', 'N', 'F', 'O', 0, 0, 0, 0};
  EXPECT_EQ(FindRmiData(noData, found), RmiResult::NoData);
  // A RIFF file of another form counts as NotRiff, just like the bare MIDI file below.
  const Bytes wave = {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'};
  EXPECT_EQ(FindRmiData(wave, found), RmiResult::NotRiff);
  EXPECT_EQ(FindRmiData(midi, found), RmiResult::NotRiff);
}

}  // namespace

namespace {

// The state a play from the middle must be sent first: what each channel was
// set to, in the order the synthesizer needs it, and nothing of the notes.
TEST(MidiChaseTest, GivesEachChannelsStateAndNoNotes) {
  // The 0x05 is the length of what follows and is not part of the message, so the event's size is
  // 5.
  const Bytes sysex = {0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7};  // General MIDI on
  // Every delta is 0, so only the order of the events tells what came before the start point. The
  // sequence mixes values that are replaced, undone or dependent on order with a note that must
  // not be sent again.
  const Bytes events = Cat({
      sysex,
      {0x00, 0xB0, 0, 1, 0x00, 0xB0, 32, 2, 0x00, 0xC0, 5},         // bank 1/2, program 5
      {0x00, 0xB0, 0, 9},                                           // a bank change after the program
      {0x00, 0xB0, 7, 100, 0x00, 0xB0, 7, 90},                      // the later volume wins
      {0x00, 0xB0, 101, 0, 0x00, 0xB0, 100, 0, 0x00, 0xB0, 6, 12},  // pitch bend range 12
      {0x00, 0x91, 60, 100},                                        // a note on channel 2
      {0x00, 0xB1, 11, 50, 0x00, 0xB1, 121, 0},                     // reset all controllers undoes it
      {0x00, 0xE0, 0x00, 0x50},                                     // pitch bend
      {0x00, 0xD0, 33},                                             // channel pressure
      {0x00, 0x90, 64, 100},                                        // the first event to play
      EndOfTrack(0),
  });
  const MidiSong song = Read(Cat({Header(0, 1, 480), Track(events)}));
  ASSERT_FALSE(song.damaged);
  ASSERT_GE(song.events.size(), 2u);
  // The end event is not kept in the list, so the last entry is the note-on for key 64. The check
  // below confirms it before the index is used.
  const std::size_t start = song.events.size() - 1;
  ASSERT_EQ(song.events[start].data1, 64);

  using Message = std::tuple<int, int, int>;
  std::vector<Message> chase;
  for (const MidiEvent& e : MidiChaseEvents(song, start)) {
    chase.emplace_back(e.status, e.status == 0xF0 ? static_cast<int>(e.size) : e.data1, e.data2);
  }
  // Bank 1/2 goes out before program 5 because a bank takes effect only with the next program
  // change; the later bank value 9 follows on its own and leaves the sound as it was. Controllers
  // then come once each in number order, with volume at 90 only. Controller 6 is sent just after
  // its parameter selection, since its meaning depends on it. Nothing appears for the second
  // channel: its note is left out and the reset cancelled its expression.
  const std::vector<Message> expected = {
      {0xF0, 5, 0},                                       // the system exclusive, its bytes after F0
      {0xB0, 0, 1},       {0xB0, 32, 2},  {0xC0, 5, 0},   // bank and program as they were set together
      {0xB0, 101, 0},     {0xB0, 100, 0}, {0xB0, 6, 12},  // the registered parameter and its value
      {0xB0, 0, 9},       {0xB0, 7, 90},  {0xB0, 32, 2},  // the last value of each controller
      {0xB0, 101, 0},     {0xB0, 100, 0},                 // the parameter selection left
      {0xE0, 0x00, 0x50}, {0xD0, 33, 0},
  };
  EXPECT_EQ(chase, expected);
  // Nothing comes before the first event, so there is no state to send.
  EXPECT_TRUE(MidiChaseEvents(song, 0).empty());
}

}  // namespace
