// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// The real program started twice on one user's settings: the second start
// hands over to the first window, also after the first was killed, and the
// modes without a window run beside it.
#include "single_instance.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// One user's home: settings, data and runtime folder of its own.
struct Home {
    QTemporaryDir dir;
    QString config() const { return dir.filePath(QStringLiteral("config")); }
    QString settingsFile() const { return config() + QStringLiteral("/Pecunette/Pecunette.conf"); }
    QString socket() const { return SingleInstance::socketPath(dir.path(), settingsFile()); }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
        return environment;
    }

    std::unique_ptr<QProcess> start(const QStringList &arguments = {},
                                    const QProcessEnvironment &extra = QProcessEnvironment()) const
    {
        auto child = std::make_unique<QProcess>();
        QProcessEnvironment environment = this->environment();
        for (const QString &key : extra.keys())
            environment.insert(key, extra.value(key));
        child->setProcessEnvironment(environment);
        child->start(QStringLiteral(PECUNETTE_PROGRAM), arguments);
        return child;
    }

    // Every settings file and what it holds.
    QMap<QString, QByteArray> settingsFiles() const
    {
        QMap<QString, QByteArray> files;
        QDirIterator it(config(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly))
                files.insert(file.fileName(), file.readAll());
        }
        return files;
    }
};

// The process that holds the lock, as its lock file names it.
qint64 holder(const Home &home)
{
    QString lock = home.socket();
    lock.replace(QStringLiteral(".sock"), QStringLiteral(".lock"));
    QFile file(lock);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readLine().trimmed().toLongLong();
}

// Started and ready to answer a later start: it holds the lock and its socket is there.
bool waitUntilListening(const Home &home, QProcess &window)
{
    return QTest::qWaitFor(
               [&] {
                   return (holder(home) == window.processId() && QFileInfo::exists(home.socket())) ||
                          window.state() == QProcess::NotRunning;
               },
               30000) &&
           window.state() == QProcess::Running;
}

struct Ended {
    int code = -1;
    QString out;
    QString err;
};

Ended waitForEnd(QProcess &child)
{
    if (!child.waitForFinished(30000))
        return {};
    return {child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1,
            QString::fromUtf8(child.readAllStandardOutput()), QString::fromUtf8(child.readAllStandardError())};
}

void stop(QProcess &window)
{
    ::kill(pid_t(window.processId()), SIGTERM);
    QVERIFY(window.waitForFinished(30000));
    QCOMPARE(window.exitCode(), 0);
}

const QString HandedOver = QStringLiteral("sa fenêtre passe au premier plan");

// A later start as a raw client: sends `pieces` one by one, the event loop
// running between them, and gives what came back before the socket closed.
QByteArray askRaw(const QString &socketPath, const QList<QByteArray> &pieces)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(socketPath);
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return "refusé";
    }
    for (const QByteArray &piece : pieces) {
        QTest::qWait(20);
        ::send(fd, piece.constData(), size_t(piece.size()), MSG_NOSIGNAL);
    }
    QByteArray answer;
    bool closed = false;
    closed = QTest::qWaitFor(
        [&] {
            char bytes[256];
            const ssize_t got = ::recv(fd, bytes, sizeof bytes, 0);
            if (got > 0)
                answer.append(bytes, got);
            closed = got == 0 || (got < 0 && errno != EAGAIN);
            return closed;
        },
        5000);
    ::close(fd);
    return closed ? answer : QByteArray("toujours ouvert");
}

}  // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The window's side of the socket: one line "montre", even in pieces, is
    // answered "ok"; anything else is dropped without a word; a client that
    // says nothing keeps no one else waiting.
    void theWindowAnswersOneShortLineOnly()
    {
        QTemporaryDir dir;
        const QString settings = dir.filePath(QStringLiteral("Pecunette.conf"));
        SingleInstance instance(settings, dir.path());
        QCOMPARE(instance.claim(0), SingleInstance::Claim::First);
        QCOMPARE(askRaw(SingleInstance::socketPath(dir.path(), settings), {"montre\n"}), QByteArray("refusé"));
        int shown = 0;
        instance.onShowRequested = [&shown] { ++shown; };
        instance.listen();
        const QString socket = SingleInstance::socketPath(dir.path(), settings);
        QCOMPARE(QFileInfo(socket).permissions() &
                     (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());

        const int silent = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, QFile::encodeName(socket).constData(), size_t(socket.size()));
        QCOMPARE(::connect(silent, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);

        QCOMPARE(askRaw(socket, {"montre\n"}), QByteArray("ok\n"));
        QCOMPARE(askRaw(socket, {"mon", "tre", "\n"}), QByteArray("ok\n"));
        QCOMPARE(shown, 2);
        QCOMPARE(askRaw(socket, {"cache-toi\n"}), QByteArray());
        QCOMPARE(askRaw(socket, {QByteArray(200, 'm')}), QByteArray());
        QCOMPARE(askRaw(socket, {"montre\nmontre\n"}), QByteArray());
        QCOMPARE(shown, 2);
        ::close(silent);
    }

    void aSecondStartBringsTheFirstWindowForward()
    {
        Home home;
        {
            QSettings seed(home.settingsFile(), QSettings::IniFormat);
            seed.setValue(QStringLiteral("Démarrage/Exercice"), QStringLiteral("1"));
        }
        std::unique_ptr<QProcess> first = home.start();
        QVERIFY(waitUntilListening(home, *first));
        const QMap<QString, QByteArray> before = home.settingsFiles();

        std::unique_ptr<QProcess> second = home.start();
        const Ended ended = waitForEnd(*second);
        QVERIFY2(ended.code == 0 && ended.out.contains(HandedOver), qPrintable(ended.out + ended.err));
        QCOMPARE(first->state(), QProcess::Running);
        // It ended before making any window: not a byte of the settings moved.
        QCOMPARE(home.settingsFiles(), before);

        // The modes without a window are no second window: they run beside it.
        std::unique_ptr<QProcess> wording = home.start({QStringLiteral("--wording"), QStringLiteral("81")});
        const Ended worded = waitForEnd(*wording);
        QCOMPARE(worded.code, 0);
        QCOMPARE(worded.out.trimmed(), QStringLiteral("quatre-vingt-un francs"));
        const QString picture = home.dir.filePath(QStringLiteral("fenetre.png"));
        std::unique_ptr<QProcess> screenshot = home.start({QStringLiteral("--screenshot"), picture});
        QCOMPARE(waitForEnd(*screenshot).code, 0);
        QVERIFY(QFileInfo(picture).size() > 0);

        stop(*first);
        // Ended in order, it leaves nothing behind.
        QVERIFY(!QFileInfo::exists(home.socket()));
    }

    void aKilledWindowDoesNotBlockTheNextStart()
    {
        Home home;
        std::unique_ptr<QProcess> killed = home.start();
        QVERIFY(waitUntilListening(home, *killed));
        ::kill(pid_t(killed->processId()), SIGKILL);
        QVERIFY(killed->waitForFinished(30000));
        // Its lock and its socket are still there.
        QVERIFY(QFileInfo::exists(home.socket()));

        std::unique_ptr<QProcess> next = home.start();
        // It takes the lock over, opens a window of its own, and the start after it hands over to it.
        QVERIFY(QTest::qWaitFor([&] { return holder(home) == next->processId(); }, 30000));
        std::unique_ptr<QProcess> probe = home.start();
        const Ended ended = waitForEnd(*probe);
        QVERIFY2(ended.code == 0 && ended.out.contains(HandedOver), qPrintable(ended.out + ended.err));
        QCOMPARE(next->state(), QProcess::Running);
        stop(*next);
    }

    void aWindowThatDoesNotAnswerIsNamedAndNotDoubled()
    {
        Home home;
        std::unique_ptr<QProcess> frozen = home.start();
        QVERIFY(waitUntilListening(home, *frozen));
        ::kill(pid_t(frozen->processId()), SIGSTOP);
        QProcessEnvironment shortWait;
        shortWait.insert(QStringLiteral("PECUNETTE_ATTENTE_FENETRE_MS"), QStringLiteral("600"));
        std::unique_ptr<QProcess> second = home.start({}, shortWait);
        const Ended ended = waitForEnd(*second);
        ::kill(pid_t(frozen->processId()), SIGCONT);
        QCOMPARE(ended.code, 1);
        QVERIFY2(ended.err.contains(QStringLiteral("ne répond pas")) &&
                     ended.err.contains(QString::number(frozen->processId())),
                 qPrintable(ended.err));
        stop(*frozen);
    }
};

QTEST_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
