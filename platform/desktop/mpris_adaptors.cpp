// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/mpris_adaptors.h"

#include <QApplication>
#include <QTimer>
#include <QUrl>
#include <cmath>

namespace desktop_internal {

namespace {

// The item named when there is none, as the standard spells it.
constexpr const char* kNoTrack = "/org/mpris/MediaPlayer2/TrackList/NoTrack";

// An open popup, such as a menu, counts as well as a modal dialog.
bool ModalWindowUp() {
  return QApplication::activeModalWidget() != nullptr || QApplication::activePopupWidget() != nullptr;
}

}  // namespace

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

QStringList MprisRoot::SupportedMimeTypes() const {
  QStringList types;
  for (const std::string& type : state_.setup.mimeTypes) types << QString::fromStdString(type);
  return types;
}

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
  map.insert("mpris:trackid", QVariant::fromValue(TrackObjectPath(track)));
  if (!track.present) return map;
  if (track.lengthMicroseconds > 0)
    map.insert("mpris:length", QVariant::fromValue<qlonglong>(track.lengthMicroseconds));
  if (!track.title.empty()) map.insert("xesam:title", QString::fromStdString(track.title));
  if (!track.artist.empty()) map.insert("xesam:artist", QStringList{QString::fromStdString(track.artist)});
  if (!track.album.empty()) map.insert("xesam:album", QString::fromStdString(track.album));
  if (track.trackNumber > 0) map.insert("xesam:trackNumber", track.trackNumber);
  if (!track.artUrl.empty()) map.insert("mpris:artUrl", QString::fromStdString(track.artUrl));
  if (!track.filePath.empty()) {
    map.insert("xesam:url", QUrl::fromLocalFile(QString::fromStdString(track.filePath)).toString(QUrl::FullyEncoded));
  }
  return map;
}

QString LoopStatusOf(MediaLoop loop) {
  switch (loop) {
    case MediaLoop::Track:
      return "Track";
    case MediaLoop::Playlist:
      return "Playlist";
    case MediaLoop::None:
      break;
  }
  return "None";
}

void MprisPlayer::SetLoopStatus(const QString& status) {
  static const struct {
    const char* name;
    MediaLoop loop;
  } kLoops[] = {{"None", MediaLoop::None}, {"Track", MediaLoop::Track}, {"Playlist", MediaLoop::Playlist}};
  for (const auto& row : kLoops) {
    if (status == row.name) {
      if (state_.setup.onSetLoop != nullptr) state_.setup.onSetLoop(row.loop);
      return;
    }
  }
  // Another word names no loop: nothing changes (a property write has no error reply here).
}

void MprisPlayer::SetShuffle(bool on) {
  if (state_.setup.onSetShuffle != nullptr) state_.setup.onSetShuffle(on);
}

void MprisPlayer::SetVolume(double volume) {
  // The standard takes a negative volume as 0; above 1 is louder than the player
  // goes; a value that is no number changes nothing.
  if (std::isnan(volume)) return;
  if (volume < 0.0) volume = 0.0;
  if (volume > 1.0) volume = 1.0;
  if (state_.setup.onSetVolume != nullptr) state_.setup.onSetVolume(volume);
}

qlonglong MprisPlayer::Position() const {
  const MediaTrack& track = state_.track;
  if (!track.present) return 0;
  std::int64_t position = track.positionMicroseconds;
  if (track.playback == MediaPlayback::Playing) {
    position +=
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - state_.published)
            .count();
  }
  if (track.lengthMicroseconds > 0 && position > track.lengthMicroseconds) position = track.lengthMicroseconds;
  return position;
}

void MprisPlayer::MoveTo(std::int64_t microseconds) {
  if (state_.setup.onSetPosition == nullptr) return;
  state_.seekAsked = true;
  state_.setup.onSetPosition(microseconds);
}

void MprisPlayer::Seek(qlonglong offset) {
  if (!CanSeek()) return;
  std::int64_t target = Position() + offset;
  // Before the start is the start; past the end is the next item, as the standard has it.
  if (target < 0) target = 0;
  if (state_.track.lengthMicroseconds > 0 && target > state_.track.lengthMicroseconds) {
    Ask(MediaRequest::Next);
    return;
  }
  MoveTo(target);
}

void MprisPlayer::SetPosition(const QDBusObjectPath& trackId, qlonglong position) {
  // A call for an item no longer published is stale, and so is one beyond the item.
  if (!CanSeek() || trackId != TrackObjectPath(state_.track) || position < 0) return;
  if (state_.track.lengthMicroseconds > 0 && position > state_.track.lengthMicroseconds) return;
  MoveTo(position);
}

void MprisPlayer::OpenUri(const QString& uri) {
  if (!uri.startsWith("file://", Qt::CaseInsensitive)) {
    if (object_->Called()) {
      object_->Refuse("org.freedesktop.DBus.Error.NotSupported", "only file:// URIs are opened");
    }
    return;
  }
  // Like Quit, nothing opens under a dialog the user answers.
  if (ModalWindowUp()) {
    if (object_->Called()) object_->Refuse("org.freedesktop.DBus.Error.Failed", "a dialog of the rack is open");
    return;
  }
  // Opened after the reply: what opens may tell the user in a message box.
  if (void (*open)(const std::string&) = state_.setup.onOpenUri; open != nullptr) {
    QTimer::singleShot(0, object_, [open, path = uri.toStdString()] { open(path); });
  }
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
