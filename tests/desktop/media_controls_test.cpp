// SPDX-License-Identifier: GPL-3.0-or-later
// The rack's media controls on a private session bus (each case runs under a
// dbus-run-session of its own), asked by a client as a desktop would ask:
// its own connection, method calls and property reads through the bus, the
// signals the rack sends.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QObject>

#include <cmath>
#include <fstream>
#include <vector>

#include <sndfile.h>

#include "cd/cd_player.h"
#include "cd/disc_title_file.h"
#include "midi/midi_deck.h"
#include "mixer/mixer_state.h"
#include "platform/desktop/media_controls.h"
#include "platform/window/window.h"
#include "rack/command_ids.h"
#include "rack/rack_state.h"
#include "shell/media_keys.h"
#include "shell/rack_controls.h"
#include "shell/shell_state.h"
#include "tests/cd/tone_track.h"
#include "tests/desktop/desktop_rack.h"
#include "tests/sequencer/midi_bytes.h"
#include "wave/wave_deck.h"

// What the rack signals, as a desktop's client hears it.
class SignalLog : public QObject {
  Q_OBJECT

 public slots:
  // Only the Player interface's changes are kept; a signal for the root interface is dropped. The
  // third argument lists properties that changed without a value. It isn't stored, so a property
  // named only there would be missing from changes.
  void PropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList&) {
    if (interface == "org.mpris.MediaPlayer2.Player") changes.push_back(changed);
  }
  // Positions travel in microseconds: 5 seconds arrive as 5'000'000.
  void Seeked(qlonglong position) { seeks.push_back(position); }

 public:
  // Both lists only grow, in the order of arrival, so back() is the newest entry. A case that
  // counts signals clears its list just before the step it tests.
  std::vector<QVariantMap> changes;
  std::vector<qlonglong> seeks;
};

namespace {

constexpr const char* kPath = "/org/mpris/MediaPlayer2";
constexpr const char* kRoot = "org.mpris.MediaPlayer2";
constexpr const char* kPlayer = "org.mpris.MediaPlayer2.Player";
// The name a lone copy of the rack owns on the bus. Call sends to it alone, so a rack that had to
// take another name would get none of a case's requests.
constexpr const char* kName = "org.mpris.MediaPlayer2.jov300";

// Client and rack share this process, so a request can't simply block until it is answered: Call
// keeps Qt's events and the rack's queue running meanwhile. Cases reach the rack through Ask for
// the player's keys and Property for its state. They compare the answers with the rack's own
// records, and with what log_ collected from the bus.
class MediaControlsTest : public DesktopRack {
 protected:
  void SetUp() override {
    // A failed ASSERT in SetUp skips the case's body, but TearDown still runs.
    ASSERT_NE(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr) << "runs on a private session bus";
    // A connection of the client's own, under the name "desktop", so that what it asks and hears
    // goes over the bus. TearDown closes it by the same name.
    client_ = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "desktop");
    ASSERT_TRUE(client_.isConnected());
    // The empty service name takes the signal from any sender, so the log doesn't depend on which
    // bus name the rack got. Qt matches the slot by the text of its signature, which must
    // therefore agree both with SignalLog's slot and with the types the signal carries.
    client_.connect("", kPath, "org.freedesktop.DBus.Properties", "PropertiesChanged", &log_,
                    SLOT(PropertiesChanged(QString, QVariantMap, QStringList)));
    client_.connect("", kPath, kPlayer, "Seeked", &log_, SLOT(Seeked(qlonglong)));
  }
  void TearDown() override {
    // The controls stop while the rack is still up, and the client's connection goes last.
    StopRackMediaControls();
    DesktopRack::TearDown();
    QDBusConnection::disconnectFromBus("desktop");
  }

  // Starts the rack with the files and its media controls; what the files
  // started playing is stopped, so each case begins with the players at rest.
  void StartWithControls(const std::vector<std::string>& files) {
    Start(files);
    // A player with nothing loaded is sent no Stop. These commands carry no 1 as a key press does,
    // and they leave the player used last as the files set it: started with a song and then a
    // disc, the controls still show the MIDI deck.
    if (Cd.discReady) Command(kCdStop);
    if (MidiHasFile()) Command(kMidiStop);
    if (DeckHasFile(ActingDeck())) Command(kWaveStop);
    ASSERT_TRUE(StartRackMediaControls());
    // Every request of Call is addressed to kName. If another connection still owned it, the rack
    // would have taken a longer name and each later check would fail for the wrong reason.
    ASSERT_EQ(MediaControlsBusName(), kName);
    // Signals sent at the start reach the log now, so that a case which clears it afterwards
    // doesn't find them among its own.
    Wait();
  }

  // Waits for the call's answer while the rack runs; then runs what it queued.
  QDBusMessage Call(const char* interface, const char* method, const QVariantList& arguments = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(kName, kPath, interface, method);
    message.setArguments(arguments);
    // After 5000 ms without an answer Qt finishes the call with an error reply, so the loop below
    // ends even when the rack never answers.
    QDBusPendingCall call = client_.asyncCall(message, 5000);
    while (!call.isFinished()) {
      // This turns the bus connections, Settle the rack's own message queue. An answer may need
      // both, so neither can be left out of the loop.
      QCoreApplication::processEvents();
      Settle();
    }
    Settle();
    return call.reply();
  }
  // For the player methods without arguments. An error reply is reported with the method's name
  // and the case goes on. A method that has nothing to do, such as Next on a deck, must still
  // answer with a plain reply.
  void Ask(const char* method) {
    const QDBusMessage reply = Call(kPlayer, method);
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << method << ": " << reply.errorMessage().toStdString();
    // The player answers from the rack's queue; the tick then tells the desktop.
    Play(2048);
    Tick();
    Wait();
  }
  QVariant Property(const char* interface, const char* name) {
    const QDBusMessage reply = Call("org.freedesktop.DBus.Properties", "Get", {interface, name});
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << name << ": " << reply.errorMessage().toStdString();
    // A reply without arguments gives an invalid QVariant, which reads as an empty text, 0 or
    // false. The check above is what reports the failed Get.
    if (reply.arguments().isEmpty()) return {};
    // Get answers with a variant, which Qt delivers as a QDBusVariant around the value; the value
    // has to be taken out of it.
    return qvariant_cast<QDBusVariant>(reply.arguments().at(0)).variant();
  }
  QString Status() { return Property(kPlayer, "PlaybackStatus").toString(); }
  // A map inside a variant arrives as a QDBusArgument not yet taken apart, hence qdbus_cast.
  QVariantMap Metadata() { return qdbus_cast<QVariantMap>(Property(kPlayer, "Metadata")); }
  // Lets the bus carry what is on its way.
  void Wait() {
    // A ping is a full round trip, and the bus keeps the order of one sender's messages. A signal
    // the rack sent before its answer to a ping is therefore in the log when that ping returns.
    // Repeating it also gives work queued meanwhile its turn.
    for (int i = 0; i < 20; ++i) {
      Call("org.freedesktop.DBus.Peer", "Ping");
    }
  }
  // Gives one value for each signal that named the property, oldest first. It is empty if none
  // did, so check that before taking back().
  std::vector<QVariant> Changed(const char* property) const {
    std::vector<QVariant> values;
    for (const QVariantMap& change : log_.changes) {
      if (change.contains(property)) values.push_back(change.value(property));
    }
    return values;
  }
  // The same unpacking as in Metadata, for a map that came inside a signal.
  static QVariantMap AsMap(const QVariant& value) { return qdbus_cast<QVariantMap>(value); }

  // QDBusConnection has no default constructor; SetUp replaces this one with the client's
  // connection.
  QDBusConnection client_{""};
  SignalLog log_;
};

TEST_F(MediaControlsTest, PlayPauseStartsTheDiscAndTheDesktopHearsOfIt) {
  const TestDisc disc = WriteDisc("disc", {{300}, {300}, {300}});
  StartWithControls({disc.cue});
  EXPECT_EQ(Property(kRoot, "Identity").toString(), "JOV300 Sound Utility");
  EXPECT_EQ(Property(kRoot, "DesktopEntry").toString(), "org.jov300.jov300");
  EXPECT_EQ(Status(), "Stopped");
  EXPECT_TRUE(Property(kPlayer, "CanPlay").toBool());
  // What follows must come from PlayPause, not from the start of the controls.
  log_.changes.clear();

  Ask("PlayPause");
  EXPECT_EQ(Reply("status cdaudio mode"), "playing");
  EXPECT_EQ(Status(), "Playing");
  ASSERT_FALSE(Changed("PlaybackStatus").empty());
  EXPECT_EQ(Changed("PlaybackStatus").back().toString(), "Playing");

  const QVariantMap first = Metadata();
  EXPECT_EQ(first.value("xesam:trackNumber").toInt(), 1);
  EXPECT_EQ(first.value("xesam:title").toString(), "Track 1");
  // A CD plays 75 sectors a second: 300 / 75 = 4 s, or 4'000'000 microseconds.
  EXPECT_EQ(first.value("mpris:length").toLongLong(), 4'000'000) << "300 sectors are 4 s";
  // Ask has played some sound by now, so the position has left the track's start.
  EXPECT_GT(Property(kPlayer, "Position").toLongLong(), 0);

  Ask("Next");
  EXPECT_EQ(Reply("status cdaudio mode"), "playing");
  // The position text begins with the track's number in two digits.
  EXPECT_EQ(Reply("status cdaudio position").substr(0, 2), "02");
  const QVariantMap second = Metadata();
  EXPECT_EQ(second.value("xesam:trackNumber").toInt(), 2);
  EXPECT_EQ(second.value("xesam:title").toString(), "Track 2");
  // Each track needs a path of its own, since a client names the track by it in SetPosition.
  EXPECT_NE(qvariant_cast<QDBusObjectPath>(second.value("mpris:trackid")).path(),
            qvariant_cast<QDBusObjectPath>(first.value("mpris:trackid")).path());
  ASSERT_FALSE(Changed("Metadata").empty());
  // The signal must carry the new track itself; a client that only listens would otherwise go on
  // showing track 1.
  EXPECT_EQ(AsMap(Changed("Metadata").back()).value("xesam:trackNumber").toInt(), 2);

  Ask("Previous");
  EXPECT_EQ(Metadata().value("xesam:trackNumber").toInt(), 1);
  Ask("Stop");
  EXPECT_EQ(Reply("status cdaudio mode"), "stopped");
  EXPECT_EQ(Status(), "Stopped");
  EXPECT_EQ(Changed("PlaybackStatus").back().toString(), "Stopped");
}

TEST_F(MediaControlsTest, TheMetadataCarriesTheTitlesOfTheDiscTitleFile) {
  const TestDisc disc = WriteDisc("disc", {{300}, {300}});
  Start({disc.cue});
  // Taken before the records are reset below, because the titles must be written under the very id
  // the rack worked out for this disc.
  const std::string id = Cd.discId;
  // Closed, and started again on another day: the program's records as at its start.
  SendMessage(Rack.mainWindow, WM_CLOSE, 0, 0);
  Settle();
  // The window class must go too, so that the second start finds nothing left of the first.
  UnregisterClass(kRackClassName);
  ResetCdPlayer();
  ResetRack();
  // Titles as the title editor saves them.
  ASSERT_TRUE(WriteTitleTrackCount(id.c_str(), 2));
  ASSERT_TRUE(WriteDiscTitle(id.c_str(), "Night Songs"));
  // The quotation marks must come back unchanged from the title file and over the bus.
  ASSERT_TRUE(WriteTrackText(id.c_str(), 1, "Overture: \"Dusk\""));
  ASSERT_TRUE(WriteTrackText(id.c_str(), 2, ""));

  StartWithControls({disc.cue});
  // Shows that the disc was matched with the titles written above. Without this, a failure further
  // down could as well mean a title file that wasn't found.
  ASSERT_EQ(Cd.discKnown, 1);
  QVariantMap metadata = Metadata();
  EXPECT_EQ(metadata.value("xesam:title").toString(), "Overture: \"Dusk\"");
  EXPECT_EQ(metadata.value("xesam:album").toString(), "Night Songs");
  Ask("Next");
  metadata = Metadata();
  EXPECT_EQ(metadata.value("xesam:title").toString(), "Track 2") << "a track without a description";
  EXPECT_EQ(metadata.value("xesam:album").toString(), "Night Songs");
}

// Play and Pause each name a state and don't toggle, so both are asked twice in a row. PlayPause
// is the one that switches: from Paused to Playing, then back to Paused. The last Play shows that
// it resumes a paused disc as well as starting a stopped one.
TEST_F(MediaControlsTest, PauseAndPlayKeepToWhatTheyName) {
  const TestDisc disc = WriteDisc("disc", {{300}, {300}});
  StartWithControls({disc.cue});
  Ask("Pause");
  EXPECT_EQ(Status(), "Stopped") << "Pause starts nothing";
  Ask("Play");
  EXPECT_EQ(Status(), "Playing");
  Ask("Play");
  EXPECT_EQ(Status(), "Playing") << "Play of a playing disc leaves it playing";
  Ask("Pause");
  EXPECT_EQ(Status(), "Paused");
  EXPECT_EQ(Reply("status cdaudio mode"), "paused");
  // The CD's own pause key resumes a paused disc; Pause must not.
  Ask("Pause");
  EXPECT_EQ(Status(), "Paused");
  Ask("PlayPause");
  EXPECT_EQ(Status(), "Playing");
  Ask("PlayPause");
  EXPECT_EQ(Status(), "Paused");
  Ask("Play");
  EXPECT_EQ(Status(), "Playing");
}

TEST_F(MediaControlsTest, TheKeysDriveThePlayerUsedLast) {
  const TestDisc disc = WriteDisc("disc", {{300}, {300}});
  // 20000 milliseconds, which the metadata below gives as about 20'000'000 microseconds.
  const std::string song = WriteSong("tune.mid", 20000);
  StartWithControls({song, disc.cue});
  // The first file named is the player the keys drive.
  const QVariantMap tune = Metadata();
  EXPECT_EQ(tune.value("xesam:title").toString(), "tune.mid");
  EXPECT_EQ(tune.value("xesam:url").toString().toStdString(), "file://" + song);
  // A tenth of a second is allowed either way, as the length is worked out from the song's events.
  EXPECT_NEAR(tune.value("mpris:length").toLongLong(), 20'000'000, 100'000);
  EXPECT_FALSE(Property(kPlayer, "CanGoNext").toBool()) << "a deck has no next track";

  Ask("PlayPause");
  EXPECT_EQ(Midi.state, Playing);
  EXPECT_EQ(Reply("status cdaudio mode"), "stopped");
  EXPECT_EQ(Status(), "Playing");
  Ask("Next");
  EXPECT_EQ(Midi.state, Playing) << "Next asks nothing of a deck";

  // The user presses the CD's PLAY: the keys now drive the CD.
  Command(kCdPlay, 1);
  // The key press came from the rack and not through Ask, so the tick and the wait that Ask would
  // add are made here.
  Tick();
  Wait();
  EXPECT_EQ(Shell.LastUsedPlayer, RackPlayer::Cd);
  EXPECT_EQ(Metadata().value("xesam:title").toString(), "Track 1");
  Ask("PlayPause");
  EXPECT_EQ(Reply("status cdaudio mode"), "paused");
  // Both players were playing at once; the key pauses only the one used last.
  EXPECT_EQ(Midi.state, Playing) << "the MIDI deck goes on";
  EXPECT_TRUE(Property(kPlayer, "CanGoNext").toBool());
}

TEST_F(MediaControlsTest, TheWaveDecksKeysActOnTheDeckTheTransportActsOn) {
  const std::string sound = WriteSound("sound.wav");
  StartWithControls({sound});
  EXPECT_EQ(Metadata().value("xesam:title").toString(), "sound.wav");
  EXPECT_EQ(Metadata().value("mpris:length").toLongLong(), 1'000'000);
  Ask("PlayPause");
  EXPECT_EQ(Wave.tape1.state, Playing);
  EXPECT_EQ(Status(), "Playing");
  Ask("Play");
  EXPECT_EQ(Wave.tape1.state, Playing) << "TAPE's key would pause it; Play must not";
  Ask("Pause");
  EXPECT_EQ(Wave.tape1.state, Paused);
  EXPECT_EQ(Status(), "Paused");
  Ask("Pause");
  EXPECT_EQ(Wave.tape1.state, Paused);
  Ask("Play");
  EXPECT_EQ(Wave.tape1.state, Playing);
  Ask("Stop");
  EXPECT_EQ(Wave.tape1.state, Stopped);
  EXPECT_EQ(Status(), "Stopped");
  // TAPE II, empty, selected by its key: the desktop is shown the deck PLAY would play.
  Command(kDeckSelector, 1);
  Tick();
  Wait();
  // NoTrack is the path MPRIS reserves for the state in which there is no current track.
  EXPECT_EQ(qvariant_cast<QDBusObjectPath>(Metadata().value("mpris:trackid")).path(),
            "/org/mpris/MediaPlayer2/TrackList/NoTrack");
  EXPECT_FALSE(Property(kPlayer, "CanPlay").toBool());
}

TEST_F(MediaControlsTest, AJumpOfThePositionIsSignalled) {
  // 1500 sectors are 20 s, so a jump of 5 s from near the start stays well inside the one track.
  const TestDisc disc = WriteDisc("disc", {{1500}});
  StartWithControls({disc.cue});
  Ask("Play");
  // Cleared after Play, so that a signal sent by the start itself isn't counted.
  log_.seeks.clear();
  Tick();
  Wait();
  EXPECT_TRUE(log_.seeks.empty()) << "playing on is no jump";
  // Fast forward held for a tick: 5 seconds on.
  HeldStep(kCdForward)(Rack.mainWindow, WM_COMMAND, kCdForward, 0);
  Settle();
  // The jump is made in the rack's queue. Sound is played on from the new place before the tick
  // compares positions, in the same order as in Ask.
  Play(2048);
  Tick();
  Wait();
  // Exactly one signal: a jump must not be told again by later ticks or during the wait.
  ASSERT_EQ(log_.seeks.size(), 1u);
  // The jump adds 5 s to the little already played, so the position lies just above 5'000'000. The
  // upper bound would catch a second step of 5 s.
  EXPECT_GE(log_.seeks[0], 5'000'000);
  EXPECT_LT(log_.seeks[0], 6'000'000);
}

TEST_F(MediaControlsTest, NoDiscIsNoTrack) {
  StartWithControls({});
  const QVariantMap metadata = Metadata();
  EXPECT_EQ(qvariant_cast<QDBusObjectPath>(metadata.value("mpris:trackid")).path(),
            "/org/mpris/MediaPlayer2/TrackList/NoTrack");
  // The track id stands alone: no empty title and no length of 0 for a track that isn't there.
  EXPECT_EQ(metadata.size(), 1);
  EXPECT_FALSE(Property(kPlayer, "CanPlay").toBool());
  // Ask also checks that the answers are plain replies: a key with nothing to play is no error to
  // the desktop.
  Ask("PlayPause");
  Ask("Play");
  EXPECT_EQ(Status(), "Stopped");
  EXPECT_EQ(Cd.discReady, 0);
  EXPECT_TRUE(ui.messageBoxes().empty()) << "a key pressed elsewhere raises no \"Audio CD not ready\" box";
}

TEST_F(MediaControlsTest, QuitClosesTheRackAsItsCloseKeyDoes) {
  StartWithControls({});
  // Quit belongs to the root interface, so it goes through Call. Ask would also play and tick a
  // rack whose window has just closed. The plain reply shows that the client gets its answer
  // although the rack is going.
  const QDBusMessage reply = Call(kRoot, "Quit");
  EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage);
  Settle();
  EXPECT_FALSE(IsWindow(Rack.mainWindow));
}

// --- what the desktop sets --------------------------------------------------------

TEST_F(MediaControlsTest, VolumeIsMastersLevelAndASetOneIsTaken) {
  StartWithControls({});
  const double before = Property(kPlayer, "Volume").toDouble();
  // The property must be the mixer's own fraction, and a double crosses the bus unchanged, so the
  // tolerance can be this small.
  EXPECT_NEAR(before, ChannelVolumeFraction(kMaster), 1e-9);
  log_.changes.clear();
  // The rows run in order and build on each other: values outside 0 to 1 are clamped, and the last
  // row expects 0.25 because the row before it left the level there.
  const struct {
    double asked;
    double taken;
  } kCases[] = {{0.5, 0.5},
                {-0.25, 0.0},
                {1.5, 1.0},
                {0.25, 0.25},
                // No number: the level stays.
                {std::nan(""), 0.25}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.asked);
    const QDBusMessage reply =
        Call("org.freedesktop.DBus.Properties", "Set", {kPlayer, "Volume", QVariant::fromValue(QDBusVariant(c.asked))});
    // A value out of range, and one that is no number, are answered with a plain reply too, not
    // with an error.
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    Wait();
    // Within one of the control's levels, as the mixer holds it.
    const MixerChannel& master = Mixer.channels[kMaster];
    // One step of the control as a fraction of its range: a control from 0 to 100 would allow
    // 0.01. The lower limit of 1.0 avoids a division by zero where both ends are the same.
    const double level = 1.0 / std::max<double>(master.maxLeft - master.minLeft, 1.0);
    EXPECT_NEAR(ChannelVolumeFraction(kMaster), c.taken, level);
    EXPECT_NEAR(Property(kPlayer, "Volume").toDouble(), c.taken, level);
    // The mixer device holds it: read back from the device, the level is the same.
    const std::uint32_t written = master.left;
    // Overwrites the mixer's record with what the device reports, which is why the written value
    // was put aside first.
    ReadChannelLevels(kMaster);
    EXPECT_EQ(Mixer.channels[kMaster].left, written);
  }
  ASSERT_FALSE(Changed("Volume").empty());
  EXPECT_NEAR(Changed("Volume").back().toDouble(), 0.25, 0.01);
}

TEST_F(MediaControlsTest, SetPositionAndSeekMoveTapeIAndAreSignalled) {
  // Two seconds: the first a tone of 882 Hz, the second one of 3528 Hz.
  std::vector<float> samples(2 * kFramesPerSecond * 2);
  for (std::size_t f = 0; f < 2 * kFramesPerSecond; ++f) {
    // The multiple of 441 Hz, which is also the number ToneTrack gives back: 2 for 882 Hz in the
    // first second, 8 for 3528 Hz in the second.
    const double tone = f < kFramesPerSecond ? 2 : 8;
    samples[2 * f] = samples[2 * f + 1] = 0.5f * static_cast<float>(std::sin(2.0 * M_PI * 441.0 * tone * f / 44100.0));
  }
  WriteSoundFile(Path("halves.wav"), 2, 44100, SF_FORMAT_PCM_16, samples);
  StartWithControls({Path("halves.wav")});
  Ask("Play");
  EXPECT_TRUE(Property(kPlayer, "CanSeek").toBool());
  // Judged from a part inside the quarter second heard. Each call of Heard also plays the deck on
  // by that quarter, which the positions below count on.
  EXPECT_EQ(ToneTrack(Heard(kFramesPerSecond / 4), kFramesPerSecond / 16, kFramesPerSecond / 8), 2);
  // SetPosition must name the current item. This path is the valid one, against the made-up one
  // used first.
  const QDBusObjectPath item = qvariant_cast<QDBusObjectPath>(Metadata().value("mpris:trackid"));
  log_.seeks.clear();

  // A stale item and a place past the end are ignored, as the standard asks.
  Call(kPlayer, "SetPosition", {QVariant::fromValue(QDBusObjectPath("/org/jov300/track/other")), qlonglong{1'500'000}});
  Call(kPlayer, "SetPosition", {QVariant::fromValue(item), qlonglong{9'000'000}});
  // The ignored calls get the same playing, tick and wait as a real jump, so a signal sent by
  // mistake would have time to arrive.
  Play(2048);
  Tick();
  Wait();
  EXPECT_TRUE(log_.seeks.empty());

  ASSERT_EQ(Call(kPlayer, "SetPosition", {QVariant::fromValue(item), qlonglong{1'500'000}}).type(),
            QDBusMessage::ReplyMessage);
  EXPECT_EQ(Wave.tape1.state, Playing);
  EXPECT_EQ(ToneTrack(Heard(kFramesPerSecond / 4), kFramesPerSecond / 16, kFramesPerSecond / 8), 8)
      << "the second half sounds at once";
  Tick();
  Wait();
  ASSERT_EQ(log_.seeks.size(), 1u);
  // From 1.5 s the deck has played a quarter second more, about 1.75 s when the tick looks. The
  // bounds allow for that and for little else.
  EXPECT_GE(log_.seeks[0], 1'500'000);
  EXPECT_LT(log_.seeks[0], 1'900'000);

  // Back by a second and a half, from about 1.75 s: the first half again.
  Call(kPlayer, "Seek", {qlonglong{-1'500'000}});
  // Seek takes a distance and not a place: 1.75 s less 1.5 s is about 0.25 s, where the low tone
  // is.
  EXPECT_EQ(ToneTrack(Heard(kFramesPerSecond / 4), kFramesPerSecond / 16, kFramesPerSecond / 8), 2);
  Tick();
  Wait();
  // The log wasn't cleared in between: one signal for SetPosition and one for Seek.
  EXPECT_EQ(log_.seeks.size(), 2u);
}

TEST_F(MediaControlsTest, ShuffleIsTheCdsRandomAndLoopStatusItsRepeat) {
  const TestDisc disc = WriteDisc("disc", {{300}, {300}, {300}});
  StartWithControls({disc.cue});
  const auto set = [this](const char* name, const QVariant& value) {
    // Set takes its value as a variant, so the value is wrapped in a QDBusVariant; sent bare, it
    // would go out as its own type and not fit the method.
    return Call("org.freedesktop.DBus.Properties", "Set", {kPlayer, name, QVariant::fromValue(QDBusVariant(value))});
  };
  EXPECT_FALSE(Property(kPlayer, "Shuffle").toBool());
  set("Shuffle", true);
  EXPECT_EQ(Cd.playMode, 1) << "RANDOM is on";
  EXPECT_TRUE(Property(kPlayer, "Shuffle").toBool());
  set("Shuffle", true);
  EXPECT_EQ(Cd.playMode, 1) << "set again, it stays on";
  set("Shuffle", false);
  EXPECT_EQ(Cd.playMode, 0);
  EXPECT_FALSE(Property(kPlayer, "Shuffle").toBool());

  const struct {
    const char* status;
    // Read both ways: setting the word must give this mode, and the mode must read back as the
    // same word. The list ends on Playlist so that a word wrongly taken as None would show in the
    // last check.
    int repeatMode;
  } kLoops[] = {{"Playlist", 2}, {"Track", 1}, {"None", 0}, {"Playlist", 2}};
  for (const auto& loop : kLoops) {
    set("LoopStatus", loop.status);
    EXPECT_EQ(Cd.repeatMode, loop.repeatMode) << loop.status;
    EXPECT_EQ(Property(kPlayer, "LoopStatus").toString(), loop.status);
  }
  set("LoopStatus", "Sometimes");
  EXPECT_EQ(Cd.repeatMode, 2) << "another word names no loop";
}

TEST_F(MediaControlsTest, ADecksLoopStatusIsItsAutoRepeat) {
  StartWithControls({WriteSound("sound.wav")});
  EXPECT_EQ(Property(kPlayer, "LoopStatus").toString(), "None");
  Call("org.freedesktop.DBus.Properties", "Set", {kPlayer, "LoopStatus", QVariant::fromValue(QDBusVariant("Track"))});
  // A deck holds one file, so repeating it is the loop called Track; the switch at 0 reads as
  // None.
  EXPECT_EQ(Wave.tape1.autoRepeat, 1);
  EXPECT_EQ(Property(kPlayer, "LoopStatus").toString(), "Track");
  Call("org.freedesktop.DBus.Properties", "Set", {kPlayer, "LoopStatus", QVariant::fromValue(QDBusVariant("None"))});
  EXPECT_EQ(Wave.tape1.autoRepeat, 0);
}

// --- what the desktop is shown of files and discs ----------------------------------------

TEST_F(MediaControlsTest, TheMetadataCarriesATaggedFlacsTitleArtistAndAlbum) {
  SF_INFO info{.frames = 0,
               .samplerate = 44100,
               .channels = 2,
               .format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16,
               .sections = 0,
               .seekable = 0};
  SNDFILE* file = sf_open(Path("tagged.flac").c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr);
  // The tags are set before any sound is written, because FLAC keeps them ahead of the audio in
  // the file.
  sf_set_string(file, SF_STR_TITLE, "Blue Tone");
  sf_set_string(file, SF_STR_ARTIST, "The Test Band");
  sf_set_string(file, SF_STR_ALBUM, "Tones");
  std::vector<short> silence(2 * 44100, 0);
  // Counts frames, not samples: 44100 frames of two channels take all 88200 values, one second of
  // silence.
  sf_writef_short(file, silence.data(), 44100);
  // Closing finishes the file, so it must come before the rack opens it.
  sf_close(file);

  StartWithControls({Path("tagged.flac")});
  QVariantMap metadata = Metadata();
  EXPECT_EQ(metadata.value("xesam:title").toString(), "Blue Tone");
  // MPRIS defines the artist as a list of texts, even for a single name.
  EXPECT_EQ(metadata.value("xesam:artist").toStringList(), QStringList{"The Test Band"});
  EXPECT_EQ(metadata.value("xesam:album").toString(), "Tones");
  EXPECT_FALSE(metadata.contains("mpris:artUrl")) << "no art, no address of any";

  // Without tags, the file's name.
  StopRackMediaControls();
  // The controls are already stopped, so their bus name is free and StartWithControls can claim it
  // again, as its check demands.
  SendMessage(Rack.mainWindow, WM_CLOSE, 0, 0);
  Settle();
  UnregisterClass(kRackClassName);
  StartWithControls({WriteSound("plain.wav")});
  metadata = Metadata();
  EXPECT_EQ(metadata.value("xesam:title").toString(), "plain.wav");
  // A tag that isn't there leaves its key out; it doesn't send an empty list.
  EXPECT_FALSE(metadata.contains("xesam:artist"));
}

TEST_F(MediaControlsTest, AMidiFilesTrackNameIsItsTitle) {
  const std::string name = "Evening Piece";
  // One byte is enough for the length, as a MIDI variable-length number holds up to 127 in a
  // single byte; this name has 13 characters.
  Bytes named = {0x00, 0xFF, 0x03, static_cast<std::uint8_t>(name.size())};
  named.insert(named.end(), name.begin(), name.end());
  const Bytes note = Cat({Bytes{0x00, 0x90, 60, 100}, Vlq(480), Bytes{0x80, 60, 0}});
  WriteBytes(Path("named.mid"), Cat({Header(0, 1, 480), Track(Cat({named, note, EndOfTrack(0)}))}));
  StartWithControls({Path("named.mid")});
  EXPECT_EQ(Metadata().value("xesam:title").toString(), "Evening Piece");
}

TEST_F(MediaControlsTest, ADiscsArtistAndAlbumAreKeptApart) {
  TestDiscOptions options;
  // In a cue sheet, lines ahead of the first track speak for the whole disc.
  options.extraHeader = "PERFORMER \"The Players\"\nTITLE \"Evening\"\n";
  // Only track 2 gets lines of its own. Track 1 must therefore show the disc's performer, and
  // track 2 the guest in its place.
  options.trackLines[2] = "    PERFORMER \"A Guest\"\n    TITLE \"Second\"\n";
  const TestDisc disc = WriteTestDisc(dir.Path(), "credits", {{300}, {300}}, options);
  StartWithControls({disc.cue});
  Ask("Play");
  QVariantMap metadata = Metadata();
  EXPECT_EQ(metadata.value("xesam:artist").toStringList(), QStringList{"The Players"});
  EXPECT_EQ(metadata.value("xesam:album").toString(), "Evening") << "the performer is no part of the album";
  Ask("Next");
  metadata = Metadata();
  EXPECT_EQ(metadata.value("xesam:artist").toStringList(), QStringList{"A Guest"}) << "a track's own performer";
  EXPECT_EQ(metadata.value("xesam:album").toString(), "Evening");
}

// --- files through the media controls ------------------------------------------------------

TEST_F(MediaControlsTest, OpenUriPlaysAFileAndRefusesOtherSchemes) {
  StartWithControls({});
  EXPECT_EQ(Property(kRoot, "SupportedUriSchemes").toStringList(), QStringList{"file"});
  const QStringList types = Property(kRoot, "SupportedMimeTypes").toStringList();
  for (const char* type :
       {"audio/x-wav", "audio/mpeg", "audio/x-flac", "audio/flac", "audio/midi", "audio/x-mpegurl"}) {
    EXPECT_TRUE(types.contains(type)) << type;
  }
  EXPECT_FALSE(types.contains("x-content/audio-cdda")) << "no file is of that type";

  const std::string sound = WriteTone("opened by uri.wav", 5, 1.0);
  const QDBusMessage reply =
      Call(kPlayer, "OpenUri", {QString("file://") + dir.Path().c_str() + "/opened%20by%20uri.wav"});
  EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
  // The reply says that the request was taken; the rack's queue is run out before the deck is
  // looked at.
  Settle();
  EXPECT_EQ(Wave.tape1.path, sound);
  EXPECT_EQ(Wave.tape1.state, Playing);
  // Opening a file this way counts as using the deck, so the media keys drive it from now on.
  EXPECT_EQ(Shell.LastUsedPlayer, RackPlayer::Wave);

  const QDBusMessage refused = Call(kPlayer, "OpenUri", {QString("http://example.org/a.wav")});
  // The refusal goes back to the caller as an error, and no message box opens on the rack.
  EXPECT_EQ(refused.type(), QDBusMessage::ErrorMessage);
  EXPECT_EQ(refused.errorName(), "org.freedesktop.DBus.Error.NotSupported");
  EXPECT_TRUE(ui.messageBoxes().empty());
}

TEST_F(MediaControlsTest, ANameTakenByAnotherCopyLeavesThisOneItsOwn) {
  // The client takes the name first, playing the part of another copy. Start is used below and not
  // StartWithControls, which insists on the plain name.
  ASSERT_TRUE(client_.interface()->registerService(kName).isValid());
  Start();
  ASSERT_TRUE(StartRackMediaControls());
  // With a process id of 4711 the name is org.mpris.MediaPlayer2.jov300.instance4711, so that no
  // two running copies can clash.
  EXPECT_EQ(MediaControlsBusName(),
            std::string(kName) + ".instance" + std::to_string(QCoreApplication::applicationPid()));
  StopRackMediaControls();
  EXPECT_FALSE(MediaControlsRunning());
  // Asked of the bus itself: stopping must give the name back, not only mark the controls as
  // stopped.
  const QStringList names = client_.interface()->registeredServiceNames().value();
  EXPECT_FALSE(names.contains(QString(kName) + ".instance" + QString::number(QCoreApplication::applicationPid())));
}

}  // namespace

#include "media_controls_test.moc"
