// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "journal_recorder.h"

#include "waiting_rows.h"

#include <QDateTime>
#include <QFile>
#include <QRandomGenerator>
#include <QUuid>

#include <algorithm>
#include <utility>

namespace {
// Time first, as RFC 9562's version 7 lays it out: a journal's rows go in at
// the end of its index of ids rather than anywhere in it, here and on the
// school's server. 74 random bits keep two machines' ids apart.
QString timeOrderedId()
{
    const quint64 ms = quint64(QDateTime::currentMSecsSinceEpoch()) & 0xFFFF'FFFF'FFFFULL;
    const quint64 high = QRandomGenerator::global()->generate64();
    const quint64 low = QRandomGenerator::global()->generate64();
    auto byte = [low](int i) { return uchar(low >> (8 * i)); };
    const QUuid id(uint(ms >> 16), ushort(ms), ushort(0x7000 | (high & 0x0FFF)), uchar(0x80 | (byte(0) & 0x3F)),
                   byte(1), byte(2), byte(3), byte(4), byte(5), byte(6), byte(7));
    return id.toString(QUuid::WithoutBraces);
}
}  // namespace

JournalSession::JournalSession()
    : m_id(QUuid::createUuid().toString(QUuid::WithoutBraces))
{ }

void JournalSession::stamp(JournalEvent &event, qint64 monotonicMs)
{
    event.id = timeOrderedId();
    event.session = m_id;
    event.sequence = ++m_sequence;
    event.monotonicMs = monotonicMs;
}

JournalRecorder::JournalRecorder(QString path, QObject *parent)
    : QObject(parent)
    , m_path(std::move(path))
    , m_retry(this)
{
    qRegisterMetaType<JournalEvent>();
    m_retry.setInterval(10000);
    connect(&m_retry, &QTimer::timeout, this, &JournalRecorder::flush);
}

JournalRecorder::~JournalRecorder() { finish(); }

void JournalRecorder::record(const JournalEvent &event)
{
    m_pending.push_back(event);
    flush();
}

void JournalRecorder::start()
{
    m_started = true;
    flush();
}

void JournalRecorder::finish()
{
    if (m_started)
        flush();
    m_retry.stop();
    m_store.close();
    if (m_pending.empty())
        return;
    const QString kept =
        WaitingRows::keep(QList<JournalEvent>(m_pending.begin(), m_pending.end()), WaitingRows::folders(m_path));
    if (!kept.isEmpty())
        m_pending.clear();
}

void JournalRecorder::flush()
{
    // A message shown while a row is written lets the event loop run: a row or
    // a tick arriving then waits for this pass, which takes it along.
    if (!m_started || m_flushing)
        return;
    m_flushing = true;
    if (!m_store.isOpen()) {
        // The whole file is read after the rows that wait are in: on a journal
        // of years that read takes most of a second.
        const SqliteJournal::Opening opening =
            m_store.open(m_path, QDateTime::currentDateTime(), SqliteJournal::Scan::Later);
        if (!opening.setAside.isEmpty())
            Q_EMIT setAside(m_path, opening.setAside, opening.setAsideReason);
        if (!opening.ok) {
            fail(opening.error);
            m_flushing = false;
            return;
        }
        m_checkDue = true;
        m_sinceOpened.clear();
    }
    if (!m_lookedForWaiting) {
        // Rows an earlier run could not write happened before this run's.
        m_lookedForWaiting = true;
        QList<JournalEvent> earlier;
        m_waitingFiles = WaitingRows::found(WaitingRows::folders(m_path));
        for (const QString &path : std::as_const(m_waitingFiles)) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                earlier << WaitingRows::read(file.readAll());
        }
        m_pending.insert(m_pending.begin(), earlier.cbegin(), earlier.cend());
    }
    // A damaged journal found by the check puts this run's rows back in front.
    while (writePending() && m_checkDue)
        if (checkWhole() == Whole::Failed) {
            m_flushing = false;
            return;
        }
    if (!m_pending.empty()) {
        m_flushing = false;
        return;
    }
    for (const QString &path : std::as_const(m_waitingFiles))
        QFile::remove(path);
    m_waitingFiles.clear();
    m_retry.stop();
    if (m_failing) {
        m_failing = false;
        Q_EMIT writableAgain();
    }
    m_flushing = false;
}

bool JournalRecorder::writePending()
{
    while (!m_pending.empty()) {
        // A row as it happens commits alone; a backlog goes in batches, each
        // whole or not at all, as it would be lost whole from memory anyway.
        const qsizetype count = std::min<qsizetype>(qsizetype(m_pending.size()), 500);
        const bool ok = count == 1 ? m_store.append(m_pending.front())
                                   : m_store.append(QList<JournalEvent>(m_pending.begin(), m_pending.begin() + count));
        if (!ok) {
            // Damage may be what refused it: the whole read tells, before a retry.
            const QString reason = m_store.lastError();
            if (m_checkDue) {
                const Whole whole = checkWhole();
                if (whole == Whole::SetAside)
                    continue;
                if (whole == Whole::Failed)
                    return false;
            }
            // Opened afresh at the next try: after a full disk or a file moved
            // away, a new connection sees the journal as it now is.
            m_store.close();
            fail(reason);
            return false;
        }
        for (qsizetype i = 0; i < count; ++i) {
            JournalEvent done = std::move(m_pending.front());
            m_pending.pop_front();
            Q_EMIT written(done);
            if (m_checkDue)
                m_sinceOpened << std::move(done);
        }
    }
    return true;
}

JournalRecorder::Whole JournalRecorder::checkWhole()
{
    m_checkDue = false;
    const SqliteJournal::Opening checked = m_store.checkWhole(QDateTime::currentDateTime());
    const bool setAsideNow = !checked.setAside.isEmpty();
    if (setAsideNow) {
        Q_EMIT setAside(m_path, checked.setAside, checked.setAsideReason);
        // They went into the damaged file's log, which went aside with it.
        m_pending.insert(m_pending.begin(), m_sinceOpened.cbegin(), m_sinceOpened.cend());
    }
    m_sinceOpened.clear();
    if (!checked.ok) {
        fail(checked.error);
        return Whole::Failed;
    }
    return setAsideNow ? Whole::SetAside : Whole::Sound;
}

void JournalRecorder::fail(const QString &reason)
{
    if (!m_retry.isActive())
        m_retry.start();
    if (m_failing)
        return;
    m_failing = true;
    Q_EMIT cannotWrite(reason);
}
