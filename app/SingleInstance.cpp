// SPDX-License-Identifier: GPL-3.0-or-later
#include "SingleInstance.h"

#include "ProgramFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int kConnectTimeoutMs = 2000;

// One name per program folder, short enough for a socket path.
QString serverNameFor(const QString& folder) {
    const QByteArray path = QFile::encodeName(QFileInfo(folder).canonicalFilePath());
    return QStringLiteral("turvuk-") +
           QString::fromLatin1(QCryptographicHash::hash(path, QCryptographicHash::Sha256).toHex().left(24));
}

// The user's runtime folder when it is this user's alone (owned by this user, mode 0700): nobody else can create a
// socket in it first.
std::optional<QString> privateRuntimeFolder() {
    const QByteArray folder = qgetenv("XDG_RUNTIME_DIR");
    if (!folder.startsWith('/'))
        return std::nullopt;
    struct stat status {};
    if (::lstat(folder.constData(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid() ||
        (status.st_mode & 0777) != 0700)
        return std::nullopt;
    return QFile::decodeName(folder);
}

// Where the running copy listens. Never the shared temporary folder, where another user could take the name first:
// the private runtime folder, or else the program folder itself. A name that is not a full path would go to the
// temporary folder, so the path is always made absolute.
QString socketPathFor(const QString& folder) {
    if (const std::optional<QString> runtime = privateRuntimeFolder())
        return QDir(*runtime).filePath(serverNameFor(folder));
    return QDir(ProgramFolder(folder).socketFile()).absolutePath();
}

bool isOwnSocket(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISSOCK(status.st_mode) &&
           status.st_uid == ::geteuid();
}

// Whether the process at the other end of a connected socket runs as this user, as the kernel tells it.
bool peerIsThisUser(const QLocalSocket& socket) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           size == sizeof peer && peer.uid == ::geteuid();
}

int openLockFile(const QString& path) {
    const QByteArray encoded = QFile::encodeName(path);
    const int fd = ::open(encoded.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EACCES && errno != EROFS && errno != EPERM))
        return fd;
    // A write-protected folder or lock file: a lock on a read-only descriptor still works.
    return ::open(encoded.constData(), O_RDONLY | O_CLOEXEC);
}
} // namespace

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent)
    , socketPath_(socketPathFor(folder)) {
    lockFile_ = openLockFile(ProgramFolder(folder).lockFile());
    if (lockFile_ < 0) {
        first_ = true;
        return;
    }
    first_ = ::flock(lockFile_, LOCK_EX | LOCK_NB) == 0;
    if (first_)
        listen();
}

SingleInstance::~SingleInstance() {
    if (lockFile_ >= 0)
        ::close(lockFile_);
}

bool SingleInstance::askRunningCopyToFront() const {
    // A socket of another user, or a listener that runs as another user, is not the running copy.
    if (!isOwnSocket(socketPath_))
        return false;
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (!socket.waitForConnected(kConnectTimeoutMs) || !peerIsThisUser(socket))
        return false;
    socket.write("front\n");
    const bool sent = socket.waitForBytesWritten(kConnectTimeoutMs);
    socket.disconnectFromServer();
    return sent;
}

void SingleInstance::listen() {
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left by a killed copy would block the name; this copy holds the lock, so none is alive.
    QLocalServer::removeServer(socketPath_);
    if (!server_->listen(socketPath_))
        return; // Without the server a second copy says plainly that the diary is open.
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            if (!peerIsThisUser(*socket)) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->readAll().contains("front"))
                    emit frontRequested();
            });
        }
    });
}
