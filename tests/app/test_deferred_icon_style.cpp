// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// The program's style puts off reading the menu bar's overflow icon; once
// drawn, every icon is the one the style it wraps would have given.
#include "deferred_icon_style.h"

#include <QApplication>
#include <QMenuBar>
#include <QStyleFactory>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {
QImage pixelsOf(const QIcon &icon) { return icon.pixmap(QSize(16, 16)).toImage(); }
}  // namespace

class TestDeferredIconStyle : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void iconsAreTheWrappedStyles()
    {
        const QString kind = QApplication::style()->name();
        const std::unique_ptr<QStyle> plain(QStyleFactory::create(kind));
        auto *style = new DeferredIconStyle;
        QApplication::setStyle(style);
        QCOMPARE(style->baseStyle()->name(), kind);

        QMenuBar bar;
        bar.addMenu(QStringLiteral("&Fichier"));
        auto *overflow = bar.findChild<QToolButton *>();
        QVERIFY(overflow);
        QVERIFY(!overflow->icon().isNull());
        const QImage expected = pixelsOf(plain->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton));
        QVERIFY(!expected.isNull());
        QCOMPARE(pixelsOf(overflow->icon()), expected);
        // A copy made before the first drawing draws the same.
        const QIcon copy = QApplication::style()->standardIcon(QStyle::SP_ToolBarVerticalExtensionButton);
        const QIcon copied = copy;
        QCOMPARE(pixelsOf(copied), pixelsOf(plain->standardIcon(QStyle::SP_ToolBarVerticalExtensionButton)));

        // The others come straight from the style.
        for (const auto which : {QStyle::SP_MessageBoxWarning, QStyle::SP_DialogOkButton, QStyle::SP_ArrowUp})
            QCOMPARE(pixelsOf(QApplication::style()->standardIcon(which)), pixelsOf(plain->standardIcon(which)));
    }
};

QTEST_MAIN(TestDeferredIconStyle)
#include "test_deferred_icon_style.moc"
