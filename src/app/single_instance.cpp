// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>

#include <algorithm>
#include <unistd.h>

namespace {
const QByteArray ShowLine = QByteArrayLiteral("montre\n");
const QByteArray ShownLine = QByteArrayLiteral("ok\n");
// A Unix socket's path holds 108 bytes; a deep runtime folder falls back to /tmp.
constexpr int LongestSocketPath = 100;

QString lockPathFor(const QString &socketPath)
{
    return socketPath.left(socketPath.size() - int(QStringLiteral(".sock").size())) + QStringLiteral(".lock");
}
}  // namespace

SingleInstance::SingleInstance(const QString &settingsFile, const QString &folder)
    : m_socketPath(socketPath(folder, settingsFile))
{ }

SingleInstance::~SingleInstance() = default;

QString SingleInstance::socketPath(const QString &folder, const QString &settingsFile)
{
    const QByteArray store =
        QCryptographicHash::hash(QFileInfo(settingsFile).absoluteFilePath().toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(16);
    const QString name = QStringLiteral("pecunette-%1-%2.sock").arg(::getuid()).arg(QString::fromLatin1(store));
    QString path = QDir(folder).filePath(name);
    if (path.toLocal8Bit().size() <= LongestSocketPath)
        return path;
    return QDir(QDir::tempPath()).filePath(name);
}

QString SingleInstance::defaultFolder()
{
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir() && QFileInfo(runtime).isWritable())
        return runtime;
    return QDir::tempPath();
}

SingleInstance::Claim SingleInstance::claim(int waitMs)
{
    m_lock = std::make_unique<QLockFile>(lockPathFor(m_socketPath));
    // The program may run for days: only a holder that is gone (killed,
    // crashed, the machine stopped) leaves a stale lock, and QLockFile sees
    // that from the process id it wrote.
    m_lock->setStaleLockTime(0);
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (m_lock->tryLock(0))
            return Claim::First;
        if (m_lock->error() != QLockFile::LockFailedError) {
            // No lock can be made here: a window without the guard rather than none.
            m_lock.reset();
            return Claim::First;
        }
        QString host;
        QString application;
        m_lock->getLockInfo(&m_holder, &host, &application);
        const qint64 left = waitMs - clock.elapsed();
        if (askToShow(int(std::clamp<qint64>(left, 100, 2000))))
            return Claim::HandedOver;
        if (clock.elapsed() >= waitMs)
            return Claim::NoAnswer;
        // The holder is still starting (no socket yet) or already ending (the lock goes next).
        QThread::msleep(50);
    }
}

bool SingleInstance::askToShow(int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(ShowLine);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    QByteArray answer;
    QElapsedTimer clock;
    clock.start();
    while (!answer.contains('\n') && clock.elapsed() < timeoutMs) {
        if (!socket.waitForReadyRead(int(std::max<qint64>(1, timeoutMs - clock.elapsed()))))
            break;
        answer += socket.readAll();
    }
    return answer == ShownLine;
}

void SingleInstance::listen()
{
    if (!m_lock || !m_lock->isLocked())
        return;
    m_server = std::make_unique<QLocalServer>();
    // Only this user may ask: another account's program has no business with this window.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Holding the lock, this process is the only one that may listen here: a
    // socket left behind belonged to a program that was killed.
    QLocalServer::removeServer(m_socketPath);
    if (!m_server->listen(m_socketPath))
        return;
    QLocalServer *server = m_server.get();
    connect(server, &QLocalServer::newConnection, this, [this, server] {
        while (QLocalSocket *socket = server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                // One short line is all a later start ever sends; anything else is dropped.
                if (socket->bytesAvailable() > 64) {
                    socket->abort();
                    return;
                }
                if (!socket->canReadLine())
                    return;
                if (socket->readLine() == ShowLine) {
                    if (onShowRequested)
                        onShowRequested();
                    socket->write(ShownLine);
                    socket->flush();
                }
                socket->disconnectFromServer();
            });
        }
    });
}
