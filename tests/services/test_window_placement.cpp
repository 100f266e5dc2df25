// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// Where a window lands when its placement rule would put it partly off screen.
#include "window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QtTest>

// Data-driven Qt Test cases for two placement functions. keepOnScreen is checked as a pure
// function from a wanted rectangle and a list of screen rectangles. fitWithinScreen is checked on
// a real widget after it is shown on the primary screen.
class TestWindowPlacement : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keepOnScreen_data()
    {
        // Each row gives the wanted rectangle, the screens, and the rectangle keepOnScreen must
        // return. Rows already inside a screen, even flush with its edges, must come back
        // unchanged.
        QTest::addColumn<QRect>("wanted");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QRect>("placed");

        const QList<QRect> one {QRect(0, 0, 1024, 768)};
        // Two screens side by side, the right one smaller and lower.
        const QList<QRect> two {QRect(0, 0, 1024, 768), QRect(1024, 100, 800, 600)};

        QTest::newRow("wholly on screen") << QRect(100, 100, 300, 200) << one << QRect(100, 100, 300, 200);
        QTest::newRow("touching the edges") << QRect(724, 568, 300, 200) << one << QRect(724, 568, 300, 200);
        // Worked case: 900 + 300 = 1200 passes the right edge at 1024, so x becomes 1024 - 300 =
        // 724 while y stays 100.
        QTest::newRow("off the right edge") << QRect(900, 100, 300, 200) << one << QRect(724, 100, 300, 200);
        QTest::newRow("off the bottom right") << QRect(1000, 700, 300, 200) << one << QRect(724, 568, 300, 200);
        QTest::newRow("off the top left") << QRect(-50, -10, 300, 200) << one << QRect(0, 0, 300, 200);
        QTest::newRow("wholly off: nearest screen") << QRect(3000, 300, 300, 200) << one << QRect(724, 300, 300, 200);
        // A window wider or taller than the screen cannot fit, so it is pinned to that screen's
        // left or top edge.
        QTest::newRow("wider than the screen") << QRect(-100, 50, 1200, 200) << one << QRect(0, 50, 1200, 200);
        QTest::newRow("taller than the screen") << QRect(10, 300, 300, 900) << one << QRect(10, 0, 300, 900);
        // These two rows match choosing the screen that holds the larger part. At x 880 the left
        // screen holds 144 × 200 = 28800 px against 156 × 150 = 23400 on the right, so the window
        // stays left at x 724. At x 950 the right screen holds 226 × 150 = 33900 against 74 × 200
        // = 14800, so the window moves to that screen's corner (1024, 100).
        QTest::newRow("mostly on the left screen") << QRect(880, 50, 300, 200) << two << QRect(724, 50, 300, 200);
        QTest::newRow("mostly on the right screen") << QRect(950, 50, 300, 200) << two << QRect(1024, 100, 300, 200);
        QTest::newRow("below the right screen") << QRect(1500, 650, 300, 200) << two << QRect(1500, 500, 300, 200);
        // No screen overlaps this window, so it is moved up into the right screen, whose bottom is
        // at 700: 700 - 100 = 600.
        QTest::newRow("in the gap under the right screen")
            << QRect(1100, 720, 300, 100) << two << QRect(1100, 600, 300, 100);
        // With an empty list of screens, the wanted rectangle is returned as it is.
        QTest::newRow("no screen at all")
            << QRect(-500, -500, 300, 200) << QList<QRect> {} << QRect(-500, -500, 300, 200);
    }
    void keepOnScreen()
    {
        QFETCH(QRect, wanted);
        QFETCH(QList<QRect>, screens);
        QTEST(::keepOnScreen(wanted, screens), "placed");
    }

    // A window that can be resized opens no larger than the screen, and
    // wholly on it; a window of fixed size is left as it is.
    void fitWithinScreen_data()
    {
        // A fixed size must survive fitting even when it is larger than the screen.
        QTest::addColumn<bool>("resizable");
        QTest::addColumn<QSize>("size");
        QTest::newRow("resizable, too large") << true << QSize(3000, 2500);
        QTest::newRow("resizable, too wide") << true << QSize(3000, 200);
        QTest::newRow("resizable, fits") << true << QSize(300, 200);
        QTest::newRow("fixed, too large") << false << QSize(3000, 2500);
    }
    void fitWithinScreen()
    {
        QFETCH(bool, resizable);
        QFETCH(QSize, size);
        QWidget window;
        if (resizable)
            window.resize(size);
        else
            window.setFixedSize(size);
        window.move(50, 50);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Sizes that leave at least 8 px of width and 38 px of height spare in the available area
        // must come through unchanged. Larger ones need only end with their whole frame inside
        // that area.
        const bool fitted = size.width() <= screen.width() - 8 && size.height() <= screen.height() - 38;
        ::fitWithinScreen(&window);
        window.show();
        // The frame geometry compared below is read only after the window is exposed. The case
        // fails if exposure does not come in time.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (!resizable || fitted) {
            QCOMPARE(window.size(), size);
        } else {
            // On failure, the message gives the frame's width and height.
            QVERIFY2(
                screen.contains(window.frameGeometry()),
                qPrintable(
                    QStringLiteral("%1x%2").arg(window.frameGeometry().width()).arg(window.frameGeometry().height())));
        }
    }
};

QTEST_MAIN(TestWindowPlacement)
#include "test_window_placement.moc"
