// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// The teacher's code: only a salted digest is kept, the right code opens and a
// wrong one does not, the wait grows after three wrong tries (driven through
// the box's timer, never slept), and without a code everything opens as before.
#include "frm_classe.h"
#include "frm_main.h"
#include "frm_param.h"
#include "program_windows.h"
#include "settings_keys.h"
#include "teacher_code.h"
#include "test_support.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QThreadPool>
#include <QTimer>
#include <QtTest>

namespace {
// Enough to be a real digest, few enough for a test.
constexpr int QuickIterations = 1000;

// Deletions posted by deleteLater run first, so a window closed and awaiting deletion is not
// counted; then every visible top-level window of the type is collected.
template<typename Window>
QList<Window *> shown()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<Window *> found;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<Window *>(w); window && window->isVisible())
            found << window;
    return found;
}

// Types `code` and waits for the verdict, which comes from another thread.
bool tryCode(FrmCodeEnseignant *box, const QString &code)
{
    // The spy is set before the click so a quick verdict is not missed.
    QSignalSpy checked(box, &FrmCodeEnseignant::checked);
    box->saisieCode()->setText(code);
    box->cmdOK_Click();
    // Waits through the event loop for up to 60 s; a verdict that never comes ends the run.
    if (!checked.wait(60000))
        qFatal("the code was never checked");
    return checked.first().first().toBool();
}

// Closes every dialog and runs pending deletions, so the next shown() starts from nothing.
void closeAll()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog *>(w))
            w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
}  // namespace

class TestTeacherCode : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateSettings(); }
    // Each test starts without a stored code.
    void init() { clearSettings(); }
    void cleanup() { closeAll(); }

    // PBKDF2-HMAC-SHA-256 as published (RFC 7914's vectors and one of
    // Python's hashlib): codes stored by earlier versions keep opening.
    void theDigestIsStandardPbkdf2_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QByteArray>("salt");
        QTest::addColumn<int>("iterations");
        QTest::addColumn<QByteArray>("expected");
        // Each row gives code, salt, iteration count and the digest as hex text, which is what is
        // compared.
        QTest::newRow("one iteration") << "password" << QByteArray("salt") << 1
                                       << QByteArray(
                                              "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b");
        QTest::newRow("two") << "password" << QByteArray("salt") << 2
                             << QByteArray("ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43");
        QTest::newRow("4096") << "password" << QByteArray("salt") << 4096
                              << QByteArray("c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
        QTest::newRow("long code and salt")
            << "passwordPASSWORDpassword" << QByteArray("saltSALTsaltSALTsaltSALTsaltSALTsalt") << 4096
            << QByteArray("348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1");
        // A code outside ASCII and a salt holding zero bytes.
        QTest::newRow("accented code, binary salt")
            << QStringLiteral("Maître-Élève") << QByteArray::fromHex("000102030405060708090a0b0c0d0e0f") << 1000
            << QByteArray("8e3621a73296efc909e30939ab0b57d43099e308f4256ff7894773489d49fbca");
    }
    void theDigestIsStandardPbkdf2()
    {
        QFETCH(QString, code);
        QFETCH(QByteArray, salt);
        QFETCH(int, iterations);
        QFETCH(QByteArray, expected);
        QCOMPARE(TeacherCode::digest(code, salt, iterations).toHex(), expected);
    }

    void onlyASaltedSlowDigestIsKept()
    {
        TestServices s;
        const QString code = QStringLiteral("Ecole2026");
        // Without an iteration count, 200000 is stored, as read back below.
        TeacherCode::set(s.settings, code);
        auto read = [&](const QString &key) {
            // Reads the raw stored text; an absent key reads as empty.
            return s.settings.Read(Keys::AppPecunette, Keys::SectionEnseignant, key, QString());
        };
        QCOMPARE(read(Keys::Iterations), QStringLiteral("200000"));
        // Salt and digest are stored in base64: 16 bytes of salt, 32 of digest.
        QCOMPARE(QByteArray::fromBase64(read(Keys::Sel).toLatin1()).size(), 16);
        const QByteArray digest = QByteArray::fromBase64(read(Keys::Empreinte).toLatin1());
        QCOMPARE(digest.size(), 32);
        // Recomputing from the stored salt and count must give the stored digest.
        QCOMPARE(digest, TeacherCode::digest(code, QByteArray::fromBase64(read(Keys::Sel).toLatin1()), 200000));
        // The settings file itself, read as bytes, must not contain the code's UTF-8 text.
        QFile file(QSettingsStore::fileName(Keys::AppPecunette));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains(code.toUtf8()));
        QVERIFY(TeacherCode::matches(s.settings, code));
        // A fresh salt each time: the same code never leaves the same trace.
        const QString before = read(Keys::Empreinte);
        TeacherCode::set(s.settings, code, QuickIterations);
        QVERIFY(read(Keys::Empreinte) != before);
    }

    void theRightCodeOpensAndNoOtherDoes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("opens");
        // Only the exact text opens: case, a trailing space, empty input and accents each fail.
        QTest::newRow("right") << "Ecole2026" << true;
        QTest::newRow("case") << "ecole2026" << false;
        QTest::newRow("blank after") << "Ecole2026 " << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("accents") << "Écolé2026" << false;
    }
    void theRightCodeOpensAndNoOtherDoes()
    {
        QFETCH(QString, typed);
        QFETCH(bool, opens);
        TestServices s;
        TeacherCode::set(s.settings, QStringLiteral("Ecole2026"), QuickIterations);
        QCOMPARE(TeacherCode::matches(s.settings, typed), opens);
        // What the program never writes opens nothing.
        s.settings.Write(Keys::AppPecunette, Keys::SectionEnseignant, Keys::Iterations, QStringLiteral("beaucoup"));
        QVERIFY(!TeacherCode::matches(s.settings, typed));
        TeacherCode::clear(s.settings);
        QVERIFY(!TeacherCode::isSet(s.settings));
    }

    void theWaitGrowsAfterThreeWrongTries()
    {
        TestServices s;
        TeacherCode::set(s.settings, QStringLiteral("Ecole2026"), QuickIterations);
        TeacherAttempts attempts;
        auto *box = new FrmCodeEnseignant(s.services, attempts, QStringLiteral("Essai."));
        // Wait by failure count: none after the first two, 5 s after the third, then doubling to
        // 10, 20 and 40 s.
        const QList<int> waits {0, 0, 0, 5000, 10000, 20000, 40000};
        for (int i = 1; i < waits.size(); ++i) {
            QVERIFY(!tryCode(box, QStringLiteral("faux")));
            QCOMPARE(attempts.failures, i);
            QVERIFY(!box->message()->text().isEmpty());
            if (waits.at(i) == 0) {
                QVERIFY(!box->waitTimer()->isActive());
                QVERIFY(box->saisieCode()->isEnabled());
                continue;
            }
            QVERIFY(box->waitTimer()->isActive());
            QCOMPARE(box->waitTimer()->interval(), waits.at(i));
            QVERIFY(!box->saisieCode()->isEnabled());
            QVERIFY2(box->message()->text().contains(QStringLiteral("%1 secondes").arg(waits.at(i) / 1000)),
                     qPrintable(box->message()->text()));
            // Nothing is tried while the field waits, even the right code.
            box->saisieCode()->setText(QStringLiteral("Ecole2026"));
            // A press during the wait is not counted as a failure.
            box->cmdOK_Click();
            QCOMPARE(attempts.failures, i);
            // A box opened meanwhile goes on waiting what is left.
            s.clock.advanceMs(1000);
            {
                // A new box on the same attempts and clock starts with what is left: 1 s into a 5
                // s wait, 4000 ms.
                FrmCodeEnseignant other(s.services, attempts, QStringLiteral("Essai."));
                QVERIFY(!other.saisieCode()->isEnabled());
                QCOMPARE(other.waitTimer()->interval(), waits.at(i) - 1000);
            }
            // Moves the fake clock past the whole wait.
            s.clock.advanceMs(waits.at(i));
            box->endOfWait();  // what the timer's timeout runs
            QVERIFY(box->saisieCode()->isEnabled());
        }
        // The doubling stops: at 100 failures the wait is 300000 ms.
        QCOMPARE(TeacherCode::waitAfterFailures(100), 300000);
        QSignalSpy accepted(box, &QDialog::accepted);
        QVERIFY(tryCode(box, QStringLiteral("Ecole2026")));
        QCOMPARE(accepted.count(), 1);
        // The right code accepts the box once and resets the failure count.
        QCOMPARE(attempts.failures, 0);
    }

    void windowsOpenAsBeforeWithoutACodeAndAskForItWithOne()
    {
        ExerciseState state;
        TestServices s;
        ProgramWindows windows(state, s.services);
        FrmMain &main = windows.main();
        // Replaced by a function that does nothing.
        main.endProgramAtOnce = [] {};
        QCOMPARE(main.menuAction(QStringLiteral("mnuClasse"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+K")));
        main.menuAction(QStringLiteral("mnuClasse"))->trigger();
        QCOMPARE(shown<FrmClasse>().size(), 1);
        QVERIFY(shown<FrmCodeEnseignant>().isEmpty());
        closeAll();
        main.menuAction(QStringLiteral("mnuFileProperties"))->trigger();
        QCOMPARE(shown<FrmParam>().size(), 1);
        closeAll();

        // From here each command shows the code box first and opens its window only on the right
        // code.
        TeacherCode::set(s.settings, QStringLiteral("Ecole2026"), QuickIterations);
        for (const QString &command : {QStringLiteral("mnuClasse"), QStringLiteral("mnuFileProperties")}) {
            main.menuAction(command)->trigger();
            QVERIFY(shown<FrmClasse>().isEmpty());
            QVERIFY(shown<FrmParam>().isEmpty());
            QCOMPARE(shown<FrmCodeEnseignant>().size(), 1);
            FrmCodeEnseignant *box = shown<FrmCodeEnseignant>().first();
            QVERIFY(!tryCode(box, QStringLiteral("faux")));
            QVERIFY(shown<FrmClasse>().isEmpty());
            QVERIFY(shown<FrmParam>().isEmpty());
            QVERIFY(tryCode(box, QStringLiteral("Ecole2026")));
            // Exactly one window opens, the one the command asked for.
            QCOMPARE(shown<FrmClasse>().size() + shown<FrmParam>().size(), 1);
            closeAll();
        }
        // The overview asks again before deleting a pupil.
        FrmClasse *classe = nullptr;
        main.menuAction(QStringLiteral("mnuClasse"))->trigger();
        QVERIFY(tryCode(shown<FrmCodeEnseignant>().first(), QStringLiteral("Ecole2026")));
        classe = shown<FrmClasse>().first();
        // A row for a pupil with key "a" and no first name, appended straight to the window's
        // journal and shown by refresh.
        JournalEvent e;
        e.id = QStringLiteral("x");
        e.session = QStringLiteral("s");
        e.moment = QStringLiteral("2026-12-09T10:00:00+01:00");
        e.nom = e.nomKey = QStringLiteral("a");
        QVERIFY(classe->journal().append(e));
        classe->refresh();
        classe->grille()->setCurrentIndex(classe->lignes()->index(0, 0));
        // Deleting asks for the code again; until it is given the row stays.
        classe->cmdSupprimer_Click();
        QCOMPARE(shown<FrmCodeEnseignant>().size(), 1);
        QCOMPARE(classe->journal().rowsOfPupil(QStringLiteral("a"), QString()), 1);
        QVERIFY(tryCode(shown<FrmCodeEnseignant>().first(), QStringLiteral("Ecole2026")));
        QCOMPARE(classe->journal().rowsOfPupil(QStringLiteral("a"), QString()), 0);
        // The confirmation counts the one row.
        QVERIFY(s.prompts.shown.last().text.contains(QStringLiteral("ses 1 ligne(s)")));
    }

    void theParametersSetAndRemoveTheCode()
    {
        TestServices s;
        auto *box = new FrmNouveauCode(s.services, nullptr, QuickIterations);
        // Code and confirmation differ, so nothing is stored and the box says so.
        box->saisieCode()->setText(QStringLiteral("abcd"));
        box->saisieConfirmation()->setText(QStringLiteral("abce"));
        box->cmdOK_Click();
        QVERIFY(!TeacherCode::isSet(s.settings));
        QVERIFY(box->message()->text().contains(QStringLiteral("pas les mêmes")));
        // Three characters are refused even when confirmed; four, below, are stored.
        box->saisieCode()->setText(QStringLiteral("abc"));
        box->saisieConfirmation()->setText(QStringLiteral("abc"));
        box->cmdOK_Click();
        QVERIFY(!TeacherCode::isSet(s.settings));
        box->saisieCode()->setText(QStringLiteral("abcd"));
        box->saisieConfirmation()->setText(QStringLiteral("abcd"));
        // Storing runs beside the window; stored is emitted once it is done.
        QSignalSpy stored(box, &FrmNouveauCode::stored);
        box->cmdOK_Click();
        QVERIFY(stored.wait(60000));
        QVERIFY(TeacherCode::matches(s.settings, QStringLiteral("abcd")));
        // OK with both fields empty removes the code.
        auto *again = new FrmNouveauCode(s.services, nullptr, QuickIterations);
        again->cmdOK_Click();
        QVERIFY(!TeacherCode::isSet(s.settings));
        delete again;
    }

    // The digest takes about a second: the box waits for it on another thread,
    // so the windows keep drawing and the class keeps its clock.
    void theCheckRunsBesideTheWindow()
    {
        TestServices s;
        TeacherCode::set(s.settings, QStringLiteral("Ecole2026"));
        TeacherAttempts attempts;
        auto *box = new FrmCodeEnseignant(s.services, attempts, QStringLiteral("Essai."));
        QSignalSpy checked(box, &FrmCodeEnseignant::checked);
        box->saisieCode()->setText(QStringLiteral("Ecole2026"));
        box->cmdOK_Click();
        // Back at once: the verdict only comes through the event loop.
        QVERIFY(box->checking());
        QVERIFY(checked.isEmpty());
        QVERIFY(!box->saisieCode()->isEnabled());
        QVERIFY(box->message()->text().contains(QStringLiteral("Vérification")));
        box->cmdOK_Click();  // a second press while it checks tries nothing more
        QVERIFY(checked.wait(60000));
        QCOMPARE(checked.size(), 1);
        QCOMPARE(checked.first().first().toBool(), true);
        QCOMPARE(attempts.failures, 0);

        // Given up while it checks: the verdict finds no box and changes nothing.
        TeacherCode::set(s.settings, QStringLiteral("Ecole2026"), QuickIterations);
        auto *left = new FrmCodeEnseignant(s.services, attempts, QStringLiteral("Essai."));
        left->saisieCode()->setText(QStringLiteral("faux"));
        left->cmdOK_Click();
        // The box is deleted while its check runs; once the pool is done and posted events are
        // delivered, the wrong code has not been counted.
        delete left;
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(attempts.failures, 0);

        // Cancelled while the new code is made: the old code stays.
        auto *making = new FrmNouveauCode(s.services, nullptr, QuickIterations);
        making->saisieCode()->setText(QStringLiteral("autre"));
        making->saisieConfirmation()->setText(QStringLiteral("autre"));
        making->cmdOK_Click();
        // Deleting the box while the new code is computed leaves the old code in place.
        delete making;
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
        QVERIFY(TeacherCode::matches(s.settings, QStringLiteral("Ecole2026")));
    }
};

QTEST_MAIN(TestTeacherCode)
#include "test_teacher_code.moc"
