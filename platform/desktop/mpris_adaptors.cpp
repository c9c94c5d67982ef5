/*
 * Turns the published MediaTrack into the values MPRIS clients read, and their calls into
 * MediaRequests for the program's callback. The slots change no state themselves: a new status
 * shows only once the program publishes a track again. A missing callback makes each request do
 * nothing.
 */
#include "platform/desktop/mpris_adaptors.h"

#include <QApplication>
#include <QUrl>

namespace desktop_internal {

namespace {

// The item named when there is none, as the standard spells it.
constexpr const char* kNoTrack = "/org/mpris/MediaPlayer2/TrackList/NoTrack";

// An open popup, such as a menu, counts as well as a modal dialog.
bool ModalWindowUp() {
  return QApplication::activeModalWidget() != nullptr || QApplication::activePopupWidget() != nullptr;
}

// The object path the Metadata names the item by.
QDBusObjectPath TrackObjectPath(const MediaTrack& track) {
  if (!track.present) return QDBusObjectPath(kNoTrack);
  // An object path element holds letters, digits and '_' only.
  QString element;
  for (const char c : track.id) {
    const bool fits = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    // An id "cd-3" becomes "cd_3". Ids that differ only in replaced characters would therefore
    // share a path.
    element += fits ? QChar(c) : QChar('_');
  }
  // A path may not end in a slash, so an empty id needs some element.
  if (element.isEmpty()) element = "item";
  return QDBusObjectPath("/org/jov300/track/" + element);
}

}  // namespace

void MprisRoot::Raise() {
  if (state_.setup.onRequest != nullptr) state_.setup.onRequest(MediaRequest::Raise);
}

void MprisRoot::Quit() {
  // The rack's own close key cannot be pressed while a dialog is up; neither can this one.
  if (state_.setup.onRequest != nullptr && !ModalWindowUp()) state_.setup.onRequest(MediaRequest::Quit);
}

QString PlaybackStatusOf(const MediaTrack& track) {
  if (!track.present) return "Stopped";
  switch (track.playback) {
    case MediaPlayback::Playing:
      return "Playing";
    case MediaPlayback::Paused:
      return "Paused";
    case MediaPlayback::Stopped:
      break;
  }
  // Reached for Stopped, and for a value outside the enumeration.
  return "Stopped";
}

QVariantMap MetadataOf(const MediaTrack& track) {
  QVariantMap map;
  // Present even without an item, wrapped as an object path because a plain string would go out
  // with the wrong D-Bus type.
  map.insert("mpris:trackid", QVariant::fromValue(TrackObjectPath(track)));
  if (!track.present) return map;
  // Unknown values are left out rather than sent as zero or empty. The length is forced to
  // qlonglong so that it travels as a 64-bit integer.
  if (track.lengthMicroseconds > 0)
    map.insert("mpris:length", QVariant::fromValue<qlonglong>(track.lengthMicroseconds));
  if (!track.title.empty()) map.insert("xesam:title", QString::fromStdString(track.title));
  if (!track.album.empty()) map.insert("xesam:album", QString::fromStdString(track.album));
  if (track.trackNumber > 0) map.insert("xesam:trackNumber", track.trackNumber);
  if (!track.filePath.empty()) {
    map.insert("xesam:url", QUrl::fromLocalFile(QString::fromStdString(track.filePath)).toString(QUrl::FullyEncoded));
  }
  return map;
}

void MprisPlayer::Ask(MediaRequest request) const {
  if (state_.setup.onRequest != nullptr) state_.setup.onRequest(request);
}

void MprisPlayer::Next() { Ask(MediaRequest::Next); }
void MprisPlayer::Previous() { Ask(MediaRequest::Previous); }
void MprisPlayer::Pause() { Ask(MediaRequest::Pause); }
void MprisPlayer::PlayPause() { Ask(MediaRequest::PlayPause); }
void MprisPlayer::Stop() { Ask(MediaRequest::Stop); }
void MprisPlayer::Play() { Ask(MediaRequest::Play); }

}  // namespace desktop_internal
