// SPDX-License-Identifier: GPL-3.0-or-later
// The two MPRIS 2 interfaces as Qt D-Bus adaptors of one object. Private to
// media_controls.cpp; the properties read the published state.
//
// Thread: UI thread only.
#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <chrono>

#include "platform/desktop/media_controls.h"

namespace desktop_internal {

// The properties as the bus shows them for an item.
QString PlaybackStatusOf(const MediaTrack& track);
QVariantMap MetadataOf(const MediaTrack& track);
QString LoopStatusOf(MediaLoop loop);
QDBusObjectPath TrackObjectPath(const MediaTrack& track);

// What the adaptors read and whom they tell.
struct MprisState {
  MediaControlsSetup setup;
  MediaTrack track;
  std::chrono::steady_clock::time_point published;
  // The desktop asked for a place: the next publication says where the item is (Seeked).
  bool seekAsked = false;
};

// The object the adaptors belong to; a method call's error reply goes through it.
class MprisObject : public QObject, protected QDBusContext {
  Q_OBJECT

 public:
  // Refuses the call being answered with a D-Bus error.
  void Refuse(const QString& name, const QString& message) { sendErrorReply(name, message); }
  bool Called() const { return calledFromDBus(); }
};

class MprisRoot : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
  Q_PROPERTY(bool CanQuit READ CanQuit)
  Q_PROPERTY(bool CanRaise READ CanRaise)
  Q_PROPERTY(bool HasTrackList READ HasTrackList)
  Q_PROPERTY(QString Identity READ Identity)
  Q_PROPERTY(QString DesktopEntry READ DesktopEntry)
  Q_PROPERTY(QStringList SupportedUriSchemes READ SupportedUriSchemes)
  Q_PROPERTY(QStringList SupportedMimeTypes READ SupportedMimeTypes)

 public:
  MprisRoot(MprisObject* object, MprisState& state) : QDBusAbstractAdaptor(object), state_(state) {}

  bool CanQuit() const { return true; }
  bool CanRaise() const { return true; }
  bool HasTrackList() const { return false; }
  QString Identity() const { return QString::fromStdString(state_.setup.identity); }
  QString DesktopEntry() const { return QString::fromStdString(state_.setup.desktopEntry); }
  QStringList SupportedUriSchemes() const { return {"file"}; }
  QStringList SupportedMimeTypes() const;

 public slots:
  void Raise();
  void Quit();

 private:
  MprisState& state_;
};

class MprisPlayer : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
  Q_PROPERTY(QString PlaybackStatus READ PlaybackStatus)
  Q_PROPERTY(QString LoopStatus READ LoopStatus WRITE SetLoopStatus)
  Q_PROPERTY(double Rate READ Rate WRITE SetRate)
  Q_PROPERTY(bool Shuffle READ Shuffle WRITE SetShuffle)
  Q_PROPERTY(double MinimumRate READ Rate)
  Q_PROPERTY(double MaximumRate READ Rate)
  Q_PROPERTY(QVariantMap Metadata READ Metadata)
  Q_PROPERTY(double Volume READ Volume WRITE SetVolume)
  Q_PROPERTY(qlonglong Position READ Position)
  Q_PROPERTY(bool CanGoNext READ CanGoNext)
  Q_PROPERTY(bool CanGoPrevious READ CanGoPrevious)
  Q_PROPERTY(bool CanPlay READ CanPlay)
  Q_PROPERTY(bool CanPause READ CanPause)
  Q_PROPERTY(bool CanSeek READ CanSeek)
  Q_PROPERTY(bool CanControl READ CanControl)

 public:
  MprisPlayer(MprisObject* object, MprisState& state) : QDBusAbstractAdaptor(object), object_(object), state_(state) {}

  QString PlaybackStatus() const { return PlaybackStatusOf(state_.track); }
  QString LoopStatus() const { return LoopStatusOf(state_.track.loop); }
  void SetLoopStatus(const QString& status);
  double Rate() const { return 1.0; }
  // The rate is always 1; the standard lets a player keep it so.
  void SetRate(double) {}
  bool Shuffle() const { return state_.track.shuffle; }
  void SetShuffle(bool on);
  QVariantMap Metadata() const { return MetadataOf(state_.track); }
  double Volume() const { return state_.track.volume; }
  void SetVolume(double volume);
  // Where the item stands now: the published place, moved on by the time
  // since while it plays.
  qlonglong Position() const;
  bool CanGoNext() const { return state_.track.canGoNext; }
  bool CanGoPrevious() const { return state_.track.canGoPrevious; }
  bool CanPlay() const { return state_.track.canPlay; }
  bool CanPause() const { return state_.track.canPause; }
  bool CanSeek() const { return state_.track.present && state_.track.canSeek; }
  bool CanControl() const { return true; }

 public slots:
  void Next();
  void Previous();
  void Pause();
  void PlayPause();
  void Stop();
  void Play();
  void Seek(qlonglong offset);
  void SetPosition(const QDBusObjectPath& trackId, qlonglong position);
  void OpenUri(const QString& uri);

 signals:
  void Seeked(qlonglong Position);

 private:
  void Ask(MediaRequest request) const;
  void MoveTo(std::int64_t microseconds);
  MprisObject* object_;
  MprisState& state_;
};

}  // namespace desktop_internal
