// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// The journal's rows going to a real school server (PostgreSQL, started by the
// test): every row arrives once, from one machine or two at a time, across a
// server that stops and comes back, and across a restart of the program; a
// server that refuses is told in French and the local journal goes on.
#include "journal_test_support.h"
#include "postgres_server.h"
#include "server_forwarder.h"
#include "services.h"
#include "settings_keys.h"
#include "waiting_rows.h"

#include <QSet>
#include <QThread>
#include <QtTest>

#include <map>
#include <memory>

namespace {
// A fixed moment, handed to SqliteJournal::open wherever this file opens a local journal: in
// localEvents and in the check of the forwarded mark.
const QDateTime Now(QDate(2026, 12, 11), QTime(15, 0, 0));

// A settings store in memory, for the reading of the server's address.
class MapSettings final : public SettingsStore {
public:
    // Keys are the section and the key joined by a slash, so Write(a, "S", "k", "v") is later
    // found by Read(b, "S", "k", d). The first argument, the application, plays no part in the
    // key.
    std::map<QString, QString> values;
    // Returns the stored value for section/key, or defaultValue when nothing was written under it.
    // An empty string that was written is returned as written, not replaced by the default.
    QString Read(const QString &, const QString &section, const QString &key,
                 const QString &defaultValue) const override
    {
        const auto it = values.find(section + QLatin1Char('/') + key);
        return it == values.end() ? defaultValue : it->second;
    }
    void Write(const QString &, const QString &section, const QString &key, const QString &value) override
    {
        // Writing the same section and key again replaces the earlier value.
        values[section + QLatin1Char('/') + key] = value;
    }
};

// One machine: its local journal written by the journal's writer, and a
// forwarder on a thread of its own, woken by each row written, as in the program.
class Machine {
public:
    // Members are built in their order of declaration, not in the order of this list: recorder
    // first, then the thread, then the forwarder. The forwarder is made with no parent, which
    // moveToThread requires.
    Machine(const QString &path, const ServerAddress &server, QObject *context)
        : recorder(path)
        , forwarder(new ServerForwarder(path, server))
    {
        // Short retries and small batches keep each wait of the cases below within its QTRY
        // timeout. If a batch holds at most 64 rows, the 300 rows of aJournalsRowsArriveOnce need
        // at least five batches.
        forwarder->setRetryIntervals(50, 400);
        forwarder->setRowsPerBatch(64);
        forwarder->setConnectTimeout(2);
        // From here on the forwarder's slots run on its own thread. The main thread reaches it
        // only through queued signals or invokeMethod.
        forwarder->moveToThread(&thread);
        // The forwarder is never deleted directly. It goes with deleteLater when its thread's loop
        // ends, so its destruction happens on the thread that owns it.
        QObject::connect(&thread, &QThread::finished, forwarder, &QObject::deleteLater);
        // The recorder lives on the main thread and the forwarder does not, so this connection is
        // queued. Each row written posts one wake to the forwarder's loop.
        QObject::connect(&recorder, &JournalRecorder::written, forwarder, &ServerForwarder::wake);
        // With the test object as context, the lambda runs on the main thread. problems is
        // therefore only touched there, and it grows only when the main thread handles events, as
        // the QTRY macros and processEvents do.
        QObject::connect(forwarder, &ServerForwarder::problem, context,
                         [this](PostgresJournal::Problem kind, const QString &message) {
                             problems << std::make_pair(kind, message);
                         });
        // Counted on the main thread like problems, for the same reason.
        QObject::connect(forwarder, &ServerForwarder::reachableAgain, context, [this] { ++reachableAgain; });
        thread.start();
        // Starting the recorder writes the rows that waited in memory. Each of them then emits
        // written and wakes the forwarder, whose thread is already running.
        recorder.start();
    }
    // The order matters. The forwarder's finish runs and returns on its own thread while that
    // thread still turns; a blocking call to a stopped thread would never return. Only then is the
    // thread stopped and waited for, and last the recorder closes its journal.
    ~Machine()
    {
        QMetaObject::invokeMethod(forwarder, &ServerForwarder::finish, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
        recorder.finish();
    }
    // Copies are refused: the object owns a thread and a raw forwarder pointer, and the lambdas
    // connected above capture this.
    Machine(const Machine &) = delete;
    Machine &operator=(const Machine &) = delete;

    // made counts across calls, so sequence numbers and labels go on from one call to the next.
    // write(300, "a") then write(20, "b") gives a1 to a300, then b301 to b320. The rows come back
    // in the order they were recorded.
    QList<JournalEvent> write(int count, const QString &label)
    {
        QList<JournalEvent> written;
        for (int i = 0; i < count; ++i) {
            ++made;
            written << sampleEvent(session, made, label + QString::number(made));
            recorder.record(written.last());
        }
        return written;
    }
    // Blocks until retry has run on the forwarder's thread. Any signal it emits is only queued for
    // the main thread when this returns.
    void retryNow() { QMetaObject::invokeMethod(forwarder, &ServerForwarder::retry, Qt::BlockingQueuedConnection); }

    // Declared first, so it is built first and destroyed last, after the thread has stopped.
    JournalRecorder recorder;
    JournalSession session;
    // The sequence number of the last row this machine made; 0 before any.
    int made = 0;
    QThread thread;
    ServerForwarder *forwarder;
    // Each problem the forwarder reported, in order, with its kind and its French message.
    QList<std::pair<PostgresJournal::Problem, QString>> problems;
    int reachableAgain = 0;
};

// Keeps the order and any duplicates, so two lists of ids compare equal only if the rows came in
// the same order.
QStringList idsOf(const QList<JournalEvent> &events)
{
    QStringList ids;
    for (const JournalEvent &e : events)
        ids << e.id;
    return ids;
}

// Reads through a journal of its own. A journal that does not open gives an empty list, and the
// size checks then fail instead of the case stopping.
QList<JournalEvent> localEvents(const QString &path)
{
    SqliteJournal journal;
    return journal.open(path, Now).ok ? journal.events() : QList<JournalEvent>();
}
}  // namespace

// One PostgreSQL server serves every case, and each case takes a database of its own, so the
// counts of one case never see another's rows.
class TestServerForwarding : public QObject {
    Q_OBJECT

    std::unique_ptr<PostgresServer> m_server;
    // Number of databases made so far. The last one made is named classe followed by this number.
    int m_databases = 0;

    // Gives classe1, classe2 and so on. A database that cannot be made is only warned of, and the
    // case then fails on its first check of the server.
    ServerAddress freshDatabase()
    {
        const QString name = QStringLiteral("classe%1").arg(++m_databases);
        if (!m_server->createDatabase(name))
            qWarning("%s", qPrintable(m_server->error()));
        // The server is reached through its socket folder given as the host, with the test
        // server's port and role.
        return ServerAddress {m_server->socketDir(), PostgresServer::Port, name, PostgresServer::Role};
    }
    // Counts every row, duplicates included. Together with idsOn, which counts distinct ids, two
    // equal results show that each row is there once.
    qint64 rowsOn(const ServerAddress &a) const
    {
        return m_server->adminQuery(a.database, QStringLiteral("SELECT count(*) FROM evenement")).toLongLong();
    }
    qint64 idsOn(const ServerAddress &a) const
    {
        return m_server->adminQuery(a.database, QStringLiteral("SELECT count(DISTINCT id) FROM evenement"))
            .toLongLong();
    }
    // Reads with a journal of its own. A failed opening gives an empty list, which then differs
    // from any expected rows.
    QList<JournalEvent> readServer(const ServerAddress &a)
    {
        PostgresJournal reader;
        const PostgresJournal::Opening opening = reader.open(a);
        return opening.ok ? reader.events() : QList<JournalEvent>();
    }

private Q_SLOTS:
    // A QVERIFY2 failing here stops the whole run, since no case can work without the server.
    void initTestCase()
    {
        // Rows left waiting by a failing case stay in the test's own data folder.
        isolateDataFolder();
        m_server = std::make_unique<PostgresServer>();
        QVERIFY2(m_server->ok(),
                 qPrintable(QStringLiteral("the test's PostgreSQL server did not start: ") + m_server->error()));
    }
    // The server is released after the last case has run.
    void cleanupTestCase() { m_server.reset(); }

    // named says whether ServerAddress::from gives an address at all, and expectedPort is the port
    // it should carry. The rows expect these readings: an empty port gives 5432, and blanks around
    // the port are accepted. Blanks around the host, a port above 65535 such as 70000, a port that
    // is not a number, and a line break in the database name all give no address.
    void theServerIsReadFromTheSettings_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("named");
        QTest::addColumn<int>("expectedPort");
        QTest::newRow("all given") << "ecole.lan"
                                   << "5433"
                                   << "classe"
                                   << "ecole" << true << 5433;
        QTest::newRow("no port: 5432") << "10.0.0.2"
                                       << ""
                                       << "classe"
                                       << "ecole" << true << 5432;
        QTest::newRow("a socket folder") << "/run/postgresql"
                                         << " 5432 "
                                         << "classe"
                                         << "ecole" << true << 5432;
        QTest::newRow("nothing") << ""
                                 << ""
                                 << ""
                                 << "" << false << 0;
        QTest::newRow("no database") << "ecole.lan"
                                     << ""
                                     << ""
                                     << "ecole" << false << 0;
        QTest::newRow("no user") << "ecole.lan"
                                 << ""
                                 << "classe"
                                 << "" << false << 0;
        QTest::newRow("port out of range") << "ecole.lan"
                                           << "70000"
                                           << "classe"
                                           << "ecole" << false << 0;
        QTest::newRow("port not a number") << "ecole.lan"
                                           << "cinq"
                                           << "classe"
                                           << "ecole" << false << 0;
        QTest::newRow("blanks around the host") << " ecole.lan"
                                                << ""
                                                << "classe"
                                                << "ecole" << false << 0;
        QTest::newRow("a line break in the database") << "ecole.lan"
                                                      << ""
                                                      << "classe\nsslmode=disable"
                                                      << "ecole" << false << 0;
    }
    void theServerIsReadFromTheSettings()
    {
        QFETCH(QString, host);
        QFETCH(QString, port);
        QFETCH(QString, base);
        QFETCH(QString, user);
        QFETCH(bool, named);
        QFETCH(int, expectedPort);
        // The four settings go in under the program's name and the server section, where
        // ServerAddress::from reads them.
        MapSettings settings;
        settings.Write(Keys::AppPecunette, Keys::SectionServeur, Keys::ServeurHote, host);
        settings.Write(Keys::AppPecunette, Keys::SectionServeur, Keys::ServeurPort, port);
        settings.Write(Keys::AppPecunette, Keys::SectionServeur, Keys::ServeurBase, base);
        settings.Write(Keys::AppPecunette, Keys::SectionServeur, Keys::ServeurUtilisateur, user);
        const std::optional<ServerAddress> address = ServerAddress::from(settings);
        QCOMPARE(address.has_value(), named);
        // Host, base and user must come back as written; only the port is turned from text into
        // its number.
        if (named)
            QCOMPARE(*address, (ServerAddress {host, expectedPort, base, user}));
    }

    // Every row arrives once, whole, whether it is the first sending, a restart
    // resuming at its mark, or a restart that lost its mark (a crash between
    // the server's commit and the mark): then the rows go again and are passed over.
    void aJournalsRowsArriveOnce_data()
    {
        // An empty value means one run only. The other two rows start a second machine on the same
        // journal, with its sending mark kept or reset.
        QTest::addColumn<QString>("restart");
        QTest::newRow("one run") << "";
        QTest::newRow("a restart resumes at the mark") << "mark kept";
        QTest::newRow("a restart that lost its mark") << "mark lost";
    }
    void aJournalsRowsArriveOnce()
    {
        QFETCH(QString, restart);
        const ServerAddress server = freshDatabase();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("journal.sqlite"));
        {
            Machine machine(path, server, this);
            machine.write(300, QStringLiteral("a"));
            // Polls, handling the main thread's events, until all 300 rows are on the server or 15
            // seconds have passed.
            QTRY_COMPARE_WITH_TIMEOUT(rowsOn(server), 300, 15000);
            QVERIFY(machine.problems.isEmpty());
            // These 20 rows are written just before the machine closes, so some may not reach the
            // server in this run. The second run must send whatever is left.
            if (!restart.isEmpty())
                machine.write(20, QStringLiteral("b"));
        }
        qint64 expected = restart.isEmpty() ? 300 : 320;
        // Resets the forwarder's mark in the local file directly. The second run then sends
        // everything again from the first row, and the server must pass over the rows it already
        // holds.
        if (restart == QStringLiteral("mark lost")) {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("mark"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("UPDATE envoi SET dernier_rang = 0")));
            db.close();
            // The handle is dropped before removeDatabase, because a connection that is still held
            // cannot be removed cleanly.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("mark"));
        }
        // The second machine adds 5 rows: 300 + 20 + 5 = 325 on the server in the end.
        if (!restart.isEmpty()) {
            Machine again(path, server, this);
            again.write(5, QStringLiteral("c"));
            expected += 5;
            QTRY_COMPARE_WITH_TIMEOUT(rowsOn(server), expected, 15000);
            QVERIFY(again.problems.isEmpty());
        }
        const QList<JournalEvent> local = localEvents(path);
        QCOMPARE(local.size(), expected);
        // Distinct ids equal to the row count, with the row count checked just above, means no row
        // arrived twice.
        QCOMPARE(idsOn(server), expected);
        // Every field as it was written here, in the order it was written.
        QCOMPARE(readServer(server), local);
        SqliteJournal journal;
        QVERIFY(journal.open(path, Now).ok);
        // The mark counts rows, so after 325 rows it holds 325. It is kept under the server's
        // name, so another server would have a mark of its own.
        QCOMPARE(journal.forwardedUpTo(server.name()), std::optional<qint64>(expected));
    }

    // Two machines writing and forwarding at once to a new server, both making
    // its tables at the same moment: every row of both there, once.
    void twoMachinesForwardingAtOnce()
    {
        const ServerAddress server = freshDatabase();
        QTemporaryDir dir;
        QList<JournalEvent> written;
        {
            // Both journals forward to the same new database, and their first sendings each find
            // its tables missing.
            Machine one(dir.filePath(QStringLiteral("poste1.sqlite")), server, this);
            Machine two(dir.filePath(QStringLiteral("poste2.sqlite")), server, this);
            for (int round = 0; round < 10; ++round) {
                written << one.write(40, QStringLiteral("un"));
                written << two.write(40, QStringLiteral("deux"));
                // Lets the main thread handle the queued problem signals between rounds, while the
                // rows go on piling up.
                QCoreApplication::processEvents();
            }
            // Ten rounds of 40 rows from each machine give 800 rows.
            QTRY_COMPARE_WITH_TIMEOUT(rowsOn(server), written.size(), 20000);
            QVERIFY(one.problems.isEmpty());
            QVERIFY(two.problems.isEmpty());
        }
        QCOMPARE(idsOn(server), written.size());
        // Both lists are sorted, because rows from two machines reach the server in no fixed
        // order.
        QStringList sent = idsOf(written);
        QStringList there = idsOf(readServer(server));
        sent.sort();
        there.sort();
        QCOMPARE(there, sent);
    }

    // The server stops in the middle of a series: the rows wait in the local
    // journal, the trouble is told once, and when the server is back every row
    // arrives exactly once.
    void aServerThatStopsAndComesBackGetsEveryRowOnce()
    {
        const ServerAddress server = freshDatabase();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("journal.sqlite"));
        Machine machine(path, server, this);
        machine.write(100, QStringLiteral("avant"));
        QTRY_COMPARE_WITH_TIMEOUT(rowsOn(server), 100, 15000);

        // From here on the forwarder cannot connect. Writing must still go into the local journal.
        QVERIFY2(m_server->stop(), qPrintable(m_server->error()));
        machine.write(150, QStringLiteral("pendant"));
        // The 150 rows give a single problem, not one per row or per batch.
        QTRY_COMPARE_WITH_TIMEOUT(machine.problems.size(), 1, 15000);
        QCOMPARE(machine.problems.first().first, PostgresJournal::Problem::Unreachable);
        QVERIFY2(machine.problems.first().second.contains(QStringLiteral("ne répond")),
                 qPrintable(machine.problems.first().second));
        // The server's trouble does not touch the recorder: nothing waits in memory, and all 100 +
        // 150 rows are in the local file.
        QCOMPARE(machine.recorder.pending(), 0);  // the local journal goes on
        QCOMPARE(localEvents(path).size(), 250);
        machine.retryNow();
        machine.retryNow();
        // The blocking retries leave any signal they emitted queued for this thread. Handling
        // events here makes a second problem visible before the count is checked.
        QCoreApplication::processEvents();
        QCOMPARE(machine.problems.size(), 1);  // told once

        QVERIFY2(m_server->start(), qPrintable(m_server->error()));
        machine.write(50, QStringLiteral("apres"));
        // 100 + 150 + 50 = 300: the rows of the stop go out once the server is back, together with
        // the new ones.
        QTRY_COMPARE_WITH_TIMEOUT(rowsOn(server), 300, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(machine.reachableAgain, 1, 5000);
        QCOMPARE(idsOn(server), 300);
        QCOMPARE(readServer(server), localEvents(path));
    }

    // A server that refuses this machine: a clear French message, once; the
    // local journal keeps every row; nothing is written on the server.
    void aRefusingServerIsToldAndTheJournalGoesOn_data()
    {
        // refusal picks what goes wrong, problem the kind expected, and says a phrase the message
        // must contain. An unknown user is reported as a password problem.
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<PostgresJournal::Problem>("problem");
        QTest::addColumn<QString>("says");
        QTest::newRow("wrong password") << "password" << PostgresJournal::Problem::Password << "mot de passe";
        QTest::newRow("no password in .pgpass") << "none" << PostgresJournal::Problem::Password << "mot de passe";
        QTest::newRow("unknown user") << "user" << PostgresJournal::Problem::Password << "utilisateur";
        QTest::newRow("missing database") << "database" << PostgresJournal::Problem::MissingDatabase << "n'existe pas";
        QTest::newRow("no server at that place") << "place" << PostgresJournal::Problem::Unreachable << "ne répond";
    }
    void aRefusingServerIsToldAndTheJournalGoesOn()
    {
        QFETCH(QString, refusal);
        QFETCH(PostgresJournal::Problem, problem);
        QFETCH(QString, says);
        ServerAddress server = freshDatabase();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("journal.sqlite"));
        // Kept so that the good password file can be set back. That happens before the checks that
        // follow, so a failing check does not leave the wrong file for the next cases.
        const QByteArray goodPassFile = qgetenv("PGPASSFILE");
        const QString wrongPassFile = dir.filePath(QStringLiteral("pgpass"));
        QFile pass(wrongPassFile);
        QVERIFY(pass.open(QIODevice::WriteOnly));
        // Only the password case writes a line, with a wrong password for the test role. The none
        // case leaves the file empty, so no password is found in it.
        if (refusal == QStringLiteral("password"))
            pass.write(QStringLiteral("*:*:*:%1:pas-le-bon\n").arg(PostgresServer::Role).toUtf8());
        pass.close();
        // libpq ignores a password file that group or others may read, so it is narrowed to the
        // owner to be used at all.
        QFile::setPermissions(wrongPassFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (refusal == QStringLiteral("password") || refusal == QStringLiteral("none"))
            qputenv("PGPASSFILE", QFile::encodeName(wrongPassFile));
        if (refusal == QStringLiteral("user"))
            server.user = QStringLiteral("inconnu");
        if (refusal == QStringLiteral("database"))
            server.database = QStringLiteral("absente");
        // A temporary folder with no PostgreSQL socket in it, so no server answers there.
        if (refusal == QStringLiteral("place"))
            server.host = dir.path();
        {
            Machine machine(path, server, this);
            machine.write(30, QStringLiteral("r"));
            // Waits for the first problem. The 10 more rows and the two retries that follow must
            // not add another one.
            QTRY_COMPARE_WITH_TIMEOUT(machine.problems.size(), 1, 15000);
            machine.write(10, QStringLiteral("s"));
            machine.retryNow();
            machine.retryNow();
            QCoreApplication::processEvents();
            qputenv("PGPASSFILE", goodPassFile);
            QCOMPARE(machine.problems.size(), 1);
            QCOMPARE(machine.problems.first().first, problem);
            QVERIFY2(machine.problems.first().second.contains(says), qPrintable(machine.problems.first().second));
            QVERIFY2(machine.problems.first().second.contains(QStringLiteral("restent dans le journal de ce poste")),
                     qPrintable(machine.problems.first().second));
            // A refusal from the server leaves the local side untouched: nothing waits in memory
            // and the recorder is not failing.
            QCOMPARE(machine.recorder.pending(), 0);
            QVERIFY(!machine.recorder.failing());
        }
        qputenv("PGPASSFILE", goodPassFile);
        QCOMPARE(localEvents(path).size(), 40);
        // The missing database cannot be asked. For the other cases, the fresh database must still
        // have no evenement table, which to_regclass shows by returning NULL.
        if (refusal != QStringLiteral("database"))
            QVERIFY(!m_server
                         ->adminQuery(QStringLiteral("classe%1").arg(m_databases),
                                      QStringLiteral("SELECT to_regclass('evenement') IS NOT NULL"))
                         .toBool());
    }

    // A server whose tables the first version made is brought up to date
    // (amounts beyond a four-byte integer, as the largest levels draw) and
    // keeps its rows.
    void aServerOfTheFirstVersionIsBroughtUpToDate()
    {
        const ServerAddress server = freshDatabase();
        JournalSession session;
        const JournalEvent old = sampleEvent(session, 1);
        {
            PostgresJournal journal;
            QVERIFY(journal.open(server).ok);
            QVERIFY(journal.append(old));
        }
        // Makes the server look as the first version left it: amounts in a four-byte integer and
        // schema version 1.
        QVERIFY(m_server->adminExec(server.database,
                                    QStringLiteral("ALTER TABLE evenement ALTER COLUMN montant TYPE INTEGER")));
        QVERIFY(m_server->adminExec(server.database, QStringLiteral("UPDATE pecunette_schema SET version = 1")));
        JournalEvent large = sampleEvent(session, 2);
        // 999,999,999,999 is far above 2,147,483,647, the largest four-byte integer. The append
        // can only succeed once the column has been widened when the journal opened.
        large.amount = 999'999'999'999LL;
        {
            PostgresJournal journal;
            QVERIFY(journal.open(server).ok);
            QVERIFY2(journal.append(large), qPrintable(journal.lastError()));
        }
        QCOMPARE(
            m_server->adminQuery(server.database, QStringLiteral("SELECT max(version) FROM pecunette_schema")).toInt(),
            PostgresJournal::SchemaVersion);
        QCOMPARE(readServer(server), (QList<JournalEvent> {old, large}));
        // The same amount through this machine's journal and its file of rows kept at quitting.
        QTemporaryDir dir;
        SqliteJournal local;
        QVERIFY(local.open(dir.filePath(QStringLiteral("journal.sqlite")), Now).ok);
        QVERIFY(local.append(large));
        QCOMPARE(local.events(), QList<JournalEvent> {large});
        // The same large amount must also survive the text of the waiting-rows file, written and
        // read back.
        QCOMPARE(WaitingRows::read(WaitingRows::text({large})), QList<JournalEvent> {large});
    }

    // A server whose tables a newer program made is refused and not touched;
    // the rows wait here.
    void aNewerServerIsRefusedUntouched()
    {
        const ServerAddress server = freshDatabase();
        QVERIFY(
            m_server->adminExec(server.database, QStringLiteral("CREATE TABLE pecunette_schema (version INTEGER)")));
        QVERIFY(m_server->adminExec(server.database, QStringLiteral("INSERT INTO pecunette_schema VALUES (99)")));
        QVERIFY(m_server->adminExec(server.database, QStringLiteral("CREATE TABLE evenement_v99 (id TEXT)")));
        // The test role owns the schema table, so the forwarder could change it; the case checks
        // that it still does not.
        QVERIFY(m_server->adminExec(
            server.database, QStringLiteral("ALTER TABLE pecunette_schema OWNER TO %1").arg(PostgresServer::Role)));
        // Lists the public tables as one comma-separated string in name order, so a table added or
        // dropped changes it.
        const auto tables = [&] {
            return m_server
                ->adminQuery(server.database,
                             QStringLiteral("SELECT string_agg(tablename, ',' ORDER BY tablename) FROM "
                                            "pg_tables WHERE schemaname = 'public'"))
                .toString();
        };
        const QString before = tables();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("journal.sqlite"));
        {
            Machine machine(path, server, this);
            machine.write(12, QStringLiteral("n"));
            QTRY_COMPARE_WITH_TIMEOUT(machine.problems.size(), 1, 15000);
            QCOMPARE(machine.problems.first().first, PostgresJournal::Problem::NewerSchema);
            QVERIFY2(machine.problems.first().second.contains(QStringLiteral("version plus récente")),
                     qPrintable(machine.problems.first().second));
        }
        // No table was added or removed, and the version is still 99.
        QCOMPARE(tables(), before);
        QCOMPARE(
            m_server->adminQuery(server.database, QStringLiteral("SELECT max(version) FROM pecunette_schema")).toInt(),
            99);
        QCOMPARE(localEvents(path).size(), 12);
    }

    // The overview read from the server: every machine's rows of a pupil, in
    // the order they happened, and one line per pupil over all machines.
    void theOverviewReadsEveryMachine()
    {
        const ServerAddress server = freshDatabase();
        QTemporaryDir dir;
        // Sets each row's moment to 10:MM on the ninth of December, with the minute padded: minute
        // 3 gives "10:03". blockRight is set only for Drop rows, true on even minutes.
        auto event = [](JournalSession &session, int minute, const QString &nom, const QString &prenom,
                        HistoryEventKind kind, std::optional<double> mark = std::nullopt) {
            JournalEvent e = sampleEvent(session, minute);
            e.moment = QStringLiteral("2026-12-09T10:%1:00+01:00").arg(minute, 2, 10, QLatin1Char('0'));
            e.nom = nom;
            e.prenom = prenom;
            e.nomKey = matchingKey(nom);
            e.prenomKey = matchingKey(prenom);
            e.kind = kind;
            e.blockRight = kind == HistoryEventKind::Drop ? std::optional<bool>(minute % 2 == 0) : std::nullopt;
            e.mark = mark;
            return e;
        };
        JournalSession a;
        JournalSession b;
        // Minutes differ across all eight rows, so the moments give one order: 1, 3, 4, 5, 6, 7,
        // 8, 9.
        JournalEvent quoted = event(a, 1, QStringLiteral("Dupont"), QStringLiteral("Léa"), HistoryEventKind::Drop);
        // Quotes, backslashes and what looks like SQL are text like any other.
        quoted.text = QStringLiteral("l'élève a dit \"non\" \\' ; DROP TABLE evenement; -- 💶 $$");
        const QList<JournalEvent> first {
            quoted, event(a, 3, QStringLiteral("Dupont"), QStringLiteral("Léa"), HistoryEventKind::ChequeEnd),
            event(a, 4, QStringLiteral("Dupont"), QStringLiteral("Léa"), HistoryEventKind::Mark, 15.0),
            event(a, 9, QStringLiteral("DUPONT "), QStringLiteral("léa"), HistoryEventKind::Mark, 12.0)};
        const QList<JournalEvent> second {
            event(b, 5, QStringLiteral("Martin"), QStringLiteral("Paul"), HistoryEventKind::Drop),
            event(b, 6, QStringLiteral("Dupond"), QStringLiteral("Lea"), HistoryEventKind::ChequeEnd),
            event(b, 7, QStringLiteral("dupont"), QStringLiteral("Léa"), HistoryEventKind::Drop),
            event(b, 8, QStringLiteral("Dupont"), QStringLiteral("Léa"), HistoryEventKind::ChequeEnd)};
        // The second machine's rows reach the server first.
        PostgresJournal writer;
        QVERIFY2(writer.open(server).ok, qPrintable(writer.lastError()));
        QVERIFY(writer.appendAll(second));
        QVERIFY(writer.appendAll(first));
        // The second appendAll of the same rows adds nothing, so the server holds 4 + 4 = 8 rows.
        QVERIFY(writer.appendAll(first));  // sent again: passed over

        QCOMPARE(writer.events().size(), 8);
        // Rows come back in the order they arrived: the second machine's minutes 5, 6, 7, 8, then
        // the first's 1, 3, 4, 9. Skipping two and taking three gives minutes 7, 8 and 1.
        QCOMPARE(writer.events(2, 3), (QList<JournalEvent> {second.at(2), second.at(3), first.at(0)}));
        // Case and blanks do not split a pupil: "DUPONT " with "léa" and "dupont" with "Léa" fall
        // together, in the order of their moments 1, 3, 4, 7, 8, 9. The Dupond rows stay apart.
        QCOMPARE(
            writer.eventsOfPupil(QStringLiteral(" dupont"), QStringLiteral("LÉA")),
            (QList<JournalEvent> {first.at(0), first.at(1), first.at(2), second.at(2), second.at(3), first.at(3)}));
        // Three pupils, ordered by their name key: dupond, dupont, martin.
        const QList<PupilSummary> summary = writer.classSummary();
        QCOMPARE(summary.size(), 3);
        // The names shown are the latest as typed, from minute 9. The three counts are 2 each,
        // matching Léa's two Drop, two ChequeEnd and two Mark rows. 12.0 is both her last and her
        // lowest mark, and 13.5 is the mean of 15.0 and 12.0.
        const PupilSummary lea {QStringLiteral("dupont"),
                                QStringLiteral("léa"),
                                QStringLiteral("DUPONT "),
                                QStringLiteral("léa"),
                                2,
                                2,
                                2,
                                12.0,
                                13.5,
                                first.at(3).moment};
        QCOMPARE(summary.at(0).nomKey, QStringLiteral("dupond"));
        QCOMPARE(summary.at(1), lea);
        QCOMPARE(summary.at(2).nomKey, QStringLiteral("martin"));
        // Paul's single Drop row counts as his one error.
        QCOMPARE(summary.at(2).errors, 1);

        // Over a span of days, and the teacher's corrections, on the server as on a journal.
        const QDate day(2026, 12, 9);
        // Every row is on the ninth, so a range of that one day gives the same summary. A range
        // from the tenth, with no end, gives nothing.
        QCOMPARE(writer.classSummary(DayRange {day, day}), summary);
        QVERIFY(writer.classSummary(DayRange {day.addDays(1), QDate()}).isEmpty());
        // The two Mark rows are both Léa's, at minutes 4 and 9.
        QCOMPARE(writer.eventsOfKind(HistoryEventKind::Mark, DayRange {}).size(), 2);
        QCOMPARE(writer.eventsOfPupil(QStringLiteral("Dupont"), QStringLiteral("Léa"), DayRange {QDate(), day}).size(),
                 6);
        QCOMPARE(writer.rowsOfPupil(QStringLiteral("dupont"), QStringLiteral("léa")), 6);
        // Moves the one Dupond Lea row over to Dupont Léa, whose count goes from 6 to 7.
        QCOMPARE(writer.mergePupils(QStringLiteral("Dupond"), QStringLiteral("Lea"), QStringLiteral("Dupont"),
                                    QStringLiteral("Léa")),
                 1);
        QCOMPARE(writer.rowsOfPupil(QStringLiteral("dupont"), QStringLiteral("léa")), 7);
        QCOMPARE(writer.renamePupil(QStringLiteral("Martin"), QStringLiteral("Paul"), QStringLiteral("Martin"),
                                    QStringLiteral("Pierre")),
                 1);
        // After the merge only dupont and martin are left, so index 1 is now Martin, under his new
        // first name.
        QCOMPARE(writer.classSummary().at(1).prenom, QStringLiteral("Pierre"));
        QCOMPARE(writer.deletePupil(QStringLiteral("martin"), QStringLiteral("pierre")), 1);
        QCOMPARE(writer.classSummary().size(), 1);
        // One of the eight rows went with the deleted pupil, so seven remain.
        QCOMPARE(writer.events().size(), 7);
    }
};

QTEST_GUILESS_MAIN(TestServerForwarding)
#include "test_server_forwarding.moc"
