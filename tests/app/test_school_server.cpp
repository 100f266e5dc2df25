// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// The school server named in the settings, behind the real windows: the rows
// of a pupil's work reach it from the journal while the exercise goes on, and
// a server that refuses this machine is told once, in French, with the
// exercise and the local journal going on.
#include "../exercise/main_window_fixture.h"
#include "class_journal.h"
#include "frm_classe.h"
#include "postgres_server.h"
#include "program_windows.h"
#include "sqlite_journal.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStatusBar>
#include <QtTest>

#include <memory>

// One PostgreSQL server serves the whole run, created in initTestCase and dropped in
// cleanupTestCase. The databases classe and ecole are created on it, while absente never is, so
// naming absente is how the tests reach a server that refuses the connection.
class TestSchoolServer : public QObject {
    Q_OBJECT
    std::unique_ptr<PostgresServer> m_server;

    // The host written is the server's socket directory rather than a host name, so the connection
    // goes through a local socket on PostgresServer::Port; the two overloads write the same four
    // keys and differ only in where they find the settings.
    void nameServer(MainWindow &w, const QString &database)
    {
        SettingsStore &settings = w.services.settings;
        settings.Write(Keys::AppPecunette, Keys::SectionServeur, Keys::ServeurHote, m_server->socketDir());
        settings.Write(Keys::AppPecunette, Keys::SectionServeur, Keys::ServeurPort,
                       QString::number(PostgresServer::Port));
        settings.Write(Keys::AppPecunette, Keys::SectionServeur, Keys::ServeurBase, database);
        settings.Write(Keys::AppPecunette, Keys::SectionServeur, Keys::ServeurUtilisateur, PostgresServer::Role);
    }
    void nameServer(SettingsStore &settings, const QString &database)
    {
        settings.Write(Keys::AppPecunette, Keys::SectionServeur, Keys::ServeurHote, m_server->socketDir());
        settings.Write(Keys::AppPecunette, Keys::SectionServeur, Keys::ServeurPort,
                       QString::number(PostgresServer::Port));
        settings.Write(Keys::AppPecunette, Keys::SectionServeur, Keys::ServeurBase, database);
        settings.Write(Keys::AppPecunette, Keys::SectionServeur, Keys::ServeurUtilisateur, PostgresServer::Role);
    }
    // The id joins machine and name, so equal pairs give equal ids: Bruno on ici is ici-Bruno both
    // locally and on the server. nomKey from matchingKey is what rowsOfPupil searches on.
    static JournalEvent rowOf(const QString &nom, const QString &machine, const QDateTime &moment)
    {
        JournalEvent e;
        e.id = machine + QLatin1Char('-') + nom;
        e.session = machine;
        e.moment = isoWithOffset(moment);
        e.nom = nom;
        e.nomKey = matchingKey(nom);
        e.kind = HistoryEventKind::Identification;
        e.text = QStringLiteral("Elève ") + nom;
        return e;
    }
    static FrmClasse *classeShown()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *classe = qobject_cast<FrmClasse *>(w); classe && classe->isVisible())
                return classe;
        return nullptr;
    }
    static QStringList pupilsIn(FrmClasse *classe)
    {
        QStringList names;
        for (int row = 0; row < classe->lignes()->rowCount(); ++row)
            names << classe->pupilAt(row)->nom;
        // Sorted so that the comparisons below do not depend on the order of the grid's rows.
        names.sort();
        return names;
    }
    qint64 rowsOn(const QString &database) const
    {
        // Counted through the admin connection, independently of the journal under test.
        return m_server->adminQuery(database, QStringLiteral("SELECT count(*) FROM evenement")).toLongLong();
    }

private Q_SLOTS:
    void initTestCase()
    {
        isolateSettings();
        m_server = std::make_unique<PostgresServer>();
        // Without its server no test here can run, so a failed start fails the run with the
        // server's own error.
        QVERIFY2(m_server->ok(),
                 qPrintable(QStringLiteral("the test's PostgreSQL server did not start: ") + m_server->error()));
        QVERIFY2(m_server->createDatabase(QStringLiteral("classe")), qPrintable(m_server->error()));
    }
    void cleanupTestCase() { m_server.reset(); }
    void init() { clearSettings(); }

    void thePupilsRowsReachTheServer()
    {
        QTemporaryDir dir;
        MainWindow w;
        nameServer(w, QStringLiteral("classe"));
        const std::optional<ServerAddress> server = ServerAddress::from(w.services.settings);
        QVERIFY(server);
        ClassJournal journal(w.state, w.services.services, dir.filePath(QStringLiteral("journal.sqlite")));
        journal.attach(w.history(), *w.frm);
        journal.forwardTo(*server);
        // The spy exists before start, so no written signal can be missed.
        QSignalSpy written(&journal, &ClassJournal::written);
        journal.start();
        w.newCheque(QStringLiteral("un franc"));
        w.completeCheque();
        // The grid holds a title row.
        QTRY_COMPARE_WITH_TIMEOUT(written.size(), w.rows() - 1, 10000);
        // The server's count must reach the number of rows written locally: every row was
        // forwarded, and no prompt was needed.
        QTRY_COMPARE_WITH_TIMEOUT(rowsOn(QStringLiteral("classe")), written.size(), 10000);
        QVERIFY(w.services.prompts.shown.isEmpty());
    }

    void aRefusingServerIsToldOnceAndTheExerciseGoesOn()
    {
        QTemporaryDir dir;
        MainWindow w;
        nameServer(w, QStringLiteral("absente"));
        ClassJournal journal(w.state, w.services.services, dir.filePath(QStringLiteral("journal.sqlite")));
        journal.attach(w.history(), *w.frm);
        journal.forwardTo(*ServerAddress::from(w.services.settings));
        QSignalSpy problem(&journal, &ClassJournal::serverProblem);
        QSignalSpy written(&journal, &ClassJournal::written);
        journal.start();
        // The refusal is awaited before the exercise begins; rows are still written locally
        // afterwards, and the single signal and single prompt name the missing database.
        QVERIFY(problem.wait(10000));
        w.newCheque(QStringLiteral("un franc"));
        w.completeCheque();
        // The grid holds a title row.
        QTRY_COMPARE_WITH_TIMEOUT(written.size(), w.rows() - 1, 10000);
        QCOMPARE(problem.size(), 1);
        QCOMPARE(w.services.prompts.shown.size(), 1);
        QVERIFY2(w.services.prompts.shown.first().text.contains(QStringLiteral("« absente » n'existe pas")),
                 qPrintable(w.services.prompts.shown.first().text));
        QVERIFY(w.frm->statusBar()->currentMessage().contains(QStringLiteral("Serveur de l'école")));
    }

    // The teacher's overview shows every machine's pupils once the server has
    // answered (this machine's meanwhile), and a correction reaches the server
    // and this machine's journal alike, so that a row forwarded later cannot
    // bring a changed name back.
    void theClassWindowReadsTheWholeSchool()
    {
        // ecole is used only by this test, so its counts start from nothing.
        QVERIFY(m_server->createDatabase(QStringLiteral("ecole")));
        QTemporaryDir dir;
        TestServices s;
        const QString path = dir.filePath(QStringLiteral("journal.sqlite"));
        s.settings.Write(Keys::AppPecunette, Keys::SectionJournal, Keys::JournalFichier, path);
        nameServer(s.settings, QStringLiteral("ecole"));
        const QDateTime now = s.clock.now();
        {
            // The inner block closes both journals before the windows open the same file and
            // database.
            SqliteJournal local;
            QVERIFY(local.open(path, now).ok);
            QVERIFY(local.append(rowOf(QStringLiteral("Alice"), QStringLiteral("ici"), now)));
            QVERIFY(local.append(rowOf(QStringLiteral("Bruno"), QStringLiteral("ici"), now)));
            PostgresJournal server;
            QVERIFY(server.open(*ServerAddress::from(s.settings)).ok);
            // Bruno's row was forwarded already; Chloé worked on another machine.
            QVERIFY(server.append(rowOf(QStringLiteral("Bruno"), QStringLiteral("ici"), now)));
            QVERIFY(server.append(rowOf(QStringLiteral("Chloé"), QStringLiteral("salle2"), now)));
        }
        ExerciseState state;
        ProgramWindows windows(state, s.services);
        windows.main().endProgramAtOnce = [] {};
        windows.main().menuAction(QStringLiteral("mnuClasse"))->trigger();
        FrmClasse *classe = classeShown();
        QVERIFY(classe);
        // Until the server answers, the grid shows the local journal, Alice and Bruno, and
        // renaming is refused.
        QCOMPARE(pupilsIn(classe), QStringList({QStringLiteral("Alice"), QStringLiteral("Bruno")}));
        QVERIFY(classe->source()->text().contains(QStringLiteral("lecture du serveur")));
        QVERIFY(!classe->renommer(0, QStringLiteral("Albert"), QString()));  // not before the server answers
        QTRY_VERIFY_WITH_TIMEOUT(classe->source()->text().contains(QStringLiteral("toute l'école")), 15000);
        // Once the whole school is read, the grid holds the server's pupils, Bruno and Chloé;
        // Alice, present only in the local file, does not appear.
        QCOMPARE(pupilsIn(classe), QStringList({QStringLiteral("Bruno"), QStringLiteral("Chloé")}));

        int bruno = -1;
        // Bruno's row is searched for because the grid's order is not the sorted order of
        // pupilsIn.
        for (int row = 0; row < classe->lignes()->rowCount(); ++row)
            if (classe->pupilAt(row)->nom == QStringLiteral("Bruno"))
                bruno = row;
        QVERIFY(classe->renommer(bruno, QStringLiteral("Bruneau"), QString()));
        QCOMPARE(pupilsIn(classe), QStringList({QStringLiteral("Bruneau"), QStringLiteral("Chloé")}));
        QCOMPARE(m_server->adminQuery(QStringLiteral("ecole"),
                                      QStringLiteral("SELECT count(*) FROM evenement WHERE nom = 'Bruneau'")),
                 QVariant(1));
        // A second SqliteJournal on the same file reads what the rename wrote: one row under
        // Bruneau and none left under Bruno.
        SqliteJournal local;
        QVERIFY(local.open(path, now).ok);
        QCOMPARE(local.rowsOfPupil(matchingKey(QStringLiteral("Bruneau")), QString()), 1);
        QCOMPARE(local.rowsOfPupil(matchingKey(QStringLiteral("Bruno")), QString()), 0);
        classe->close();
    }

    void withoutTheServerTheClassWindowSaysItShowsThisMachineOnly()
    {
        QTemporaryDir dir;
        TestServices s;
        const QString path = dir.filePath(QStringLiteral("journal.sqlite"));
        s.settings.Write(Keys::AppPecunette, Keys::SectionJournal, Keys::JournalFichier, path);
        nameServer(s.settings, QStringLiteral("absente"));
        {
            SqliteJournal local;
            QVERIFY(local.open(path, s.clock.now()).ok);
            QVERIFY(local.append(rowOf(QStringLiteral("Alice"), QStringLiteral("ici"), s.clock.now())));
        }
        ExerciseState state;
        ProgramWindows windows(state, s.services);
        windows.main().endProgramAtOnce = [] {};
        windows.main().menuAction(QStringLiteral("mnuClasse"))->trigger();
        FrmClasse *classe = classeShown();
        QVERIFY(classe);
        // Waited for because the server's refusal reaches the window only after the local rows are
        // shown.
        QTRY_VERIFY_WITH_TIMEOUT(classe->source()->text().contains(QStringLiteral("ne répond pas")), 15000);
        QVERIFY2(classe->source()->text().contains(QStringLiteral("seules les lignes de cet ordinateur")),
                 qPrintable(classe->source()->text()));
        QCOMPARE(pupilsIn(classe), QStringList({QStringLiteral("Alice")}));
        // Prompts already shown for the unreachable server are counted first, so exactly one more
        // is expected for the refused deletion.
        const qsizetype told = s.prompts.shown.size();
        QVERIFY(!classe->supprimer(0));
        QCOMPARE(s.prompts.shown.size(), told + 1);
        QVERIFY(s.prompts.shown.last().text.contains(QStringLiteral("ne répond pas")));
        // The refused deletion leaves Alice's single row in the window's journal.
        QCOMPARE(classe->journal().rowsOfPupil(matchingKey(QStringLiteral("Alice")), QString()), 1);
        classe->close();
    }
};

QTEST_MAIN(TestSchoolServer)
#include "test_school_server.moc"
