// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// Reading aloud: the helper is driven through its lines (stand-ins written in
// sh for an engine that is slow, hangs, is missing or dies), the clerk's
// sentences reach it in their spoken form while the setting is on, and the
// real program never loads Qt TextToSpeech itself.
#include "frm_main.h"
#include "frm_param.h"
#include "program_windows.h"
#include "settings_keys.h"
#include "speech.h"
#include "test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// A Speaker that speaks nothing and records every call instead: each text given to say is appended
// to said in call order, warmUps counts warmUp calls, and unavailableReason returns whatever the
// test put in reason, which is empty until a test sets it.
class FakeSpeaker final : public Speaker {
public:
    QStringList said;
    int warmUps = 0;
    QString reason;
    void warmUp() override { ++warmUps; }
    void say(const QString &text) override { said << text; }
    QString unavailableReason() const override { return reason; }
};

// Returns no lines while the file cannot be opened, so a QTRY comparison simply tries again.
// Otherwise it splits on newlines, skips empty pieces and decodes each one with
// SpeechLines::decode, which is how a sentence with a newline inside it comes back as a single
// entry.
QStringList linesOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (const QByteArray &line : file.readAll().split('\n'))
        if (!line.isEmpty())
            lines << SpeechLines::decode(line);
    return lines;
}

// Returns the first top-level widget of the given type that is visible, or null when none is
// shown, so a window of that type closed earlier in the test is passed over.
template<typename Window>
Window *shownWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<Window *>(w); window && window->isVisible())
            return window;
    return nullptr;
}

// The processes whose parent is `pid`.
QList<qint64> childrenOf(qint64 pid)
{
    QList<qint64> found;
    // Linux lists a process's children per thread, so every entry under /proc/<pid>/task is read;
    // ids are separated by spaces, empty pieces are skipped, and an unreadable file adds nothing,
    // so an exited process gives an empty list.
    const QStringList tasks =
        QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &task : tasks) {
        QFile children(QStringLiteral("/proc/%1/task/%2/children").arg(pid).arg(task));
        if (children.open(QIODevice::ReadOnly))
            for (const QByteArray &child : children.readAll().split(' '))
                if (!child.trimmed().isEmpty())
                    found << child.trimmed().toLongLong();
    }
    return found;
}

// Linux cuts the name in comm to 15 characters, so a helper named pecunette-parole shows as
// pecunette-parol; the caller below therefore matches only a prefix. The result is empty once the
// process is gone.
QString commandOf(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/comm").arg(pid));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

// True only when some line of the process's memory map names the library, that is, it is loaded;
// an unreadable maps file, as for an exited process, gives false.
bool mapsTextToSpeech(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6TextToSpeech");
}
}  // namespace

class TestReadingAloud : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Settings are isolated once for the run and cleared before each test, so the reading-aloud
    // value written by one test cannot switch speech on in the next.
    void initTestCase() { isolateSettings(); }
    void init() { clearSettings(); }

    void theLatestSentenceWaitsForTheEngine()
    {
        QTemporaryDir dir;
        const QString heard = dir.filePath(QStringLiteral("entendu"));
        const QString ready = dir.filePath(QStringLiteral("go"));
        // Ready only once the test says so: the engine's cold start.
        ChildSpeaker speaker(
            QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"), QStringLiteral("while [ ! -e '%1' ]; do sleep 0.02; done; echo pret; "
                                                  "exec cat > '%2'")
                                       .arg(ready, heard)},
            20000);
        // onOff is called when speech gets switched off; counting its calls lets the end check
        // that a start slower than the tests' own waits, yet inside the 20000 limit, switched
        // nothing off.
        int told = 0;
        speaker.onOff = [&told](const QString &) { ++told; };
        QElapsedTimer clock;
        clock.start();
        // Both sentences arrive while the script is still waiting for its go file. The expected
        // lines show that only the second reaches the engine once it is ready, so a cold start
        // plays the latest sentence, not a backlog.
        speaker.say(QStringLiteral("Fais un chèque de quatre-vin-un francs."));
        speaker.say(QStringLiteral("C'est exact!\n« s »"));
        // Never waited for: the window goes on at once.
        QVERIFY(clock.elapsed() < 500);
        QVERIFY(!speaker.isReady());
        // Creating the file ends the script's loop: it prints pret, after which isReady turns
        // true, and execs cat, so each line the speaker writes from then on is copied into heard.
        QFile(ready).open(QIODevice::WriteOnly);
        QTRY_VERIFY(speaker.isReady());
        speaker.say(QStringLiteral("Continue!"));
        // The waiting sentence keeps its newline and guillemets through the encoding, and
        // Continue!, said after readiness, comes right after it.
        QTRY_COMPARE(linesOf(heard), QStringList({QStringLiteral("C'est exact!\n« s »"), QStringLiteral("Continue!")}));
        QCOMPARE(told, 0);
    }

    // Each row pairs a shell script with a piece the reason must contain: sleep 30 never answers
    // within the 300 limit, the second answers with an unavailable line carrying its own reason,
    // the third announces readiness and then exits with status 1, and the last kills its own shell
    // with SIGSEGV.
    void anEngineThatFailsSilencesTheRunOnce_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("reason");
        QTest::newRow("hangs") << "exec sleep 30"
                               << "ne répond pas";
        QTest::newRow("no engine") << "echo 'indisponible aucun%20moteur'"
                                   << "aucun moteur";
        QTest::newRow("dies") << "echo pret; exit 1"
                              << "s'est arrêté";
        QTest::newRow("crashes") << "kill -SEGV $$"
                                 << "s'est arrêté";
    }
    void anEngineThatFailsSilencesTheRunOnce()
    {
        QFETCH(QString, script);
        QFETCH(QString, reason);
        ChildSpeaker speaker(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script}, 300);
        QStringList told;
        speaker.onOff = [&told](const QString &message) { told << message; };
        speaker.warmUp();
        speaker.say(QStringLiteral("Bonjour"));
        QTRY_VERIFY(speaker.isOff());
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().contains(reason) && told.first().contains(QStringLiteral("coupée pour cette fois")),
                 qPrintable(told.first()));
        QVERIFY(speaker.unavailableReason().contains(reason));
        // After the speaker is off, neither a further say nor a warmUp calls onOff again: the run
        // is told once and stays silent.
        speaker.say(QStringLiteral("Encore"));
        speaker.warmUp();
        QCOMPARE(told.size(), 1);
    }

    void aMissingHelperIsSaidBeforeAnyStart()
    {
        ChildSpeaker speaker(QStringLiteral("/nulle/part/pecunette-parole"));
        // The helper's path does not exist, so speech is off at once with an explanation, before
        // any process has been started.
        speaker.checkInstallation();
        QVERIFY(speaker.isOff());
        QVERIFY(speaker.unavailableReason().contains(QStringLiteral("n'est pas installé")));
    }

    void theClerkIsReadWhileTheSettingIsOn()
    {
        ExerciseState state;
        TestServices s;
        ProgramWindows windows(state, s.services);
        FakeSpeaker speaker;
        windows.setSpeaker(&speaker);
        FrmMain &main = windows.main();
        main.seedRandom(7);
        main.Nouveau_Click();
        // With the setting unset, starting an exercise says nothing at all.
        QVERIFY(speaker.said.isEmpty());

        s.settings.Write(Keys::AppPecunette, Keys::SectionDemarrage, Keys::LectureVoixHaute, QStringLiteral("1"));
        main.mnuNouveau_Click();
        QCOMPARE(speaker.said.size(), 1);
        // The amount in words, as the synthesiser says it right; never "Frs".
        QString expected = QStringLiteral("Fais un chèque de ") + state.PhraseATrouver + QLatin1Char('.');
        // Seed 7 fixes the phrase; replace changes expected in place, so an amount such as
        // quatre-vingt-un is expected as quatre-vin-un.
        QCOMPARE(speaker.said.first(),
                 expected.replace(QStringLiteral("quatre-vingt-"), QStringLiteral("quatre-vin-")));
        QVERIFY(!speaker.said.first().contains(QStringLiteral("Frs")));
        main.Timer(2)->start(30000);
        // The timer's handler is called ten times directly rather than waiting for the 30000
        // interval; the last sentence read is the hint about the blue word.
        for (int tick = 0; tick < 10; ++tick)
            main.Timer_Timer(2);
        QCOMPARE(speaker.said.last(), QStringLiteral("Regarde bien le mot en BLEU."));

        // A hand-edited value is off.
        s.settings.Write(Keys::AppPecunette, Keys::SectionDemarrage, Keys::LectureVoixHaute, QStringLiteral("oui"));
        main.mnuNouveau_Click();
        // The count stays at 2, the opening sentence and the hint, because only the exact value 1
        // turns reading on.
        QCOMPARE(speaker.said.size(), 2);
    }

    void theParametersGreyItWithTheReason()
    {
        ExerciseState state;
        TestServices s;
        ProgramWindows windows(state, s.services);
        FakeSpeaker speaker;
        windows.setSpeaker(&speaker);
        windows.main().mnuFileProperties_Click();
        FrmParam *param = shownWindow<FrmParam>();
        QVERIFY(param->lectureVoixHaute()->isEnabled());
        QVERIFY(!param->lectureVoixHaute()->isChecked());
        param->lectureVoixHaute()->click();
        // Ticked: the engine starts while the teacher closes the box.
        QCOMPARE(speaker.warmUps, 1);
        QVERIFY(windows.readingAloud());
        param->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // With a non-empty reason the box is greyed and the same text appears in both the label
        // and the tooltip.
        speaker.reason = QStringLiteral("Aucune synthèse vocale n'est installée sur cet ordinateur.");
        windows.main().mnuFileProperties_Click();
        param = shownWindow<FrmParam>();
        QVERIFY(!param->lectureVoixHaute()->isEnabled());
        QCOMPARE(param->lectureRaison()->text(), speaker.reason);
        QCOMPARE(param->lectureVoixHaute()->toolTip(), speaker.reason);
        QVERIFY(param->lectureRaison()->isVisible());
        // The longest reason the program gives fits its place, whole.
        for (const QString &reason :
             {QStringLiteral("Aucune synthèse vocale n'est installée sur cet ordinateur (paquets speech-dispatcher et "
                             "espeak-ng)."),
              QStringLiteral("La lecture à voix haute ne fonctionne pas sur cet ordinateur : le programme de lecture "
                             "s'est arrêté.")}) {
            param->setLectureIndisponible(reason);
            QLabel *label = param->lectureRaison();
            // heightForWidth at the label's present width being no more than its present height
            // means the wrapped text fits without being clipped.
            QVERIFY2(label->heightForWidth(label->width()) <= label->height(), qPrintable(reason));
        }
        param->close();
    }

    // Qt TextToSpeech stays out of the program's own process: only its helper loads it.
    void theProgramNeverLoadsTheSpeechEngineItself()
    {
        QTemporaryDir home;
        {
            // The file sits where XDG_CONFIG_HOME points below, so the program starts with reading
            // aloud on; the inner block ends so that QSettings writes the file before the program
            // starts.
            QSettings start(home.filePath(QStringLiteral("config/Pecunette/Pecunette.conf")), QSettings::IniFormat);
            start.setValue(QStringLiteral("Démarrage/LectureVoixHaute"), QStringLiteral("1"));
        }
        QDir().mkpath(home.filePath(QStringLiteral("run")));
        // The XDG Base Directory rules require the runtime directory to be accessible to its owner
        // alone, mode 0700.
        QFile::setPermissions(home.filePath(QStringLiteral("run")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        // speech-dispatcher of its own, in a folder of its own.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(PECUNETTE_PROGRAM), QStringList());
        QVERIFY(program.waitForStarted());
        qint64 helper = 0;
        // Polls for up to 30 s for a child whose name has the helper's prefix and has the library
        // loaded; it stops early if the program exits, and then helper stays 0 and the next check
        // fails.
        QVERIFY(QTest::qWaitFor(
            [&] {
                for (qint64 child : childrenOf(program.processId()))
                    if (commandOf(child).startsWith(QStringLiteral("pecunette-paro")) && mapsTextToSpeech(child))
                        helper = child;
                return helper != 0 || program.state() == QProcess::NotRunning;
            },
            30000));
        QVERIFY(helper != 0);
        QVERIFY(!mapsTextToSpeech(program.processId()));
        // terminate sends SIGTERM; exit code 0 shows the program ends normally on it, helper
        // included.
        program.terminate();
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitCode(), 0);
    }
};

QTEST_MAIN(TestReadingAloud)
#include "test_reading_aloud.moc"
