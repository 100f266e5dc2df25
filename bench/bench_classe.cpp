// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// The class overview's reading of a full year's journal: 30 pupils, 200
// series each, every row a real SQLite row. Goal: under 200 ms to fill the
// window's figures (summary, series for the trends) over the whole span.
#include "classe_figures.h"
#include "journal_recorder.h"
#include "sqlite_journal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The journal is declared after the temporary directory, so it is destroyed first and never
    // outlives the directory that holds its file.
    QTemporaryDir dir;
    SqliteJournal journal;
    // An opening that is not ok ends the run with exit code 1 before any row is written.
    if (!journal.open(dir.filePath(QStringLiteral("journal.sqlite")), QDateTime::currentDateTime()).ok)
        return 1;
    JournalSession session;
    constexpr int Pupils = 30;
    constexpr int Series = 200;
    qint64 rows = 0;
    QElapsedTimer writing;
    writing.start();
    const QDate first(2026, 9, 1);
    // The running row count is both what each event is stamped with and the total printed later,
    // so stamps go 0, 1, 2… in write order.
    auto add = [&](JournalEvent e) {
        session.stamp(e, rows);
        journal.append(e);
        ++rows;
    };
    // Each pupil writes 17 rows per series: 5 cheques of 3 rows, then a mark and a duration. That
    // makes 200 × 30 × 17 = 102 000 rows.
    for (int s = 0; s < Series; ++s)
        for (int p = 0; p < Pupils; ++p) {
            JournalEvent e;
            e.nom = QStringLiteral("Nom%1").arg(p);
            e.prenom = QStringLiteral("Prénom");
            e.nomKey = matchingKey(e.nom);
            e.prenomKey = matchingKey(e.prenom);
            e.series = s + 1;
            e.currency = QStringLiteral("franc");
            e.maxAmount = 999;
            e.chequesPerSeries = 5;
            // Series s falls s × 300 / 200 days after the first day. For example, s = 1 gives day
            // 1 and s = 199 gives day 298, so the year is spread over 299 days. Pupil p writes at
            // 09:00 plus p minutes, at a fixed +01:00 offset.
            e.moment = QDateTime(first.addDays(s * 300 / Series), QTime(9, 0).addSecs(p * 60), Qt::OffsetFromUTC, 3600)
                           .toString(Qt::ISODate);
            e.expected = QStringLiteral("deux cents francs");
            for (int c = 0; c < 5; ++c) {
                e.kind = HistoryEventKind::ChequeStart;
                add(e);
                e.kind = HistoryEventKind::Drop;
                // A drop is right unless s + p + c is a multiple of 3. For example, s = 0, p = 0,
                // c = 0 gives a wrong drop.
                e.blockRight = (s + p + c) % 3 != 0;
                e.block = QStringLiteral("cent");
                e.text = QStringLiteral("deux cent");
                add(e);
                // Cleared so the ChequeEnd row and the cheques after it carry no leftover verdict.
                // The block and text stay set.
                e.blockRight.reset();
                e.kind = HistoryEventKind::ChequeEnd;
                add(e);
            }
            e.kind = HistoryEventKind::Mark;
            // (s × p) % 11 runs from 0 to 10, so marks stay between 10 and 20.
            e.mark = 10 + (s * p) % 11;
            add(e);
            e.mark.reset();
            e.kind = HistoryEventKind::TotalDuration;
            e.duration = QStringLiteral("00:02:00");
            add(e);
        }
    std::printf("journal: %lld rows written in %lld ms\n", static_cast<long long>(rows),
                static_cast<long long>(writing.elapsed()));

    QList<qint64> times;
    // Seven timed runs. After sorting, the median is the fourth.
    for (int run = 0; run < 7; ++run) {
        QElapsedTimer t;
        t.start();
        const QList<PupilSummary> summary = journal.classSummary(DayRange {});
        QHash<QString, QList<double>> marks;
        for (const JournalEvent &e : journal.eventsOfKind(HistoryEventKind::Mark, DayRange {}))
            if (e.mark)
                marks[e.nomKey + QChar(0x1f) + e.prenomKey] << *e.mark;
        int arrows = 0;
        for (const PupilSummary &p : summary)
            arrows += trendOf(marks.value(p.nomKey + QChar(0x1f) + p.prenomKey)).trend != Trend::None;
        times << t.elapsed();
        // Every run must find all 30 pupils and an arrow for each, or the program exits with 2, so
        // a wrong answer is never reported as a time.
        if (summary.size() != Pupils || arrows != Pupils)
            return 2;
    }
    std::sort(times.begin(), times.end());
    std::printf("overview of %d pupils x %d series: median %lld ms, best %lld ms, worst %lld ms (goal < 200 ms)\n",
                Pupils, Series, static_cast<long long>(times.at(times.size() / 2)),
                static_cast<long long>(times.first()), static_cast<long long>(times.last()));
    QElapsedTimer t;
    t.start();
    // Timed once more alone, after the seven runs, to show its share of the whole.
    journal.classSummary(DayRange {});
    std::printf("  of which the summary alone: %lld ms\n", static_cast<long long>(t.elapsed()));
    t.start();
    const qsizetype series = journal.seriesOfClass(DayRange {}).size();
    std::printf("class export's series (%lld): %lld ms\n", static_cast<long long>(series),
                static_cast<long long>(t.elapsed()));
    t.start();
    // Relative to the first day, 1 November is day 61 and 31 December is day 121. The formula
    // reaches those days for s from 41 to 81.
    const auto range = journal.classSummary(DayRange {QDate(2026, 11, 1), QDate(2026, 12, 31)});
    std::printf("overview over two months: %lld ms (%lld pupils)\n", static_cast<long long>(t.elapsed()),
                static_cast<long long>(range.size()));
    return 0;
}
