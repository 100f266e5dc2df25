// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// Whatever sits in the settings store — a hand-edited value, a number too big
// for any type, a text of 100,000 characters, a file of random bytes — the
// program starts, plays on the defaults, and writes back only values its own
// readers accept.
#include "main_window_fixture.h"

#include "frm_param.h"
#include "look.h"
#include "sound_cues.h"
#include "sound_files.h"
#include "sound_server.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>

namespace {

// A place in the settings store: the application name, the section and the key, in the order
// QSettingsStore::Read and Write take them.
struct Place {
    QString application;
    QString section;
    QString key;
};

// Every place of the store the program reads.
QList<Place> placesRead()
{
    // Nine start-up keys, two window-position keys and one sound-folder key give 12 places; with
    // the 8 texts of hostileTexts() that makes 96 rows in hostileValue_data().
    QList<Place> places;
    for (const QString &key : {Keys::Exercice, Keys::Hasard, Keys::Temporisation, Keys::Son, Keys::Ordre, Keys::Ville,
                               Keys::Monnaie, Keys::Echelle, Keys::ContrasteEleve})
        places.append({Keys::AppPecunette, Keys::SectionDemarrage, key});
    for (const QString &key : {Keys::MainLeft, Keys::MainTop})
        places.append({Keys::AppPecunette, Keys::SectionPosition, key});
    places.append({Keys::AppConfiguration, Keys::SectionFichier, Keys::Son});
    return places;
}

// A hostile text and the name used for its row in the test output.
struct Hostile {
    const char *name;
    QString text;
};

QList<Hostile> hostileTexts()
{
    // Filled with 11-character chunks until it reaches 100,000 characters: 9,091 chunks make
    // 100,001, and the truncate below cuts the extra one.
    QString longText;
    while (longText.size() < 100'000)
        longText += QStringLiteral("1234567890 ");
    longText.truncate(100'000);
    return {
        {"empty", QString()},
        {"word", QStringLiteral("abc")},
        {"minus one", QStringLiteral("-1")},
        {"fraction", QStringLiteral("3.7")},
        {"blank before", QStringLiteral(" 2")},
        {"twenty digits", QStringLiteral("99999999999999999999")},
        {"100000 characters", longText},
        {"non-ASCII", QStringLiteral("٣ trois € 🧾 ÉCOLE")},
    };
}

// An index of `count` entries as the program reads it; `fallback` otherwise.
int indexOf(const QString &text, int count, int fallback)
{
    // The accepted range is 0 to count - 1, so a list of 4 entries accepts 0 to 3; anything
    // parseWholeNumber rejects becomes `fallback`.
    return parseWholeNumber(text, 0, count - 1).value_or(fallback);
}

QString confFile(const QString &application)
{
    // Only asks QSettings for the native user-scope path of that application's store, so tests can
    // write raw bytes where the program will read them.
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, Keys::AppPecunette, application).fileName();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    // The parent folder is created first so the open succeeds even when the store has never been
    // written.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Settings files a disk, an editor or another program could leave behind.
QList<QPair<QString, QByteArray>> brokenFiles()
{
    QList<QPair<QString, QByteArray>> files;
    // A fixed seed gives the same 12 files on every run, so a failing row can be run again.
    QRandomGenerator random(20261209);
    for (int i = 0; i < 12; ++i) {
        // bounded(1, 4096) excludes its upper bound, so each file holds 1 to 4,095 bytes, and
        // every byte is set by the loop below.
        QByteArray bytes(int(random.bounded(1, 4096)), Qt::Uninitialized);
        for (char &c : bytes)
            c = char(random.bounded(256));
        files.append({QStringLiteral("random bytes %1").arg(i), bytes});
    }
    files.append({QStringLiteral("section never closed"), QByteArrayLiteral("[D\xc3\xa9marrage\nExercice=2\n")});
    // The length is passed explicitly so the embedded NUL bytes stay in the array instead of
    // ending it at the first one.
    files.append({QStringLiteral("NUL bytes"), QByteArray("[Position]\nMainLeft=\0\0\0\nMainTop=1\0 2\n", 38)});
    files.append({QStringLiteral("stored types"),
                  QByteArrayLiteral("[D%C3%A9marrage]\nExercice=@Variant(\\0\\0\\0\\t\\0\\xff\\xff\\xff\\xf0)\n"
                                    "Hasard=@ByteArray(\\xff\\xfe)\nSon=@Rect(1 2 3 4)\nOrdre=a, b, c\n"
                                    "Ville=@Invalid()\nTemporisation=@Variant(\\0\\0\\0\\b\\0\\xff\\xff\\xff\\xff)\n"
                                    "[Position]\nMainLeft=@Point(1 2)\nMainTop=1e400\n")});
    files.append(
        {QStringLiteral("invalid UTF-8"), QByteArrayLiteral("\xef\xbb\xbf[D\xe9marrage]\r\nOrdre=\xc3\x28\xa0\xa1\r\n"
                                                            "Ville=\xed\xa0\x80\r\n")});
    // 1 << 20 is 1,048,576 bytes of 'x' with no line break at all.
    files.append({QStringLiteral("one huge line"), QByteArray(1 << 20, 'x')});
    return files;
}

// Holds the handler that was installed before quiet(), so messages that are not filtered still
// reach the test framework.
QtMessageHandler qtTestHandler = nullptr;

// What the platform and Qt say about such files: expected, and no news.
void quiet(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // These two messages are expected from the platform plugin and from loading the stored types
    // in the broken files; every other message goes on to the saved handler.
    if (message == QStringLiteral("This plugin does not support raise()") ||
        message.startsWith(QStringLiteral("QVariant::load")))
        return;
    qtTestHandler(type, context, message);
}

bool isInteger(const QString &text)
{
    // Static so the pattern is built once; only an optional minus sign followed by digits matches,
    // so "", " 2" and "3.7" fail.
    static const QRegularExpression integer(QStringLiteral("^-?[0-9]+$"));
    return integer.match(text).hasMatch();
}

}  // namespace

class TestHostileSettings : public QObject {
    Q_OBJECT
private:
    // Opens the parameters dialog as the teacher does and closes it with OK.
    static void openParameters(FrmMain &frm)
    {
        // The menu action opens the dialog; each visible top-level widget named frmParam is then
        // closed, so its values are written.
        frm.menuAction(QStringLiteral("mnuFileProperties"))->trigger();
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == QStringLiteral("frmParam") && top->isVisible())
                top->close();
        // Runs pending deferred deletions now rather than at a later turn of the event loop, so
        // objects scheduled for deletion while closing are gone before the store is read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // What the program may have written: indices of their lists and whole-number positions.
    static void checkWrittenValues()
    {
        QSettingsStore store;
        const QList<QPair<QString, int>> indices {
            {Keys::Exercice, 4}, {Keys::Hasard, 5},  {Keys::Temporisation, 4}, {Keys::Son, 2},
            {Keys::Monnaie, 2},  {Keys::Echelle, 3}, {Keys::ContrasteEleve, 2}};
        for (const auto &[key, count] : indices) {
            const QString text = store.Read(Keys::AppPecunette, Keys::SectionDemarrage, key, QStringLiteral("?"));
            // The text must parse as an index of its list and must also be in canonical form, with
            // no blanks around it and no decimal point.
            QVERIFY2(parseWholeNumber(text, 0, count - 1) && text == text.trimmed() && !text.contains(QLatin1Char('.')),
                     qPrintable(key + QStringLiteral(" = \"") + text.left(40) + QLatin1Char('"')));
        }
        for (const QString &key : {Keys::MainLeft, Keys::MainTop, Keys::MainWidth, Keys::MainHeight}) {
            const QString text = store.Read(Keys::AppPecunette, Keys::SectionPosition, key, QStringLiteral("?"));
            // Positions and sizes need only be whole numbers, negative ones included, because a
            // window may sit left of or above the primary screen.
            QVERIFY2(isInteger(text), qPrintable(key + QStringLiteral(" = \"") + text.left(40) + QLatin1Char('"')));
        }
    }

    // A whole cheque, the parameters dialog, then closing: the program's own writes.
    static void playAndClose(MainWindow &w)
    {
        w.newCheque();
        // completeCheque() below fills in the whole phrase, so the phrase must not be empty.
        QVERIFY(!w.state.PhraseATrouver.isEmpty());
        w.completeCheque();
        QCOMPARE(w.frm->TexteResultat()->text(), w.state.PhraseATrouver);
        QVERIFY(!w.frm->grab().isNull());
        openParameters(*w.frm);
        QVERIFY(w.frm->close());
        checkWrittenValues();
    }

private Q_SLOTS:
    void initTestCase()
    {
        isolateSettings();
        // Installed once for the whole test case, after the settings are isolated, so quiet()
        // always has a handler to pass messages on to.
        qtTestHandler = qInstallMessageHandler(quiet);
    }
    void init() { clearSettings(); }

    void hostileValue_data()
    {
        QTest::addColumn<QString>("application");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        for (const Place &place : placesRead())
            for (const Hostile &hostile : hostileTexts())
                QTest::addRow("%s/%s/%s, %s", qPrintable(place.application), qPrintable(place.section),
                              qPrintable(place.key), hostile.name)
                    << place.application << place.section << place.key << hostile.text;
    }

    void hostileValue()
    {
        QFETCH(QString, application);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, text);
        // Only keys of the start-up section change how the exercise starts; is() is true just for
        // that section and the given key.
        const bool demarrage = application == Keys::AppPecunette && section == Keys::SectionDemarrage;
        auto is = [&](const QString &k) { return demarrage && key == k; };
        // The hostile text is written before MainWindow is built, so the program meets it as it
        // starts.
        QSettingsStore().Write(application, section, key, text);
        if (application == Keys::AppConfiguration)  // the folder only matters with sound on
            QSettingsStore().Write(Keys::AppPecunette, Keys::SectionDemarrage, Keys::Son, QStringLiteral("1"));

        MainWindow w;
        FrmMain &f = *w.frm;

        // Start-up: the stored value where it is one the program could have written, the default otherwise.
        const int exercice = is(Keys::Exercice) ? indexOf(text, 4, 0) : 0;
        const int hasard = is(Keys::Hasard) ? indexOf(text, 5, 0) : 0;
        // With exercise index e the session holds (e + 1) * 5 cheques: the default 0 gives 5, and
        // index 3 gives 20.
        QCOMPARE(int(w.state.NbCheques), (exercice + 1) * 5);
        QCOMPARE(w.state.ChequesRestants, (exercice + 1) * 5);
        // The random amount has hasard + 1 digits at most: the default 0 gives 9, and index 4
        // gives 99,999.
        QCOMPARE(w.state.MontantMax, std::pow(10.0, hasard + 1) - 1);
        if (is(Keys::Son))
            QCOMPARE(w.state.SonActif, leadingNumber16(text));
        // The scale is 2.0 only when the stored Echelle is the third entry of its three, and 1.0
        // in every other case.
        QCOMPARE(FrmParam::scaleFactor(w.services.settings), is(Keys::Echelle) && indexOf(text, 3, 0) == 2 ? 2.0 : 1.0);
        QCOMPARE(highContrastLook(), is(Keys::ContrasteEleve) && indexOf(text, 2, 0) == 1);
        bool onAScreen = false;
        // The window counts as visible if its frame overlaps at least one screen, whatever the
        // stored position was.
        for (const QScreen *screen : QGuiApplication::screens())
            onAScreen = onAScreen || screen->geometry().intersects(f.frameGeometry());
        QVERIFY2(onAScreen, qPrintable(QStringLiteral("window at %1, %2").arg(f.x()).arg(f.y())));

        // A cheque: labels shown exactly as stored, the currency, the wording, and a picture of it all.
        w.newCheque();
        if (is(Keys::Ordre))
            QCOMPARE(f.OrdreDe()->text(), text);
        if (is(Keys::Ville))
            QCOMPARE(f.Ville()->text(), text);
        // None of the hostile texts is a valid currency index, so every row expects the default
        // franc.
        QCOMPARE(f.monnaie(), Monnaie::Franc);
        QVERIFY(w.state.PhraseATrouver.endsWith(QStringLiteral("franc")) ||
                w.state.PhraseATrouver.endsWith(QStringLiteral("francs")));
        QVERIFY(!f.grab().isNull());

        // The hint comes after the stored delay, or after the default one.
        const int delai = is(Keys::Temporisation) ? indexOf(text, 4, 3) : 3;
        // With the default delay of 3, three ticks of timer 2 show no hint and the fourth shows
        // it.
        for (int tick = 1; tick <= delai; ++tick)
            f.Timer_Timer(2);
        QVERIFY(!w.lastEvent().startsWith(QStringLiteral("Affichage du mot")));
        f.Timer_Timer(2);
        QVERIFY(w.lastEvent().startsWith(QStringLiteral("Affichage du mot")));

        // The sound folder, whatever it holds, only names a file that may not exist.
        w.drop(w.frm->Nombre(1)->text());
        if (application == Keys::AppConfiguration) {
            QCOMPARE(w.services.sound.played.size(), 1);
            const QString played = w.services.sound.played.last();
            // The played path is built from the hostile folder and one of these two file names,
            // whichever the drop called for.
            QVERIFY(played == soundPath(text, QStringLiteral("son2.wav")) ||
                    played == soundPath(text, QStringLiteral("incorrect.mp3")));
            // The real player is given that path, which may not exist, and the test only needs it
            // to return.
            MediaSoundPlayer().play(played);
        }

        // Nothing the program writes is hostile, and what it did not write stays as it was.
        openParameters(f);
        QVERIFY(f.close());
        checkWrittenValues();
        // Keys outside the start-up section keep their hostile text, except the window position,
        // which is written again on close.
        if (!demarrage && key != Keys::MainLeft && key != Keys::MainTop)
            QCOMPARE(QSettingsStore().Read(application, section, key, QStringLiteral("?")), text);
        // Labels are kept exactly as the user stored them, so a hostile label also survives a
        // session unchanged.
        if (is(Keys::Ordre) || is(Keys::Ville))
            QCOMPARE(QSettingsStore().Read(application, section, key, QStringLiteral("?")), text);
    }

    void brokenSettingsFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        for (const auto &[name, bytes] : brokenFiles())
            QTest::newRow(qPrintable(name)) << bytes;
    }

    void brokenSettingsFile()
    {
        QFETCH(QByteArray, bytes);
        // The same bytes go into both stores, so the program meets the damage wherever it reads.
        writeBytes(confFile(Keys::AppPecunette), bytes);
        writeBytes(confFile(Keys::AppConfiguration), bytes);
        MainWindow w;
        // Whatever the file holds, the counts must be those of a valid exercise index, 0 to 3, and
        // the amounts those of a valid hasard index, 0 to 4.
        QVERIFY(QList<int>({5, 10, 15, 20}).contains(w.state.NbCheques));
        QVERIFY(QList<double>({9, 99, 999, 9999, 99999}).contains(w.state.MontantMax));
        playAndClose(w);
    }

    // The real program, started on broken stores: it must draw its window and end normally.
    void programStartsOnBrokenFiles()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        // Where the child process looks for its store once XDG_CONFIG_HOME points at the temporary
        // folder.
        const QString conf = home.filePath(QStringLiteral("Pecunette/Pecunette.conf"));
        const QList<QPair<QString, QByteArray>> files = brokenFiles();
        // brokenFiles() returns 12 random files followed by 5 named ones, so this runs on four
        // random files and on every named file.
        for (const auto &[name, bytes] : files.first(4) + files.last(5)) {
            writeBytes(conf, bytes);
            QProcess program;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            program.setProcessEnvironment(environment);
            const QString picture = home.filePath(QStringLiteral("start.png"));
            // The old picture is removed first, so a file of non-zero size can only come from this
            // run.
            QFile::remove(picture);
            // PECUNETTE_BINARY is the program path supplied at build time; --screenshot asks it to
            // save its window into `picture`.
            program.start(QStringLiteral(PECUNETTE_BINARY), {QStringLiteral("--screenshot"), picture});
            // A run longer than 60 seconds counts as a failure for this file.
            QVERIFY2(program.waitForFinished(60'000), qPrintable(name));
            QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0,
                     qPrintable(name + QStringLiteral(": ") + QString::fromLocal8Bit(program.readAllStandardError())));
            QVERIFY2(QFileInfo(picture).size() > 0, qPrintable(name));
        }
    }
};

QTEST_MAIN(TestHostileSettings)
#include "test_hostile_settings.moc"
