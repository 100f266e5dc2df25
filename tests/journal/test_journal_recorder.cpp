// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// The journal's writer on real places that refuse it: rows wait in memory
// until the journal is open, the refusal is said once, and when the place takes
// writes again the kept rows go in, in order, each once.
#include "journal_test_support.h"
#include "waiting_rows.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

#include <sys/stat.h>

namespace {
const QDateTime Now(QDate(2026, 12, 11), QTime(15, 0, 0));

// Reads the journal back with a store of its own.
QList<JournalEvent> readBack(const QString &path)
{
    SqliteJournal journal;
    return journal.open(path, Now).ok ? journal.events() : QList<JournalEvent>();
}

QStringList idsOf(const QList<JournalEvent> &events)
{
    QStringList ids;
    for (const JournalEvent &e : events)
        ids << e.id;
    return ids;
}
}  // namespace

enum class Refusal { MissingFolder, ReadOnlyFolder, FullDisk };
Q_DECLARE_METATYPE(Refusal)

class TestJournalRecorder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Rows a failing case leaves waiting go to the test's own data folder,
    // never to the user's, where another run of the tests would find them.
    void initTestCase() { isolateDataFolder(); }

    void rowsWaitUntilTheJournalIsStarted()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("journal.sqlite"));
        JournalRecorder recorder(path);
        JournalSession session;
        QList<JournalEvent> sent;
        for (int i = 1; i <= 3; ++i) {
            sent << sampleEvent(session, i);
            recorder.record(sent.last());
        }
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(recorder.pending(), 3);
        QSignalSpy written(&recorder, &JournalRecorder::written);
        recorder.start();
        QCOMPARE(written.size(), 3);
        sent << sampleEvent(session, 4);
        recorder.record(sent.last());
        QCOMPARE(recorder.pending(), 0);
        recorder.finish();
        QCOMPARE(readBack(path), sent);
    }

    // Ids are RFC 9562 version 7: the time of the stamp first, so that rows
    // go in at the end of the journal's index of ids, and random after it.
    void idsAreUniqueAndBeginWithTheTime()
    {
        JournalSession session;
        QSet<QString> ids;
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        for (int i = 0; i < 20000; ++i) {
            const JournalEvent e = sampleEvent(session, i);
            QCOMPARE(e.id.size(), 36);
            QVERIFY2(!QUuid::fromString(e.id).isNull(), qPrintable(e.id));
            QCOMPARE(e.id.at(14), QLatin1Char('7'));
            QVERIFY2(QStringLiteral("89ab").contains(e.id.at(19)), qPrintable(e.id));
            const qint64 ms = QString(e.id.left(8) + e.id.mid(9, 4)).toLongLong(nullptr, 16);
            QVERIFY(ms >= before && ms <= QDateTime::currentMSecsSinceEpoch());
            ids.insert(e.id);
        }
        QCOMPARE(ids.size(), 20000);
    }

    // The writer reads the whole journal only once the rows that waited are
    // in, or when the journal refuses one of them. A damaged journal is set
    // aside as it was before this run (rows it took stay in its log beside
    // it), and the new journal has every row of the run, each once.
    void aDamagedJournalIsSetAsideWholeAfterTheFirstRows_data()
    {
        QTest::addColumn<bool>("whereRowsGo");
        QTest::newRow("damage the first row runs into") << true;
        QTest::newRow("damage only the whole read finds") << false;
    }
    void aDamagedJournalIsSetAsideWholeAfterTheFirstRows()
    {
        QFETCH(bool, whereRowsGo);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("journal.sqlite"));
        {
            SqliteJournal journal;
            QVERIFY(journal.open(path, Now).ok);
            journal.close();
            // A table of notes kept in the same file, which the rows never touch.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("notes"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE notes (texte TEXT)")));
            QVERIFY(db.transaction());
            for (int i = 0; i < 4000; ++i)
                QVERIFY(q.exec(QStringLiteral("INSERT INTO notes VALUES ('note %1 de la classe')").arg(i)));
            QVERIFY(db.commit());
            q = QSqlQuery();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("notes"));
        {
            SqliteJournal journal;
            QVERIFY(journal.open(path, Now).ok);
            JournalSession earlier;
            QList<JournalEvent> rows;
            for (int i = 1; i <= 3000; ++i)
                rows << sampleEvent(earlier, i, QStringLiteral("ligne %1 ").arg(i).repeated(8));
            QVERIFY(journal.append(rows));
        }
        {
            // The notes fill the pages from 5 on; the rows come after them.
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            const qint64 pages = file.size() / 4096;
            QVERIFY(pages > 200);
            const qint64 first = whereRowsGo ? pages - 40 : 10;
            for (qint64 page = first; page < first + 30; page += 2) {
                file.seek(page * 4096);
                file.write(QByteArray(4096, char(0xA5)));
            }
        }
        const QByteArray before = contentOf(path);

        JournalRecorder recorder(path);
        QSignalSpy setAside(&recorder, &JournalRecorder::setAside);
        QSignalSpy cannotWrite(&recorder, &JournalRecorder::cannotWrite);
        JournalSession session;
        QList<JournalEvent> sent;
        for (int i = 1; i <= 3; ++i) {
            sent << sampleEvent(session, i);
            recorder.record(sent.last());
        }
        recorder.start();
        QCOMPARE(setAside.size(), 1);
        QCOMPARE(setAside.first().at(0).toString(), path);
        const QString aside = setAside.first().at(1).toString();
        QVERIFY2(setAside.first().at(2).toString().contains(QStringLiteral("endommagé")),
                 qPrintable(setAside.first().at(2).toString()));
        QCOMPARE(cannotWrite.size(), 0);
        sent << sampleEvent(session, 4);
        recorder.record(sent.last());
        recorder.finish();
        QCOMPARE(contentOf(aside), before);
        if (!whereRowsGo)
            QVERIFY(QFileInfo(aside + QStringLiteral("-wal")).size() > 0);
        QCOMPARE(readBack(path), sent);
    }

    // A sound journal is read whole once, after the rows that waited, and
    // takes this run's rows into the file itself when it closes.
    void aSoundJournalKeepsItsRowsAfterTheWholeRead()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("journal.sqlite"));
        QList<JournalEvent> sent;
        JournalSession session;
        for (int run = 0; run < 2; ++run) {
            JournalRecorder recorder(path);
            QSignalSpy setAside(&recorder, &JournalRecorder::setAside);
            for (int i = 1; i <= 600; ++i) {
                sent << sampleEvent(session, int(sent.size()) + 1);
                recorder.record(sent.last());
                if (i == 300)
                    recorder.start();
            }
            recorder.finish();
            QCOMPARE(setAside.size(), 0);
            QVERIFY(!QFileInfo::exists(path + QStringLiteral("-wal")));
        }
        QCOMPARE(readBack(path), sent);
    }

    // A place that refuses the journal never loses a row: said once, kept, and
    // written when the place takes writes again.
    void aRefusedJournalKeepsItsRowsUntilItCanWrite_data()
    {
        QTest::addColumn<Refusal>("refusal");
        QTest::newRow("folder missing and not creatable") << Refusal::MissingFolder;
        QTest::newRow("read-only folder") << Refusal::ReadOnlyFolder;
        QTest::newRow("full disk") << Refusal::FullDisk;
    }
    void aRefusedJournalKeepsItsRowsUntilItCanWrite()
    {
        QFETCH(Refusal, refusal);
        TestMount mount(2 * 1024 * 1024);
        QTemporaryDir plain;
        QString path;
        std::function<void()> refuse;
        std::function<void()> allow;
        switch (refusal) {
        case Refusal::MissingFolder: {
            // A file stands where the folder should be made: no user may make it.
            const QString blocker = plain.filePath(QStringLiteral("classe"));
            path = blocker + QStringLiteral("/journal.sqlite");
            refuse = [blocker] {
                QFile file(blocker);
                QVERIFY(file.open(QIODevice::WriteOnly));
            };
            allow = [blocker] { QVERIFY(QFile::remove(blocker)); };
            break;
        }
        case Refusal::ReadOnlyFolder:
            // Read-only from the start: the journal cannot even be made.
            if (mount.mounted()) {
                path = mount.path() + QStringLiteral("/journal.sqlite");
                refuse = [&mount] { QVERIFY(mount.setReadOnly(true)); };
                allow = [&mount] { QVERIFY(mount.setReadOnly(false)); };
            } else if (::geteuid() != 0) {
                path = plain.filePath(QStringLiteral("journal.sqlite"));
                refuse = [&plain] { ::chmod(QFile::encodeName(plain.path()).constData(), 0555); };
                allow = [&plain] { ::chmod(QFile::encodeName(plain.path()).constData(), 0755); };
            } else {
                QSKIP("ni montage possible, ni utilisateur ordinaire : pas de dossier en lecture seule");
            }
            break;
        case Refusal::FullDisk:
            if (!mount.mounted())
                QSKIP("pas de tmpfs possible ici (il faut le droit de monter)");
            path = mount.path() + QStringLiteral("/journal.sqlite");
            refuse = [&mount] { QVERIFY(mount.fill()); };
            allow = [&mount] { mount.empty(); };
            break;
        }

        JournalRecorder recorder(path);
        recorder.setRetryInterval(60000);
        QSignalSpy written(&recorder, &JournalRecorder::written);
        QSignalSpy refused(&recorder, &JournalRecorder::cannotWrite);
        QSignalSpy again(&recorder, &JournalRecorder::writableAgain);
        JournalSession session;
        QList<JournalEvent> sent;
        auto send = [&](int n) {
            // Rows of a few kilobytes: on the full disk the log needs new pages at once.
            sent << sampleEvent(session, n, QStringLiteral("ligne %1 ").arg(n).repeated(400));
            recorder.record(sent.last());
        };
        // The full disk filled while the journal was working.
        if (refusal == Refusal::FullDisk) {
            recorder.start();
            send(1);
            QCOMPARE(written.size(), 1);
        }
        refuse();
        if (refusal != Refusal::FullDisk) {
            send(1);
            recorder.start();
        }
        for (int n = 2; n <= 40 && refused.isEmpty(); ++n)
            send(n);
        QCOMPARE(refused.size(), 1);
        const int kept = recorder.pending();
        QVERIFY(kept > 0);
        // More rows, and a retry, while it still refuses: nothing more is said.
        for (int i = 0; i < 5; ++i)
            send(int(sent.size()) + 1);
        recorder.flush();
        QCOMPARE(refused.size(), 1);
        QCOMPARE(recorder.pending(), kept + 5);
        QVERIFY(recorder.failing());

        allow();
        recorder.flush();
        QCOMPARE(again.size(), 1);
        QCOMPARE(recorder.pending(), 0);
        send(sent.size() + 1);
        recorder.finish();
        const QList<JournalEvent> stored = readBack(path);
        QCOMPARE(idsOf(stored), idsOf(sent));
        QCOMPARE(stored, sent);
    }

    // The retry timer alone brings the kept rows in.
    void theRetryTimerWritesTheKeptRows()
    {
        QTemporaryDir dir;
        const QString blocker = dir.filePath(QStringLiteral("classe"));
        {
            QFile file(blocker);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        JournalRecorder recorder(blocker + QStringLiteral("/journal.sqlite"));
        recorder.setRetryInterval(20);
        QSignalSpy again(&recorder, &JournalRecorder::writableAgain);
        JournalSession session;
        recorder.record(sampleEvent(session, 1));
        recorder.start();
        QVERIFY(recorder.failing());
        QVERIFY(QFile::remove(blocker));
        QVERIFY(again.wait(10000));
        QCOMPARE(recorder.pending(), 0);
    }

    // Rows the journal still refuses when the program goes are kept in a file
    // of their own, and the next run puts them in, before its own rows, once.
    void rowsRefusedAtTheEndWaitInAFileForTheNextRun()
    {
        QTemporaryDir data;
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
        QTemporaryDir dir;
        const QString blocker = dir.filePath(QStringLiteral("classe"));
        {
            QFile file(blocker);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const QString path = blocker + QStringLiteral("/journal.sqlite");
        const QStringList folders = WaitingRows::folders(path);
        QVERIFY(folders.first().startsWith(data.path()));
        JournalSession first;
        QList<JournalEvent> sent;
        {
            JournalRecorder recorder(path);
            // Names and texts as a class may type them, and every optional cell empty or not.
            sent << sampleEvent(first, 1, QStringLiteral("tab\tligne\n« guillemets » \"'; DROP TABLE evenement;--"));
            sent << sampleEvent(first, 2, QString(5000, QChar(u'é')));
            sent.last().amount.reset();
            sent.last().blockRight = false;
            sent.last().mark = 13.5;
            for (const JournalEvent &e : std::as_const(sent))
                recorder.record(e);
            recorder.start();
            QVERIFY(recorder.failing());
            recorder.finish();
            QCOMPARE(recorder.pending(), 0);
        }
        QCOMPARE(WaitingRows::found(folders).size(), 1);

        QVERIFY(QFile::remove(blocker));
        JournalSession second;
        const JournalEvent later = sampleEvent(second, 1);
        {
            JournalRecorder recorder(path);
            recorder.record(later);
            recorder.start();
            QCOMPARE(recorder.pending(), 0);
            recorder.finish();
        }
        QCOMPARE(readBack(path), sent + QList<JournalEvent> {later});
        QVERIFY(WaitingRows::found(folders).isEmpty());

        // A file taken in once already (the program killed before removing
        // it) gives nothing twice; a line that is not a row is passed over.
        const QString again = WaitingRows::keep(sent, folders);
        QVERIFY(!again.isEmpty());
        {
            QFile file(again);
            QVERIFY(file.open(QIODevice::Append));
            file.write("{pas une ligne\n");
        }
        {
            JournalRecorder recorder(path);
            recorder.start();
            recorder.finish();
        }
        QCOMPARE(readBack(path).size(), sent.size() + 1);
        QVERIFY(WaitingRows::found(folders).isEmpty());
        qputenv("XDG_DATA_HOME", dataHome);
    }
};

QTEST_GUILESS_MAIN(TestJournalRecorder)
#include "test_journal_recorder.moc"
