// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// What the class overview reads when the school has a server: every
// machine's rows, from the server; and the teacher's corrections made on the
// server and on this machine's journal alike, so that rows forwarded later do
// not bring back a name the teacher has changed or a pupil she has deleted.
#pragma once

#include "journal_store.h"

#include <memory>

class SchoolJournal final : public JournalStore {
public:
    SchoolJournal(std::unique_ptr<JournalStore> server, std::unique_ptr<JournalStore> local);

    // Rows are written to this machine's journal; the forwarder takes them on.
    bool append(const JournalEvent &event) override { return m_local->append(event); }
    bool append(const QList<JournalEvent> &events) override { return m_local->append(events); }

    QList<JournalEvent> events(qint64 offset = 0, qint64 limit = -1) override;
    QList<JournalEvent> eventsOfPupil(const QString &nom, const QString &prenom) override;
    QList<PupilSummary> classSummary() override;
    QList<PupilSummary> classSummary(const DayRange &range) override;
    QList<JournalEvent> eventsOfPupil(const QString &nom, const QString &prenom, const DayRange &range) override;
    QList<JournalEvent> eventsOfKind(HistoryEventKind kind, const DayRange &range) override;
    QList<SeriesSummary> seriesOfClass(const DayRange &range) override;
    qint64 rowsOfPupil(const QString &nom, const QString &prenom) override;
    qint64 renamePupil(const QString &nom, const QString &prenom, const QString &newNom,
                       const QString &newPrenom) override;
    qint64 mergePupils(const QString &fromNom, const QString &fromPrenom, const QString &intoNom,
                       const QString &intoPrenom) override;
    qint64 deletePupil(const QString &nom, const QString &prenom) override;
    QString lastError() const override { return m_error.isEmpty() ? m_server->lastError() : m_error; }

    JournalStore &local() { return *m_local; }

private:
    // Runs `correct` on the server, then on this machine's journal; the
    // server's count of rows, or -1 when either failed.
    template<typename Correct>
    qint64 onBoth(Correct correct);

    std::unique_ptr<JournalStore> m_server;
    std::unique_ptr<JournalStore> m_local;
    QString m_error;
};
