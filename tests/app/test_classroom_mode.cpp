// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// Classroom mode on the real windows: the main window fills the screen, every
// way out of it takes the teacher's code when one is set (and asks as before
// when none is), and no save dialog or other program opens without the code.
#include "frm_apropos.h"
#include "frm_impression.h"
#include "frm_main.h"
#include "frm_param.h"
#include "frm_progression.h"
#include "program_windows.h"
#include "settings_keys.h"
#include "teacher_code.h"
#include "test_support.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

namespace {
constexpr int QuickIterations = 1000;
const QString Code = QStringLiteral("Ecole2026");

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

void closeDialogs()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog *>(w) || qobject_cast<FrmImpression *>(w))
            w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Types `typed` into the code box the caller waits on once it shows, then
// gives up if it is still open.
void answerCodeBox(const QString &typed)
{
    QTimer::singleShot(0, qApp, [typed] {
        auto *box = qobject_cast<FrmCodeEnseignant *>(QApplication::activeModalWidget());
        if (box == nullptr) {
            // Never left waiting: whatever box there is goes.
            for (FrmCodeEnseignant *any : shown<FrmCodeEnseignant>())
                any->reject();
            QFAIL("no code box waited on");
        }
        box->saisieCode()->setText(typed);
        box->cmdOK_Click();
        // The code is checked beside the window: its verdict comes through the event loop.
        const QPointer<FrmCodeEnseignant> guard(box);
        const bool answered =
            QTest::qWaitFor([guard] { return !guard || !guard->isVisible() || !guard->checking(); }, 60000);
        if (guard && guard->isVisible())
            guard->reject();
        QVERIFY2(answered, "the code box was still checking after a minute");
    });
}

void setClassroom(SettingsStore &settings, const QString &value)
{
    settings.Write(Keys::AppPecunette, Keys::SectionDemarrage, Keys::ModeClasse, value);
}

struct Program {
    ExerciseState state;
    TestServices s;
    ProgramWindows windows {state, s.services};
    int endedAtOnce = 0;
    Program()
    {
        windows.main().endProgramAtOnce = [this] { ++endedAtOnce; };
    }
    FrmMain &main() { return windows.main(); }
};
}  // namespace

class TestClassroomMode : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateSettings(); }
    void init() { clearSettings(); }
    void cleanup() { closeDialogs(); }

    void theSettingOrTheCommandLineFillTheScreen_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("forced");
        QTest::addColumn<bool>("on");
        QTest::newRow("off") << "0" << false << false;
        QTest::newRow("never set") << "" << false << false;
        QTest::newRow("hand-edited") << "oui" << false << false;
        QTest::newRow("setting") << "1" << false << true;
        QTest::newRow("setting with blanks") << " 1 " << false << true;
        QTest::newRow("--classe") << "0" << true << true;
    }
    void theSettingOrTheCommandLineFillTheScreen()
    {
        QFETCH(QString, stored);
        QFETCH(bool, forced);
        QFETCH(bool, on);
        Program p;
        setClassroom(p.s.settings, stored);
        p.windows.setClassroomForced(forced);
        p.windows.applyClassroomMode();
        p.main().show();
        QCOMPARE(p.main().classroomMode(), on);
        QCOMPARE(bool(p.main().windowState() & Qt::WindowFullScreen), on);
        QCOMPARE(bool(p.main().windowFlags() & Qt::FramelessWindowHint), on);
        if (on) {
            const QRect screen = p.main().screen()->geometry();
            QTRY_COMPARE(p.main().geometry(), screen);
            // The cheque keeps its size, in the middle.
            QWidget *cheque = p.main().findChild<QWidget *>(QStringLiteral("Fond"));
            QCOMPARE(cheque->size(), QSize(627, 438));
            const QPoint middle = cheque->mapTo(&p.main(), cheque->rect().center());
            QVERIFY2(std::abs(middle.x() - screen.width() / 2) < 4, qPrintable(QString::number(middle.x())));
        }

        // The parameters show it; --classe cannot be put aside there.
        p.main().mnuFileProperties_Click();
        FrmParam *param = shown<FrmParam>().first();
        QCOMPARE(param->modeClasse()->isChecked(), on);
        QCOMPARE(param->modeClasse()->isEnabled(), !forced);
        if (forced)
            return;
        // Ticked or unticked there, it applies at once and is kept.
        param->modeClasse()->click();
        QCOMPARE(p.main().classroomMode(), !on);
        QCOMPARE(bool(p.main().windowState() & Qt::WindowFullScreen), !on);
        QCOMPARE(p.s.settings.Read(Keys::AppPecunette, Keys::SectionDemarrage, Keys::ModeClasse, QString()),
                 on ? QStringLiteral("0") : QStringLiteral("1"));
        QVERIFY(p.main().isVisible());
        if (on)
            QCOMPARE(p.main().size(), p.main().sizeHint());
    }

    void minimisedItComesBack()
    {
        Program p;
        setClassroom(p.s.settings, QStringLiteral("1"));
        p.windows.applyClassroomMode();
        p.main().show();
        p.main().setWindowState(Qt::WindowMinimized);
        QTRY_VERIFY(p.main().windowState() == Qt::WindowFullScreen);
    }

    // Each way out of the window: the close box or Alt+F4 (a close event),
    // the menu's "Quitter" and Ctrl+Q, the "Quitter" button.
    void everyWayOutTakesTheCode_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("close box, Alt+F4") << 0;
        QTest::newRow("menu Quitter") << 1;
        QTest::newRow("Quitter button") << 2;
    }
    void everyWayOutTakesTheCode()
    {
        QFETCH(int, way);
        Program p;
        setClassroom(p.s.settings, QStringLiteral("1"));
        TeacherCode::set(p.s.settings, Code, QuickIterations);
        p.windows.applyClassroomMode();
        p.main().show();
        // A cheque begun, left and ended with "Fin": the history holds rows,
        // closing asks about them, and the button reads "Quitter" again.
        p.main().Nouveau_Click();
        p.main().mnuNouveau_Click();
        p.main().Quitter_Click();
        QCOMPARE(p.main().QuitterTag(), QStringLiteral("Quitter"));
        auto leave = [&] {
            switch (way) {
            case 0: p.main().close(); break;
            case 1: p.main().menuAction(QStringLiteral("mnuFileExit"))->trigger(); break;
            default: QTest::mouseClick(p.main().Quitter(), Qt::LeftButton); break;
            }
        };
        auto left = [&] { return p.endedAtOnce > 0 || !p.main().isVisible(); };

        leave();
        QCOMPARE(shown<FrmCodeEnseignant>().size(), 1);
        FrmCodeEnseignant *box = shown<FrmCodeEnseignant>().first();
        box->saisieCode()->setText(QStringLiteral("faux"));
        box->cmdOK_Click();
        QTRY_VERIFY_WITH_TIMEOUT(!box->checking(), 60000);
        QVERIFY(box->message()->text().contains(QStringLiteral("pas le bon code")));
        QVERIFY(!left());
        // Nothing was asked beyond the code.
        QVERIFY(p.s.prompts.shown.isEmpty());
        box->reject();
        QVERIFY(!left());

        // With the code, quitting asks what it always asked; Annuler stays.
        leave();
        p.s.prompts.answers = {Prompts::Answer::Cancel};
        box = shown<FrmCodeEnseignant>().first();
        box->saisieCode()->setText(Code);
        box->cmdOK_Click();
        QTRY_COMPARE(p.s.prompts.shown.size(), 1);
        QVERIFY(p.s.prompts.shown.first().text.contains(QStringLiteral("quitter")));
        QVERIFY(!left());
        // Given once, the code does not stay given.
        leave();
        QCOMPARE(shown<FrmCodeEnseignant>().size(), 1);
        p.s.prompts.answers = {Prompts::Answer::Ok};
        box = shown<FrmCodeEnseignant>().first();
        box->saisieCode()->setText(Code);
        box->cmdOK_Click();
        QTRY_VERIFY(left());
    }

    void withoutACodeQuittingAsksAsBefore()
    {
        Program p;
        setClassroom(p.s.settings, QStringLiteral("1"));
        p.windows.applyClassroomMode();
        p.main().show();
        p.s.prompts.answers = {Prompts::Answer::Ok};
        QTest::mouseClick(p.main().Quitter(), Qt::LeftButton);
        QVERIFY(shown<FrmCodeEnseignant>().isEmpty());
        QCOMPARE(p.s.prompts.shown.size(), 1);
        QCOMPARE(p.endedAtOnce, 1);
    }

    void noFileDialogOpensWithoutTheCode_data()
    {
        QTest::addColumn<bool>("classroom");
        QTest::addColumn<bool>("codeSet");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("opens");
        QTest::newRow("not in classroom mode") << false << true << QString() << true;
        QTest::newRow("right code") << true << true << Code << true;
        QTest::newRow("wrong code") << true << true << QStringLiteral("faux") << false;
        QTest::newRow("no code set") << true << false << QString() << false;
    }
    void noFileDialogOpensWithoutTheCode()
    {
        QFETCH(bool, classroom);
        QFETCH(bool, codeSet);
        QFETCH(QString, typed);
        QFETCH(bool, opens);
        Program p;
        setClassroom(p.s.settings, classroom ? QStringLiteral("1") : QStringLiteral("0"));
        if (codeSet)
            TeacherCode::set(p.s.settings, Code, QuickIterations);
        p.windows.applyClassroomMode();
        p.main().show();
        const bool asks = classroom && codeSet;

        // The history's "Enregistrer".
        if (asks)
            answerCodeBox(typed);
        p.windows.progression().Sauvegarder_Click();
        QCOMPARE(!p.s.prompts.proposedSavePath.isEmpty(), opens);
        if (classroom && !codeSet) {
            QCOMPARE(p.s.prompts.shown.size(), 1);
            QVERIFY(p.s.prompts.shown.first().text.contains(QStringLiteral("Paramètres")));
        }

        // The worksheets: a PDF and the print dialog.
        p.main().menuAction(QStringLiteral("mnuImprimer"))->trigger();
        if (asks) {
            QCOMPARE(shown<FrmCodeEnseignant>().size(), 1);
            FrmCodeEnseignant *box = shown<FrmCodeEnseignant>().first();
            box->saisieCode()->setText(typed);
            box->cmdOK_Click();
            const QPointer<FrmCodeEnseignant> guard(box);
            QTRY_VERIFY_WITH_TIMEOUT(!guard || !guard->checking(), 60000);
            if (guard && guard->isVisible())
                guard->reject();
        }
        QCOMPARE(shown<FrmImpression>().size(), opens ? 1 : 0);

        // The About box's system information starts another program.
        p.s.systemInfo.onPath = {QStringLiteral("gnome-system-monitor")};
        p.main().mnuHelpAbout_Click();
        FrmApropos *about = shown<FrmApropos>().first();
        if (asks)
            answerCodeBox(typed);
        about->findChild<QPushButton *>(QStringLiteral("cmdSysInfo"))->click();
        QCOMPARE(p.s.systemInfo.started.isEmpty(), !opens);
    }
};

QTEST_MAIN(TestClassroomMode)
#include "test_classroom_mode.moc"
