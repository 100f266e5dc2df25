// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// A pupil without a mouse: Tab, the arrows, Home, End, Enter and Space only.
#include "main_window_fixture.h"

#include <QApplication>
#include <QPushButton>

class TestKeyboardPlay : public QObject {
    Q_OBJECT

    // The key goes where the focus is, as it does at a real keyboard.
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *target = QApplication::focusWidget();
        QVERIFY2(target != nullptr, "nothing has the focus");
        QTest::keyClick(target, Qt::Key(key), modifiers);
    }

    static QString focused()
    {
        QWidget *widget = QApplication::focusWidget();
        if (auto *block = qobject_cast<WordBlockLabel *>(widget))
            return block->text();
        if (auto *button = qobject_cast<QPushButton *>(widget))
            return button->text().remove(QLatin1Char('&'));
        return widget ? widget->objectName() : QStringLiteral("(rien)");
    }

    // Walks the grid with the right arrow up to the block `caption`; the
    // arrow must stay on blocks and find it within one round.
    static void goTo(const QString &caption)
    {
        for (int i = 0; i < FrmMain::BlockCount && focused() != caption; ++i) {
            press(Qt::Key_Right);
            QVERIFY2(qobject_cast<WordBlockLabel *>(QApplication::focusWidget()), qPrintable(focused()));
        }
        QCOMPARE(focused(), caption);
    }

    // Where Tab leads from the focus, `count` times: the focused widget after each.
    static QStringList tabRound(int count, int key = Qt::Key_Tab)
    {
        QStringList stops;
        for (int i = 0; i < count; ++i) {
            press(key);
            stops << focused();
        }
        return stops;
    }

    // The blocks showing a frame: only the focused one may, and it must.
    static QStringList framed(const MainWindow &w)
    {
        QStringList list;
        for (int i = 0; i < FrmMain::BlockCount; ++i)
            if (w.frm->Nombre(i)->showsFocusFrame())
                list << w.frm->Nombre(i)->text();
        return list;
    }

    // Pixels of the frame's colour down the block's left edge, as painted.
    static int framePixels(WordBlockLabel *block)
    {
        const QImage image = block->grab().toImage();
        const QColor background = block->palette().color(QPalette::Window);
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < 3; ++x)
                if (image.pixelColor(x, y) != background)
                    ++count;
        return count;
    }

    static void activate(MainWindow &w)
    {
        w.frm->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.frm));
    }

private Q_SLOTS:
    void initTestCase() { isolateSettings(); }
    void init() { clearSettings(); }

    void wholeChequeWithTheKeyboardAlone()
    {
        MainWindow w({{Keys::Son, QStringLiteral("1")}});
        activate(w);
        w.frm->Nouveau()->setFocus(Qt::TabFocusReason);

        // Before any cheque: the two buttons and nothing else.
        QCOMPARE(tabRound(4), QStringList({"Quitter", "Nouveau", "Quitter", "Nouveau"}));

        press(Qt::Key_Return);
        QCOMPARE(w.frm->QuitterTag(), QStringLiteral("Fin"));
        w.state.PhraseATrouver = QStringLiteral("quatre-vingt-deux francs");
        // The keyboard lands on the grid, on its first block, framed.
        QCOMPARE(focused(), QStringLiteral("un"));
        QCOMPARE(framed(w), QStringList {QStringLiteral("un")});

        // One wrong block, judged as a drop would be.
        goTo(QStringLiteral("trois"));
        press(Qt::Key_Space);
        QCOMPARE(w.frm->Message()->text(), QStringLiteral("Incorrect!"));
        QCOMPARE(w.state.ErreursCheque, 1);
        QCOMPARE(w.lastEvent(), QStringLiteral("trois"));
        QVERIFY(!w.lastRow().normal);
        QCOMPARE(w.frm->TexteResultat()->text(), QString());
        w.frm->Timer_Timer(1);

        for (const char *word : {"quatre", "vingt", "deux", "francs"}) {
            goTo(word);
            press(Qt::Key_Return);
            QCOMPARE(w.frm->Message()->text(), QStringLiteral("C'est exact!"));
            QVERIFY(w.frm->Timer(0)->running());
            w.frm->Timer_Timer(0);
        }
        QCOMPARE(w.frm->TexteResultat()->text(), QStringLiteral("quatre-vingt-deux francs"));
        QCOMPARE(w.state.ChequesRestants, w.state.NbCheques - 1);
        QCOMPARE(w.state.ErreursCheque, 1);
        QCOMPARE(w.services.sound.played.size(), 6);  // four right, one wrong, the cheque's end
        QCOMPARE(w.lastEvent(), QString::fromStdString(ChequeResultFor(1).historyRow));

        // Between cheques the ring is grid, "Nouveau", "Fin", and round again
        // to the block last chosen; Shift+Tab walks it backwards.
        QCOMPARE(tabRound(3), QStringList({"Nouveau", "Fin", "francs"}));
        QCOMPARE(tabRound(3, Qt::Key_Backtab), QStringList({"Fin", "Nouveau", "francs"}));
        QCOMPARE(framed(w), QStringList {QStringLiteral("francs")});
        QVERIFY2(framePixels(w.frm->Nombre(MainWindow::blockIndex(QStringLiteral("francs")))) > 10,
                 "the frame is not painted");
        press(Qt::Key_Tab);
        press(Qt::Key_Space);  // "Nouveau"
        QCOMPARE(w.state.ChequesRestants, w.state.NbCheques - 1);
        QVERIFY(w.state.ChequeEnCours);
        QCOMPARE(focused(), QStringLiteral("un"));
        QCOMPARE(framed(w), QStringList {QStringLiteral("un")});

        // During a cheque "Nouveau" is hidden: the grid and "Fin".
        QCOMPARE(tabRound(2), QStringList({"Fin", "un"}));
        press(Qt::Key_Tab);
        press(Qt::Key_Return);  // "Fin"
        QCOMPARE(w.frm->QuitterTag(), QStringLiteral("Quitter"));
        QVERIFY(!w.state.ChequeEnCours);
        QCOMPARE(tabRound(2), QStringList({"Nouveau", "Quitter"}));
        QCOMPARE(w.endedAtOnce, 0);
    }

    // Ctrl+N while "Nouveau" has the focus hides the button as well: the
    // keyboard lands on the blocks, never on "Fin", where Enter ends the session.
    void ctrlNOnTheFocusedNouveauGoesToTheBlocks()
    {
        MainWindow w;
        activate(w);
        w.frm->Nouveau()->setFocus(Qt::TabFocusReason);
        press(Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(w.frm->QuitterTag(), QStringLiteral("Fin"));
        QCOMPARE(focused(), QStringLiteral("un"));
        press(Qt::Key_Return);
        QCOMPARE(w.frm->QuitterTag(), QStringLiteral("Fin"));
    }

    // Inside the grid: along the rows and round, up and down the columns and
    // round, Home and End. The classic grid, row by row:
    //   un six onze seize soixante / deux sept douze vingt cent s /
    //   trois huit treize trente mille et / quatre neuf quatorze quarante million franc /
    //   cinq dix quinze cinquante milliard francs
    void arrowsInsideTheGrid_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        QTest::newRow("right along a row") << "un" << int(Qt::Key_Right) << "six";
        QTest::newRow("right from a row's end to the next row") << "soixante" << int(Qt::Key_Right) << "deux";
        QTest::newRow("right from the last block to the first") << "francs" << int(Qt::Key_Right) << "un";
        QTest::newRow("left from the first block to the last") << "un" << int(Qt::Key_Left) << "francs";
        QTest::newRow("left from a row's start to the row above") << "deux" << int(Qt::Key_Left) << "soixante";
        QTest::newRow("down a column") << "cent" << int(Qt::Key_Down) << "mille";
        QTest::newRow("down from the bottom row to the top") << "cinq" << int(Qt::Key_Down) << "un";
        QTest::newRow("up from the top row to the bottom") << "un" << int(Qt::Key_Up) << "cinq";
        QTest::newRow("up to the nearest block of a shorter row") << "s" << int(Qt::Key_Up) << "soixante";
        QTest::newRow("down in the last column") << "s" << int(Qt::Key_Down) << "et";
        QTest::newRow("home") << "quarante" << int(Qt::Key_Home) << "un";
        QTest::newRow("end") << "quarante" << int(Qt::Key_End) << "francs";
    }
    void arrowsInsideTheGrid()
    {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        MainWindow w;
        activate(w);
        w.newCheque(QStringLiteral("deux francs"));
        WordBlockLabel *start = w.frm->Nombre(w.shownBlock(from));
        start->setFocus(Qt::TabFocusReason);
        press(key);
        QCOMPARE(focused(), to);
        QCOMPARE(framed(w), QStringList {to});
        // The arrows only move: nothing was placed, nothing written.
        QCOMPARE(w.frm->TexteResultat()->text(), QString());
        QCOMPARE(w.state.ErreursCheque, 0);
        // The block reached is the grid's one Tab stop: away and back lands on it.
        QCOMPARE(tabRound(2), QStringList({"Fin", to}));
    }

    // Only the blocks of the cheque are walked: a style that hides some skips them.
    void arrowsSkipHiddenBlocks()
    {
        MainWindow w({{Keys::Monnaie, QStringLiteral("1")}});  // euros: "euro" and "euros" stand for the francs
        activate(w);
        w.newCheque();
        WordBlockLabel *first = w.frm->Nombre(w.shownBlock(QStringLiteral("un")));
        first->setFocus(Qt::TabFocusReason);
        QSet<QString> seen;
        for (int i = 0; i < FrmMain::BlockCount; ++i) {
            press(Qt::Key_Right);
            auto *block = qobject_cast<WordBlockLabel *>(QApplication::focusWidget());
            QVERIFY(block != nullptr);
            QVERIFY2(!block->isHidden(), qPrintable(block->text()));
            seen << block->text();
        }
        QVERIFY(!seen.contains(QStringLiteral("francs")));
        QVERIFY(seen.contains(QStringLiteral("euros")));
    }

    // A block chosen with the mouse shows no frame (it would read as a hint)
    // until the keyboard is used; then the frame is where the focus is.
    void frameFollowsTheKeyboard()
    {
        MainWindow w;
        activate(w);
        w.newCheque(QStringLiteral("deux francs"));
        WordBlockLabel *deux = w.frm->Nombre(w.shownBlock(QStringLiteral("deux")));
        QTest::mouseClick(deux, Qt::LeftButton);
        QCOMPARE(focused(), QStringLiteral("deux"));
        QVERIFY(framed(w).isEmpty());
        QCOMPARE(framePixels(deux), 0);
        press(Qt::Key_Right);
        QCOMPARE(framed(w), QStringList {QStringLiteral("sept")});
    }
};

QTEST_MAIN(TestKeyboardPlay)
#include "test_keyboard_play.moc"
