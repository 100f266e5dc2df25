// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// Every text of the windows reads against what is drawn behind it: 4.5:1 in
// the default look, 7:1 in high contrast, measured on the drawn pixels.
#include "cheque_rules.h"
#include "frm_main.h"
#include "frm_progression.h"
#include "look.h"
#include "program_windows.h"
#include "settings_keys.h"
#include "test_support.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QtTest>

#include <functional>
#include <memory>

namespace {
struct Reading {
    QString where;
    QColor ink;
    QColor background;
    double ratio = 0;
};

// Takes the text away from a widget that shows one; gives back what puts it
// back, or nothing for a widget without a text of its own.
std::function<void()> takeTextAway(QWidget *w)
{
    if (auto *label = qobject_cast<QLabel *>(w); label && !label->text().isEmpty() && label->pixmap().isNull()) {
        const QString text = label->text();
        label->setText(QString());
        return [label, text] { label->setText(text); };
    }
    if (auto *button = qobject_cast<QAbstractButton *>(w); button && !button->text().isEmpty()) {
        const QString text = button->text();
        button->setText(QString());
        return [button, text] { button->setText(text); };
    }
    if (auto *group = qobject_cast<QGroupBox *>(w); group && !group->title().isEmpty()) {
        const QString title = group->title();
        group->setTitle(QString());
        return [group, title] { group->setTitle(title); };
    }
    if (auto *combo = qobject_cast<QComboBox *>(w); combo && !combo->currentText().isEmpty()) {
        const int index = combo->currentIndex();
        const QString text = combo->currentText();
        const QSignalBlocker quiet(combo);
        combo->setItemText(index, QString());
        return [combo, index, text] {
            const QSignalBlocker quiet(combo);
            combo->setItemText(index, text);
        };
    }
    return {};
}

// The window drawn with the widget's text and without it: the pixels that
// change are the text's. Its background is the colour found most under them
// once the text is gone, its ink the changed pixel that stands out most.
std::optional<Reading> measure(QWidget *window, QWidget *w)
{
    const QImage with = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const std::function<void()> putBack = takeTextAway(w);
    if (!putBack)
        return std::nullopt;
    const QImage without = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    putBack();
    const qreal ratio = with.devicePixelRatio();
    const QRect area = QRect((w->mapTo(window, QPoint(0, 0)) * ratio), w->size() * ratio) & with.rect();
    QHash<QRgb, int> under;
    QList<QPoint> changed;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y)) {
                changed << QPoint(x, y);
                ++under[without.pixel(x, y)];
            }
    if (changed.isEmpty())
        return std::nullopt;
    Reading reading;
    reading.where = window->objectName() + QLatin1Char('/') + w->objectName();
    int most = 0;
    for (auto it = under.cbegin(); it != under.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            reading.background = QColor(it.key());
        }
    for (const QPoint &p : changed) {
        const QColor ink(with.pixel(p));
        const double r = contrastRatio(ink, reading.background);
        if (r > reading.ratio) {
            reading.ratio = r;
            reading.ink = ink;
        }
    }
    return reading;
}

// The words printed in the cheque's picture, where the picture puts them:
// the ink is the pixel of the word's box that stands out most from the colour
// found most in it, the paper.
QList<Reading> pictureWords(QWidget *picture)
{
    const QImage drawn = picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = drawn.devicePixelRatio();
    const struct {
        const char *words;
        QRect box;
    } printed[] = {{"PAYEZ CONTRE CE CHEQUE", QRect(137, 242, 110, 9)},
                   {"BPF", QRect(411, 244, 17, 9)},
                   {"A L'ORDRE DE", QRect(137, 294, 57, 9)},
                   {"A", QRect(137, 328, 8, 9)},
                   {"LE", QRect(309, 328, 12, 9)},
                   {"SIGNATURE", QRect(441, 328, 46, 9)},
                   {"Banque Pecunette", QRect(284, 383, 54, 9)}};
    QList<Reading> found;
    for (const auto &word : printed) {
        const QRect box(word.box.topLeft() * ratio, word.box.size() * ratio);
        QHash<QRgb, int> count;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                ++count[drawn.pixel(x, y)];
        Reading reading;
        reading.where = QStringLiteral("picture/") + QString::fromUtf8(word.words);
        int most = 0;
        for (auto it = count.cbegin(); it != count.cend(); ++it)
            if (it.value() > most) {
                most = it.value();
                reading.background = QColor(it.key());
            }
        for (auto it = count.cbegin(); it != count.cend(); ++it)
            if (const double r = contrastRatio(QColor(it.key()), reading.background); r > reading.ratio) {
                reading.ratio = r;
                reading.ink = QColor(it.key());
            }
        found << reading;
    }
    return found;
}

// Every text of the window that is shown.
QList<Reading> readings(QWidget *window)
{
    QList<Reading> found;
    QCoreApplication::processEvents();
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->isWindow() || !w->isVisibleTo(window) || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        if (std::optional<Reading> r = measure(window, w))
            found << *r;
    }
    return found;
}

QStringList below(const QList<Reading> &found, double wanted)
{
    QStringList faults;
    for (const Reading &r : found)
        if (r.ratio < wanted)
            faults << QStringLiteral("%1: %2 on %3 is %4:1")
                          .arg(r.where, r.ink.name(), r.background.name())
                          .arg(r.ratio, 0, 'f', 2);
    return faults;
}

struct Fixture {
    ExerciseState state;
    TestServices services;
    std::unique_ptr<ProgramWindows> windows;
    FrmMain *main = nullptr;

    explicit Fixture(bool highContrast)
    {
        services.settings.Write(Keys::AppPecunette, Keys::SectionDemarrage, Keys::ContrasteEleve,
                                highContrast ? QStringLiteral("1") : QStringLiteral("0"));
        windows = std::make_unique<ProgramWindows>(state, services.services);
        main = &windows->main();
        main->endProgramAtOnce = [] {};
        main->seedRandom(20261211);
        main->show();
    }
    ~Fixture()
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->parentWidget() == nullptr && window != main &&
                window != static_cast<QWidget *>(&windows->progression()))
                delete window;
        main->hide();
        applyLook(false);
    }

    // The main window in each of its moments, and the texts shown in each.
    QList<Reading> mainWindowTexts()
    {
        QList<Reading> found;
        auto take = [&](const QString &moment) {
            for (Reading r : readings(main)) {
                r.where = moment + QStringLiteral(": ") + r.where;
                found << r;
            }
        };
        // Before the first cheque, with the invitation to begin.
        main->DebutMsg()->setVisible(true);
        take(QStringLiteral("début"));
        main->DebutMsg()->setVisible(false);
        // A cheque under way: the words not yet asked for, a word placed.
        main->Nouveau_Click();
        take(QStringLiteral("chèque"));
        const QString first =
            QString::fromStdString(NextHintWord(state.PhraseATrouver.toStdString(), std::string(), main->monnaie()));
        for (int i = 0; i < FrmMain::BlockCount; ++i)
            if (main->Nombre(i)->isVisible() && main->Nombre(i)->text() == first) {
                main->TexteResultat_DragDrop(i);
                break;
            }
        // The hint, then the end-of-cheque line.
        for (int tick = 0; tick < 10; ++tick)
            main->Timer_Timer(2);
        take(QStringLiteral("indice"));
        main->Texte()->setText(QStringLiteral("Tu as fait 2 erreurs sur ce chèque."));
        main->Texte()->setVisible(true);
        take(QStringLiteral("fin"));
        return found;
    }

    // Each dialog the menus open, with the texts it shows.
    QList<Reading> dialogTexts()
    {
        QList<Reading> found;
        for (const char *command :
             {"mnuFileProperties", "mnuEleve", "mnuLibelles", "mnuHelpAbout", "mnuProgression", "mnuImprimer"}) {
            main->menuAction(QString::fromLatin1(command))->trigger();
            QCoreApplication::processEvents();
            for (QWidget *window : QApplication::topLevelWidgets())
                if (window != main && window->isVisible() && !qobject_cast<QMenu *>(window))
                    found << readings(window);
        }
        return found;
    }
};
}  // namespace

class TestContrast : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateSettings(); }
    void init() { clearSettings(); }

    // The formula itself, on the pairs everyone quotes.
    void ratios_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("same colour") << QColor(120, 30, 200) << QColor(120, 30, 200) << 1.0;
        QTest::newRow("grey 767676 on white") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
        QTest::newRow("pure red on white") << QColor(Qt::red) << QColor(Qt::white) << 4.0;
        QTest::newRow("order does not matter") << QColor(Qt::white) << QColor(0, 0, 255) << 8.59;
    }
    void ratios()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        QVERIFY2(qAbs(contrastRatio(a, b) - ratio) < 0.01, qPrintable(QString::number(contrastRatio(a, b))));
    }

    // Darkened just enough on light backgrounds, lightened on dark ones, and
    // a colour that reads already is kept.
    void reachingAContrast()
    {
        const QColor orange(255, 128, 0);
        for (const QColor &background :
             {QColor(Qt::white), QColor(255, 246, 226), QColor(Qt::black), QColor(60, 60, 60)})
            for (const double wanted : {NormalContrast, HighContrast}) {
                const QColor got = withContrast(orange, background, wanted);
                QVERIFY(contrastRatio(got, background) >= wanted);
                QVERIFY(contrastRatio(withContrast(got, background, wanted), background) < wanted + 1.0 ||
                        got == orange);
            }
        QCOMPARE(withContrast(QColor(128, 0, 0), Qt::white, NormalContrast), QColor(128, 0, 0));
    }

    // The desktop's palette counts as high contrast only when plain black or
    // white with texts at 7:1: ordinary light and dark themes do not.
    void highContrastDesktops_data()
    {
        QTest::addColumn<QColor>("window");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<bool>("high");
        QTest::newRow("Fusion") << QColor(0xef, 0xef, 0xef) << QColor(Qt::black) << false;
        QTest::newRow("Adwaita") << QColor(0xf6, 0xf5, 0xf4) << QColor(0x2e, 0x34, 0x36) << false;
        QTest::newRow("Breeze dark") << QColor(0x31, 0x36, 0x3b) << QColor(0xfc, 0xfc, 0xfc) << false;
        QTest::newRow("high contrast, light") << QColor(Qt::white) << QColor(Qt::black) << true;
        QTest::newRow("high contrast, dark") << QColor(Qt::black) << QColor(Qt::white) << true;
        QTest::newRow("white with a pale text") << QColor(Qt::white) << QColor(150, 150, 150) << false;
    }
    void highContrastDesktops()
    {
        QFETCH(QColor, window);
        QFETCH(QColor, text);
        QFETCH(bool, high);
        QPalette p(text, window, window, window, window, text, window);
        p.setColor(QPalette::Text, text);
        p.setColor(QPalette::Base, window);
        QCOMPARE(isHighContrastPalette(p), high);
    }

    // "Contraste élevé": "1" is on; anything else, hand-written or broken, is off.
    void storedSetting_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("on");
        QTest::newRow("absent") << QString() << false;
        QTest::newRow("off") << "0" << false;
        QTest::newRow("on") << "1" << true;
        QTest::newRow("on with blanks") << " 1 " << true;
        QTest::newRow("beyond the list") << "2" << false;
        QTest::newRow("words") << "oui" << false;
        QTest::newRow("negative") << "-1" << false;
    }
    void storedSetting()
    {
        QFETCH(QString, stored);
        QFETCH(bool, on);
        TestServices services;
        if (!stored.isNull())
            services.settings.Write(Keys::AppPecunette, Keys::SectionDemarrage, Keys::ContrasteEleve, stored);
        QCOMPARE(storedHighContrast(services.settings), on);
    }

    void everyText_data()
    {
        QTest::addColumn<bool>("highContrast");
        QTest::addColumn<double>("wanted");
        QTest::newRow("default look") << false << NormalContrast;
        QTest::newRow("high contrast") << true << HighContrast;
    }
    void everyText()
    {
        QFETCH(bool, highContrast);
        QFETCH(double, wanted);
        Fixture f(highContrast);
        QCOMPARE(highContrastLook(), highContrast);
        const QList<Reading> main = f.mainWindowTexts();
        const QList<Reading> dialogs = f.dialogTexts();
        // Enough texts were found to mean something: the bubble, the blocks,
        // the cheque's lines, the status bar, and the dialogs' captions.
        QStringList seen;
        for (const Reading &r : main + dialogs)
            seen << r.where;
        for (const char *expected :
             {"chèque: frmMain/Message", "chèque: frmMain/Consigne", "indice: frmMain/TexteResultat",
              "chèque: frmMain/OrdreDe", "fin: frmMain/Texte", "début: frmMain/DebutMsg",
              "chèque: frmMain/sbStatusBar.Panel2", "frmParam/Label1", "frmParam/cmdOK"})
            QVERIFY2(seen.contains(QString::fromUtf8(expected)), expected);
        // What the style draws from the palette alone: menus, selections, tips, links.
        QList<Reading> palette;
        const std::pair<QPalette::ColorRole, QPalette::ColorRole> pairs[] = {
            {QPalette::WindowText, QPalette::Window},
            {QPalette::Text, QPalette::Base},
            {QPalette::ButtonText, QPalette::Button},
            {QPalette::HighlightedText, QPalette::Highlight},
            {QPalette::PlaceholderText, QPalette::Base},
            {QPalette::ToolTipText, QPalette::ToolTipBase},
            {QPalette::Link, QPalette::Base}};
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            for (const auto &[text, background] : pairs) {
                const QColor ink = QApplication::palette().color(group, text);
                const QColor back = QApplication::palette().color(group, background);
                palette << Reading {QStringLiteral("palette %1/%2/%3").arg(group).arg(text).arg(background), ink, back,
                                    contrastRatio(ink, back)};
            }
        const QList<Reading> picture = pictureWords(f.main->findChild<QWidget *>(QStringLiteral("Fond")));
        const QStringList faults =
            below(main, wanted) + below(dialogs, wanted) + below(palette, wanted) + below(picture, wanted);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The words not yet asked for and the hint, each in its own ink.
    void blocksInEveryInk()
    {
        for (const bool high : {false, true}) {
            clearSettings();
            Fixture f(high);
            f.main->Nouveau_Click();
            WordBlockLabel *greyed = f.main->Nombre(1);
            const std::optional<Reading> grey = measure(f.main, greyed);
            QVERIFY(grey);
            for (int tick = 0; tick < 10; ++tick)
                f.main->Timer_Timer(2);
            WordBlockLabel *hinted = nullptr;
            for (int i = 0; i < FrmMain::BlockCount; ++i)
                if (f.main->Nombre(i)->isVisible() && f.main->Nombre(i)->textColor() == textColours().blockHint)
                    hinted = f.main->Nombre(i);
            QVERIFY(hinted);
            const std::optional<Reading> hint = measure(f.main, hinted);
            QVERIFY(hint);
            const double wanted = high ? HighContrast : NormalContrast;
            QVERIFY2(grey->ratio >= wanted, qPrintable(QString::number(grey->ratio)));
            QVERIFY2(hint->ratio >= wanted, qPrintable(QString::number(hint->ratio)));
        }
    }

    // The keyboard's frame on a block: two dotted pixels in the usual look,
    // three solid ones in high contrast, in a colour that reads on the yellow.
    void focusFrame()
    {
        for (const bool high : {false, true}) {
            clearSettings();
            Fixture f(high);
            f.main->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(f.main));
            f.main->Nouveau_Click();
            // The grid is one Tab stop: the keyboard lands on the block it keeps as its stop.
            f.main->Nombre(1)->setFocus(Qt::TabFocusReason);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
            auto *block = qobject_cast<WordBlockLabel *>(QApplication::focusWidget());
            QVERIFY(block);
            QVERIFY(block->showsFocusFrame());
            const QImage drawn = block->grab().toImage().convertToFormat(QImage::Format_RGB32);
            if (const QString dir = qEnvironmentVariable("PECUNETTE_GRAB_DIR"); !dir.isEmpty())
                f.main->grab().save(dir +
                                    (high ? QStringLiteral("/cadre-contraste.png") : QStringLiteral("/cadre.png")));
            const QColor yellow = textColours().blockBackground;
            auto framed = [&](int x) {
                int inked = 0;
                for (int y = 3; y < drawn.height() - 3; ++y)  // the sides, below and above the top and bottom lines
                    inked +=
                        QColor(drawn.pixel(x, y)) != yellow && QColor(drawn.pixel(x, y)) != QColor(Qt::white) ? 1 : 0;
                return inked;
            };
            const int height = drawn.height() - 6;
            if (high) {
                for (int x = 0; x < 3; ++x)
                    QVERIFY2(framed(x) == height,
                             qPrintable(QStringLiteral("column %1: %2 of %3").arg(x).arg(framed(x)).arg(height)));
            } else {
                QVERIFY(framed(0) > 0 && framed(0) < height);  // dotted
                QCOMPARE(framed(2), 0);
            }
            QVERIFY(contrastRatio(textColours().focusFrame, yellow) >= (high ? HighContrast : NormalContrast));
        }
    }

    // Switching the setting in the parameters recolours the open main window
    // at once, and back.
    void switchingRecoloursAtOnce()
    {
        Fixture f(false);
        f.main->Nouveau_Click();
        const QColor before = f.main->Consigne()->textColor();
        applyLook(true);
        QCOMPARE(f.main->Consigne()->textColor(), textColours().instruction);
        QVERIFY(f.main->Consigne()->textColor() != before);
        QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(Qt::white));
        applyLook(false);
        QCOMPARE(f.main->Consigne()->textColor(), before);
    }
};

QTEST_MAIN(TestContrast)
#include "test_contrast.moc"
