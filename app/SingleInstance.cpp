// SPDX-License-Identifier: GPL-3.0-or-later
#include "SingleInstance.h"

#include "ProgramFolder.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
constexpr int kConnectTimeoutMs = 2000;

// One name per program folder, short enough for a socket path.
QString serverNameFor(const QString& folder) {
    const QByteArray path = QFile::encodeName(QFileInfo(folder).canonicalFilePath());
    return QStringLiteral("turvuk-") +
           QString::fromLatin1(QCryptographicHash::hash(path, QCryptographicHash::Sha256).toHex().left(24));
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
    , serverName_(serverNameFor(folder)) {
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
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    if (!socket.waitForConnected(kConnectTimeoutMs))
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
    QLocalServer::removeServer(serverName_);
    if (!server_->listen(serverName_))
        return; // Without the server a second copy says plainly that the diary is open.
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->readAll().contains("front"))
                    emit frontRequested();
            });
        }
    });
}
