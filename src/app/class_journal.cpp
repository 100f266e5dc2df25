// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "class_journal.h"

#include "frm_main.h"
#include "frm_progression.h"
#include "settings_keys.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStatusBar>

namespace {
const QString Title = QStringLiteral("Journal de la classe");
}

QString ClassJournal::defaultPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("journal.sqlite"));
}

// Falls back to the default path when the stored text is blank, has spaces around it, is relative,
// ends with a slash, names an existing folder or holds a NUL character. For example "
// /srv/j.sqlite" with a leading space gives the default path, and "/srv/./notes//j.sqlite" is kept
// as "/srv/notes/j.sqlite".
QString ClassJournal::pathFrom(const SettingsStore &settings)
{
    const QString stored = settings.Read(Keys::AppPecunette, Keys::SectionJournal, Keys::JournalFichier, QString());
    // Only a whole path to a file will do: a relative one would follow the
    // folder the program happens to start in, and a folder is no file.
    const QFileInfo info(stored);
    if (stored.trimmed().isEmpty() || stored != stored.trimmed() || !info.isAbsolute() || stored.endsWith(u'/') ||
        info.isDir() || stored.contains(QChar(0)))
        return defaultPath();
    return QDir::cleanPath(stored);
}

// The recorder is created without a parent so it can be moved to its own thread, and it is deleted
// there by deleteLater once that thread finishes. Its signals reach this object, which lives on
// the main thread, as queued calls.
ClassJournal::ClassJournal(ExerciseState &state, Services &services, const QString &path)
    : m_state(state)
    , m_services(services)
    , m_recorder(new JournalRecorder(path))
{
    m_thread.setObjectName(QStringLiteral("journal"));
    m_recorder->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_recorder, &QObject::deleteLater);
    connect(m_recorder, &JournalRecorder::written, this, &ClassJournal::written);
    connect(m_recorder, &JournalRecorder::cannotWrite, this, &ClassJournal::onCannotWrite);
    connect(m_recorder, &JournalRecorder::writableAgain, this, &ClassJournal::onWritableAgain);
    connect(m_recorder, &JournalRecorder::setAside, this, &ClassJournal::onSetAside);
    m_thread.start();
}

// The forwarder is stopped and finished before the recorder, and each blocking call waits until
// the worker thread has run it. Only then is each thread asked to quit and waited for, which also
// deletes its worker.
ClassJournal::~ClassJournal()
{
    if (m_forwarder) {
        // A batch on its way is finished; the rest goes at the next run.
        m_forwarder->stop();
        QMetaObject::invokeMethod(m_forwarder, &ServerForwarder::finish, Qt::BlockingQueuedConnection);
        m_serverThread.quit();
        m_serverThread.wait();
    }
    // What waits gets a last try before the program goes.
    QMetaObject::invokeMethod(m_recorder, &JournalRecorder::finish, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

// The connection below catches only rows added later, so a row already in the history (the launch
// row) is journalled here first. The cleared signal carries no row, so one of kind Clearing,
// stamped with the clock's time, is built for it.
void ClassJournal::attach(FrmProgression &history, FrmMain &main)
{
    m_main = &main;
    if (history.model().rowCount() > 0)
        journal(history.model().row(0));
    connect(&history, &FrmProgression::rowAdded, this, &ClassJournal::journal);
    connect(&history, &FrmProgression::cleared, this, [this] {
        HistoryRow row;
        row.event = QStringLiteral("Historique vidé (bouton « Vider »)");
        row.kind = HistoryEventKind::Clearing;
        row.at = m_services.clock.now();
        journal(row);
    });
}

// Queued, so the call runs on the recorder's thread and not on the main one.
void ClassJournal::start() { QMetaObject::invokeMethod(m_recorder, &JournalRecorder::start, Qt::QueuedConnection); }

void ClassJournal::retry() { QMetaObject::invokeMethod(m_recorder, &JournalRecorder::flush, Qt::QueuedConnection); }

// The lambda runs in the recorder's thread because the recorder is its context object.
void ClassJournal::setRetryInterval(int milliseconds)
{
    QMetaObject::invokeMethod(
        m_recorder, [recorder = m_recorder, milliseconds] { recorder->setRetryInterval(milliseconds); },
        Qt::QueuedConnection);
}

// A second call is ignored, so there is never more than one forwarder. It reads the same file the
// recorder writes.
void ClassJournal::forwardTo(const ServerAddress &server)
{
    if (m_forwarder)
        return;
    m_forwarder = new ServerForwarder(m_recorder->path(), server);
    m_serverThread.setObjectName(QStringLiteral("serveur"));
    m_forwarder->moveToThread(&m_serverThread);
    connect(&m_serverThread, &QThread::finished, m_forwarder, &QObject::deleteLater);
    // Woken only by rows written: the journal's writer has opened the file by
    // then, so the two never both try to set aside an unreadable one.
    connect(m_recorder, &JournalRecorder::written, m_forwarder, &ServerForwarder::wake);
    connect(m_forwarder, &ServerForwarder::problem, this, &ClassJournal::onServerProblem);
    connect(m_forwarder, &ServerForwarder::reachableAgain, this, &ClassJournal::onServerReachableAgain);
    m_serverThread.start();
}

// The status bar and the signal are told on every problem; the warning box is shown only for a
// refusal, and only once per run.
void ClassJournal::onServerProblem(PostgresJournal::Problem kind, const QString &message)
{
    m_serverStatusText = kind == PostgresJournal::Problem::Unreachable
                             ? QStringLiteral("Serveur de l'école injoignable : les lignes attendent sur ce poste.")
                             : QStringLiteral("Serveur de l'école : envoi refusé, les lignes attendent sur ce poste.");
    if (m_main)
        m_main->statusBar()->showMessage(m_serverStatusText);
    Q_EMIT serverProblem(message);
    // A server that is down comes back by itself: the status bar says it. A
    // refusal needs someone to act, and is worth one box a run.
    if (kind == PostgresJournal::Problem::Unreachable || m_serverTold)
        return;
    m_serverTold = true;
    m_services.prompts.inform(QStringLiteral("Serveur de l'école"), message, Prompts::Icon::Warning);
}

void ClassJournal::onServerReachableAgain()
{
    // The bar is cleared only while it still shows this journal's own server message, so a message
    // put there since is left alone.
    if (m_main && m_main->statusBar()->currentMessage() == m_serverStatusText)
        m_main->statusBar()->clearMessage();
    Q_EMIT serverReachableAgain();
}

// The event is built and stamped on the main thread, copied by value into the queued lambda and
// recorded on the recorder's thread.
void ClassJournal::journal(const HistoryRow &row)
{
    JournalEvent event = journalEventFor(row, m_state);
    m_session.stamp(event, m_services.clock.elapsedMs());
    QMetaObject::invokeMethod(
        m_recorder, [recorder = m_recorder, event] { recorder->record(event); }, Qt::QueuedConnection);
}

QString ClassJournal::cannotWriteText(const QString &path)
{
    return QStringLiteral("Le journal de la classe ne peut pas être écrit dans le fichier\n%1.\n"
                          "L'exercice continue : les lignes de la progression sont gardées en mémoire\n"
                          "et seront écrites dans le journal dès que ce sera de nouveau possible.")
        .arg(QDir::toNativeSeparators(path));
}

// The text is kept so that onWritableAgain can tell whether the status bar still shows it.
void ClassJournal::onCannotWrite(const QString &reason)
{
    m_statusText = QStringLiteral("Journal de la classe : écriture impossible, lignes gardées en mémoire.");
    if (m_main)
        m_main->statusBar()->showMessage(m_statusText);
    Q_EMIT cannotWrite(reason);
    // Once a run: a disk that fills and empties again must not bury the pupil in boxes.
    if (m_told)
        return;
    m_told = true;
    m_services.prompts.inform(Title,
                              cannotWriteText(m_recorder->path()) + QStringLiteral("\n\n(") + reason + QLatin1Char(')'),
                              Prompts::Icon::Warning);
}

void ClassJournal::onWritableAgain()
{
    if (m_main && m_main->statusBar()->currentMessage() == m_statusText)
        m_main->statusBar()->clearMessage();
    Q_EMIT writableAgain();
}

// The journal's path appears twice in the message: as the unreadable file and as the place of the
// new journal.
void ClassJournal::onSetAside(const QString &path, const QString &aside, const QString &reason)
{
    m_services.prompts.inform(Title,
                              QStringLiteral("Le fichier du journal de la classe\n%1\nne peut pas être lu : %2.\n"
                                             "Il n'a pas été effacé : il a été renommé en\n%3\n"
                                             "et un nouveau journal a été commencé dans\n%1.")
                                  .arg(QDir::toNativeSeparators(path), reason, QDir::toNativeSeparators(aside)),
                              Prompts::Icon::Warning);
}
