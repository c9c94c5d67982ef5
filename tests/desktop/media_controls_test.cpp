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

#include <vector>

#include "cd/cd_player.h"
#include "cd/disc_title_file.h"
#include "midi/midi_deck.h"
#include "platform/desktop/media_controls.h"
#include "platform/window/window.h"
#include "rack/command_ids.h"
#include "rack/rack_state.h"
#include "shell/media_keys.h"
#include "shell/rack_controls.h"
#include "shell/shell_state.h"
#include "tests/desktop/desktop_rack.h"
#include "wave/wave_deck.h"

// What the rack signals, as a desktop's client hears it.
class SignalLog : public QObject {
  Q_OBJECT

 public slots:
  void PropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList&) {
    if (interface == "org.mpris.MediaPlayer2.Player") changes.push_back(changed);
  }
  void Seeked(qlonglong position) { seeks.push_back(position); }

 public:
  std::vector<QVariantMap> changes;
  std::vector<qlonglong> seeks;
};

namespace {

constexpr const char* kPath = "/org/mpris/MediaPlayer2";
constexpr const char* kRoot = "org.mpris.MediaPlayer2";
constexpr const char* kPlayer = "org.mpris.MediaPlayer2.Player";
constexpr const char* kName = "org.mpris.MediaPlayer2.jov300";

class MediaControlsTest : public DesktopRack {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr) << "runs on a private session bus";
    client_ = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "desktop");
    ASSERT_TRUE(client_.isConnected());
    client_.connect("", kPath, "org.freedesktop.DBus.Properties", "PropertiesChanged", &log_,
                    SLOT(PropertiesChanged(QString, QVariantMap, QStringList)));
    client_.connect("", kPath, kPlayer, "Seeked", &log_, SLOT(Seeked(qlonglong)));
  }
  void TearDown() override {
    StopRackMediaControls();
    DesktopRack::TearDown();
    QDBusConnection::disconnectFromBus("desktop");
  }

  // Starts the rack with the files and its media controls; what the files
  // started playing is stopped, so each case begins with the players at rest.
  void StartWithControls(const std::vector<std::string>& files) {
    Start(files);
    if (Cd.discReady) Command(kCdStop);
    if (MidiHasFile()) Command(kMidiStop);
    if (DeckHasFile(ActingDeck())) Command(kWaveStop);
    ASSERT_TRUE(StartRackMediaControls());
    ASSERT_EQ(MediaControlsBusName(), kName);
    Wait();
  }

  // Waits for the call's answer while the rack runs; then runs what it queued.
  QDBusMessage Call(const char* interface, const char* method, const QVariantList& arguments = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(kName, kPath, interface, method);
    message.setArguments(arguments);
    QDBusPendingCall call = client_.asyncCall(message, 5000);
    while (!call.isFinished()) {
      QCoreApplication::processEvents();
      Settle();
    }
    Settle();
    return call.reply();
  }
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
    if (reply.arguments().isEmpty()) return {};
    return qvariant_cast<QDBusVariant>(reply.arguments().at(0)).variant();
  }
  QString Status() { return Property(kPlayer, "PlaybackStatus").toString(); }
  QVariantMap Metadata() { return qdbus_cast<QVariantMap>(Property(kPlayer, "Metadata")); }
  // Lets the bus carry what is on its way.
  void Wait() {
    for (int i = 0; i < 20; ++i) {
      Call("org.freedesktop.DBus.Peer", "Ping");
    }
  }
  std::vector<QVariant> Changed(const char* property) const {
    std::vector<QVariant> values;
    for (const QVariantMap& change : log_.changes) {
      if (change.contains(property)) values.push_back(change.value(property));
    }
    return values;
  }
  static QVariantMap AsMap(const QVariant& value) { return qdbus_cast<QVariantMap>(value); }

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
  log_.changes.clear();

  Ask("PlayPause");
  EXPECT_EQ(Reply("status cdaudio mode"), "playing");
  EXPECT_EQ(Status(), "Playing");
  ASSERT_FALSE(Changed("PlaybackStatus").empty());
  EXPECT_EQ(Changed("PlaybackStatus").back().toString(), "Playing");

  const QVariantMap first = Metadata();
  EXPECT_EQ(first.value("xesam:trackNumber").toInt(), 1);
  EXPECT_EQ(first.value("xesam:title").toString(), "Track 1");
  EXPECT_EQ(first.value("mpris:length").toLongLong(), 4'000'000) << "300 sectors are 4 s";
  EXPECT_GT(Property(kPlayer, "Position").toLongLong(), 0);

  Ask("Next");
  EXPECT_EQ(Reply("status cdaudio mode"), "playing");
  EXPECT_EQ(Reply("status cdaudio position").substr(0, 2), "02");
  const QVariantMap second = Metadata();
  EXPECT_EQ(second.value("xesam:trackNumber").toInt(), 2);
  EXPECT_EQ(second.value("xesam:title").toString(), "Track 2");
  EXPECT_NE(qvariant_cast<QDBusObjectPath>(second.value("mpris:trackid")).path(),
            qvariant_cast<QDBusObjectPath>(first.value("mpris:trackid")).path());
  ASSERT_FALSE(Changed("Metadata").empty());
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
  const std::string id = Cd.discId;
  // Closed, and started again on another day: the program's records as at its start.
  SendMessage(Rack.mainWindow, WM_CLOSE, 0, 0);
  Settle();
  UnregisterClass(kRackClassName);
  ResetCdPlayer();
  ResetRack();
  // Titles as the title editor saves them.
  ASSERT_TRUE(WriteTitleTrackCount(id.c_str(), 2));
  ASSERT_TRUE(WriteDiscTitle(id.c_str(), "Night Songs"));
  ASSERT_TRUE(WriteTrackText(id.c_str(), 1, "Overture: \"Dusk\""));
  ASSERT_TRUE(WriteTrackText(id.c_str(), 2, ""));

  StartWithControls({disc.cue});
  ASSERT_EQ(Cd.discKnown, 1);
  QVariantMap metadata = Metadata();
  EXPECT_EQ(metadata.value("xesam:title").toString(), "Overture: \"Dusk\"");
  EXPECT_EQ(metadata.value("xesam:album").toString(), "Night Songs");
  Ask("Next");
  metadata = Metadata();
  EXPECT_EQ(metadata.value("xesam:title").toString(), "Track 2") << "a track without a description";
  EXPECT_EQ(metadata.value("xesam:album").toString(), "Night Songs");
}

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
  const std::string song = WriteSong("tune.mid", 20000);
  StartWithControls({song, disc.cue});
  // The first file named is the player the keys drive.
  const QVariantMap tune = Metadata();
  EXPECT_EQ(tune.value("xesam:title").toString(), "tune.mid");
  EXPECT_EQ(tune.value("xesam:url").toString().toStdString(), "file://" + song);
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
  Tick();
  Wait();
  EXPECT_EQ(Shell.LastUsedPlayer, RackPlayer::Cd);
  EXPECT_EQ(Metadata().value("xesam:title").toString(), "Track 1");
  Ask("PlayPause");
  EXPECT_EQ(Reply("status cdaudio mode"), "paused");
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
  EXPECT_EQ(qvariant_cast<QDBusObjectPath>(Metadata().value("mpris:trackid")).path(),
            "/org/mpris/MediaPlayer2/TrackList/NoTrack");
  EXPECT_FALSE(Property(kPlayer, "CanPlay").toBool());
}

TEST_F(MediaControlsTest, AJumpOfThePositionIsSignalled) {
  const TestDisc disc = WriteDisc("disc", {{1500}});
  StartWithControls({disc.cue});
  Ask("Play");
  log_.seeks.clear();
  Tick();
  Wait();
  EXPECT_TRUE(log_.seeks.empty()) << "playing on is no jump";
  // Fast forward held for a tick: 5 seconds on.
  HeldStep(kCdForward)(Rack.mainWindow, WM_COMMAND, kCdForward, 0);
  Settle();
  Play(2048);
  Tick();
  Wait();
  ASSERT_EQ(log_.seeks.size(), 1u);
  EXPECT_GE(log_.seeks[0], 5'000'000);
  EXPECT_LT(log_.seeks[0], 6'000'000);
}

TEST_F(MediaControlsTest, NoDiscIsNoTrack) {
  StartWithControls({});
  const QVariantMap metadata = Metadata();
  EXPECT_EQ(qvariant_cast<QDBusObjectPath>(metadata.value("mpris:trackid")).path(),
            "/org/mpris/MediaPlayer2/TrackList/NoTrack");
  EXPECT_EQ(metadata.size(), 1);
  EXPECT_FALSE(Property(kPlayer, "CanPlay").toBool());
  Ask("PlayPause");
  Ask("Play");
  EXPECT_EQ(Status(), "Stopped");
  EXPECT_EQ(Cd.discReady, 0);
  EXPECT_TRUE(ui.messageBoxes().empty()) << "a key pressed elsewhere raises no \"Audio CD not ready\" box";
}

TEST_F(MediaControlsTest, QuitClosesTheRackAsItsCloseKeyDoes) {
  StartWithControls({});
  const QDBusMessage reply = Call(kRoot, "Quit");
  EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage);
  Settle();
  EXPECT_FALSE(IsWindow(Rack.mainWindow));
}

TEST_F(MediaControlsTest, ANameTakenByAnotherCopyLeavesThisOneItsOwn) {
  ASSERT_TRUE(client_.interface()->registerService(kName).isValid());
  Start();
  ASSERT_TRUE(StartRackMediaControls());
  EXPECT_EQ(MediaControlsBusName(),
            std::string(kName) + ".instance" + std::to_string(QCoreApplication::applicationPid()));
  StopRackMediaControls();
  EXPECT_FALSE(MediaControlsRunning());
  const QStringList names = client_.interface()->registeredServiceNames().value();
  EXPECT_FALSE(names.contains(QString(kName) + ".instance" + QString::number(QCoreApplication::applicationPid())));
}

}  // namespace

#include "media_controls_test.moc"
