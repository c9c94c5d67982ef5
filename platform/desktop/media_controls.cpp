// SPDX-License-Identifier: GPL-3.0-or-later
// Sections: the bus; start and stop; what changed.
#include "platform/desktop/media_controls.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QObject>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "platform/desktop/mpris_adaptors.h"

namespace {

using desktop_internal::MprisObject;
using desktop_internal::MprisPlayer;
using desktop_internal::MprisRoot;
using desktop_internal::MprisState;

// A connection of its own under this name, so that closing it leaves Qt's shared session
// connection alone.
constexpr const char* kConnectionName = "jov300-media-controls";
constexpr const char* kObjectPath = "/org/mpris/MediaPlayer2";
constexpr const char* kPlayerInterface = "org.mpris.MediaPlayer2.Player";
// A position further than this from where the item would stand by now has jumped.
constexpr std::int64_t kSeekedBeyondMicroseconds = 1'000'000;

struct Running {
  MprisState state;
  std::unique_ptr<MprisObject> object;
  MprisPlayer* player = nullptr;  // owned by object
  QString busName;
};

// Null means not running; the other functions test this before they touch the bus.
std::unique_ptr<Running> running;

// --- the bus --------------------------------------------------------------------

// A session bus is there when the session names one, or has one at its
// runtime folder's usual place. Nothing is started to make one: a program
// that launched its own bus would be heard by no desktop.
bool SessionBusThere() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address != nullptr && address[0] != '\0') {
    return true;
  }
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  return runtime != nullptr && runtime[0] == '/' && access((std::string(runtime) + "/bus").c_str(), F_OK) == 0;
}

// Asks for the name without queueing. A queued request would leave the name with its present owner
// and hand it over at some later time, while the caller needs a yes or no now to choose the
// fallback name.
bool TakeName(QDBusConnection& bus, const QString& name) {
  QDBusConnectionInterface* names = bus.interface();
  if (names == nullptr) return false;
  const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = names->registerService(
      name, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
  return reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered;
}

// --- what changed -----------------------------------------------------------------

// The Player properties that read otherwise after the change, as the bus shows them.
QVariantMap ChangedProperties(const MediaTrack& before, const MediaTrack& after) {
  using desktop_internal::LoopStatusOf;
  using desktop_internal::MetadataOf;
  using desktop_internal::PlaybackStatusOf;
  QVariantMap changed;
  if (PlaybackStatusOf(before) != PlaybackStatusOf(after)) changed.insert("PlaybackStatus", PlaybackStatusOf(after));
  if (before.loop != after.loop) changed.insert("LoopStatus", LoopStatusOf(after.loop));
  if (before.shuffle != after.shuffle) changed.insert("Shuffle", after.shuffle);
  if (before.volume != after.volume) changed.insert("Volume", after.volume);
  // CanSeek reads false while nothing is loaded, whatever the flag says.
  if ((before.present && before.canSeek) != (after.present && after.canSeek)) {
    changed.insert("CanSeek", after.present && after.canSeek);
  }
  if (const QVariantMap metadata = MetadataOf(after); MetadataOf(before) != metadata) {
    changed.insert("Metadata", metadata);
  }
  const struct {
    const char* name;
    bool MediaTrack::*flag;
  } kFlags[] = {{"CanPlay", &MediaTrack::canPlay},
                {"CanPause", &MediaTrack::canPause},
                {"CanGoNext", &MediaTrack::canGoNext},
                {"CanGoPrevious", &MediaTrack::canGoPrevious}};
  for (const auto& flag : kFlags) {
    if (before.*flag.flag != after.*flag.flag) changed.insert(flag.name, after.*flag.flag);
  }
  return changed;
}

// Where the item would stand now had it gone on as it was.
std::int64_t ExpectedPosition(const MediaTrack& before, std::chrono::steady_clock::duration since) {
  // Stopped or paused, the item is expected to stay where it was, however long ago that was
  // published.
  if (before.playback != MediaPlayback::Playing) return before.positionMicroseconds;
  return before.positionMicroseconds + std::chrono::duration_cast<std::chrono::microseconds>(since).count();
}

}  // namespace

// --- start and stop --------------------------------------------------------------

bool StartMediaControls(const MediaControlsSetup& setup) {
  if (running != nullptr) return true;
  if (!SessionBusThere()) return false;
  QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, kConnectionName);
  if (!bus.isConnected()) {
    QDBusConnection::disconnectFromBus(kConnectionName);
    return false;
  }
  auto state = std::make_unique<Running>();
  state->state.setup = setup;
  state->object = std::make_unique<MprisObject>();
  new MprisRoot(state->object.get(), state->state);
  state->player = new MprisPlayer(state->object.get(), state->state);
  if (!bus.registerObject(kObjectPath, state->object.get(), QDBusConnection::ExportAdaptors)) {
    QDBusConnection::disconnectFromBus(kConnectionName);
    return false;
  }
  const QString name = "org.mpris.MediaPlayer2." + QString::fromStdString(setup.name);
  const QString instance = name + ".instance" + QString::number(getpid());
  if (TakeName(bus, name)) {
    state->busName = name;
  } else if (TakeName(bus, instance)) {
    state->busName = instance;
  } else {
    bus.unregisterObject(kObjectPath);
    QDBusConnection::disconnectFromBus(kConnectionName);
    return false;
  }
  state->state.published = std::chrono::steady_clock::now();
  running = std::move(state);
  return true;
}

bool MediaControlsRunning() { return running != nullptr; }

std::string MediaControlsBusName() { return running != nullptr ? running->busName.toStdString() : std::string(); }

void PublishMediaTrack(const MediaTrack& track) {
  if (running == nullptr) return;
  const auto now = std::chrono::steady_clock::now();
  const MediaTrack before = running->state.track;
  const auto since = now - running->state.published;
  running->state.track = track;
  running->state.published = now;
  const bool seekAsked = running->state.seekAsked;
  running->state.seekAsked = false;
  if (before == track && !seekAsked) return;

  QDBusConnection bus(kConnectionName);
  const QVariantMap changed = ChangedProperties(before, track);
  if (!changed.isEmpty()) {
    QDBusMessage signal =
        QDBusMessage::createSignal(kObjectPath, "org.freedesktop.DBus.Properties", "PropertiesChanged");
    signal << QString(kPlayerInterface) << changed << QStringList();
    bus.send(signal);
  }
  // The same item, somewhere other than where it would be by now: a jump;
  // after a place the desktop asked for, where the item is now, however near.
  if (before.present && track.present && before.id == track.id) {
    const std::int64_t off = track.positionMicroseconds - ExpectedPosition(before, since);
    if (seekAsked || off > kSeekedBeyondMicroseconds || off < -kSeekedBeyondMicroseconds) {
      emit running->player->Seeked(track.positionMicroseconds);
    }
  }
}

void StopMediaControls() {
  if (running == nullptr) return;
  {
    QDBusConnection bus(kConnectionName);
    // The name goes first, so that clients see the player leave before its object disappears. The
    // block ends the local connection handle before the connection itself is closed below.
    if (QDBusConnectionInterface* names = bus.interface(); names != nullptr) names->unregisterService(running->busName);
    bus.unregisterObject(kObjectPath);
  }
  // Deletes the object and its adaptors only after the bus has stopped routing calls to them.
  running.reset();
  QDBusConnection::disconnectFromBus(kConnectionName);
}
