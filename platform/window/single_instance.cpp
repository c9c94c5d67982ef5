// Sections: the meeting point; the peer; files that wait; a later start; the running copy.
#include "platform/window/single_instance.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/config_dir.h"
#include "platform/window/hand_over_message.h"
#include "platform/window/internal/window_object.h"

namespace {

// --- the meeting point ----------------------------------------------------------

// A folder only we can enter: no one else can put a listener there or reach ours.
bool IsOurPrivateFolder(const std::string& folder) {
  struct stat status {};
  return !folder.empty() && folder.front() == '/' && lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
         status.st_uid == getuid() && (status.st_mode & 077) == 0;
}

// $XDG_RUNTIME_DIR, or where a session has none, a folder of ours made in the
// temporary folder; "" when neither can be had (the program then runs on its own).
std::string MeetingFolder() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && IsOurPrivateFolder(runtime)) {
    return runtime;
  }
  const char* tmpdir = std::getenv("TMPDIR");
  const std::string base = tmpdir != nullptr && tmpdir[0] == '/' ? tmpdir : "/tmp";
  const std::string folder = base + "/jov300-" + std::to_string(getuid());
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
  // One that was there already must be a real folder of ours that no one else may enter.
  return IsOurPrivateFolder(folder) ? folder : std::string();
}

// Copies with different configurations (tests among them) do not meet.
QString MeetingPoint() {
  const std::string folder = MeetingFolder();
  if (folder.empty()) return {};
  const QByteArray key = QByteArray::fromStdString(ConfigDirectory());
  const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16);
  return QString::fromStdString(folder) + "/jov300-" + QString::fromLatin1(hash);
}

// --- the peer -------------------------------------------------------------------

bool PeerIsUs(const QLocalSocket& socket) {
  ucred peer{};
  socklen_t size = sizeof peer;
  const auto fd = static_cast<int>(socket.socketDescriptor());
  return fd >= 0 && getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
         peer.uid == getuid();
}

QLocalServer* server = nullptr;

// --- files that wait for the modal windows to close ------------------------------

void (*openFiles)(const std::vector<std::string>&) = nullptr;
std::vector<std::vector<std::string>> waitingFiles;
bool deliveryPlanned = false;

bool ModalWindowUp() {
  return QApplication::activeModalWidget() != nullptr || QApplication::activePopupWidget() != nullptr;
}

void DeliverWaitingFiles() {
  deliveryPlanned = false;
  if (waitingFiles.empty() || openFiles == nullptr || server == nullptr) return;
  if (ModalWindowUp()) {
    deliveryPlanned = true;
    QTimer::singleShot(100, server, DeliverWaitingFiles);
    return;
  }
  // One list at a time: opening a file may run a message box's loop, in which
  // the next list would find a rack in the middle of the first.
  const std::vector<std::string> files = std::move(waitingFiles.front());
  waitingFiles.erase(waitingFiles.begin());
  if (!waitingFiles.empty()) {
    deliveryPlanned = true;
    QTimer::singleShot(0, server, DeliverWaitingFiles);
  }
  openFiles(files);
}

// What a later start asks, done (the files planned); false for a request this
// copy does not take, which gets no answer.
bool TakeRequest(const HandOverMessage& message, void (*onShow)(), HandOverKind& answer) {
  if (message.kind == HandOverKind::Show) {
    answer = HandOverKind::Shown;
    onShow();
    return true;
  }
  std::vector<std::string> files;
  if (message.kind != HandOverKind::Open || openFiles == nullptr || !DecodeFileList(message.payload, files)) {
    return false;
  }
  answer = HandOverKind::Opened;
  onShow();
  waitingFiles.push_back(std::move(files));
  if (!deliveryPlanned) {
    deliveryPlanned = true;
    QTimer::singleShot(0, server, DeliverWaitingFiles);
  }
  return true;
}

}  // namespace

// --- a later start --------------------------------------------------------------

bool HandOverToRunningInstance(const std::vector<std::string>& files) {
  window_internal::EnsureApplication();
  const QString point = MeetingPoint();
  if (point.isEmpty()) return false;
  QLocalSocket socket;
  socket.connectToServer(point);
  if (!socket.waitForConnected(500) || !PeerIsUs(socket)) return false;
  const bool open = !files.empty();
  const std::string frame =
      open ? EncodeHandOver({HandOverKind::Open, EncodeFileList(files)}) : EncodeHandOver({HandOverKind::Show, {}});
  socket.write(frame.data(), static_cast<qint64>(frame.size()));
  if (!socket.waitForBytesWritten(500)) return false;
  // Handed over only when the running copy says it has done what was asked;
  // one that does not answer (hung, or of another version) leaves this start
  // on its own.
  const HandOverKind expected = open ? HandOverKind::Opened : HandOverKind::Shown;
  std::string answer;
  while (socket.waitForReadyRead(2000)) {
    answer += socket.readAll().toStdString();
    HandOverMessage message;
    std::size_t used = 0;
    const HandOverDecode result = DecodeHandOver(answer, message, used);
    if (result == HandOverDecode::Bad) return false;
    if (result == HandOverDecode::Ok) return message.kind == expected;
  }
  return false;
}

// --- the running copy -----------------------------------------------------------

bool ListenForLaterInstances(void (*onShow)(), void (*onOpen)(const std::vector<std::string>& files)) {
  window_internal::EnsureApplication();
  openFiles = onOpen;
  if (server != nullptr) {
    return true;
  }
  const QString point = MeetingPoint();
  if (point.isEmpty()) return false;
  server = new QLocalServer();
  server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server->listen(point)) {
    // A copy that crashed leaves its socket file behind; nobody answered it.
    QLocalServer::removeServer(point);
    if (!server->listen(point)) {
      delete server;
      server = nullptr;
      return false;
    }
  }
  QObject::connect(server, &QLocalServer::newConnection, [onShow] {
    while (QLocalSocket* peer = server->nextPendingConnection()) {
      QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
      if (!PeerIsUs(*peer)) {
        peer->abort();
        continue;
      }
      auto received = std::make_shared<std::string>();
      QObject::connect(peer, &QLocalSocket::readyRead, peer, [peer, received, onShow] {
        *received += peer->readAll().toStdString();
        HandOverMessage message;
        std::size_t used = 0;
        const HandOverDecode result = DecodeHandOver(*received, message, used);
        if (result == HandOverDecode::NeedMore) return;
        HandOverKind answer = HandOverKind::Shown;
        if (result == HandOverDecode::Ok && TakeRequest(message, onShow, answer)) {
          const std::string frame = EncodeHandOver({answer, {}});
          peer->write(frame.data(), static_cast<qint64>(frame.size()));
          peer->flush();
          peer->disconnectFromServer();
          return;
        }
        peer->abort();
      });
    }
  });
  return true;
}

void StopListeningForLaterInstances() {
  waitingFiles.clear();
  deliveryPlanned = false;
  openFiles = nullptr;
  if (server != nullptr) {
    server->close();
    delete server;
    server = nullptr;
  }
}
