// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// A label keeps the size it found for its text until the text, the font, the
// box or the wrapping change: after any of them, it draws at the size a label
// made afresh with the same settings finds.
#include "cheque_widgets.h"

#include <QtTest>

#include <functional>

namespace {
struct Settings {
    QString text = QStringLiteral("quatre");
    qreal points = 12;
    bool bold = false;
    QSize size {60, 20};
    bool wrap = false;
};

void apply(FitLabel &label, const Settings &s)
{
    label.setText(s.text);
    label.setFontSize(s.points);
    label.setBold(s.bold);
    label.resize(s.size);
    label.setWordWrap(s.wrap);
}
}  // namespace

class TestFitLabel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void followsEveryChangeThatMatters()
    {
        FitLabel kept;
        Settings s;
        apply(kept, s);
        const qreal designed = kept.drawnPointSize();
        QCOMPARE(designed, 12.0);
        const std::pair<const char *, std::function<void(Settings &)>> steps[] = {
            {"longer text", [](Settings &t) { t.text = QStringLiteral("quatre-vingt-dix-sept"); }},
            {"shorter text again", [](Settings &t) { t.text = QStringLiteral("six"); }},
            {"bigger font", [](Settings &t) { t.points = 22; }},
            {"bold", [](Settings &t) { t.bold = true; }},
            {"narrower box",
             [](Settings &t) {
                 t.size = {20, 20};
             }},
            {"wider box",
             [](Settings &t) {
                 t.size = {200, 40};
             }},
            {"two words wrapped in a tall box",
             [](Settings &t) {
                 t.text = QStringLiteral("soixante dix");
                 t.size = {70, 60};
                 t.wrap = true;
             }},
            {"no longer wrapped", [](Settings &t) { t.wrap = false; }},
        };
        for (const auto &[name, change] : steps) {
            change(s);
            apply(kept, s);
            FitLabel fresh;
            apply(fresh, s);
            QVERIFY2(qFuzzyCompare(kept.drawnPointSize(), fresh.drawnPointSize()), name);
            // A paint between two reads changes nothing.
            QVERIFY(!kept.grab().isNull());
            QVERIFY2(qFuzzyCompare(kept.drawnPointSize(), fresh.drawnPointSize()), name);
        }
    }
};

QTEST_MAIN(TestFitLabel)
#include "test_fit_label.moc"
