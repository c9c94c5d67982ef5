#include "platform/window/single_instance.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

#include "platform/core/config_dir.h"
#include "platform/window/internal/window_object.h"

namespace {

QString MeetingPoint() {
  const QByteArray key = QByteArray::fromStdString(ConfigDirectory());
  const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16);
  return QString("jov300-%1-%2").arg(getuid()).arg(QString::fromLatin1(hash));
}

QLocalServer* server = nullptr;

}  // namespace

bool HandOverToRunningInstance() {
  window_internal::EnsureApplication();
  QLocalSocket socket;
  socket.connectToServer(MeetingPoint());
  if (!socket.waitForConnected(500)) {
    return false;
  }
  socket.write("show\n");
  socket.waitForBytesWritten(500);
  socket.disconnectFromServer();
  return true;
}

bool ListenForLaterInstances(void (*onRequest)()) {
  window_internal::EnsureApplication();
  if (server != nullptr) {
    return true;
  }
  server = new QLocalServer();
  server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server->listen(MeetingPoint())) {
    // A copy that crashed leaves its socket file behind; nobody answered it.
    QLocalServer::removeServer(MeetingPoint());
    if (!server->listen(MeetingPoint())) {
      delete server;
      server = nullptr;
      return false;
    }
  }
  QObject::connect(server, &QLocalServer::newConnection, [onRequest] {
    while (QLocalSocket* peer = server->nextPendingConnection()) {
      QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
      peer->disconnectFromServer();
      onRequest();
    }
  });
  return true;
}

void StopListeningForLaterInstances() {
  if (server != nullptr) {
    server->close();
    delete server;
    server = nullptr;
  }
}
