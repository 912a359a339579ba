/*
 * Keeps one copy of the program per user session with a lock file and a local socket, both named
 * from `name` in one folder. The constructor only tries the lock. The copy that gets it calls
 * listen(). A refused copy calls askRunningToShow(), which sends a one-line request and waits for
 * a one-line reply.
 */
#include "platform/InstanceGuard.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace {

// Both messages end in a newline because each side reads whole lines with canReadLine() and
// readLine().
constexpr char kShow[] = "show\n";
constexpr char kShown[] = "shown\n";

QString sessionFolder()
{
    // Qt makes it private to the user (mode 0700) when the session has none
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

} // namespace

InstanceGuard::InstanceGuard(const QString &name, const QString &folder, QObject *parent)
    : QObject(parent)
{
    const QDir dir(folder.isEmpty() ? sessionFolder() : folder);
    m_lockPath = dir.filePath(name + QStringLiteral(".lock"));
    m_socketPath = dir.filePath(name + QStringLiteral(".socket"));
    m_lock = std::make_unique<QLockFile>(m_lockPath);
    m_lock->setStaleLockTime(0); // only a dead owner's lock is stale
    m_acquired = m_lock->tryLock(0);
}

InstanceGuard::~InstanceGuard()
{
    if (m_server) {
        m_server->close();
        delete m_server;
    }
    // Unlocked only when this copy took the lock, so a refused copy never frees the running copy's
    // lock.
    if (m_acquired)
        m_lock->unlock();
}

bool InstanceGuard::listen()
{
    if (!m_acquired)
        return false;
    if (m_server)
        return true;
    // a socket left by a copy that died; the lock says nobody else uses it
    QLocalServer::removeServer(m_socketPath);
    m_server = new QLocalServer;
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_socketPath)) {
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *peer = m_server->nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                // Waits for a whole line; readyRead comes again as more bytes arrive.
                if (!peer->canReadLine())
                    return;
                if (peer->readLine() == kShow) {
                    emit showRequested();
                    peer->write(kShown);
                    peer->flush();
                }
                // Every peer is sent away after one line, whatever it asked, and its disconnection
                // then deletes the socket.
                peer->disconnectFromServer();
            });
        }
    });
    return true;
}

bool InstanceGuard::askRunningToShow(int timeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    // Each wait gets the whole timeout on its own, so a slow answer can take several times
    // timeoutMs.
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(kShow);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    return socket.readLine() == kShown;
}
