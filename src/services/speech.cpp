// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "speech.h"

#include "safe_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <utility>

namespace {
const QString HelperName = QStringLiteral("pecunette-parole");

// Qt TextToSpeech finds its engines as plugins: without one, the helper
// could only say so, seconds later.
bool anEngineIsInstalled()
{
    // Any file ending in ".so" in a texttospeech subfolder of a library path counts, since the
    // empty prefix matches every name.
    for (const QString &folder : QCoreApplication::libraryPaths()) {
        if (!filesNamed(QDir(folder).filePath(QStringLiteral("texttospeech")), {}, QStringLiteral(".so")).isEmpty())
            return true;
    }
    return false;
}
}  // namespace

QString speechHelperPath(const QString &applicationDir)
{
    const QDir here(applicationDir);
    // The folder beside the program is tried before ../libexec/pecunette, and the first executable
    // one wins.
    for (const QString &candidate :
         {here.filePath(HelperName), here.filePath(QStringLiteral("../libexec/pecunette/") + HelperName)}) {
        if (QFileInfo(candidate).isExecutable())
            return QDir::cleanPath(candidate);
    }
    // With neither executable, the path beside the program is still returned, so checkInstallation
    // names it as not installed.
    return here.filePath(HelperName);
}

ChildSpeaker::ChildSpeaker(QString program, QStringList arguments, int readyTimeoutMs)
    : m_program(std::move(program))
    , m_arguments(std::move(arguments))
    , m_readyTimeoutMs(readyTimeoutMs)
{ }

void ChildSpeaker::checkInstallation()
{
    // Marks the speaker off without calling onOff and without starting anything; m_helper stays
    // empty.
    if (!QFileInfo(m_program).isExecutable()) {
        m_off = true;
        m_reason = QStringLiteral("Le programme de lecture (%1) n'est pas installé.").arg(HelperName);
    } else if (!anEngineIsInstalled()) {
        m_off = true;
        m_reason = QStringLiteral("Aucune synthèse vocale n'est installée sur cet ordinateur (paquets "
                                  "speech-dispatcher et espeak-ng).");
    }
}

ChildSpeaker::~ChildSpeaker()
{
    if (!m_helper)
        return;
    // Disconnected first, so the finished signal caused by kill() cannot run switchOff and onOff
    // from inside the destructor.
    QObject::disconnect(m_helper.get(), nullptr, nullptr, nullptr);
    // The helper keeps nothing: a sentence cut short is no loss.
    if (m_helper->state() != QProcess::NotRunning) {
        m_helper->kill();
        // Waits at most one second for the killed helper.
        m_helper->waitForFinished(1000);
    }
}

QString ChildSpeaker::unavailableReason() const { return m_reason; }

void ChildSpeaker::warmUp()
{
    if (!m_off && !m_helper)
        start();
}

void ChildSpeaker::say(const QString &text)
{
    if (m_off || text.trimmed().isEmpty())
        return;
    if (!m_helper)
        start();
    // Checked again in case start() already led to switchOff, for a helper that failed at once.
    if (m_off)
        return;
    if (!m_ready) {
        // Only the latest sentence waits: a second one asked for before "pret" replaces the first.
        m_waiting = text;
        m_hasWaiting = true;
        return;
    }
    send(text);
}

void ChildSpeaker::start()
{
    m_helper = std::make_unique<QProcess>();
    QProcess *helper = m_helper.get();
    // The helper's error output goes straight to ours, so its standard output carries only reply
    // lines.
    helper->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(helper, &QProcess::readyReadStandardOutput, helper, [this] { readReplies(); });
    // Other process errors are ignored; only a failed start or a crash switches off.
    QObject::connect(helper, &QProcess::errorOccurred, helper, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart || error == QProcess::Crashed)
            switchOff(QStringLiteral("le programme de lecture s'est arrêté"));
    });
    QObject::connect(helper, &QProcess::finished, helper,
                     [this] { switchOff(QStringLiteral("le programme de lecture s'est arrêté")); });
    // The timer uses the helper as its context, so it dies with the process, and once ready it
    // does nothing.
    QTimer::singleShot(m_readyTimeoutMs, helper, [this] {
        if (!m_ready)
            switchOff(QStringLiteral("la synthèse vocale ne répond pas"));
    });
    helper->start(m_program, m_arguments);
}

void ChildSpeaker::readReplies()
{
    // Replies are accumulated because a line can arrive in several pieces.
    m_replies += m_helper->readAllStandardOutput();
    // Each complete line is consumed, and an unfinished tail stays for the next read.
    for (qsizetype end = m_replies.indexOf('\n'); end >= 0; end = m_replies.indexOf('\n')) {
        const QByteArray line = m_replies.left(end);
        m_replies.remove(0, end + 1);
        if (line == SpeechLines::Ready) {
            m_ready = true;
            // exchange clears both flag and text, so the waiting sentence is sent exactly once.
            if (std::exchange(m_hasWaiting, false))
                send(std::exchange(m_waiting, {}));
        } else if (line.startsWith(SpeechLines::Unavailable)) {
            // The reason is decoded and cut to 200 characters; the rest of the buffer is left
            // unread since the helper is now off.
            switchOff(SpeechLines::decode(line.mid(qsizetype(qstrlen(SpeechLines::Unavailable)))).left(200));
            return;
        }
    }
    // More than 65 536 bytes with no newline are dropped, bounding memory.
    if (m_replies.size() > 1 << 16)
        m_replies.clear();
}

// Percent-encoding keeps the sentence on one line, and the newline ends it.
void ChildSpeaker::send(const QString &text) { m_helper->write(SpeechLines::encode(text) + '\n'); }

void ChildSpeaker::switchOff(const QString &reason)
{
    // Runs once only, so onOff is told once whatever fails next.
    if (m_off)
        return;
    m_off = true;
    m_hasWaiting = false;
    m_reason = QStringLiteral("La lecture à voix haute ne fonctionne pas sur cet ordinateur : %1.").arg(reason);
    // Disconnected before kill() so its finished signal does not come back here; the process
    // itself is not destroyed, since this runs from its own signals and timer.
    QObject::disconnect(m_helper.get(), nullptr, nullptr, nullptr);
    if (m_helper->state() != QProcess::NotRunning)
        m_helper->kill();
    if (onOff)
        onOff(m_reason + QStringLiteral(" Elle est coupée pour cette fois."));
}
