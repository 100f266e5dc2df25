// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// The font configuration read early on a second core is the one Qt's font
// database finds: Qt reaches the program's FcInit, which waits for it.
#include "font_warmup.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QtTest>

#include <fontconfig/fontconfig.h>

#include <dlfcn.h>

class TestFontWarmup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void qtWaitsForTheReadingUnderWay()
    {
        // The stand-in is the FcInit every library of the program calls.
        QCOMPARE(dlsym(RTLD_DEFAULT, "FcInit"), reinterpret_cast<void *>(&FcInit));
        QVERIFY(dlsym(RTLD_NEXT, "FcInit") != reinterpret_cast<void *>(&FcInit));

        FontConfigWarmUp warmUp;
        // Asked at once, while the reading may still be under way.
        QVERIFY(QFontDatabase::families().contains(QStringLiteral("Liberation Sans")));
        QVERIFY(QFontMetrics(QFont(QStringLiteral("Liberation Sans"), 12)).height() > 10);
        QCOMPARE(FcInit(), FcTrue);
        QVERIFY(FcConfigGetCurrent() != nullptr);
        warmUp.wait();
    }
};

QTEST_MAIN(TestFontWarmup)
#include "test_font_warmup.moc"
