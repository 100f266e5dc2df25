// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// How long 10 000 rows waiting in a local journal take to reach the school
// server: a PostgreSQL server of its own on this machine, writing to disk as a
// real one does. Goal: under 2 s.
#include "journal_recorder.h"
#include "postgres_server.h"
#include "server_forwarder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    constexpr int Rows = 10000;
    PostgresServer server(true);
    // Without a running server or its database, the message is printed and the exit code is 1.
    if (!server.ok() || !server.createDatabase(QStringLiteral("classe"))) {
        std::fprintf(stderr, "bench_forward: no PostgreSQL server: %s\n", qPrintable(server.error()));
        return 1;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("journal.sqlite"));
    {
        SqliteJournal journal;
        if (!journal.open(path, QDateTime::currentDateTime()).ok)
            return 1;
        JournalSession session;
        for (int n = 0; n < Rows; ++n) {
            JournalEvent e;
            e.moment = isoWithOffset(QDateTime::currentDateTime());
            e.nom = QStringLiteral("Dupont");
            e.prenom = QStringLiteral("Léa");
            e.nomKey = matchingKey(e.nom);
            e.prenomKey = matchingKey(e.prenom);
            e.kind = HistoryEventKind::Drop;
            e.text = QStringLiteral("Bloc « mille » déposé");
            e.amount = 4521;
            e.expected = QStringLiteral("quatre mille cinq cent vingt et un francs");
            e.block = QStringLiteral("mille");
            // Two drops in three are right: n = 0, 3, 6… are wrong.
            e.blockRight = n % 3 != 0;
            // Fifty rows per series: n from 0 to 49 is series 1, so there are 200 series.
            e.series = 1 + n / 50;
            e.currency = QStringLiteral("franc");
            e.maxAmount = 9999;
            e.chequesPerSeries = 5;
            session.stamp(e, n);
            if (!journal.append(e))
                return 1;
        }
    }
    const ServerAddress address {server.socketDir(), PostgresServer::Port, QStringLiteral("classe"),
                                 PostgresServer::Role};
    // The first pass finds an empty database. The second runs after the first pass has made the
    // tables, with their rows removed.
    for (const bool tablesThere : {false, true}) {
        if (tablesThere)
            server.adminExec(QStringLiteral("classe"), QStringLiteral("TRUNCATE evenement"));
        QTemporaryDir copyDir;
        const QString copy = copyDir.filePath(QStringLiteral("journal.sqlite"));
        // Each pass forwards a fresh copy of the same file, so both start from the same 10 000
        // waiting rows.
        QFile::copy(path, copy);
        ServerForwarder forwarder(copy, address);
        QEventLoop loop;
        // caughtUp quits the loop with 0. A problem prints its message and exits with 1, which
        // ends the program.
        QObject::connect(&forwarder, &ServerForwarder::caughtUp, &loop, &QEventLoop::quit);
        QObject::connect(&forwarder, &ServerForwarder::problem, &loop,
                         [&loop](PostgresJournal::Problem, const QString &message) {
                             std::fprintf(stderr, "%s\n", qPrintable(message));
                             loop.exit(1);
                         });
        QElapsedTimer timer;
        timer.start();
        // Queued with a zero delay, wake runs only once the loop below is running, so caughtUp
        // cannot fire before anyone waits for it.
        QTimer::singleShot(0, &forwarder, &ServerForwarder::wake);
        if (loop.exec() != 0)
            return 1;
        const qint64 ms = timer.elapsed();
        const qint64 there =
            server.adminQuery(QStringLiteral("classe"), QStringLiteral("SELECT count(*) FROM evenement")).toLongLong();
        std::printf("%d rows forwarded (%s): %lld ms, %lld on the server (goal < 2000 ms)\n", Rows,
                    tablesThere ? "tables already there" : "tables made first", static_cast<long long>(ms),
                    static_cast<long long>(there));
        // Any shortfall or excess on the server fails the run with 1.
        if (there != Rows)
            return 1;
    }
    return 0;
}
