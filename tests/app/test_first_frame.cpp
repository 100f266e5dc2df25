// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// Start-up work that the first frame does not show waits for that frame, and
// still runs, once, when the window is never painted.
#include "first_frame.h"

#include <QVBoxLayout>
#include <QtTest>

namespace {
class CountingWidget : public QWidget {
public:
    using QWidget::QWidget;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};
}  // namespace

class TestFirstFrame : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void workWaitsForTheFirstPaint()
    {
        QWidget window;
        auto *child = new CountingWidget(&window);
        new QVBoxLayout(&window);
        window.layout()->addWidget(child);
        window.resize(200, 100);
        int runs = 0;
        int paintsSeenByWork = -1;
        afterFirstFrame(&window, [&] {
            ++runs;
            paintsSeenByWork = child->paints;
        });
        window.show();
        QVERIFY(QTest::qWaitFor([&] { return runs > 0; }, 5000));
        QVERIFY(paintsSeenByWork > 0);
        // Later frames do not run it again.
        window.repaint();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        QCOMPARE(runs, 1);
    }

    void aWindowNeverPaintedStillGetsItsWork()
    {
        QWidget window;  // never shown
        int runs = 0;
        afterFirstFrame(
            &window, [&] { ++runs; }, 0);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        QCOMPARE(runs, 1);
    }

    void theWorkGoesWithItsWindow()
    {
        int runs = 0;
        {
            QWidget window;
            afterFirstFrame(
                &window, [&] { ++runs; }, 0);
        }
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        QCOMPARE(runs, 0);
    }
};

QTEST_MAIN(TestFirstFrame)
#include "test_first_frame.moc"
