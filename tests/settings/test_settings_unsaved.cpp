// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// Settings that cannot be saved: the teacher is told once where, and what was
// chosen holds for the rest of the run. Run as root, the program runs its cases
// a second time as an ordinary user, for whom file permissions count.
#include "exercise_state.h"
#include "frm_libelles.h"
#include "frm_param.h"
#include "settings_keys.h"
#include "test_support.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <memory>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// The child process started from main gets this variable, so that when it sees it set it does not
// start a child of its own.
const char *const AsUserVariable = "PECUNETTE_TEST_AS_USER";

// Effective uid 0 is tested because root passes file-permission checks, which would let the
// permission rows save without failing.
bool root() { return ::geteuid() == 0; }

// Where the store's file goes in each case, made as the case wants it.
class ConfigPlace {
public:
    // The body runs before m_dir is destroyed, so the tmpfs is detached and the folder made
    // writable again while the temporary folder still exists. MNT_DETACH lets the unmount go
    // through even if something still holds the mount.
    ~ConfigPlace()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
        // Let the temporary folder be removed again.
        QFile::setPermissions(pecunetteFolder(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QString path() const { return m_dir.path(); }
    QString pecunetteFolder() const { return QDir(m_dir.path()).filePath(QStringLiteral("Pecunette")); }
    // QSettings::setPath with path() as the user folder gives the store this file, which the test
    // checks.
    QString file() const { return QDir(pecunetteFolder()).filePath(QStringLiteral("Pecunette.conf")); }

    // Empty string when the case was set up; otherwise why it cannot run here.
    QString prepare(const QString &situation)
    {
        // The read-only mount case mounts a small tmpfs over the temporary folder first. The file
        // is written into it before the final branch remounts it read-only.
        if (situation == QStringLiteral("read-only mount")) {
            if (!root())
                return QStringLiteral("mounting needs root");
            if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, "size=64k") != 0)
                return QStringLiteral("mounting a tmpfs is not allowed here");
            // This flag makes both the destructor and the last branch below act on the mount.
            m_mounted = true;
        } else if (situation != QStringLiteral("folder in its place") && situation != QStringLiteral("writable") &&
                   root()) {
            // The two rows kept for root do not depend on permissions. A directory at the file's
            // path blocks root as well, and the writable row expects success anyway.
            return QStringLiteral("root ignores file permissions; the ordinary user's run covers it");
        }
        // The Pecunette folder is made in every case that gets this far, even where it is later
        // locked.
        QDir().mkpath(pecunetteFolder());
        if (situation == QStringLiteral("folder in its place")) {
            // A directory at the file's exact path leaves no way to create the file there.
            QDir().mkpath(file());
        } else if (situation != QStringLiteral("writable") && situation != QStringLiteral("read-only folder")) {
            // The rows with a file get earlier content that a successful save would replace. The
            // read-only-file and read-only-mount rows compare against it at the end. The writable
            // and read-only-folder rows start with no file.
            QFile conf(file());
            conf.open(QIODevice::WriteOnly);
            conf.write("[D%C3%A9marrage]\nOrdre=Ancien ordre\n");
        }
        // Permissions change only after the content is written, since writing needs them. The
        // read-only folder keeps read and execute, so it can be entered but no file can be made in
        // it.
        if (situation == QStringLiteral("unreadable file"))
            QFile::setPermissions(file(), {});
        else if (situation == QStringLiteral("read-only file"))
            QFile::setPermissions(file(), QFileDevice::ReadOwner);
        else if (situation == QStringLiteral("read-only folder"))
            QFile::setPermissions(pecunetteFolder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        else if (m_mounted && ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs",
                                      MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            return QStringLiteral("remounting read-only failed");
        // An empty result tells the caller the situation is ready.
        return {};
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

}  // namespace

class TestSettingsUnsaved : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateSettings(); }

    void choicesHoldAndTheTeacherIsToldOnce_data()
    {
        QTest::addColumn<QString>("situation");
        for (const char *situation : {"writable", "folder in its place", "unreadable file", "read-only file",
                                      "read-only folder", "read-only mount", "HOME unset"})
            QTest::newRow(situation) << QString::fromLatin1(situation);
    }

    void choicesHoldAndTheTeacherIsToldOnce()
    {
        QFETCH(QString, situation);
        // One ConfigPlace per row. A QSKIP returns from the function, so its destructor still
        // cleans up after a skipped row.
        ConfigPlace place;
        QString file = place.file();
        // The environment is saved here and restored by the guard below. The guard is only made
        // after the skip points, so a skipped row has changed nothing.
        const QByteArray home = qgetenv("HOME");
        const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
        if (situation == QStringLiteral("HOME unset")) {
            if (root())
                QSKIP("root may write where HOME is missing; the ordinary user's run covers it");
            qunsetenv("HOME");
            qunsetenv("XDG_CONFIG_HOME");
            // With HOME and XDG_CONFIG_HOME gone, the expected file is whatever QStandardPaths now
            // gives for the generic config folder. The store is pointed there too.
            const QString where = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
            QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, where);
            file = QDir::cleanPath(QDir(where).filePath(QStringLiteral("Pecunette/Pecunette.conf")));
        } else {
            const QString why = place.prepare(situation);
            if (!why.isEmpty())
                QSKIP(qPrintable(why));
            QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, place.path());
        }
        const auto restore = qScopeGuard([&] {
            qputenv("HOME", home);
            qputenv("XDG_CONFIG_HOME", configHome);
        });

        TestServices ts;
        // Save failures go to the prompts as a warning titled for the program's settings.
        // ts.prompts.shown is what the later checks count.
        ts.settings.onSaveFailure = [&ts](const QString &message) {
            ts.prompts.inform(QStringLiteral("Réglages de Pecunette"), message, Prompts::Icon::Warning);
        };
        ExerciseState state;
        // This check makes sure the store really uses the prepared file, so any failure comes from
        // the row's situation.
        QCOMPARE(QSettingsStore::fileName(Keys::AppPecunette), file);

        // The parameters: five digits and three series, chosen in the lists.
        auto param = std::make_unique<FrmParam>(state, ts.services);
        param->findChild<QComboBox *>(QStringLiteral("saisieHasard"))->setCurrentIndex(4);
        param->findChild<QComboBox *>(QStringLiteral("saisieExercice"))->setCurrentIndex(2);
        param->findChild<QComboBox *>(QStringLiteral("saisieSon"))->setCurrentIndex(1);
        // The state is checked only after the dialog is destroyed, so choices must already hold by
        // the time the dialog is gone.
        param.reset();
        QCOMPARE(state.MontantMax, 99999.0);
        QCOMPARE(int(state.NbCheques), 15);
        QCOMPARE(int(state.SonActif), 1);
        // Opened again, the dialog shows what is in force.
        param = std::make_unique<FrmParam>(state, ts.services);
        QCOMPARE(param->findChild<QComboBox *>(QStringLiteral("saisieHasard"))->currentText(),
                 QStringLiteral("99999 - 5 chiffres"));
        QCOMPARE(param->findChild<QComboBox *>(QStringLiteral("saisieExercice"))->currentIndex(), 2);
        param.reset();

        // The labels: OK keeps them, and the cheques read them from the store.
        auto labels = std::make_unique<FrmLibelles>(ts.services);
        labels->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QStringLiteral("Mme Durand"));
        labels->findChild<QLineEdit *>(QStringLiteral("Text2"))->setText(QStringLiteral("Quimper"));
        labels->OKButton_Click();
        // A new dialog reading back Text1 proves that OK kept the value for the rest of the run,
        // even in rows where the file was never written.
        labels = std::make_unique<FrmLibelles>(ts.services);
        QCOMPARE(labels->findChild<QLineEdit *>(QStringLiteral("Text1"))->text(), QStringLiteral("Mme Durand"));
        QCOMPARE(ts.settings.Read(Keys::AppPecunette, Keys::SectionDemarrage, Keys::Ville, QString()),
                 QStringLiteral("Quimper"));
        QCOMPARE(readIndex(ts.settings, Keys::Hasard, 5, 0), 4);

        if (situation == QStringLiteral("writable")) {
            QVERIFY(ts.prompts.shown.isEmpty());
            // And the next run finds them.
            QSettingsStore next;
            // A fresh store sees only what reached the disk. Text1 is read back under the Ordre
            // key.
            QCOMPARE(next.Read(Keys::AppPecunette, Keys::SectionDemarrage, Keys::Ordre, QString()),
                     QStringLiteral("Mme Durand"));
            return;
        }
        // Seven values written, one message, naming the file.
        QCOMPARE(ts.prompts.shown.size(), 1);
        const QString text = ts.prompts.shown.first().text;
        // The file is named with native separators, as the teacher would see it in the message.
        QVERIFY2(text.startsWith(QStringLiteral("Les réglages ne peuvent pas être enregistrés dans le fichier\n%1.")
                                     .arg(QDir::toNativeSeparators(file))),
                 qPrintable(text));
        QCOMPARE(ts.prompts.shown.first().icon, Prompts::Icon::Warning);
        // What was there before is not replaced by a file the store could not read.
        if (situation == QStringLiteral("read-only file") || situation == QStringLiteral("read-only mount")) {
            QFile conf(file);
            QVERIFY(conf.open(QIODevice::ReadOnly));
            // The exact earlier bytes must remain, which shows no partial or rewritten file
            // replaced them.
            QCOMPARE(conf.readAll(), QByteArray("[D%C3%A9marrage]\nOrdre=Ancien ordre\n"));
        }
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestSettingsUnsaved test;
    // qExec returns the number of failed test functions, and the child's failure adds one to it.
    int failed = QTest::qExec(&test, argc, argv);
    // The same cases once more as an ordinary user, whom permissions stop.
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    // The second run happens only as root, only in the parent, and only when setpriv exists.
    if (root() && !qEnvironmentVariableIsSet(AsUserVariable) && !setpriv.isEmpty()) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(AsUserVariable), QStringLiteral("1"));
        // HOME points to the temp folder so the unprivileged child has a home it can reach. The
        // parent's runtime folder is dropped because it belongs to another user.
        environment.insert(QStringLiteral("HOME"), QDir::tempPath());
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        child.setProcessEnvironment(environment);
        child.setWorkingDirectory(QDir::tempPath());
        // setpriv re-runs this same executable as nobody:nogroup with no supplementary groups, so
        // permission checks apply to it.
        child.start(setpriv, {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                              QStringLiteral("--clear-groups"), QCoreApplication::applicationFilePath()});
        // A hang past two minutes, a crash or a nonzero exit each count as one failure.
        if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
            failed += 1;
    }
    return failed;
}

#include "test_settings_unsaved.moc"
