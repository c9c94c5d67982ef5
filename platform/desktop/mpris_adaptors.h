// The two MPRIS 2 interfaces as Qt D-Bus adaptors of one object. Private to
// media_controls.cpp; the properties read the published state.
//
// Thread: UI thread only.
#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QStringList>
#include <QVariantMap>

#include "platform/desktop/media_controls.h"

namespace desktop_internal {

// The properties as the bus shows them for an item.
QString PlaybackStatusOf(const MediaTrack& track);
QVariantMap MetadataOf(const MediaTrack& track);

// What the adaptors read and whom they tell.
struct MprisState {
  MediaControlsSetup setup;
  MediaTrack track;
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
  MprisRoot(QObject* object, const MprisState& state) : QDBusAbstractAdaptor(object), state_(state) {}

  bool CanQuit() const { return true; }
  bool CanRaise() const { return true; }
  bool HasTrackList() const { return false; }
  QString Identity() const { return QString::fromStdString(state_.setup.identity); }
  QString DesktopEntry() const { return QString::fromStdString(state_.setup.desktopEntry); }
  QStringList SupportedUriSchemes() const { return {}; }
  QStringList SupportedMimeTypes() const { return {}; }

 public slots:
  void Raise();
  void Quit();

 private:
  const MprisState& state_;
};

class MprisPlayer : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
  Q_PROPERTY(QString PlaybackStatus READ PlaybackStatus)
  Q_PROPERTY(double Rate READ Rate)
  Q_PROPERTY(double MinimumRate READ Rate)
  Q_PROPERTY(double MaximumRate READ Rate)
  Q_PROPERTY(QVariantMap Metadata READ Metadata)
  Q_PROPERTY(double Volume READ Volume)
  Q_PROPERTY(qlonglong Position READ Position)
  Q_PROPERTY(bool CanGoNext READ CanGoNext)
  Q_PROPERTY(bool CanGoPrevious READ CanGoPrevious)
  Q_PROPERTY(bool CanPlay READ CanPlay)
  Q_PROPERTY(bool CanPause READ CanPause)
  Q_PROPERTY(bool CanSeek READ CanSeek)
  Q_PROPERTY(bool CanControl READ CanControl)

 public:
  MprisPlayer(QObject* object, const MprisState& state) : QDBusAbstractAdaptor(object), state_(state) {}

  QString PlaybackStatus() const { return PlaybackStatusOf(state_.track); }
  double Rate() const { return 1.0; }
  QVariantMap Metadata() const { return MetadataOf(state_.track); }
  // The rack's levels are the mixer's; the desktop's own volume is left alone.
  double Volume() const { return 1.0; }
  qlonglong Position() const { return state_.track.present ? state_.track.positionMicroseconds : 0; }
  bool CanGoNext() const { return state_.track.canGoNext; }
  bool CanGoPrevious() const { return state_.track.canGoPrevious; }
  bool CanPlay() const { return state_.track.canPlay; }
  bool CanPause() const { return state_.track.canPause; }
  // A seek is a held key's work, step by step; the desktop cannot ask for one.
  bool CanSeek() const { return false; }
  bool CanControl() const { return true; }

 public slots:
  void Next();
  void Previous();
  void Pause();
  void PlayPause();
  void Stop();
  void Play();
  // CanSeek is false: both do nothing, as the standard asks.
  void Seek(qlonglong) {}
  void SetPosition(const QDBusObjectPath&, qlonglong) {}
  // No URI scheme is offered; files reach the program through its command line.
  void OpenUri(const QString&) {}

 signals:
  void Seeked(qlonglong Position);

 private:
  void Ask(MediaRequest request) const;
  const MprisState& state_;
};

}  // namespace desktop_internal
