// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "sound_cues.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <QUrl>

#include <utility>

namespace {
// A cue as it travels to the sound server: an encoded file URL, so that no
// character of the path (a line end in a folder's name) can break the line.
QByteArray cueLine(const QString &fullPath)
{
    return QUrl::fromLocalFile(QFileInfo(fullPath).absoluteFilePath()).toEncoded();
}

}  // namespace

const QByteArray SoundServerProtocol::ReadyLine = QByteArrayLiteral("pret");
const QByteArray SoundServerProtocol::FailedPrefix = QByteArrayLiteral("echec ");

QString soundOffMessage()
{
    return QStringLiteral("Le son ne peut pas être joué sur cet ordinateur : il est coupé pour cette fois.");
}

ChildSoundPlayer::ChildSoundPlayer(QString program, QStringList arguments, int readyTimeoutMs)
    : m_program(std::move(program))
    , m_arguments(std::move(arguments))
    , m_readyTimeoutMs(readyTimeoutMs)
{ }

ChildSoundPlayer::~ChildSoundPlayer()
{
    if (!m_server)
        return;
    QObject::disconnect(m_server.get(), nullptr, nullptr, nullptr);
    // The server keeps nothing: no need to wait for it to end on its own.
    if (m_server->state() != QProcess::NotRunning) {
        m_server->kill();
        m_server->waitForFinished(1000);
    }
}

bool ChildSoundPlayer::hasFailed(const QString &fullPath) const { return m_failed.contains(cueLine(fullPath)); }

void ChildSoundPlayer::play(const QString &fullPath)
{
    if (m_off || !QFileInfo(fullPath).isFile())
        return;
    const QByteArray line = cueLine(fullPath);
    if (m_failed.contains(line))
        return;
    if (!m_server)
        start();
    if (m_off)
        return;
    if (!m_ready) {
        m_waiting = line;  // a cue older than the latest would only come late
        return;
    }
    send(line);
}

void ChildSoundPlayer::start()
{
    m_server = std::make_unique<QProcess>();
    QProcess *server = m_server.get();
    // Its warnings (no audio device, an unreadable file) go where ours go.
    server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(server, &QProcess::readyReadStandardOutput, server, [this] { readReplies(); });
    // Failing to start, crashing, ending: the server never ends while it is needed.
    QObject::connect(server, &QProcess::errorOccurred, server, [this] { switchOff(); });
    QObject::connect(server, &QProcess::finished, server, [this] { switchOff(); });
    QTimer::singleShot(m_readyTimeoutMs, server, [this] {
        if (!m_ready)
            switchOff();
    });
    server->start(m_program, m_arguments);
}

void ChildSoundPlayer::readReplies()
{
    m_replies += m_server->readAllStandardOutput();
    for (qsizetype end = m_replies.indexOf('\n'); end >= 0; end = m_replies.indexOf('\n')) {
        const QByteArray line = m_replies.left(end);
        m_replies.remove(0, end + 1);
        if (line == SoundServerProtocol::ReadyLine) {
            m_ready = true;
            if (!m_waiting.isEmpty())
                send(std::exchange(m_waiting, {}));
        } else if (line.startsWith(SoundServerProtocol::FailedPrefix)) {
            m_failed.insert(line.mid(SoundServerProtocol::FailedPrefix.size()));
        }
    }
    // Never a line this long from our own server: whatever it is, drop it.
    if (m_replies.size() > 1 << 16)
        m_replies.clear();
}

void ChildSoundPlayer::send(const QByteArray &line) { m_server->write(line + '\n'); }

void ChildSoundPlayer::switchOff()
{
    if (m_off)
        return;
    m_off = true;
    m_waiting.clear();
    QObject::disconnect(m_server.get(), nullptr, nullptr, nullptr);
    if (m_server->state() != QProcess::NotRunning)
        m_server->kill();
    if (onSoundOff)
        onSoundOff(soundOffMessage());
}
