// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSocketNotifier>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace {
const QByteArray ShowLine = QByteArrayLiteral("montre\n");
const QByteArray ShownLine = QByteArrayLiteral("ok\n");
// A Unix socket's path holds 108 bytes; a deep runtime folder falls back to /tmp.
constexpr int LongestSocketPath = 100;

QString lockPathFor(const QString &socketPath)
{
    return socketPath.left(socketPath.size() - int(QStringLiteral(".sock").size())) + QStringLiteral(".lock");
}

// The socket's address; false when the path does not fit (socketPath() sees to it).
bool addressOf(const QString &path, sockaddr_un &address)
{
    const QByteArray name = QFile::encodeName(path);
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (name.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    return true;
}

// Waits up to `ms` for `events` on `fd`, over signals that interrupt the wait.
bool waitFor(int fd, short events, int ms)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        pollfd one {fd, events, 0};
        const int left = int(std::max<qint64>(0, ms - clock.elapsed()));
        const int ready = ::poll(&one, 1, left);
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

// Closes a descriptor when it goes out of scope.
struct Descriptor {
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};
}  // namespace

SingleInstance::SingleInstance(const QString &settingsFile, const QString &folder)
    : m_socketPath(socketPath(folder, settingsFile))
{ }

SingleInstance::~SingleInstance()
{
    if (m_listening < 0)
        return;
    delete m_notifier;
    ::close(m_listening);
    ::unlink(QFile::encodeName(m_socketPath).constData());
}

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
    sockaddr_un address {};
    if (!addressOf(m_socketPath, address))
        return false;
    const Descriptor socket {::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)};
    if (socket.fd < 0)
        return false;
    // No one listening (the holder is starting, or was killed): refused at once.
    if (::connect(socket.fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        if (errno != EINPROGRESS && errno != EAGAIN)
            return false;
        int error = 0;
        socklen_t size = sizeof error;
        if (!waitFor(socket.fd, POLLOUT, timeoutMs) ||
            ::getsockopt(socket.fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
            return false;
    }
    if (::send(socket.fd, ShowLine.constData(), size_t(ShowLine.size()), MSG_NOSIGNAL) != ShowLine.size())
        return false;
    QByteArray answer;
    QElapsedTimer clock;
    clock.start();
    while (!answer.contains('\n') && answer.size() < 64) {
        if (!waitFor(socket.fd, POLLIN, int(std::max<qint64>(1, timeoutMs - clock.elapsed()))))
            break;
        char bytes[64];
        const ssize_t got = ::recv(socket.fd, bytes, sizeof bytes, 0);
        if (got <= 0)
            break;
        answer.append(bytes, got);
    }
    return answer == ShownLine;
}

void SingleInstance::listen()
{
    if (!m_lock || !m_lock->isLocked() || m_listening >= 0)
        return;
    sockaddr_un address {};
    if (!addressOf(m_socketPath, address))
        return;
    const QByteArray path = QFile::encodeName(m_socketPath);
    // Holding the lock, this process is the only one that may listen here: a
    // socket left behind belonged to a program that was killed.
    ::unlink(path.constData());
    Descriptor socket {::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)};
    if (socket.fd < 0 || ::bind(socket.fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
        return;
    // Only this user may ask: another account's program has no business with this window.
    if (::chmod(path.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(socket.fd, 8) != 0) {
        ::unlink(path.constData());
        return;
    }
    m_listening = std::exchange(socket.fd, -1);
    m_notifier = new QSocketNotifier(qintptr(m_listening), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SingleInstance::acceptAll);
}

void SingleInstance::acceptAll()
{
    for (;;) {
        const int client = ::accept4(m_listening, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (client < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        auto *notifier = new QSocketNotifier(qintptr(client), QSocketNotifier::Read, this);
        auto line = std::make_shared<QByteArray>();
        connect(notifier, &QSocketNotifier::activated, this,
                [this, client, notifier, line] { answer(client, notifier, *line); });
    }
}

void SingleInstance::answer(int client, QSocketNotifier *notifier, QByteArray &line)
{
    char bytes[64];
    const ssize_t got = ::recv(client, bytes, sizeof bytes, 0);
    if (got < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (got > 0)
        line.append(bytes, got);
    // One short line is all a later start ever sends; anything else is dropped.
    if (got > 0 && line.size() <= 64 && !line.contains('\n'))
        return;  // the rest of the line is on its way
    if (line == ShowLine) {
        if (onShowRequested)
            onShowRequested();
        ::send(client, ShownLine.constData(), size_t(ShownLine.size()), MSG_NOSIGNAL);
    }
    notifier->setEnabled(false);
    notifier->deleteLater();
    ::close(client);
}
