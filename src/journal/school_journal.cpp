// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "school_journal.h"

SchoolJournal::SchoolJournal(std::unique_ptr<JournalStore> server, std::unique_ptr<JournalStore> local)
    : m_server(std::move(server))
    , m_local(std::move(local))
{ }

QList<JournalEvent> SchoolJournal::events(qint64 offset, qint64 limit)
{
    // Clearing first lets lastError() fall back to the server's own message, so a failed read
    // reports the server and not a message left by an earlier correction.
    m_error.clear();
    return m_server->events(offset, limit);
}

QList<JournalEvent> SchoolJournal::eventsOfPupil(const QString &nom, const QString &prenom)
{
    m_error.clear();
    return m_server->eventsOfPupil(nom, prenom);
}

QList<PupilSummary> SchoolJournal::classSummary()
{
    m_error.clear();
    return m_server->classSummary();
}

QList<PupilSummary> SchoolJournal::classSummary(const DayRange &range)
{
    m_error.clear();
    return m_server->classSummary(range);
}

QList<JournalEvent> SchoolJournal::eventsOfPupil(const QString &nom, const QString &prenom, const DayRange &range)
{
    m_error.clear();
    return m_server->eventsOfPupil(nom, prenom, range);
}

QList<JournalEvent> SchoolJournal::eventsOfKind(HistoryEventKind kind, const DayRange &range)
{
    m_error.clear();
    return m_server->eventsOfKind(kind, range);
}

QList<SeriesSummary> SchoolJournal::seriesOfClass(const DayRange &range)
{
    m_error.clear();
    return m_server->seriesOfClass(range);
}

qint64 SchoolJournal::rowsOfPupil(const QString &nom, const QString &prenom)
{
    m_error.clear();
    return m_server->rowsOfPupil(nom, prenom);
}

template<typename Correct>
qint64 SchoolJournal::onBoth(Correct correct)
{
    // After a server refusal, m_error stays empty and lastError() gives the server's reason; only
    // a local failure sets m_error.
    m_error.clear();
    // The server first: it is what the teacher sees, and when it refuses,
    // nothing has changed anywhere.
    const qint64 changed = correct(*m_server);
    // Returning before the local journal is touched means a refused correction leaves both stores
    // as they were.
    if (changed < 0)
        return -1;
    // The server's change is not undone here; m_error then takes precedence over the server's
    // error in lastError().
    if (correct(*m_local) < 0) {
        m_error = QStringLiteral("le serveur de l'école est corrigé, mais pas le journal de cet ordinateur (%1) ; "
                                 "refaites la même correction.")
                      .arg(m_local->lastError());
        return -1;
    }
    // The count is the server's, which holds every machine's rows, so it can be larger than what
    // the local journal changed.
    return changed;
}

qint64 SchoolJournal::renamePupil(const QString &nom, const QString &prenom, const QString &newNom,
                                  const QString &newPrenom)
{
    // The lambda captures by reference, which holds because onBoth calls it synchronously, once
    // per store, before returning.
    return onBoth([&](JournalStore &store) { return store.renamePupil(nom, prenom, newNom, newPrenom); });
}

qint64 SchoolJournal::mergePupils(const QString &fromNom, const QString &fromPrenom, const QString &intoNom,
                                  const QString &intoPrenom)
{
    return onBoth([&](JournalStore &store) { return store.mergePupils(fromNom, fromPrenom, intoNom, intoPrenom); });
}

qint64 SchoolJournal::deletePupil(const QString &nom, const QString &prenom)
{
    return onBoth([&](JournalStore &store) { return store.deletePupil(nom, prenom); });
}
