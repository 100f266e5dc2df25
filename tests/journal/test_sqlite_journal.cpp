// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// The class journal's SQLite file, on real files: every field comes back as
// written, files that are not a readable journal are moved aside and never
// written over, and two programs writing at once lose no row.
#include "journal_test_support.h"
#include "sqlite_journal.h"

#include <QCoreApplication>
#include <QProcess>
#include <QtTest>

#include <cstdio>

namespace {
// Fixed clock passed to every open, so the set-aside names the journal builds from it are known in
// advance and can be compared exactly.
const QDateTime Now(QDate(2026, 12, 11), QTime(15, 0, 0));
// Environment variable that turns this test binary into a writer child; its value holds the
// journal path, the row count and a text prefix, separated by '|'.
constexpr const char *WriterVariable = "PECUNETTE_TEST_JOURNAL_WRITER";

// Makes a real journal of `rows` events at `path` and closes it.
void writeJournal(const QString &path, int rows)
{
    // The journal closes when it goes out of scope at the end of the function, so the file is
    // complete before the caller damages it.
    SqliteJournal journal;
    QVERIFY(journal.open(path, Now).ok);
    JournalSession session;
    // Each text is "ligne i " repeated eight times, so a few thousand rows grow the file past the
    // 64 pages of 4096 bytes that the damage rows check for.
    for (int i = 1; i <= rows; ++i)
        QVERIFY(journal.append(sampleEvent(session, i, QStringLiteral("ligne %1 ").arg(i).repeated(8))));
}

// The child: appends `count` events to the journal and says so.
int writeAsChild()
{
    // Fields by position: path, count, prefix; value() gives an empty string for a missing field,
    // so a short variable yields an empty path or a count of zero instead of an out-of-range
    // access.
    const QStringList args = qEnvironmentVariable(WriterVariable).split(QLatin1Char('|'));
    SqliteJournal journal;
    // Exit code 3 means the open failed; the parent only checks that the code is zero.
    if (!journal.open(args.value(0), Now).ok)
        return 3;
    // Each child has its own session, which is what lets the parent check the sequence numbers of
    // each program apart.
    JournalSession session;
    const int count = args.value(1).toInt();
    // The line is flushed at once, before any write, so it is out even if the child dies while
    // writing.
    std::printf("pret\n");
    std::fflush(stdout);
    for (int i = 1; i <= count; ++i)
        if (!journal.append(sampleEvent(session, i, args.value(2) + QString::number(i)))) {
            // The journal's error goes to standard error, which the parent prints when the exit
            // code is not zero.
            std::fprintf(stderr, "%s\n", qPrintable(journal.lastError()));
            return 4;
        }
    return 0;
}
}  // namespace

class TestSqliteJournal : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Texts that trip naive SQL or text handling (quotes, SQL fragments, placeholder signs,
    // control characters, a 100000-character text, outer blanks) must each come back equal in
    // every text field.
    void everyFieldComesBackAsWritten()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("journal.sqlite"));
        JournalSession session;
        QList<JournalEvent> written;
        const QStringList hostile {QStringLiteral("tab\there\nline\r\nbreak"),
                                   QStringLiteral("O'Brien \"guillemets\" ; DROP TABLE evenement; --"),
                                   QStringLiteral("%1 ? :nom @x $y \\ é ü 🙂"), QString(100000, QChar(u'é')),
                                   QStringLiteral("   Espaces   ")};
        // Each event takes five texts rotated by i, so every text lands in every field over the
        // five rows; for i = 1, nom is the second text, prenom the third and duration the first.
        for (int i = 0; i < hostile.size(); ++i) {
            JournalEvent e = sampleEvent(session, i, hostile.at(i));
            e.nom = hostile.at(i);
            e.prenom = hostile.at((i + 1) % hostile.size());
            e.nomKey = matchingKey(e.nom);
            e.prenomKey = matchingKey(e.prenom);
            e.expected = hostile.at((i + 2) % hostile.size());
            e.block = hostile.at((i + 3) % hostile.size());
            e.duration = hostile.at((i + 4) % hostile.size());
            // With five rows, i % 12 gives the kinds 0 to 4 in order.
            e.kind = HistoryEventKind(i % 12);
            written << e;
        }
        // The optional fields, absent and present, and the other kinds.
        JournalEvent bare = sampleEvent(session, 9);
        // The three optional fields left empty must come back as empty optionals, not as zero or
        // false.
        bare.amount.reset();
        bare.blockRight.reset();
        bare.mark.reset();
        bare.kind = HistoryEventKind::Clearing;
        JournalEvent marked = sampleEvent(session, 10);
        marked.kind = HistoryEventKind::Mark;
        marked.mark = 19.8;
        marked.currency = QStringLiteral("euro");
        marked.maxAmount = 99999;
        // A value above 32 bits checks that the column keeps 64-bit integers whole.
        marked.monotonicMs = 9'000'000'000'000LL;
        // Nothing but its keys: every text left null, as a row before any cheque has them.
        JournalEvent nulls;
        // stamp with sequence 0 fills the keys; the row must still compare equal after the round
        // trip.
        session.stamp(nulls, 0);
        written << bare << marked << nulls;
        {
            // The inner scope closes the first journal before the second one reads the file back.
            SqliteJournal journal;
            QVERIFY(journal.open(path, Now).ok);
            for (const JournalEvent &e : written)
                QVERIFY2(journal.append(e), qPrintable(journal.lastError()));
            // Sent again (a retry after an unclear failure): not doubled.
            QVERIFY(journal.append(written.first()));
        }
        SqliteJournal journal;
        const SqliteJournal::Opening opening = journal.open(path, Now);
        QVERIFY(opening.ok);
        QVERIFY(opening.setAside.isEmpty());
        // events() with no arguments returns every row in written order, which the index-by-index
        // compare below relies on.
        const QList<JournalEvent> read = journal.events();
        // Equal sizes prove that the repeated first event was not stored a second time.
        QCOMPARE(read.size(), written.size());
        for (int i = 0; i < read.size(); ++i)
            QVERIFY2(read.at(i) == written.at(i), qPrintable(QString::number(i)));
        // Three rows starting at index 2 of the written list.
        QCOMPARE(journal.events(2, 3).size(), 3);
        QCOMPARE(journal.events(2, 3).first(), written.at(2));
    }

    // Runs twice: with nothing at the path, where the nested folders must be created, and with a
    // zero-byte file, which must count as new and not as unreadable.
    void aNewFileIsMigratedToTheCurrentVersion_data()
    {
        QTest::addColumn<bool>("emptyFileFirst");
        QTest::newRow("no file, no folder") << false;
        QTest::newRow("an empty file") << true;
    }
    void aNewFileIsMigratedToTheCurrentVersion()
    {
        QFETCH(bool, emptyFileFirst);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("classe/cm1/journal.sqlite"));
        if (emptyFileFirst) {
            // Only the empty-file row makes the folder here; the other row relies on open creating
            // it.
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile file(path);
            // The QFile closes when it leaves the block, leaving a file of length zero.
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        {
            SqliteJournal journal;
            const SqliteJournal::Opening opening = journal.open(path, Now);
            QVERIFY2(opening.ok, qPrintable(opening.error));
            QVERIFY(opening.setAside.isEmpty());
            JournalSession session;
            QVERIFY(journal.append(sampleEvent(session, 1)));
        }
        // Read straight from the file after the journal is closed: schema version, application id,
        // WAL mode and the single appended row.
        QCOMPARE(readOne(path, QStringLiteral("PRAGMA user_version")).toInt(), SqliteJournal::SchemaVersion);
        QCOMPARE(readOne(path, QStringLiteral("PRAGMA application_id")).toInt(), SqliteJournal::ApplicationId);
        QCOMPARE(readOne(path, QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
        QCOMPARE(readOne(path, QStringLiteral("SELECT count(*) FROM evenement")).toInt(), 1);
        // No set-aside copy may appear next to the journal in either row.
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList({QStringLiteral("*illisible*")}).size(), 0);
    }

    // Whatever stands at the journal's place and is no readable journal of
    // ours is moved aside whole, and a new journal starts there.
    // A journal of the first version, with rows none of which went anywhere,
    // takes the forwarding marks' table and keeps every row.
    void aFirstVersionJournalGainsTheForwardingMarks()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("journal.sqlite"));
        JournalSession session;
        QList<JournalEvent> written;
        {
            SqliteJournal journal;
            QVERIFY(journal.open(path, Now).ok);
            for (int i = 1; i <= 5; ++i) {
                written << sampleEvent(session, i);
                QVERIFY(journal.append(written.last()));
            }
        }
        {
            // A plain Qt connection under its own name turns the file into a first-version
            // journal: the forwarding table is dropped and user_version set to 1.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("v1"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("DROP TABLE envoi")));
            QVERIFY(q.exec(QStringLiteral("PRAGMA user_version = 1")));
            // The query is released before close and removeDatabase, since Qt warns about removing
            // a connection that a live query still uses.
            q = QSqlQuery();
            db.close();
        }
        // Called only after the block ends, so no QSqlDatabase copy of this connection is still
        // alive.
        QSqlDatabase::removeDatabase(QStringLiteral("v1"));

        SqliteJournal journal;
        const SqliteJournal::Opening opening = journal.open(path, Now);
        QVERIFY2(opening.ok, qPrintable(opening.error));
        QVERIFY(opening.setAside.isEmpty());
        QCOMPARE(readOne(path, QStringLiteral("PRAGMA user_version")).toInt(), SqliteJournal::SchemaVersion);
        QCOMPARE(journal.events(), written);
        const QString server = QStringLiteral("ecole@ecole.lan:5432/classe");
        // A server with no mark starts at 0, so every row counts as not yet forwarded.
        QCOMPARE(journal.forwardedUpTo(server), std::optional<qint64>(0));
        QCOMPARE(journal.eventsAfter(0, 100)->size(), 5);
        // After marking 3, eventsAfter(3) gives the last two of the five rows, starting with the
        // fourth one written.
        QVERIFY(journal.setForwardedUpTo(server, 3));
        QCOMPARE(journal.eventsAfter(3, 100)->size(), 2);
        QCOMPARE(journal.eventsAfter(3, 100)->first().event, written.at(3));
        // Another program further behind cannot take the mark back.
        QVERIFY(journal.setForwardedUpTo(server, 2));
        QCOMPARE(journal.forwardedUpTo(server), std::optional<qint64>(3));
        // Marks are kept per server string; any other server is still at 0.
        QCOMPARE(journal.forwardedUpTo(QStringLiteral("ecole@autre:5432/classe")), std::optional<qint64>(0));
    }

    void unreadableFilesAreSetAsideNeverOverwritten_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("reason");
        // Each row gives the damage to make and a piece of the expected reason; the empty piece
        // matches any reason, since contains of an empty string is true.
        QTest::newRow("a text file") << "texte"
                                     << "pas un journal";
        QTest::newRow("another program's SQLite file") << "autre"
                                                       << "pas un journal";
        QTest::newRow("a newer journal (user_version 99)") << "version"
                                                           << "plus récente";
        QTest::newRow("a journal cut short") << "tronque"
                                             << "";
        QTest::newRow("a journal with pages overwritten") << "ecrase"
                                                          << "endommagé";
        QTest::newRow("a journal whose header is overwritten") << "entete"
                                                               << "pas un journal";
    }
    void unreadableFilesAreSetAsideNeverOverwritten()
    {
        QFETCH(QString, damage);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("journal.sqlite"));
        if (damage == QStringLiteral("texte")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray("Nom;Prénom;Note\nDupont;Léa;19\n").repeated(50));
        } else if (damage == QStringLiteral("autre") || damage == QStringLiteral("version")) {
            const QString name = QStringLiteral("autre");
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                db.setDatabaseName(path);
                QVERIFY(db.open());
                QSqlQuery q(db);
                QVERIFY(q.exec(QStringLiteral("CREATE TABLE carnet (nom TEXT)")));
                QVERIFY(q.exec(QStringLiteral("INSERT INTO carnet VALUES ('Dupont')")));
                if (damage == QStringLiteral("version")) {
                    QVERIFY(q.exec(QStringLiteral("PRAGMA application_id = %1").arg(SqliteJournal::ApplicationId)));
                    QVERIFY(q.exec(QStringLiteral("PRAGMA user_version = 99")));
                }
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        } else {
            // 3000 long rows make a file of more than 64 pages, which the size check below
            // requires before any damage.
            writeJournal(path, 3000);
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            const qint64 size = file.size();
            QVERIFY(size > 64 * 4096);
            if (damage == QStringLiteral("tronque")) {
                // Halving the file cuts off pages that the file's header still counts.
                QVERIFY(file.resize(size / 2));
            } else if (damage == QStringLiteral("ecrase")) {
                // Pages of the table's tree, in the middle of the file.
                for (qint64 page = 3; page < 40; page += 2) {
                    file.seek(page * 4096);
                    file.write(QByteArray(4096, char(0xA5)));
                }
            } else {
                file.seek(0);
                // Overwrites the first 100 bytes, SQLite's file header, so the file no longer
                // opens as one.
                file.write(QByteArray(100, char(0x5A)));
            }
        }
        // Content before opening, compared with the set-aside copy to show it was moved whole and
        // unchanged.
        const QByteArray before = contentOf(path);
        QVERIFY(!before.isEmpty());

        SqliteJournal journal;
        const SqliteJournal::Opening opening = journal.open(path, Now);
        QVERIFY2(opening.ok, qPrintable(opening.error));
        // The set-aside name is built from Now, so it is known exactly.
        QCOMPARE(opening.setAside, dir.filePath(QStringLiteral("journal.illisible-20261211-150000.sqlite")));
        QVERIFY2(opening.setAsideReason.contains(reason), qPrintable(opening.setAsideReason));
        QCOMPARE(contentOf(opening.setAside), before);
        // A new journal in its place, which works.
        QVERIFY(journal.events().isEmpty());
        JournalSession session;
        QVERIFY(journal.append(sampleEvent(session, 1)));
        QCOMPARE(journal.events().size(), 1);
        // Closing the new journal must leave the set-aside copy untouched as well.
        journal.close();
        QCOMPARE(contentOf(opening.setAside), before);

        // Set aside again in the same second: a second name, the first kept.
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-wal"));
        QFile::copy(opening.setAside, path);
        // Same Now again, so the first name is taken and "-2" is added before the extension.
        const SqliteJournal::Opening again = journal.open(path, Now);
        QVERIFY(again.ok);
        QCOMPARE(again.setAside, dir.filePath(QStringLiteral("journal.illisible-20261211-150000-2.sqlite")));
        QCOMPARE(contentOf(opening.setAside), before);
    }

    void setAsideNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("aside");
        // Marker and time stamp go before the last suffix only: with no suffix they are appended,
        // and with two dots only the part after the final dot stays as the extension.
        QTest::newRow("journal.sqlite") << "journal.sqlite"
                                        << "journal.illisible-20261211-150000.sqlite";
        QTest::newRow("no suffix") << "classe"
                                   << "classe.illisible-20261211-150000";
        QTest::newRow("two dots") << "cm1.2026.db"
                                  << "cm1.2026.illisible-20261211-150000.db";
    }
    void setAsideNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, aside);
        QTemporaryDir dir;
        // setAsideName is static and only builds the name; the temporary folder gives it a real
        // directory to join.
        QCOMPARE(SqliteJournal::setAsideName(dir.filePath(name), Now), dir.filePath(aside));
    }

    void pupilsAreMatchedOnTheirKeysAndSummed()
    {
        QTemporaryDir dir;
        SqliteJournal journal;
        QVERIFY(journal.open(dir.filePath(QStringLiteral("journal.sqlite")), Now).ok);
        JournalSession session;
        // Each added row copies sampleEvent 1 and overrides names, keys, kind, the block's right
        // or wrong, the mark and the moment; every row shares the default moment unless one is
        // given.
        auto add = [&](const QString &nom, const QString &prenom, HistoryEventKind kind, std::optional<bool> right = {},
                       std::optional<double> mark = {},
                       const QString &moment = QStringLiteral("2026-12-09T10:00:00+01:00")) {
            JournalEvent e = sampleEvent(session, 1);
            e.nom = nom;
            e.prenom = prenom;
            e.nomKey = matchingKey(nom);
            e.prenomKey = matchingKey(prenom);
            e.kind = kind;
            e.blockRight = right;
            e.mark = mark;
            e.moment = moment;
            QVERIFY(journal.append(e));
        };
        // A launch row with empty names must not count as a pupil.
        add({}, {}, HistoryEventKind::Launch);
        add(QStringLiteral("DUPONT"), QStringLiteral("Léa"), HistoryEventKind::Identification);
        add(QStringLiteral("DUPONT"), QStringLiteral("Léa"), HistoryEventKind::Drop, false);
        add(QStringLiteral("DUPONT"), QStringLiteral("Léa"), HistoryEventKind::Drop, true);
        add(QStringLiteral("DUPONT"), QStringLiteral("Léa"), HistoryEventKind::ChequeEnd);
        add(QStringLiteral("DUPONT"), QStringLiteral("Léa"), HistoryEventKind::Mark, {}, 18.0);
        add(QStringLiteral("Martin"), QStringLiteral("Noé"), HistoryEventKind::Identification);
        // Differs from the first spelling only in case and blanks, so matchingKey gives the same
        // keys and both spellings count as one pupil.
        add(QStringLiteral(" dupont "), QStringLiteral("LÉA"), HistoryEventKind::Drop, false);
        add(QStringLiteral(" dupont "), QStringLiteral("LÉA"), HistoryEventKind::ChequeEnd);
        add(QStringLiteral(" dupont "), QStringLiteral("LÉA"), HistoryEventKind::Mark, {}, 19.5,
            QStringLiteral("2026-12-10T09:00:00+01:00"));

        // The lookup goes through the keys too: 8 rows, five of the first spelling and three of
        // the second; the launch and the other pupil are left out.
        const QList<JournalEvent> lea = journal.eventsOfPupil(QStringLiteral("Dupont"), QStringLiteral("léa"));
        QCOMPARE(lea.size(), 8);
        QCOMPARE(lea.first().nom, QStringLiteral("DUPONT"));
        QCOMPARE(lea.last().nom, QStringLiteral(" dupont "));

        const QList<PupilSummary> summary = journal.classSummary();
        QCOMPARE(summary.size(), 2);
        const PupilSummary &first = summary.at(0);
        QCOMPARE(first.nomKey, QStringLiteral("dupont"));
        // The summary carries the names as written in the latest row for the key.
        QCOMPARE(first.nom, QStringLiteral(" dupont "));
        QCOMPARE(first.prenom, QStringLiteral("LÉA"));
        QCOMPARE(first.seriesDone, 2);
        QCOMPARE(first.cheques, 2);
        // Two Drop rows marked false give 2 errors and the two ChequeEnd rows 2 series; the mean
        // of 18.0 and 19.5 is 18.75, and the last mark and last seen come from the later moment.
        QCOMPARE(first.errors, 2);
        QCOMPARE(first.lastMark, std::optional<double>(19.5));
        QCOMPARE(first.meanMark, std::optional<double>(18.75));
        QCOMPARE(first.lastSeen, QStringLiteral("2026-12-10T09:00:00+01:00"));
        const PupilSummary &second = summary.at(1);
        QCOMPARE(second.nom, QStringLiteral("Martin"));
        // A pupil with only an identification row: no series, and both marks empty rather than
        // zero.
        QCOMPARE(second.seriesDone, 0);
        QVERIFY(!second.lastMark && !second.meanMark);
    }

    // Two programs on one journal at once: every row of both is there, each
    // program's in its order.
    void twoWritersAtOnceLoseNoRow()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("journal.sqlite"));
        constexpr int Count = 2000;
        // Both children are this same binary, started with the writer variable set so that main
        // runs writeAsChild instead of the tests.
        QProcess children[2];
        for (int i = 0; i < 2; ++i) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QString::fromLatin1(WriterVariable),
                               path + QStringLiteral("|%1|enfant%2-").arg(Count).arg(i));
            children[i].setProcessEnvironment(environment);
            children[i].start(QCoreApplication::applicationFilePath(), {});
        }
        for (QProcess &child : children) {
            // Two minutes per child; both were started before the first wait, so they write at the
            // same time.
            QVERIFY(child.waitForFinished(120000));
            QCOMPARE(child.exitStatus(), QProcess::NormalExit);
            QVERIFY2(child.exitCode() == 0, child.readAllStandardError().constData());
        }
        SqliteJournal journal;
        QVERIFY(journal.open(path, Now).ok);
        const QList<JournalEvent> events = journal.events();
        QCOMPARE(events.size(), 2 * Count);
        QHash<QString, qint64> lastOf;
        for (const JournalEvent &e : events) {
            // value() gives 0 for an unseen session, so each session must start at 1 and rise by
            // one with no gap, in the order the rows are read.
            QCOMPARE(e.sequence, lastOf.value(e.session) + 1);
            lastOf[e.session] = e.sequence;
        }
        // Exactly two sessions, one per child.
        QCOMPARE(lastOf.size(), 2);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Checked before any test runs, so a child never runs the test slots.
    if (qEnvironmentVariableIsSet(WriterVariable))
        return writeAsChild();
    TestSqliteJournal test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_sqlite_journal.moc"
