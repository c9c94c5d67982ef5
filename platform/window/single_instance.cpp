// SPDX-License-Identifier: GPL-3.0-or-later
// Sections: the meeting point; the peer; files that wait; a later start; the running copy.
#include "platform/window/single_instance.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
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

// The running copy's listening, and the parent of its timers and peers; null while it does not listen.
QObject* server = nullptr;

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
//
// The copy accepts on its own listening socket rather than a QLocalServer,
// which closes itself and removes the socket file at the first failed accept
// (out of descriptors): later starts would then run as second racks on the
// same settings. Here a failed accept only pauses the listening for a
// moment; the start waits in the socket's backlog meanwhile.

namespace {

// A start sends its frame at once; one that has not within this long is hung up on.
constexpr int kFrameTimeoutMs = 2000;
// Starts whose frame has not come yet; at this many, the one waiting longest
// is hung up on, so stuck starts cannot hold the copy's descriptors.
constexpr std::size_t kMaxWaitingPeers = 8;
// How long the listening rests after an accept failed for want of descriptors or memory.
constexpr int kAcceptRetryMs = 200;

int listener = -1;
std::string listenerPath;
std::vector<QLocalSocket*> waitingPeers;  // oldest first

void HangUp(QLocalSocket* peer) {
  const auto at = std::find(waitingPeers.begin(), waitingPeers.end(), peer);
  if (at == waitingPeers.end()) return;  // answered already, or gone
  waitingPeers.erase(at);
  peer->abort();
  peer->deleteLater();
}

// The frame came: the peer no longer counts against the cap or its timeout.
void Answered(QLocalSocket* peer) {
  waitingPeers.erase(std::remove(waitingPeers.begin(), waitingPeers.end(), peer), waitingPeers.end());
}

void TakePeer(int fd, void (*onShow)()) {
  auto* peer = new QLocalSocket(server);
  if (!peer->setSocketDescriptor(fd, QLocalSocket::ConnectedState, QIODevice::ReadWrite)) {
    close(fd);
    delete peer;
    return;
  }
  if (!PeerIsUs(*peer)) {
    peer->abort();
    peer->deleteLater();
    return;
  }
  if (waitingPeers.size() >= kMaxWaitingPeers) HangUp(waitingPeers.front());
  waitingPeers.push_back(peer);
  QObject::connect(peer, &QLocalSocket::disconnected, peer, [peer] {
    Answered(peer);
    peer->deleteLater();
  });
  QTimer::singleShot(kFrameTimeoutMs, peer, [peer] { HangUp(peer); });
  auto received = std::make_shared<std::string>();
  QObject::connect(peer, &QLocalSocket::readyRead, peer, [peer, received, onShow] {
    *received += peer->readAll().toStdString();
    HandOverMessage message;
    std::size_t used = 0;
    const HandOverDecode result = DecodeHandOver(*received, message, used);
    if (result == HandOverDecode::NeedMore) return;
    HandOverKind answer = HandOverKind::Shown;
    if (result == HandOverDecode::Ok && TakeRequest(message, onShow, answer)) {
      Answered(peer);
      const std::string frame = EncodeHandOver({answer, {}});
      peer->write(frame.data(), static_cast<qint64>(frame.size()));
      peer->flush();
      peer->disconnectFromServer();
      return;
    }
    HangUp(peer);
  });
}

void AcceptStarts(QSocketNotifier* notifier, void (*onShow)()) {
  for (;;) {
    const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd >= 0) {
      TakePeer(fd, onShow);
      continue;
    }
    if (errno == EINTR || errno == ECONNABORTED) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
      // Out of descriptors or memory: the start stays queued, and is taken once there are some again.
      notifier->setEnabled(false);
      QTimer::singleShot(kAcceptRetryMs, notifier, [notifier] { notifier->setEnabled(true); });
    }
    return;
  }
}

// A listening socket at path, only for us; -1 when it cannot be made.
int ListenAt(const std::string& path) {
  sockaddr_un address{};
  if (path.size() >= sizeof address.sun_path) return -1;
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  const auto* name = reinterpret_cast<const sockaddr*>(&address);
  bool bound = bind(fd, name, sizeof address) == 0;
  if (!bound && errno == EADDRINUSE) {
    // A copy that crashed leaves its socket file behind; nobody answered it.
    unlink(path.c_str());
    bound = bind(fd, name, sizeof address) == 0;
  }
  if (!bound || chmod(path.c_str(), 0600) != 0 || listen(fd, SOMAXCONN) != 0) {
    if (bound) unlink(path.c_str());
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

bool ListenForLaterInstances(void (*onShow)(), void (*onOpen)(const std::vector<std::string>& files)) {
  window_internal::EnsureApplication();
  openFiles = onOpen;
  if (server != nullptr) {
    return true;
  }
  const std::string point = MeetingPoint().toStdString();
  if (point.empty()) return false;
  listener = ListenAt(point);
  if (listener < 0) return false;
  listenerPath = point;
  auto* notifier = new QSocketNotifier(listener, QSocketNotifier::Read);
  server = notifier;
  QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                   [notifier, onShow] { AcceptStarts(notifier, onShow); });
  return true;
}

void StopListeningForLaterInstances() {
  waitingFiles.clear();
  deliveryPlanned = false;
  openFiles = nullptr;
  if (server != nullptr) {
    waitingPeers.clear();
    delete server;  // and the peers with it
    server = nullptr;
    close(listener);
    listener = -1;
    unlink(listenerPath.c_str());
    listenerPath.clear();
  }
}
