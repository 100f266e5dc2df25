// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// The About box: its texts, where it opens, and the system-information button.
#include "frm_apropos.h"
#include "layout_checks.h"
#include "test_support.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

namespace {
// The whole sentence the box must show when no system-information tool could be started; sysInfo
// compares it character for character, so any change to the box's wording must be made here too.
const QString NoSysInfo = QStringLiteral("Les informations systèmes ne sont pas disponible actuellement!");
// Keys of FakeSystemInfo::values that stand for a registered program path and a registered tools
// folder; sysInfo inserts each one only when its data row gives a non-empty value, so an empty
// column means the key is absent.
const QString MsinfoPath = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO|PATH");
const QString ToolsLocation = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location|MSINFO");

// Each test gets a main window of 627×456 at the screen's corner, shown before any box opens, and
// the box as its child; box is a QPointer so a test can tell when the box has deleted itself.
struct Fixture {
    TestServices services;
    QWidget mainWindow;
    QPointer<FrmApropos> box;

    Fixture()
    {
        mainWindow.setGeometry(0, 0, 627, 456);
        mainWindow.show();
    }
    // On a box already deleted the QPointer is null and deleting null does nothing, so a test that
    // closed or deleted the box is not hit twice.
    ~Fixture() { delete box.data(); }
    FrmApropos *open()
    {
        // Each call makes a new box and does not delete the earlier one, so placement deletes the
        // first box itself before opening the second.
        box = new FrmApropos(services.services, &mainWindow);
        box->show();
        return box;
    }
    // Both lookups go by object name and give null when no child has that name.
    QLabel *label(const char *name) { return box->findChild<QLabel *>(QString::fromLatin1(name)); }
    QPushButton *button(const char *name) { return box->findChild<QPushButton *>(QString::fromLatin1(name)); }
    bool closed()
    {
        // Flushing deferred deletions makes a box that asked for its own deletion on closing
        // disappear at once, so the QPointer tells closed from open.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return box.isNull();
    }
};
}  // namespace

class TestFrmApropos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateSettings(); }

    void texts()
    {
        Fixture f;
        f.open();
        QCOMPARE(f.box->windowTitle(), QStringLiteral("Pecunette"));
        // The version is the project's own, as CMake gives it.
        QCOMPARE(f.label("lblTitle")->text(), QStringLiteral("Pecunette v") + QStringLiteral(PECUNETTE_VERSION));
        QVERIFY(f.label("lblVersion")->text().startsWith(QStringLiteral("© ")));
        const QStringList lines = f.label("lblDescription")->text().split(QLatin1Char('\n'));
        // Eight lines: a heading, a blank line, then six more of which the third and the last
        // three are checked; the fourth and fifth are left free.
        QCOMPARE(lines.size(), 8);
        QCOMPARE(lines[0], QStringLiteral("Progrmmes d 'aide pédagogique pour Ecole primaire."));
        QVERIFY(lines[1].isEmpty());
        QCOMPARE(lines[2], QStringLiteral("Ecole de Quelbrac"));
        QVERIFY(lines[5].startsWith(QStringLiteral("Tél : ")));
        QVERIFY(lines[6].startsWith(QStringLiteral("Email : ")) && lines[6].endsWith(QStringLiteral("@example.org")));
        QVERIFY(lines[7].startsWith(QStringLiteral("Internet : ")) && lines[7].endsWith(QStringLiteral("example.org")));
        // The description colour is read from the label's palette, WindowText role, and must be
        // pure blue.
        QCOMPARE(f.label("lblDescription")->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QCOMPARE(f.button("cmdSysInfo")->text(), QStringLiteral("&System Info..."));
        // OK holds the focus when the box opens, which is what lets Return close it in closing.
        QCOMPARE(f.box->focusWidget(), f.button("cmdOK"));
    }

    // Centred on the main window's size from the screen's corner: the main
    // window's own position does not count, unless the box would leave the screen.
    void placement_data()
    {
        QTest::addColumn<QRect>("mainWindow");
        QTest::addColumn<bool>("sameAsInTheCorner");
        // sameAsInTheCorner compares with the box opened over the 627×456 window at (0, 0);
        // centred on 3000×2500 the box would start near (1349, 1148), past a smaller screen, so
        // there it must be moved and differs.
        QTest::newRow("main window in the corner") << QRect(0, 0, 627, 456) << true;
        QTest::newRow("main window moved right") << QRect(300, 120, 627, 456) << true;
        QTest::newRow("main window larger than the screen") << QRect(0, 0, 3000, 2500) << false;
    }
    void placement()
    {
        QFETCH(QRect, mainWindow);
        QFETCH(bool, sameAsInTheCorner);
        Fixture f;
        f.open();
        const QPoint inTheCorner = f.box->pos();
        // The first box is deleted before the main window moves, so the second open() places a
        // fresh box.
        delete f.box.data();
        f.mainWindow.setGeometry(mainWindow);
        f.open();
        QCOMPARE(f.box->pos() == inTheCorner, sameAsInTheCorner);
        // The first box is centred on the main window's size: (627 − 301) / 2 = 163 and (456 −
        // 203) / 2 = 126, give or take 4 pixels.
        QVERIFY(qAbs(inTheCorner.x() - (627 - 301) / 2) <= 4 && qAbs(inTheCorner.y() - (456 - 203) / 2) <= 4);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Whatever the main window, the whole 301×203 box lies within the primary screen's
        // available area.
        QVERIFY(screen.contains(QRect(f.box->pos(), QSize(301, 203))));
    }

    void sysInfo_data()
    {
        QTest::addColumn<QString>("registeredPath");  // empty: no such value
        QTest::addColumn<QString>("registeredFolder");  // empty: no such value
        QTest::addColumn<QStringList>("existingFiles");
        QTest::addColumn<QStringList>("onPath");
        QTest::addColumn<bool>("startSucceeds");
        QTest::addColumn<QString>("started");  // empty: nothing started
        QTest::addColumn<bool>("message");

        const QString exe = QStringLiteral("C:\\Outils\\MSINFO32.EXE");
        // A registered path is started without checking that the file exists: existingFiles is
        // empty here.
        QTest::newRow("registered path started without a file test")
            << "C:\\Msinfo\\msinfo32.exe"
            << "" << QStringList {} << QStringList {} << true << "C:\\Msinfo\\msinfo32.exe" << false;
        QTest::newRow("registered path that fails to start")
            << "C:\\Msinfo\\msinfo32.exe"
            << "" << QStringList {} << QStringList {} << false << "C:\\Msinfo\\msinfo32.exe" << true;
        QTest::newRow("registered path wins over the folder and the PATH")
            << "C:\\A\\msinfo32.exe"
            << "C:\\Outils" << QStringList {exe} << QStringList {"kinfocenter"} << true << "C:\\A\\msinfo32.exe"
            << false;
        QTest::newRow("folder holding the program")
            << ""
            << "C:\\Outils" << QStringList {exe} << QStringList {} << true << exe << false;
        // A registered folder without the program ends the search: kinfocenter is on the PATH, yet
        // nothing is started and the message shows.
        QTest::newRow("folder without the program")
            << ""
            << "C:\\Outils" << QStringList {} << QStringList {"kinfocenter"} << true << "" << true;
        // The box tries tools in its own order, not in onPath's: with hardinfo listed first,
        // gnome-system-monitor is the one started.
        QTest::newRow("no registry: first tool on the PATH")
            << ""
            << "" << QStringList {} << QStringList {"hardinfo", "gnome-system-monitor"} << true
            << "gnome-system-monitor" << false;
        QTest::newRow("no registry: tool on the PATH fails to start")
            << ""
            << "" << QStringList {} << QStringList {"kinfocenter"} << false << "kinfocenter" << true;
        QTest::newRow("nothing anywhere") << ""
                                          << "" << QStringList {} << QStringList {} << true << "" << true;
    }
    void sysInfo()
    {
        QFETCH(QString, registeredPath);
        QFETCH(QString, registeredFolder);
        QFETCH(QString, started);
        QFETCH(bool, message);
        Fixture f;
        // A reference into the fixture's services, so everything set here reaches the box, which
        // must therefore be opened only afterwards.
        FakeSystemInfo &system = f.services.systemInfo;
        if (!registeredPath.isEmpty())
            system.values.insert(MsinfoPath, registeredPath);
        if (!registeredFolder.isEmpty())
            system.values.insert(ToolsLocation, registeredFolder);
        QFETCH(QStringList, existingFiles);
        QFETCH(QStringList, onPath);
        QFETCH(bool, startSucceeds);
        system.existingFiles = existingFiles;
        system.onPath = onPath;
        system.startSucceeds = startSucceeds;
        f.open();
        QTest::mouseClick(f.button("cmdSysInfo"), Qt::LeftButton);

        // started records each start asked for, failed ones included; comparing with a list of
        // zero or one also proves a click makes at most one attempt.
        QCOMPARE(system.started, started.isEmpty() ? QStringList {} : QStringList {started});
        QCOMPARE(f.services.prompts.shown.size(), message ? 1 : 0);
        if (message) {
            const FakePrompts::Shown box = f.services.prompts.shown.first();
            QCOMPARE(box.title, QStringLiteral("Pecunette"));
            QCOMPARE(box.text, NoSysInfo);
            QCOMPARE(box.icon, Prompts::Icon::None);
        }
        QVERIFY(!f.closed());  // the box stays open either way
    }

    void closing_data()
    {
        // how picks the way of closing: 0 clicks OK, 1 presses Return, 2 presses Escape, 3 closes
        // the window itself.
        QTest::addColumn<int>("how");
        QTest::newRow("OK clicked") << 0;
        QTest::newRow("Enter") << 1;
        QTest::newRow("Escape") << 2;
        QTest::newRow("close box") << 3;
    }
    void closing()
    {
        QFETCH(int, how);
        Fixture f;
        f.open();
        switch (how) {
        case 0: QTest::mouseClick(f.button("cmdOK"), Qt::LeftButton); break;
        case 1: QTest::keyClick(f.box, Qt::Key_Return); break;
        case 2: QTest::keyClick(f.box, Qt::Key_Escape); break;
        default: f.box->close(); break;
        }
        QVERIFY(f.closed());
        // No way of closing may start the system-information tool.
        QVERIFY(f.services.systemInfo.started.isEmpty());
    }

    void drawnWhole()
    {
        Fixture f;
        f.open();
        // The same 301×203 that placement uses in its centring sums.
        QCOMPARE(f.box->size(), QSize(301, 203));
        // layoutFaults gives one line per fault, joined into the failure message.
        const QStringList faults = layout_checks::layoutFaults(f.box);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestFrmApropos)
#include "test_frm_apropos.moc"
