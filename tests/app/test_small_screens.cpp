// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// The windows on a given screen, at a given display size and desktop text
// size, started the way the program starts: every window wholly on the
// screen, every text whole. Run once per screen and setting: Qt takes its
// scale before the application exists. PECUNETTE_ECRAN ("1024x768"),
// PECUNETTE_ECHELLE (the stored index) and PECUNETTE_DPI (the desktop's dots
// per inch, 96 when absent) choose them.
#include "display_scale.h"
#include "display_start.h"
#include "frm_main.h"
#include "frm_progression.h"
#include "layout_checks.h"
#include "program_windows.h"
#include "settings_keys.h"
#include "test_support.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstdlib>

namespace {
QSize g_screen;
int g_echelle = 0;
int g_dpi = 96;

double chosenScale() { return std::array {1.0, 1.5, 2.0}.at(static_cast<size_t>(g_echelle)); }
}  // namespace

class TestSmallScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { clearSettings(); }

    // The scale taken: the one chosen, grown with the desktop's text, as
    // large as fits, and never larger than chosen when it fits.
    void scaleTaken()
    {
        const QScreen *screen = QGuiApplication::primaryScreen();
        const QSize whole = screen->geometry().size() * screen->devicePixelRatio();
        QVERIFY2(qAbs(whole.width() - g_screen.width()) <= 1 && qAbs(whole.height() - g_screen.height()) <= 1,
                 qPrintable(QStringLiteral("%1x%2").arg(whole.width()).arg(whole.height())));
        // Qt scales by the desktop's dots per inch itself; the program adds
        // the display size and the desktop font's own zoom.
        const double wanted =
            chosenScale() * g_dpi / 96.0 * desktopTextZoom(QApplication::font(), screen->logicalDotsPerInch());
        const double taken = screen->devicePixelRatio();
        QVERIFY2(taken <= wanted + 0.01, qPrintable(QString::number(taken)));
        // The next step up would not have fitted.
        const QSize available = screen->availableGeometry().size() * taken;
        if (taken < wanted - 0.01) {
            const double next = taken + 0.05 * g_dpi / 96.0;
            QVERIFY(LargestFixedWindow.width() * next > available.width() ||
                    LargestFixedWindow.height() * next > available.height());
        }
    }

    // The rules themselves: a desktop font larger than the usual 11 points
    // enlarges, a smaller one does not shrink; the fit goes down in steps of
    // 5 % and never below half.
    void scaleRules_data()
    {
        QTest::addColumn<double>("points");
        QTest::addColumn<double>("dpi");
        QTest::addColumn<double>("zoom");
        QTest::newRow("9 points") << 9.0 << 96.0 << 1.0;
        QTest::newRow("11 points") << 11.0 << 96.0 << 1.0;
        QTest::newRow("16.5 points") << 16.5 << 96.0 << 1.5;
        QTest::newRow("11 points at 144 dpi") << 11.0 << 144.0 << 1.5;
        QTest::newRow("absurd size") << 400.0 << 96.0 << 4.0;
    }
    void scaleRules()
    {
        QFETCH(double, points);
        QFETCH(double, dpi);
        QFETCH(double, zoom);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPointSizeF(points);
        QCOMPARE(desktopTextZoom(font, dpi), zoom);
        QCOMPARE(fittingScale(2.0, QSize(1024, 768)), 1.45);
        QCOMPARE(fittingScale(1.5, QSize(1366, 738)), 1.40);
        QCOMPARE(fittingScale(1.5, QSize(1920, 1050)), 1.5);
        QCOMPARE(fittingScale(1.0, QSize(640, 400)), 0.75);
        QCOMPARE(fittingScale(1.0, QSize(100, 100)), 0.5);
        QCOMPARE(fittingScale(std::nan(""), QSize(1920, 1050)), 1.0);
        QCOMPARE(fittingScale(2.0, QSize()), 2.0);
    }

    // The main window and every window its menus open lie wholly on the
    // screen, and no caption of theirs is cut.
    void everyWindowOnTheScreen()
    {
        ExerciseState state;
        TestServices services;
        ProgramWindows windows(state, services.services);
        FrmMain &main = windows.main();
        main.endProgramAtOnce = [] {};
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QStringList faults;
        const QString grabs = qEnvironmentVariable("PECUNETTE_GRAB_DIR");
        auto check = [&](QWidget *window) {
            // PECUNETTE_GRAB_DIR keeps a picture of each window to look at.
            if (!grabs.isEmpty())
                window->grab().save(grabs + QStringLiteral("/%1-%2x%3-%4.png")
                                                .arg(window->objectName())
                                                .arg(g_screen.width())
                                                .arg(g_screen.height())
                                                .arg(g_echelle));
            const QRect frame = window->frameGeometry();
            // The main window's usual place is 40 twips beyond the corner:
            // only its frame's edge, 3 pixels at most, may hang off.
            if (!screen.adjusted(-3, -3, 3, 3).contains(frame))
                faults << QStringLiteral("%1 at %2,%3 %4x%5 leaves the screen %6x%7")
                              .arg(window->objectName())
                              .arg(frame.x())
                              .arg(frame.y())
                              .arg(frame.width())
                              .arg(frame.height())
                              .arg(screen.width())
                              .arg(screen.height());
            // A window laid out by a layout gives each control what it asks
            // for; the windows placed by hand are the ones to check.
            if (window->layout() == nullptr || qobject_cast<QMainWindow *>(window))
                for (const QString &fault : layout_checks::layoutFaults(window))
                    faults << window->objectName() + QStringLiteral(": ") + fault;
        };
        check(&main);
        for (const char *command : {"mnuFileProperties", "mnuEleve", "mnuLibelles", "mnuHelpAbout", "mnuProgression",
                                    "mnuImprimer", "mnuHelpContents"}) {
            main.menuAction(QString::fromLatin1(command))->trigger();
            QCoreApplication::processEvents();
        }
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window != &main && window->isVisible() && !qobject_cast<QMenu *>(window))
                check(window);
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->parentWidget() == nullptr && window != &main &&
                window != static_cast<QWidget *>(&windows.progression()))
                delete window;
        main.hide();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The parameters dialog says when the chosen size does not fit.
    void dialogSaysWhatFits()
    {
        ExerciseState state;
        TestServices services;
        services.settings.Write(Keys::AppPecunette, Keys::SectionDemarrage, Keys::Echelle, QString::number(g_echelle));
        ProgramWindows windows(state, services.services);
        windows.main().menuAction(QStringLiteral("mnuFileProperties"))->trigger();
        QWidget *dialog = nullptr;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->objectName() == QStringLiteral("frmParam") && window->isVisible())
                dialog = window;
        QVERIFY(dialog);
        const QString note = dialog->findChild<QLabel *>(QStringLiteral("Label7"))->text();
        if (const QString grabs = qEnvironmentVariable("PECUNETTE_GRAB_DIR"); !grabs.isEmpty())
            dialog->grab().save(grabs + QStringLiteral("/note-%1.png").arg(g_echelle));
        QVERIFY(layout_checks::layoutFaults(dialog).isEmpty());
        const double fits = fittingScale(chosenScale(), primaryScreenAtOne());
        if (fits < chosenScale())
            QCOMPARE(note,
                     QStringLiteral("Cet écran est trop petit pour %1 : Pecunette prendra %2 au prochain démarrage.")
                         .arg(percent(chosenScale()), percent(fits)));
        else
            QCOMPARE(note, QStringLiteral("La taille de l'affichage change au prochain démarrage de Pecunette."));
        delete dialog;
    }
};

int main(int argc, char **argv)
{
    const QStringList size =
        qEnvironmentVariable("PECUNETTE_ECRAN", QStringLiteral("1024x768")).split(QLatin1Char('x'));
    g_screen = QSize(size.value(0).toInt(), size.value(1).toInt());
    g_echelle = qEnvironmentVariableIntValue("PECUNETTE_ECHELLE");
    g_dpi = qEnvironmentVariableIsSet("PECUNETTE_DPI") ? qEnvironmentVariableIntValue("PECUNETTE_DPI") : 96;
    QTemporaryDir folder;
    const QString config = folder.filePath(QStringLiteral("ecran.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 2;
    file.write(QStringLiteral(R"({"synchronousWindowSystemEvents": true, "windowFrameMargins": true,)"
                              R"( "screens": [{"name": "ecran", "x": 0, "y": 0, "width": %1, "height": %2,)"
                              R"( "logicalDpi": %3, "logicalBaseDpi": 96, "dpr": 1}]})")
                   .arg(g_screen.width())
                   .arg(g_screen.height())
                   .arg(g_dpi)
                   .toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(config));
    qunsetenv("QT_SCALE_FACTOR");
    isolateSettings();
    QSettingsStore().Write(Keys::AppPecunette, Keys::SectionDemarrage, Keys::Echelle, QString::number(g_echelle));
    const std::unique_ptr<QApplication> app = startApplication(argc, argv, QSettingsStore());
    TestSmallScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_small_screens.moc"
