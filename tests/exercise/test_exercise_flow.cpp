// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// Cheques from start to mark, driven through the real window: clicks, drops
// on the wording line, timer ticks, the fake clock and answered prompts.
#include "main_window_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QWindow>

#include "montant_en_lettres.h"

namespace {
// The resting colour of every shown block while no hint is lit. Tests compare it as an exact RGB
// value, so changing the blocks' colour in the window means changing it here too.
const QColor Grey(80, 80, 80);  // dark enough to read on the yellow blocks
// The colour the hint gives to exactly one block. hintWord counts the blocks equal to this value,
// so any other shade of blue in the window would make that count 0.
const QColor Blue(0, 0, 255);
}  // namespace

// QTest runs each private slot as its own test, each building a fresh MainWindow fixture. Data
// functions named with _data feed one run per row. Timers are never left to fire: tests call
// Timer_Timer by hand, so each tick happens exactly where the test puts it.
class TestExerciseFlow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QTest calls this once, before the first test. init, below, runs before every test function
    // and every data row.
    void initTestCase() { isolateSettings(); }
    // Runs before each test and each data row, so settings written by one test, such as Monnaie in
    // euros or Temporisation in hintDelayChangedDuringTheCheque, are cleared again before the
    // next.
    void init() { clearSettings(); }

    // --- A new cheque ---

    void newChequeFillsTheCheque()
    {
        // No settings are passed, so the checks below pin the defaults: francs, payee Tibaldor,
        // city Sorbelin, amounts from 1 to 9 and a hint timer of 30000 ms.
        MainWindow w;
        w.frm->Nouveau_Click();
        FrmMain &f = *w.frm;
        const QString somme = f.Somme()->text();
        QVERIFY(somme.endsWith(QStringLiteral(" Frs")));
        // chopped(4) removes the four characters of " Frs", so "7 Frs" gives 7. Text that is not a
        // number gives 0, which the range check then refuses.
        const int amount = somme.chopped(4).toInt();
        QVERIFY(amount >= 1 && amount <= 9);
        // The expected wording comes from the same MontantEnLettres function, so this checks that
        // the window uses it for the amount shown, not how it spells numbers.
        QCOMPARE(w.state.PhraseATrouver, QString::fromStdString(MontantEnLettres(amount)));
        QCOMPARE(f.Message()->text(), QStringLiteral("Fais un chèque de\n") + somme + QStringLiteral(" francs"));
        // The bubble's place and size tell the kinds of sentence apart. The opening sentence sits
        // at y 22 in 18 points. Replies to drops use y 30 in 22 points, the hint y 22 in 15
        // points, and a flawless end y 20.
        QCOMPARE(f.Message()->y(), 22);
        QCOMPARE(f.Message()->fontSize(), 18.0);
        QCOMPARE(f.OrdreDe()->text(), QStringLiteral("Tibaldor"));
        QCOMPARE(f.Ville()->text(), QStringLiteral("Sorbelin"));
        QVERIFY(f.TexteResultat()->text().isEmpty());
        // Timer 2 is the hint timer. Its 30000 ms interval is the unit hintDelay counts in: one
        // tick for 30 s, four ticks for 120 s.
        QCOMPARE(f.Timer(2)->Interval(), 30000);
        QVERIFY(f.Timer(2)->running());
        // Timers 0 and 1 are the one-second follow-ups to a right and a wrong drop. Neither may
        // run before the first drop.
        QVERIFY(!f.Timer(0)->running() && !f.Timer(1)->running());
        // The loops hard-code 29 blocks, indexes 0 to 28. euros reads index 26 as the plural
        // currency and 28 as the singular.
        for (int i = 0; i < 29; ++i) {
            QVERIFY(f.Nombre(i)->isVisible());
            QCOMPARE(f.Nombre(i)->textColor(), Grey);
            QVERIFY(!f.Nombre(i)->font().bold());
        }
        QCOMPARE(f.Quitter()->text(), QStringLiteral("Fin"));
        QCOMPARE(f.QuitterTag(), QStringLiteral("Fin"));
        QVERIFY(f.Consigne()->isVisible());
        QVERIFY(f.Somme()->isVisible());
        QVERIFY(!f.Nouveau()->isVisible());
        QVERIFY(!f.Texte()->isVisible());
        // The cheque's start must be the third row, and the last one, with a zero duration,
        // because nothing has happened since it began.
        QCOMPARE(w.rows(), 3);
        QCOMPARE(w.lastEvent(), QStringLiteral("Début de l'exercice : ") + w.state.PhraseATrouver);
        QCOMPARE(w.lastRow().duration, QStringLiteral("00:00:00"));
        QVERIFY(w.lastRow().normal);
        // The start time is taken from the fake clock. That is what lets every other test advance
        // it and predict each duration exactly.
        QCOMPARE(w.state.HeureDebut.wall, w.services.clock.current);
    }

    void euros()
    {
        // Temporisation is passed only so the fixture stores a value. This test checks the
        // currency, not the hint.
        MainWindow w({{Keys::Temporisation, QStringLiteral("0")}});
        w.newCheque();
        // Monnaie is not stored yet, so the first cheque is in francs.
        QVERIFY(w.frm->Somme()->text().endsWith(QStringLiteral(" Frs")));
        // The choice applies from the next cheque.
        w.services.settings.Write(Keys::AppPecunette, Keys::SectionDemarrage, Keys::Monnaie, QStringLiteral("1"));
        // Writing the setting does not relabel the blocks on screen. Block 26 stays "francs" until
        // a new cheque reads the setting again.
        QCOMPARE(w.frm->Nombre(26)->text(), QStringLiteral("francs"));
        w.frm->mnuNouveau_Click();
        FrmMain &f = *w.frm;
        const QString somme = f.Somme()->text();
        QVERIFY2(somme.endsWith(QStringLiteral(" €")), qPrintable(somme));
        // Unlike the francs sentence, which appends " francs", the euro sentence ends with the
        // amount and its € sign.
        QCOMPARE(f.Message()->text(), QStringLiteral("Fais un chèque de\n") + somme);
        // chopped(2) removes the space and the € sign, so "5 €" gives 5, spelled with
        // Monnaie::Euro.
        QCOMPARE(w.state.PhraseATrouver,
                 QString::fromStdString(MontantEnLettres(somme.chopped(2).toInt(), Monnaie::Euro)));
        QCOMPARE(f.Nombre(26)->text(), QStringLiteral("euros"));
        QCOMPARE(f.Nombre(28)->text(), QStringLiteral("euro"));
        // The accessible name follows the caption, so a screen reader hears "euro" and not the
        // francs label the block had before.
        QCOMPARE(f.Nombre(28)->accessibleName(), QStringLiteral("euro"));
        // The wording is set straight on the state so the drops are known in advance. deux, euro,
        // then s gives "deux euros": the s block joins the word before it without a space.
        w.state.PhraseATrouver = QStringLiteral("deux euros");
        w.drop(QStringLiteral("deux"));
        w.drop(QStringLiteral("euro"));
        w.drop(QStringLiteral("s"));
        QCOMPARE(f.TexteResultat()->text(), QStringLiteral("deux euros"));
        // A tick of timer 0 is the check after a drop. With the wording complete, it writes the
        // no-error row.
        f.Timer_Timer(0);
        QCOMPARE(w.lastEvent(), QStringLiteral("L'élève n'a fait aucune erreur."));
        // Back to francs for the next cheque; an unknown value reads as francs.
        w.services.settings.Write(Keys::AppPecunette, Keys::SectionDemarrage, Keys::Monnaie, QStringLiteral("dollars"));
        // Nouveau_Click reads Monnaie again. "dollars" is neither known value, so the cheque falls
        // back to francs and block 26 is relabelled.
        f.Nouveau_Click();
        QVERIFY(f.Somme()->text().endsWith(QStringLiteral(" Frs")));
        QCOMPARE(f.Nombre(26)->text(), QStringLiteral("francs"));
    }

    void labelsAreReadAfreshForEachCheque()
    {
        MainWindow w;
        w.frm->Nouveau_Click();
        // The payee is stored with spaces around it. The check after the menu's new cheque shows
        // it displayed exactly as stored, not trimmed.
        w.services.settings.Write(Keys::AppPecunette, Keys::SectionDemarrage, Keys::Ordre,
                                  QStringLiteral("  Mme Roux "));
        // An empty city stays empty on the next cheque rather than falling back to Sorbelin.
        w.services.settings.Write(Keys::AppPecunette, Keys::SectionDemarrage, Keys::Ville, QString());
        QCOMPARE(w.frm->OrdreDe()->text(), QStringLiteral("Tibaldor"));  // the cheque on screen keeps its labels
        // The menu's new cheque is what reads the labels again.
        w.frm->mnuNouveau_Click();
        QCOMPARE(w.frm->OrdreDe()->text(), QStringLiteral("  Mme Roux "));
        QCOMPARE(w.frm->Ville()->text(), QString());
    }

    void countersOfAnAbandonedCheque()
    {
        MainWindow w;
        // deux is right and mille is wrong for "deux francs", giving one right and one wrong drop
        // before the cheque is left.
        w.newCheque(QStringLiteral("deux francs"));
        w.drop(QStringLiteral("deux"));
        w.drop(QStringLiteral("mille"));
        w.services.clock.advance(40);
        w.frm->Timer_Timer(2);  // a hint tick left over counts on the old cheque only
        // ErreursSerie is still 0 while the cheque runs. A cheque's errors join the series only
        // when it ends or, as below, is abandoned.
        QCOMPARE(w.state.ErreursCheque, 1);
        QCOMPARE(w.state.MotsJustes, 1.0);
        QCOMPARE(w.state.ErreursSerie, 0);
        const int rows = w.rows();
        // Starting over mid-cheque has several effects. It writes a red "Chèque abandonné" row at
        // the index rows had. It zeroes the cheque's errors and hint ticks and rearms the 30000 ms
        // hint. ChequesRestants stays at 5, so the abandoned cheque does not use up one of the
        // series.
        w.frm->mnuNouveau_Click();
        QCOMPARE(w.state.ErreursCheque, 0);
        QCOMPARE(w.state.TicksAttente, 0);
        QCOMPARE(w.state.MotsJustes, 1.0);  // right drops stay counted in the series
        QCOMPARE(w.state.ErreursSerie, 1);  // and so do its errors, or starting again would lift the mark
        QCOMPARE(w.state.ChequesRestants, 5);
        QCOMPARE(w.event(rows), QStringLiteral("Chèque abandonné"));
        QVERIFY(!w.row(rows).normal);
        QVERIFY(w.frm->TexteResultat()->text().isEmpty());
        QCOMPARE(w.frm->Timer(2)->Interval(), 30000);
    }

    // --- Drops ---

    void workedExamples_data()
    {
        // expected is the wording to reach, blocks the blocks dropped in order, and wordings the
        // amount line after each drop. The two lists line up by index.
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("blocks");
        QTest::addColumn<QStringList>("wordings");

        // The program writes the hyphens, not the pupil. quatre-vingt-dix takes three number
        // blocks plus francs, and the line keeps a trailing hyphen until the next word comes.
        QTest::newRow("quatre-vingt-dix")
            << "quatre-vingt-dix francs" << QStringList {"quatre", "vingt", "dix", "francs"}
            << QStringList {"quatre-", "quatre-vingt-", "quatre-vingt-dix", "quatre-vingt-dix francs"};
        // s is a block of its own: "cent" becomes "cents" and "franc" becomes "francs". Each s
        // counts as a right drop, so MotsJustes reaches 5 here.
        QTest::newRow("deux cents, franc then s")
            << "deux cents francs" << QStringList {"deux", "cent", "s", "franc", "s"}
            << QStringList {"deux", "deux cent", "deux cents", "deux cents franc", "deux cents francs"};
        // A final s after vingt drops the written hyphen before it: "quatre-" then "quatre-vingt",
        // then "quatre-vingts".
        QTest::newRow("quatre-vingts") << "quatre-vingts francs" << QStringList {"quatre", "vingt", "s", "francs"}
                                       << QStringList {"quatre-", "quatre-vingt", "quatre-vingts",
                                                       "quatre-vingts francs"};
        QTest::newRow("dix-sept") << "dix-sept francs" << QStringList {"dix", "sept", "francs"}
                                  << QStringList {"dix-", "dix-sept", "dix-sept francs"};
        // "et" is joined by spaces, not hyphens, so the line never shows a hyphen in this row.
        QTest::newRow("vingt et un") << "vingt et un francs" << QStringList {"vingt", "et", "un", "francs"}
                                     << QStringList {"vingt", "vingt et", "vingt et un", "vingt et un francs"};
    }
    void workedExamples()
    {
        QFETCH(QString, expected);
        QFETCH(QStringList, blocks);
        QFETCH(QStringList, wordings);
        MainWindow w;
        w.newCheque(expected);
        for (int i = 0; i < blocks.size(); ++i) {
            const int rowsBefore = w.rows();
            w.drop(blocks.at(i));
            QCOMPARE(w.frm->TexteResultat()->text(), wordings.at(i));
            // The row count grows by one per drop, never by two, even when the line gains a
            // hyphen.
            QCOMPARE(w.rows(), rowsBefore + 1);  // one row per drop, none for the written hyphen
            QVERIFY(w.lastRow().normal);
            // The row keeps the candidate without the hyphen the line shows, so "quatre" is a
            // prefix of "quatre-".
            QVERIFY(wordings.at(i).startsWith(w.lastEvent()));
            // Each right drop adds 1.0 to MotsJustes, so after drop i, counting from 0, it holds i
            // + 1. For quatre-vingt-dix it ends at 4.0.
            QCOMPARE(w.state.MotsJustes, double(i + 1));
        }
        QCOMPARE(w.state.ErreursCheque, 0);
    }

    void rightDrop()
    {
        // Son set to 1 turns sound on. soundOffPlaysNothing shows that without it no cue plays.
        MainWindow w({{Keys::Son, QStringLiteral("1")}});
        w.newCheque(QStringLiteral("dix-sept francs"));
        // 65 s on the fake clock before the first drop become the row's 00:01:05, measured from
        // the cheque's start row.
        w.services.clock.advance(65);
        w.drop(QStringLiteral("dix"));
        FrmMain &f = *w.frm;
        QCOMPARE(w.lastEvent(), QStringLiteral("dix"));  // the candidate, without the hyphen
        QCOMPARE(w.lastRow().duration, QStringLiteral("00:01:05"));
        QCOMPARE(f.TexteResultat()->text(), QStringLiteral("dix-"));
        QCOMPARE(f.Message()->text(), QStringLiteral("C'est exact!"));
        QCOMPARE(f.Message()->y(), 30);
        QCOMPARE(f.Message()->fontSize(), 22.0);
        // The first drop stops the hint timer for good in this cheque. Timer 0 then starts its
        // one-second check of 1000 ms.
        QVERIFY(w.timerStopped(2));
        QCOMPARE(f.Timer(0)->Interval(), 1000);
        QVERIFY(f.Timer(0)->running());
        QCOMPARE(w.services.sound.played.size(), 1);
        // A right drop plays son2.wav. The other cues checked in this file are incorrect.mp3 for a
        // wrong drop, bravo.mp3 for a finished cheque and cgagne.mp3 for a finished series.
        QVERIFY(w.services.sound.played.first().endsWith(QStringLiteral("son2.wav")));
    }

    void wrongDrop()
    {
        MainWindow w({{Keys::Son, QStringLiteral("1")}});
        w.newCheque(QStringLiteral("deux cents francs"));
        w.drop(QStringLiteral("deux"));
        // 12 s between the two drops: a row's duration runs from the row before it, not from the
        // cheque's start.
        w.services.clock.advance(12);
        w.drop(QStringLiteral("mille"));
        FrmMain &f = *w.frm;
        // The red row holds the whole refused candidate, "deux mille", while the line keeps only
        // "deux".
        QCOMPARE(w.lastEvent(), QStringLiteral("deux mille"));
        QVERIFY(!w.lastRow().normal);
        QCOMPARE(w.lastRow().duration, QStringLiteral("00:00:12"));
        QCOMPARE(f.TexteResultat()->text(), QStringLiteral("deux"));
        QCOMPARE(w.state.ErreursCheque, 1);
        // The wrong drop adds nothing to MotsJustes, which stays at the one right drop.
        QCOMPARE(w.state.MotsJustes, 1.0);
        QCOMPARE(f.Message()->text(), QStringLiteral("Incorrect!"));
        QCOMPARE(f.Message()->y(), 30);
        QCOMPARE(f.Timer(1)->Interval(), 1000);
        QVERIFY(f.Timer(1)->running());
        QVERIFY(w.timerStopped(2));
        QVERIFY(w.services.sound.played.last().endsWith(QStringLiteral("incorrect.mp3")));
        // Timer 1 is the wrong drop's follow-up. One tick replaces Incorrect! with Essaie encore!,
        // keeps 22 points and stops the timer.
        f.Timer_Timer(1);
        QCOMPARE(f.Message()->text(), QStringLiteral("Essaie encore!"));
        QCOMPARE(f.Message()->fontSize(), 22.0);
        QVERIFY(w.timerStopped(1));
        QVERIFY(w.timerStopped(2));  // the hint does not come back after a drop
    }

    // "Incorrect!" keeps whatever size the bubble had.
    void wrongDropFontSize_data()
    {
        // The expected sizes trace the bubble's previous sentence: 18 points from the opening, 15
        // from the hint, 22 from C'est exact!.
        QTest::addColumn<int>("before");  // 0: first drop; 1: after the hint; 2: after an answered drop
        QTest::addColumn<double>("points");
        QTest::newRow("first drop of the cheque") << 0 << 18.0;
        QTest::newRow("after the hint") << 1 << 15.0;
        QTest::newRow("after an earlier drop") << 2 << 22.0;
    }
    void wrongDropFontSize()
    {
        QFETCH(int, before);
        // Temporisation 0 makes a single hint tick enough, so case 1 lights the hint with one call
        // of Timer_Timer(2).
        MainWindow w({{Keys::Temporisation, QStringLiteral("0")}});
        w.newCheque(QStringLiteral("deux francs"));
        if (before == 1)
            w.frm->Timer_Timer(2);
        // Case 2 drops deux right with no check tick after it, so the bubble still reads C'est
        // exact! in 22 points when milliard is refused.
        if (before == 2)
            w.drop(QStringLiteral("deux"));
        // milliard is wrong for "deux francs" in every case, so only the font size before it
        // differs.
        w.drop(QStringLiteral("milliard"));
        QCOMPARE(w.frm->Message()->text(), QStringLiteral("Incorrect!"));
        QTEST(w.frm->Message()->fontSize(), "points");
    }

    void dropsThatAreAlwaysWrongOrDeadEnds_data()
    {
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("blocks");
        // lastRight is the colour the last row must have; a false value means red. wording is the
        // amount line after all the drops.
        QTest::addColumn<bool>("lastRight");
        QTest::addColumn<QString>("wording");

        // "deux cents" needs cent before any s, so a lone s is refused and the line stays "deux".
        QTest::newRow("a lone s after deux") << "deux cents francs" << QStringList {"deux", "s"} << false << "deux";
        // The start of a longer word is refused: praising it would leave the pupil stuck.
        QTest::newRow("cinq begins cinquante") << "cinquante francs" << QStringList {"cinq"} << false << "";
        // "six" begins with s, but the s block alone is refused and nothing is written.
        QTest::newRow("s begins six") << "six francs" << QStringList {"s"} << false << "";
        // After "quatre-vingt-" the s block is refused. The line keeps its hyphen, waiting for
        // six.
        QTest::newRow("s after a written hyphen")
            << "quatre-vingt-six francs" << QStringList {"quatre", "vingt", "s"} << false << "quatre-vingt-";
        QTest::newRow("quatre begins quatorze") << "quatorze francs" << QStringList {"quatre"} << false << "";
    }
    void dropsThatAreAlwaysWrongOrDeadEnds()
    {
        QFETCH(QString, expected);
        QFETCH(QStringList, blocks);
        QFETCH(bool, lastRight);
        MainWindow w;
        w.newCheque(expected);
        for (const QString &block : blocks)
            w.drop(block);
        QCOMPARE(w.lastRow().normal, lastRight);
        QTEST(w.frm->TexteResultat()->text(), "wording");
        // None of these cases finishes a cheque, so the series still has all five.
        QCOMPARE(w.state.ChequesRestants, 5);
    }

    void dropElsewhereDoesNothing()
    {
        MainWindow w;
        w.newCheque(QStringLiteral("deux francs"));
        const int rows = w.rows();
        // Drops aimed at the payee label or at the bubble must be ignored. No row is written, no
        // text appears, and the hint timer keeps running as if no drop had come.
        w.drop(QStringLiteral("deux"), w.frm->OrdreDe());
        w.drop(QStringLiteral("deux"), w.frm->Message());
        QCOMPARE(w.rows(), rows);
        QVERIFY(w.frm->TexteResultat()->text().isEmpty());
        QVERIFY(w.frm->Timer(2)->running());
    }

    // A drag ending at `at` (the cheque picture's coordinates) as the window
    // system delivers it: to the window, which finds the widget under it.
    static bool dragAndDropAt(MainWindow &w, const QString &caption, QPoint at)
    {
        QWindow *window = w.frm->windowHandle();
        // at is in the central widget's coordinates. It is mapped into the window so the window
        // can route the drag to the child under the point, as a real drag would.
        const QPoint inWindow = w.frm->centralWidget()->mapTo(w.frm, at);
        QMimeData mime;
        // The payload is the block index as decimal text under WordBlockLabel's own type. For
        // deux, which hintDelay shows as block 2, that text is "2".
        mime.setData(WordBlockLabel::mimeType(), QByteArray::number(MainWindow::blockIndex(caption)));
        QDragEnterEvent enter(inWindow, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &enter);
        QDragMoveEvent move(inWindow, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &move);
        // A refused move means no widget under the point takes the block. The leave event ends the
        // drag as the window system would, and false tells the caller that no drop was sent.
        if (!move.isAccepted()) {
            QDragLeaveEvent leave;
            QCoreApplication::sendEvent(window, &leave);
            return false;
        }
        // The drop comes only after an accepted move, matching the order enter, move, drop that a
        // real drag delivers.
        QDropEvent dropped(QPointF(inWindow), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &dropped);
        return true;
    }

    void dropZone_data()
    {
        // Points are in the central widget's coordinates. taken tells whether the drop must land
        // on the amount line.
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("taken");
        // The band of the amount: its first line beside "PAYEZ CONTRE CE
        // CHEQUE :", then the two full lines, corner to corner.
        QTest::newRow("first line, top left") << QPoint(138, 243) << true;
        QTest::newRow("first line, on its rule") << QPoint(300, 251) << true;
        QTest::newRow("first line, before the figures") << QPoint(430, 247) << true;
        QTest::newRow("on the caption") << QPoint(180, 246) << true;
        QTest::newRow("first line, bottom") << QPoint(252, 253) << true;
        QTest::newRow("under the figures") << QPoint(480, 257) << true;
        QTest::newRow("second line, right end") << QPoint(511, 270) << true;
        QTest::newRow("third line, bottom left") << QPoint(138, 288) << true;
        // y 289 is refused while y 288 is taken, so the band's bottom edge is exact to the pixel.
        QTest::newRow("under the band") << QPoint(180, 289) << false;
        QTest::newRow("third line, bottom right") << QPoint(511, 287) << true;
        // Everywhere else on the cheque and around it.
        QTest::newRow("above the band") << QPoint(300, 242) << false;
        // x 137 is refused and x 138 is taken: the band's left edge.
        QTest::newRow("left of the band") << QPoint(137, 260) << false;
        // x 512 is refused and x 511 is taken: the band's right edge.
        QTest::newRow("right of the band") << QPoint(512, 270) << false;
        QTest::newRow("amount in figures") << QPoint(450, 247) << false;
        // The box for the amount in figures cuts into the first line. x 430 before it is taken,
        // while 431 and 450 are not. Below the box, 480 at y 257 is taken again.
        QTest::newRow("figures box's edge") << QPoint(431, 256) << false;
        QTest::newRow("payee's caption") << QPoint(160, 295) << false;
        QTest::newRow("payee's line") << QPoint(300, 300) << false;
        QTest::newRow("between payee and city") << QPoint(300, 315) << false;
        QTest::newRow("city's line") << QPoint(200, 330) << false;
        QTest::newRow("under the city") << QPoint(200, 345) << false;
        QTest::newRow("the clerk") << QPoint(580, 200) << false;
    }
    void dropZone()
    {
        QFETCH(QPoint, at);
        QFETCH(bool, taken);
        MainWindow w;
        w.newCheque(QStringLiteral("deux francs"));
        const int rows = w.rows();
        // A taken point must write deux and add exactly one row. A refused point changes neither
        // the line nor the rows.
        QCOMPARE(dragAndDropAt(w, QStringLiteral("deux"), at), taken);
        QCOMPARE(w.frm->TexteResultat()->text(), taken ? QStringLiteral("deux") : QString());
        QCOMPARE(w.rows(), taken ? rows + 1 : rows);
    }

    // The longest wordings are drawn inside the band: a pupil may drop a block
    // on the words already written, to the end of the last one.
    void theWrittenWordingLiesInTheBand_data()
    {
        QTest::addColumn<QString>("wording");
        // One wording per currency, each long enough to wrap over several lines of the amount
        // line.
        QTest::newRow("francs") << QStringLiteral(
            "neuf cent quatre-vingt-dix-neuf mille neuf cent quatre-vingt-dix-sept francs");
        QTest::newRow("euros") << QStringLiteral(
            "neuf cent quatre-vingt-dix-sept mille sept cent quatre-vingt-dix-neuf euros");
    }
    void theWrittenWordingLiesInTheBand()
    {
        QFETCH(QString, wording);
        MainWindow w;
        DropLabel *line = w.frm->TexteResultat();
        line->setText(wording);
        QFont f = line->font();
        // The text is measured at drawnPointSize, the size the line draws with, and not at the
        // font's own size.
        f.setPointSizeF(line->drawnPointSize());
        // The same flags and contentsRect give the rectangle the text covers. Its top left, bottom
        // left and bottom right corners must all lie inside dropArea.
        const QRect drawn = QFontMetrics(f).boundingRect(line->contentsRect(),
                                                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, wording);
        QVERIFY2(line->dropArea().contains(drawn.topLeft()) && line->dropArea().contains(drawn.bottomRight()) &&
                     line->dropArea().contains(drawn.bottomLeft()),
                 qPrintable(QStringLiteral("text drawn over %1,%2 %3x%4")
                                .arg(drawn.x())
                                .arg(drawn.y())
                                .arg(drawn.width())
                                .arg(drawn.height())));
    }

    // A double-click, Enter or Space on a block places it exactly as a drop does.
    void placingWithoutDragging()
    {
        MainWindow w({{Keys::Son, QStringLiteral("1")}});
        w.newCheque(QStringLiteral("quatre-vingt-deux francs"));
        WordBlockLabel *quatre = w.frm->Nombre(MainWindow::blockIndex(QStringLiteral("quatre")));
        // A double click, Return and Space each place a block. The three placings play three cues,
        // as the sound count shows.
        QTest::mouseDClick(quatre, Qt::LeftButton);
        QCOMPARE(w.frm->TexteResultat()->text(), QStringLiteral("quatre-"));
        QCOMPARE(w.lastEvent(), QStringLiteral("quatre"));
        QCOMPARE(w.frm->Message()->text(), QStringLiteral("C'est exact!"));
        QVERIFY(w.frm->Timer(0)->running());
        QTest::keyClick(w.frm->Nombre(MainWindow::blockIndex(QStringLiteral("vingt"))), Qt::Key_Return);
        QCOMPARE(w.frm->TexteResultat()->text(), QStringLiteral("quatre-vingt-"));
        QTest::keyClick(w.frm->Nombre(MainWindow::blockIndex(QStringLiteral("trois"))), Qt::Key_Space);
        // trois after "quatre-vingt-" is wrong for quatre-vingt-deux. The red row holds
        // "quatre-vingt-trois" and MotsJustes stays 2.
        QCOMPARE(w.lastEvent(), QStringLiteral("quatre-vingt-trois"));
        QVERIFY(!w.lastRow().normal);
        QCOMPARE(w.state.ErreursCheque, 1);
        QCOMPARE(w.state.MotsJustes, 2.0);
        QCOMPARE(w.services.sound.played.size(), 3);
        // A single click is not a placing.
        QTest::mouseClick(w.frm->Nombre(MainWindow::blockIndex(QStringLiteral("deux"))), Qt::LeftButton);
        QCOMPARE(w.frm->TexteResultat()->text(), QStringLiteral("quatre-vingt-"));
    }

    void enterOnTheFocusedNouveauStartsACheque()
    {
        MainWindow w;
        // Return on the focused Nouveau button starts a cheque, which also turns the Quitter
        // button's tag into "Fin".
        w.frm->Nouveau()->setFocus();
        QTest::keyClick(w.frm->Nouveau(), Qt::Key_Return);
        QCOMPARE(w.frm->QuitterTag(), QStringLiteral("Fin"));
        QVERIFY(w.lastEvent().startsWith(QStringLiteral("Début de l'exercice : ")));
    }

    // --- The one-second check and the end of a cheque ---

    void continueAfterAnIncompleteWording()
    {
        MainWindow w({{Keys::Temporisation, QStringLiteral("0")}});
        w.newCheque(QStringLiteral("vingt-deux francs"));
        // With Temporisation 0 one tick lights "vingt", so the check below must grey it again.
        w.frm->Timer_Timer(2);  // the hint lights "vingt"
        w.drop(QStringLiteral("vingt"));
        w.drop(QStringLiteral("deux"));  // two drops within a second: one check follows
        w.frm->Timer_Timer(0);
        // The single check finds "vingt-deux" short of "vingt-deux francs" and answers Continue!.
        // It also greys every block, so no block stays blue or bold.
        QCOMPARE(w.frm->Message()->text(), QStringLiteral("Continue!"));
        QCOMPARE(w.frm->Message()->y(), 30);
        QCOMPARE(w.frm->Message()->fontSize(), 22.0);
        for (int i = 0; i < 29; ++i) {
            QCOMPARE(w.frm->Nombre(i)->textColor(), Grey);
            QVERIFY(!w.frm->Nombre(i)->font().bold());
        }
        // After the check no timer runs. The hint timer was stopped by the first drop and does not
        // come back.
        for (int i = 0; i < 4; ++i)
            QVERIFY(!w.frm->Timer(i)->running());
    }

    void endOfCheque_data()
    {
        QTest::addColumn<int>("errors");
        // top is the bubble's y: 20 for a flawless cheque, 30 when there were errors.
        QTest::addColumn<int>("top");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("normal");

        QTest::newRow("no error") << 0 << 20 << "Tu n'as fait\naucune erreur!!!"
                                  << "L'élève n'a fait aucune erreur." << true;
        QTest::newRow("one error") << 1 << 30 << "Tu as fait une erreur."
                                   << "L'élève a fait une erreur." << false;
        // Counts above one use the figure, "3 erreurs". seriesOfFiveWithErrors shows the same form
        // for 2.
        QTest::newRow("three errors") << 3 << 30 << "Tu as fait 3 erreurs."
                                      << "L'élève a fait 3 erreurs." << false;
    }
    void endOfCheque()
    {
        QFETCH(int, errors);
        MainWindow w({{Keys::Son, QStringLiteral("1")}});
        w.newCheque(QStringLiteral("deux francs"));
        // The wrong milliard drops come first, with no Timer 1 tick between them, so each adds one
        // error.
        for (int i = 0; i < errors; ++i)
            w.drop(QStringLiteral("milliard"));
        w.drop(QStringLiteral("deux"));
        w.drop(QStringLiteral("francs"));
        w.frm->Timer_Timer(0);
        FrmMain &f = *w.frm;
        QTEST(f.Message()->text(), "message");
        QTEST(f.Message()->y(), "top");
        QCOMPARE(f.Message()->fontSize(), 18.0);
        QTEST(w.lastEvent(), "row");
        QTEST(w.lastRow().normal, "normal");
        QVERIFY(w.services.sound.played.last().endsWith(QStringLiteral("bravo.mp3")));
        // A finished cheque uses up one of the five, leaving 4, and its errors join ErreursSerie.
        QCOMPARE(w.state.ChequesRestants, 4);
        QCOMPARE(w.state.ErreursSerie, errors);
        QVERIFY(f.Nouveau()->isVisible() && f.Nouveau()->isEnabled());
        QCOMPARE(f.Texte()->text(), QStringLiteral("Clique sur le bouton 'NOUVEAU' pour continuer."));
        QVERIFY(f.Texte()->isVisible());
        for (int i = 0; i < 4; ++i)
            QVERIFY(w.timerStopped(i));
        // Later drops are ignored: the result stays, no error, no row.
        const int rows = w.rows();
        // s would have made "deux francs" wrong if it still counted. Neither it nor deux changes
        // the rows, the bubble, the errors or the cheques left.
        w.drop(QStringLiteral("s"));
        w.drop(QStringLiteral("deux"));
        QCOMPARE(w.rows(), rows);
        QTEST(f.Message()->text(), "message");
        QCOMPARE(w.state.ErreursCheque, errors);
        QCOMPARE(w.state.ChequesRestants, 4);
    }

    // In the second between the drop that completes the wording and its
    // check, another drop neither counts nor replaces what the clerk says.
    void dropOnACompleteWordingIsIgnored()
    {
        MainWindow w;
        w.newCheque(QStringLiteral("un franc"));
        w.drop(QStringLiteral("un"));
        w.drop(QStringLiteral("franc"));
        const int rows = w.rows();
        // The wording is already complete and its check has not ticked, so these three drops write
        // no row and leave C'est exact!. None of them starts the Timer 1 follow-up either.
        for (const char *block : {"s", "un", "francs"})
            w.drop(QString::fromLatin1(block));
        QCOMPARE(w.rows(), rows);
        QCOMPARE(w.state.ErreursCheque, 0);
        QCOMPARE(w.state.MotsJustes, 2.0);
        QCOMPARE(w.frm->TexteResultat()->text(), QStringLiteral("un franc"));
        QCOMPARE(w.frm->Message()->text(), QStringLiteral("C'est exact!"));
        QVERIFY(!w.frm->Timer(1)->running());
        // The pending check then ends the cheque as if the extra drops had never come.
        w.frm->Timer_Timer(0);
        QCOMPARE(w.lastEvent(), QStringLiteral("L'élève n'a fait aucune erreur."));
    }

    // --- The hint ---

    void hintDelay_data()
    {
        // Temporisation chooses from a list of delays. "0" gives 30 s and "2" gives 90 s. An
        // empty, non-numeric or out-of-range value gives 120 s. tick is how many 30000 ms ticks
        // light the hint.
        QTest::addColumn<QString>("stored");  // empty: nothing stored
        QTest::addColumn<int>("tick");
        QTest::newRow("30 secondes") << "0" << 1;
        QTest::newRow("90 secondes") << "2" << 3;
        QTest::newRow("nothing stored: 120 secondes") << "" << 4;
        QTest::newRow("not a number: 120 secondes") << "bientôt" << 4;
        QTest::newRow("out of the list: 120 secondes") << "9" << 4;
    }
    void hintDelay()
    {
        QFETCH(QString, stored);
        QFETCH(int, tick);
        MainWindow w(stored.isEmpty() ? QList<QPair<QString, QString>> {}
                                      : QList<QPair<QString, QString>> {{Keys::Temporisation, stored}});
        w.newCheque(QStringLiteral("deux cent trois francs"));
        // Every tick before the last keeps the hint timer running and "deux", block 2, grey.
        for (int i = 1; i < tick; ++i) {
            w.frm->Timer_Timer(2);
            QVERIFY(w.frm->Timer(2)->running());
            QCOMPARE(w.frm->Nombre(2)->textColor(), Grey);
        }
        // The last tick lights deux in bold blue, shows the hint in 15 points, stops the timer and
        // writes a red row naming the word.
        w.frm->Timer_Timer(2);
        QCOMPARE(w.frm->Message()->text(), QStringLiteral("Regarde bien\nle mot en BLEU."));
        QCOMPARE(w.frm->Message()->y(), 22);
        QCOMPARE(w.frm->Message()->fontSize(), 15.0);
        QCOMPARE(w.frm->Nombre(2)->textColor(), Blue);  // "deux"
        QVERIFY(w.frm->Nombre(2)->font().bold());
        QVERIFY(w.timerStopped(2));
        QCOMPARE(w.lastEvent(), QStringLiteral("Affichage du mot 'deux' en bleu"));
        QVERIFY(!w.lastRow().normal);
    }

    void hintDelayChangedDuringTheCheque()
    {
        MainWindow w;
        w.newCheque(QStringLiteral("deux francs"));
        w.frm->Timer_Timer(2);
        // The delay is read again at each tick. After one tick at the default, storing "1" makes
        // the second tick light the hint, two ticks short of the default's four.
        w.services.settings.Write(Keys::AppPecunette, Keys::SectionDemarrage, Keys::Temporisation, QStringLiteral("1"));
        w.frm->Timer_Timer(2);
        QCOMPARE(w.frm->Nombre(2)->textColor(), Blue);
    }

    // The hint lights the block to drop next on this cheque, whatever came before.
    void hintWord_data()
    {
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("word");
        QTest::newRow("compound: its first block") << "vingt-deux francs"
                                                   << "vingt";
        QTest::newRow("longest caption") << "cinquante francs"
                                         << "cinquante";
        // The hint lights the block whose caption is the whole next word, "seize". Block "six"
        // matches only the first letter and is not lit.
        QTest::newRow("seize, not six") << "seize francs"
                                        << "seize";
        // A compound starts with its first block even when the wording ends in s, so "quatre" is
        // lit.
        QTest::newRow("quatre-vingts") << "quatre-vingts francs"
                                       << "quatre";
    }
    void hintWord()
    {
        QFETCH(QString, expected);
        QFETCH(QString, word);
        MainWindow w({{Keys::Temporisation, QStringLiteral("0")}});
        // A first cheque done, so the series has right drops behind it.
        w.newCheque(QStringLiteral("trois francs"));
        w.completeCheque();
        w.newCheque(expected);
        // With Temporisation 0, one tick lights the hint.
        w.frm->Timer_Timer(2);
        const int index = MainWindow::blockIndex(word);
        QCOMPARE(w.frm->Nombre(index)->textColor(), Blue);
        QCOMPARE(w.lastEvent(), QStringLiteral("Affichage du mot '%1' en bleu").arg(word));
        // Exactly one of the 29 blocks may be blue.
        int blue = 0;
        for (int i = 0; i < 29; ++i)
            blue += w.frm->Nombre(i)->textColor() == Blue ? 1 : 0;
        QCOMPARE(blue, 1);
        // The end-of-cheque check greys it again.
        w.drop(word);
        w.frm->Timer_Timer(0);
        QCOMPARE(w.frm->Nombre(index)->textColor(), Grey);
    }

    void noHintAfterADrop()
    {
        MainWindow w;
        w.newCheque(QStringLiteral("deux francs"));
        // 100 s pass with no hint tick called. The wrong drop then stops the hint timer, and the
        // Timer 1 follow-up does not start it again.
        w.services.clock.advance(100);
        w.drop(QStringLiteral("trois"));
        QVERIFY(w.timerStopped(2));
        w.frm->Timer_Timer(1);
        QVERIFY(w.timerStopped(2));
    }

    // --- A whole series ---

    void seriesOfFiveWithErrors()
    {
        MainWindow w({{Keys::Son, QStringLiteral("1")}});
        // Errors per cheque add up to 4 for the series, the E of the mark computed below.
        const QList<int> errors {1, 0, 2, 0, 1};
        const int start = w.rows();
        QDateTime seriesStart;
        QStringList expectedRows;
        for (int cheque = 0; cheque < errors.size(); ++cheque) {
            // 7 s pass before each Nouveau, so waits between cheques count in the series' total as
            // well as drops.
            w.services.clock.advance(7);
            w.frm->Nouveau_Click();
            // The series counts from the first cheque's start, after its 7 s wait, so that wait is
            // not in the total.
            if (cheque == 0)
                seriesStart = w.services.clock.current;
            expectedRows << QStringLiteral("Début de l'exercice : ") + w.state.PhraseATrouver;
            for (int e = 0; e < errors.at(cheque); ++e) {
                w.services.clock.advance(2);
                w.drop(QStringLiteral("milliard"));
                // Each wrong drop writes a red milliard row, and the Timer 1 tick then clears its
                // follow-up before the next step.
                expectedRows << QStringLiteral("milliard");
                w.frm->Timer_Timer(1);
            }
            // Amounts 1 to 9: a digit word, then "franc" or "francs".
            const QString words = w.state.PhraseATrouver;
            // For these one-to-nine amounts completeCheque returns 2. Its rows are the digit word
            // alone, then the whole wording, then the error sentence.
            QCOMPARE(w.completeCheque(), 2);
            const QStringList parts = words.split(QLatin1Char(' '));
            expectedRows << parts.first() << words;
            expectedRows << (errors.at(cheque) == 0   ? QStringLiteral("L'élève n'a fait aucune erreur.")
                             : errors.at(cheque) == 1 ? QStringLiteral("L'élève a fait une erreur.")
                                                      : QStringLiteral("L'élève a fait 2 erreurs."));
            // ChequesRestants counts 4, 3, 2, 1 after cheques 0 to 3. After the fifth the series
            // ends instead of offering Nouveau.
            if (cheque < errors.size() - 1) {
                QVERIFY(w.frm->Nouveau()->isVisible());
                QCOMPARE(w.state.ChequesRestants, 4 - cheque);
            }
        }
        // The mark row, then the total row, close the series.
        expectedRows << QStringLiteral("Note de la série : 19,20 / 20") << QStringLiteral("Durée totale");
        QCOMPARE(w.rows() - start, expectedRows.size());
        for (int i = 0; i < expectedRows.size(); ++i) {
            const HistoryRow row = w.row(start + i);
            QCOMPARE(row.event, expectedRows.at(i));
            // The number column holds each row's own grid index as text.
            QCOMPARE(row.number, QString::number(start + i));
            const bool red =
                row.event == QStringLiteral("milliard") || row.event.startsWith(QStringLiteral("L'élève a fait"));
            QCOMPARE(row.normal, !red);
        }
        // E = 4, M = 10: P = 4 / 20 * 4 = 0.8.
        QCOMPARE(w.state.ErreursSerie, 4);
        QCOMPARE(w.state.MotsJustes, 10.0);
        QCOMPARE(w.state.ChequesRestants, 0);
        FrmMain &f = *w.frm;
        // 20 minus the 0.8 above is 19.2, written with a comma and two decimals as 19,20. A
        // flawless series shows 20/20 with no decimals.
        QCOMPARE(f.Message()->text(), QStringLiteral("Ta note est 19,20/20"));
        QCOMPARE(f.Message()->y(), 30);
        QCOMPARE(f.Message()->fontSize(), 22.0);
        QCOMPARE(f.Texte()->text(), QStringLiteral("Clique sur le bouton 'QUITTER' pour continuer."));
        QVERIFY(f.Texte()->isVisible());
        // At the series' end Nouveau is both hidden and disabled, and Texte points to QUITTER
        // instead.
        QVERIFY(!f.Nouveau()->isVisible() && !f.Nouveau()->isEnabled());
        QCOMPARE(f.QuitterTag(), QStringLiteral("Fin"));
        for (int i = 0; i < 4; ++i)
            QVERIFY(w.timerStopped(i));
        QVERIFY(w.services.sound.played.last().endsWith(QStringLiteral("cgagne.mp3")));
        // The total runs from the first cheque's start to the end of the series.
        const qint64 seconds = seriesStart.secsTo(w.services.clock.current);
        // FormatDuree takes milliseconds, hence seconds times 1000.
        QCOMPARE(w.lastRow().duration, QString::fromStdString(FormatDuree(seconds * 1000)));
        // After seriesStart, the four 7 s waits and the four 2 s error steps alone make 36 s, so
        // more than 30 s must have passed.
        QVERIFY(seconds > 30);
        QCOMPARE(w.state.HeureCourante.wall, w.services.clock.current);

        // The next cheque opens a new series, so the next pupil gets a mark of their own.
        f.Quitter_Click();  // "Fin"
        // "Fin" after a finished series, then Nouveau, starts a fresh series: five cheques, no
        // errors and no right drops.
        f.Nouveau_Click();
        QCOMPARE(w.state.ChequesRestants, 5);
        QCOMPARE(w.state.ErreursSerie, 0);
        QCOMPARE(w.state.MotsJustes, 0.0);
    }

    void markOfAFlawlessSeriesAndMidnight()
    {
        MainWindow w;
        // 23:58:30, so the series crosses midnight and the moments change day.
        w.services.clock.current = QDateTime(QDate(2026, 12, 9), QTime(23, 58, 30));
        for (int cheque = 0; cheque < 5; ++cheque) {
            w.newCheque(QStringLiteral("un franc"));
            w.completeCheque();
            w.services.clock.advance(40);
        }
        QCOMPARE(w.frm->Message()->text(), QStringLiteral("Ta note est 20/20"));
        // Started at 23:58:30, over at 00:01:40 the next day: 6 s of drops per cheque, 40 s between.
        QCOMPARE(w.lastEvent(), QStringLiteral("Durée totale"));
        // 190 s is five cheques' 30 s of drops plus four 40 s waits. The fifth advance comes after
        // the total row, so it is not counted.
        QCOMPARE(w.lastRow().duration, QStringLiteral("00:03:10"));
    }

    // The wall clock may be moved while a pupil plays: set back by hand, a change
    // to or from summer time, a network time jump. The rows keep showing the
    // wall-clock time, but every duration is the time that really passed.
    void durationsIgnoreAClockThatMoves_data()
    {
        QTest::addColumn<qint64>("jumpSeconds");
        // Negative jumps move the wall clock back and positive ones forward. Every duration must
        // ignore both.
        QTest::newRow("set back an hour") << qint64(-3600);
        QTest::newRow("summer time, forward an hour") << qint64(3600);
        QTest::newRow("set back a day and a minute") << qint64(-86460);
        QTest::newRow("a network time jump of 10 s") << qint64(10);
    }

    void durationsIgnoreAClockThatMoves()
    {
        QFETCH(qint64, jumpSeconds);
        MainWindow w;
        w.newCheque(QStringLiteral("un franc"));
        w.services.clock.advance(7);
        w.drop(QStringLiteral("un"));
        // The wall clock jumps between the two drops. The advance that follows is real elapsed
        // time, so the duration stays 5 s whatever the jump.
        w.services.clock.current = w.services.clock.current.addSecs(jumpSeconds);
        w.services.clock.advance(5);
        w.drop(QStringLiteral("franc"));
        QCOMPARE(w.lastEvent(), QStringLiteral("un franc"));
        QCOMPARE(w.lastRow().duration, QStringLiteral("00:00:05"));
        // The moment column shows the moved wall-clock time: its last 8 characters are HH:mm:ss.
        QCOMPARE(w.lastRow().moment.right(8), w.services.clock.current.time().toString(u"HH:mm:ss"));
        w.frm->Timer_Timer(0);
        for (int cheque = 1; cheque < 5; ++cheque) {
            w.services.clock.advance(20);
            w.newCheque(QStringLiteral("un franc"));
            w.completeCheque();
        }
        // 7 + 5 = 12 s on the first cheque, plus 4 × (20 + 6) = 104 s, gives 116 s, shown as
        // 00:01:56. The jump appears nowhere in the total.
        QCOMPARE(w.lastEvent(), QStringLiteral("Durée totale"));
        // 12 s on the first cheque, then 20 s of waiting and 6 s of drops for each of the other four.
        QCOMPARE(w.lastRow().duration, QStringLiteral("00:01:56"));
    }

    // A series left open over a night and a day shows all its hours.
    void aSeriesLongerThanADayShowsItsHours()
    {
        MainWindow w;
        for (int cheque = 0; cheque < 5; ++cheque) {
            w.newCheque(QStringLiteral("un franc"));
            w.completeCheque();
            // The 25 hours pass after the third cheque. With five cheques of 6 s each the total is
            // 25:00:30, hours not wrapped at 24.
            if (cheque == 2)
                w.services.clock.advance(25 * 3600);
        }
        QCOMPARE(w.lastEvent(), QStringLiteral("Durée totale"));
        QCOMPARE(w.lastRow().duration, QStringLiteral("25:00:30"));
    }

    // The teacher reads a series' time off the history: each row's duration is
    // the time between its moment and the moment it counts from, and the
    // durations plus the waits before each cheque make the series' total.
    // Drops come at any millisecond, so rounding one way for the durations and
    // another for the times would show.
    void rowsOfASeriesAddUpToItsTotal()
    {
        // A fixed seed replays the same 150 series on every run, so the series number in a failure
        // message can be traced.
        QRandomGenerator random(20261210);
        MainWindow w;
        // Starting at a random millisecond puts drops mid-second instead of on whole seconds.
        w.services.clock.advanceMs(random.bounded(1000));
        // secondsOf reads an HH:mm:ss duration. Invalid text gives -1, which never matches a real
        // duration. QTime caps hours at 23, so it only fits durations under a day.
        auto secondsOf = [](const QString &hhmmss) {
            const QTime t = QTime::fromString(hhmmss, QStringLiteral("HH:mm:ss"));
            return t.isValid() ? t.msecsSinceStartOfDay() / 1000 : -1;
        };
        // momentOf parses a row's moment at one-second precision, the precision the rows show.
        auto momentOf = [&w](int gridRow) {
            return QDateTime::fromString(w.row(gridRow).moment, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        };
        for (int series = 0; series < 150; ++series) {
            const int first = w.rows();
            // NbCheques is read for each series, so the loop follows whatever length the state
            // holds.
            const int cheques = w.state.NbCheques;
            for (int cheque = 0; cheque < cheques; ++cheque) {
                // One wait in three is zero, so Nouveau may come in the same second as the
                // previous cheque's end.
                w.services.clock.advanceMs(random.bounded(3) == 0 ? 0 : random.bounded(20'000));
                w.frm->Nouveau_Click();
                for (;;) {
                    // NextHintWord is given the wording, the current line and the currency. Each
                    // right drop extends the line, and the loop ends the cheque when it returns an
                    // empty word.
                    const QString next = QString::fromStdString(
                        NextHintWord(w.state.PhraseATrouver.toStdString(), w.frm->TexteResultat()->text().toStdString(),
                                     w.frm->monnaie()));
                    if (next.isEmpty())
                        break;
                    w.services.clock.advanceMs(random.bounded(4000));
                    // One step in four is a wrong milliard drop with its Timer 1 tick. The loop
                    // then asks for the same word again.
                    if (random.bounded(4) == 0) {
                        w.drop(QStringLiteral("milliard"));
                        w.frm->Timer_Timer(1);
                        continue;
                    }
                    w.drop(next);
                    // Up to 1.5 s pass before the check tick, so the check's row can fall in a
                    // later second than the drop's.
                    w.services.clock.advanceMs(random.bounded(1500));
                    w.frm->Timer_Timer(0);
                }
            }
            QCOMPARE(w.lastEvent(), QStringLiteral("Durée totale"));
            const int total = secondsOf(w.lastRow().duration);
            int sum = 0;
            // The last row, the total, is left out of the sum.
            for (int r = first; r < w.rows() - 1; ++r) {
                if (w.row(r).duration.isEmpty())
                    continue;  // the series' mark measures no time
                const bool opensCheque = w.event(r).startsWith(QStringLiteral("Début de l'exercice : "));
                const int duration = secondsOf(w.row(r).duration);
                // A row that does not open a cheque must last exactly the seconds between its own
                // moment and the previous row's.
                if (!opensCheque) {
                    QVERIFY2(duration == momentOf(r - 1).secsTo(momentOf(r)),
                             qPrintable(QStringLiteral("series %1, row %2").arg(series).arg(r)));
                } else if (r > first) {
                    sum += int(momentOf(r - 1).secsTo(momentOf(r)));  // the wait for "Nouveau"
                }
                sum += duration;
            }
            // No tolerance: the durations and the moments must be rounded the same way for the sum
            // to equal the total.
            QVERIFY2(sum == total,
                     qPrintable(
                         QStringLiteral("series %1: rows add up to %2 s, total %3 s").arg(series).arg(sum).arg(total)));
            // With the series over, this click is "Fin", so the next Nouveau opens a new series.
            w.frm->Quitter_Click();  // "Fin": the next cheque opens a new series
        }
    }

    void seriesLengthChangedMidway()
    {
        MainWindow w;
        w.newCheque(QStringLiteral("un franc"));
        w.completeCheque();
        // What the parameters dialog does when "10 chèques" is chosen.
        w.state.NbCheques = 10;
        w.state.ChequesRestants = 10;
        w.newCheque(QStringLiteral("un franc"));
        w.completeCheque();
        QCOMPARE(w.state.ChequesRestants, 9);
        QVERIFY(w.frm->Nouveau()->isVisible());
    }

    // --- "Fin" and "Quitter" ---

    void finEndsTheSession()
    {
        MainWindow w;
        w.state.NomEleve = QStringLiteral("Martin");
        w.state.PrenomEleve = QStringLiteral("Léa");
        w.frm->setSessionLine(QStringLiteral("Session de Martin Léa."));
        w.newCheque(QStringLiteral("deux francs"));
        w.drop(QStringLiteral("deux"));
        // "Fin" in mid-cheque hides every block and the cheque's labels, shows Nouveau and renames
        // the button Quitter.
        w.frm->Quitter_Click();
        FrmMain &f = *w.frm;
        for (int i = 0; i < 29; ++i)
            QVERIFY(!f.Nombre(i)->isVisible());
        QVERIFY(!f.Texte()->isVisible() && !f.Somme()->isVisible() && !f.Consigne()->isVisible());
        QVERIFY(f.Nouveau()->isVisible() && f.Nouveau()->isEnabled());
        // The goodbye uses the first name only, and the pupil's names are cleared afterwards.
        QCOMPARE(f.Message()->text(), QStringLiteral("Au revoir...\nLéa."));
        QCOMPARE(f.Message()->y(), 20);
        QCOMPARE(f.Message()->fontSize(), 18.0);
        QCOMPARE(f.Quitter()->text(), QStringLiteral("Quitter"));
        QCOMPARE(f.QuitterTag(), QStringLiteral("Quitter"));
        QVERIFY(w.state.NomEleve.isEmpty() && w.state.PrenomEleve.isEmpty());
        QCOMPARE(f.sessionLine(), QString());
        QCOMPARE(w.lastEvent(), QStringLiteral("Clique du bouton 'Fin'."));
        QVERIFY(w.lastRow().normal);
        // MotsJustes keeps the one right drop made before "Fin".
        QCOMPARE(w.state.MotsJustes, 1.0);
        // Nothing pending comes back over the goodbye: no answer to the last drop, no hint.
        for (int i = 0; i < 4; ++i)
            QVERIFY(w.timerStopped(i));
        // Ticks called by hand after "Fin" change neither the goodbye nor the last row.
        for (int i = 0; i < 4; ++i)
            f.Timer_Timer(i);
        QCOMPARE(f.Message()->text(), QStringLiteral("Au revoir...\nLéa."));
        QCOMPARE(w.lastEvent(), QStringLiteral("Clique du bouton 'Fin'."));
    }

    void finEndsEveryTimer_data()
    {
        // Each case leaves a different timer pending when "Fin" comes.
        QTest::addColumn<QStringList>("blocks");  // dropped before "Fin", which comes within the second
        QTest::addColumn<QStringList>("rowsAfterFin");  // what "Fin" writes
        QTest::newRow("no drop: the hint is waiting") << QStringList() << QStringList {"Clique du bouton 'Fin'."};
        QTest::newRow("right drop: Continue! is waiting")
            << QStringList {"deux"} << QStringList {"Clique du bouton 'Fin'."};
        QTest::newRow("wrong drop: Essaie encore! is waiting")
            << QStringList {"trois"} << QStringList {"Clique du bouton 'Fin'."};
        // The cheque was complete: its result is written before the goodbye, never after it.
        QTest::newRow("last drop: the result is waiting")
            << QStringList {"deux", "francs"}
            << QStringList {"L'élève n'a fait aucune erreur.", "Clique du bouton 'Fin'."};
    }
    void finEndsEveryTimer()
    {
        QFETCH(QStringList, blocks);
        QFETCH(QStringList, rowsAfterFin);
        // With Temporisation 0 the hint would come at the next tick, so the case without drops
        // shows that "Fin" stops it.
        MainWindow w({{Keys::Temporisation, QStringLiteral("0")}});
        w.newCheque(QStringLiteral("deux francs"));
        for (const QString &block : blocks)
            w.drop(block);
        const int rows = w.rows();
        w.frm->Quitter_Click();  // "Fin"
        for (int i = 0; i < 4; ++i)
            QVERIFY(w.timerStopped(i));
        QStringList written;
        for (int row = rows; row < w.rows(); ++row)
            written << w.event(row);
        QCOMPARE(written, rowsAfterFin);
        // Even a tick already on its way is dropped, and the hidden blocks take no drop.
        for (int i = 0; i < 4; ++i)
            w.frm->Timer_Timer(i);
        // The drop handler is called straight, bypassing the drag events, and must still be
        // refused.
        w.frm->TexteResultat_DragDrop(MainWindow::blockIndex(QStringLiteral("deux")));
        // No pupil is set, so the goodbye has nothing after the line break.
        QCOMPARE(w.frm->Message()->text(), QStringLiteral("Au revoir...\n."));
        QCOMPARE(w.rows(), rows + rowsAfterFin.size());
    }

    // The last drop of a series, then "Fin" within the second: the mark is
    // written once, and the goodbye stays.
    void finRightAfterTheLastDropOfASeries()
    {
        MainWindow w;
        for (int cheque = 0; cheque < 4; ++cheque) {
            w.newCheque(QStringLiteral("un franc"));
            w.completeCheque();
        }
        w.newCheque(QStringLiteral("un franc"));
        w.drop(QStringLiteral("un"));
        // The fifth cheque's first drop is checked, so its last drop leaves a check pending when
        // "Fin" comes.
        w.frm->Timer_Timer(0);
        w.drop(QStringLiteral("franc"));
        w.frm->Quitter_Click();
        w.frm->Timer_Timer(0);
        QCOMPARE(w.frm->Message()->text(), QStringLiteral("Au revoir...\n."));
        int marks = 0;
        // Counting over the whole history shows that the later Timer 0 tick wrote no second mark.
        for (int row = 1; row < w.rows(); ++row)
            marks += w.event(row).startsWith(QStringLiteral("Note de la série"));
        QCOMPARE(marks, 1);
        QCOMPARE(w.lastEvent(), QStringLiteral("Clique du bouton 'Fin'."));
    }

    void finWithNoPupil()
    {
        MainWindow w;
        w.newCheque();
        w.frm->Quitter_Click();
        QCOMPARE(w.frm->Message()->text(), QStringLiteral("Au revoir...\n."));
    }

    void quitterAsksFirst()
    {
        MainWindow w;
        w.services.settings.Write(Keys::AppPecunette, Keys::SectionPosition, Keys::MainLeft, QStringLiteral("777"));
        // Answers are used in order: Cancel for the first question, Ok for the second.
        w.services.prompts.answers = {Prompts::Answer::Cancel, Prompts::Answer::Ok};
        w.frm->Quitter_Click();
        // endedAtOnce counts ends without the window's close-time handling. The 777 still stored
        // afterwards shows that no position was saved.
        QCOMPARE(w.endedAtOnce, 0);
        QCOMPARE(w.services.prompts.shown.size(), 1);  // asked although the history is empty
        const FakePrompts::Shown &box = w.services.prompts.shown.first();
        QCOMPARE(box.title, QStringLiteral("Quitter ..."));
        QCOMPARE(box.text, QStringLiteral("L'historique des sessions contient les informations\n"
                                          "utiles pour l'analyse de la progression des élèves.\n"
                                          "Voulez-vous réellement quitter 'Pecunette' ?"));
        QCOMPARE(box.icon, Prompts::Icon::Critical);
        QVERIFY(box.question);
        w.frm->Quitter_Click();
        QCOMPARE(w.endedAtOnce, 1);
        // Ended at once: no unloading, so the position stays as stored.
        QCOMPARE(w.services.settings.Read(Keys::AppPecunette, Keys::SectionPosition, Keys::MainLeft, {}),
                 QStringLiteral("777"));
    }

    // The second half of a double-click lands on the button that "Fin" has just
    // turned into "Quitter"; the events come as a real mouse sends them.
    void doubleClickOnFinDoesNotAskToQuit()
    {
        MainWindow w;
        w.newCheque();
        QPushButton *button = w.frm->Quitter();
        const QPoint at = button->rect().center();
        // Timestamps are in milliseconds from an arbitrary start. Only the gaps between events
        // matter.
        const ulong start = 5'000'000;
        auto send = [&](QEvent::Type type, ulong ms) {
            QMouseEvent event(type, at, button->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            event.setTimestamp(ms);
            QApplication::sendEvent(button, &event);
        };
        send(QEvent::MouseButtonPress, start);
        // Press and release 70 ms apart make a click on "Fin", which turns the button into
        // Quitter.
        send(QEvent::MouseButtonRelease, start + 70);
        QCOMPARE(w.frm->QuitterTag(), QStringLiteral("Quitter"));
        // The second press and its double-click event come 180 ms after the first, inside the
        // double-click interval, and must not ask to quit.
        send(QEvent::MouseButtonPress, start + 180);
        send(QEvent::MouseButtonDblClick, start + 180);
        send(QEvent::MouseButtonRelease, start + 250);
        QVERIFY(w.services.prompts.shown.isEmpty());
        QCOMPARE(w.endedAtOnce, 0);

        // A click of its own, later, still asks.
        w.services.prompts.answers = {Prompts::Answer::Cancel};
        // Waiting a full double-click interval after the last release makes the next press a click
        // of its own, which asks.
        const ulong later = start + 250 + ulong(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        send(QEvent::MouseButtonPress, later);
        send(QEvent::MouseButtonRelease, later + 70);
        QCOMPARE(w.services.prompts.shown.size(), 1);
        QCOMPARE(w.endedAtOnce, 0);
    }

    // Rows not saved yet: the question offers to save them first, through the
    // history's own CSV writer, and only a saved file or a plain "quit" ends.
    void quitterOffersToSaveTheHistory_data()
    {
        QTest::addColumn<Prompts::Answer>("answer");
        QTest::addColumn<QString>("file");  // what the save dialog gives; "" = given up
        QTest::addColumn<bool>("ends");
        QTest::addColumn<bool>("written");
        // Two boxes when the file cannot be written: the question, then the failure.
        QTest::addColumn<int>("boxes");  // the question, and the failure when there is one

        QTest::newRow("Enregistrer") << Prompts::Answer::Save << "progression.csv" << true << true << 1;
        QTest::newRow("Enregistrer, save dialog given up") << Prompts::Answer::Save << "" << false << false << 1;
        // "absent" is a folder the temporary directory lacks, so writing there fails.
        QTest::newRow("Enregistrer, file cannot be written")
            << Prompts::Answer::Save << "absent/progression.csv" << false << false << 2;
        QTest::newRow("Quitter sans enregistrer")
            << Prompts::Answer::Discard << "progression.csv" << true << false << 1;
        QTest::newRow("Annuler") << Prompts::Answer::Cancel << "progression.csv" << false << false << 1;
    }
    void quitterOffersToSaveTheHistory()
    {
        QFETCH(Prompts::Answer, answer);
        QFETCH(QString, file);
        QFETCH(bool, ends);
        QFETCH(bool, written);
        QFETCH(int, boxes);
        // QTemporaryDir removes the folder and its files when the test ends.
        QTemporaryDir dir;
        MainWindow w;
        w.newCheque(QStringLiteral("deux francs"));
        w.drop(QStringLiteral("deux"));
        w.frm->Quitter_Click();  // "Fin"
        const int rows = w.rows();
        // An empty path stands for a save dialog given up.
        w.services.prompts.saveFileAnswer = file.isEmpty() ? QString() : dir.filePath(file);
        w.services.prompts.answers = {answer};
        w.frm->Quitter_Click();

        QCOMPARE(w.services.prompts.shown.size(), boxes);
        const FakePrompts::Shown &box = w.services.prompts.shown.first();
        QVERIFY(box.offersSave);
        QCOMPARE(box.title, QStringLiteral("Quitter ..."));
        QCOMPARE(box.text, QStringLiteral("L'historique des sessions contient les informations\n"
                                          "utiles pour l'analyse de la progression des élèves.\n"
                                          "Des lignes de l'historique n'ont pas encore été enregistrées.\n"
                                          "Voulez-vous les enregistrer avant de quitter 'Pecunette' ?"));
        QCOMPARE(w.endedAtOnce, ends ? 1 : 0);
        // Whatever the answer, asking adds no row.
        QCOMPARE(w.rows(), rows);
        QFile csv(dir.filePath(QStringLiteral("progression.csv")));
        QCOMPARE(csv.exists(), written);
        if (written) {
            QVERIFY(csv.open(QIODevice::ReadOnly));
            const QByteArray content = csv.readAll();
            // Each line of the CSV ends with CRLF. The file must contain the row "Fin" has just
            // written.
            QCOMPARE(content.count("\r\n"), rows);  // the header and every row
            QVERIFY(content.contains("Clique du bouton 'Fin'."));
        }
    }

    void savedHistoryAsksThePlainQuestionUntilTheNextRow()
    {
        QTemporaryDir dir;
        MainWindow w;
        w.newCheque();
        w.services.prompts.saveFileAnswer = dir.filePath(QStringLiteral("progression.csv"));
        // Sauvegarder writes every row, so nothing is left unsaved and the question below is the
        // plain one.
        w.history().Sauvegarder_Click();
        QVERIFY(!w.history().hasUnsavedRows());
        w.services.prompts.answers = {Prompts::Answer::Cancel};
        QVERIFY(!w.frm->close());
        QVERIFY(!w.services.prompts.shown.last().offersSave);

        // One wrong drop adds a row, which brings back the offer to save.
        w.drop(QStringLiteral("cent"));
        QVERIFY(w.history().hasUnsavedRows());
        w.services.prompts.answers = {Prompts::Answer::Save};
        w.services.prompts.saveFileAnswer = dir.filePath(QStringLiteral("ensuite.csv"));
        // close() returns false when the question is cancelled and true once the rows are saved
        // and the window closes.
        QVERIFY(w.frm->close());  // saved, then closed through the menu's way
        QVERIFY(w.services.prompts.shown.last().offersSave);
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("ensuite.csv"))));
        QVERIFY(!w.frm->isVisible());
    }

    void clearedHistoryHasNothingToSave()
    {
        MainWindow w;
        // A row added by hand counts as unsaved until the grid is saved or emptied.
        w.history().AjoutProgress(QStringLiteral("Elève Martin Léa"), true);
        QVERIFY(w.history().hasUnsavedRows());
        // Vider empties the grid and, with it, the unsaved state, so the question below offers no
        // save.
        w.history().Vider_Click();
        QVERIFY(!w.history().hasUnsavedRows());
        w.services.prompts.answers = {Prompts::Answer::Cancel};
        w.frm->Quitter_Click();
        QCOMPARE(w.services.prompts.shown.size(), 1);
        QVERIFY(!w.services.prompts.shown.first().offersSave);
    }

    void closingWithAnEmptyHistorySavesThePosition()
    {
        MainWindow w;
        w.frm->move(100, 50);
        // With no history rows the window closes without asking.
        QVERIFY(w.frm->close());
        QVERIFY(w.services.prompts.shown.isEmpty());
        const QRect frame = w.frm->frameGeometry();
        auto stored = [&w](const QString &key) {
            return w.services.settings.Read(Keys::AppPecunette, Keys::SectionPosition, key, {});
        };
        // The frame geometry is stored multiplied by 15, so a frame x of 100 is stored as "1500".
        // The next MainWindow reads these values back into the same position.
        QCOMPARE(stored(Keys::MainLeft), QString::number(frame.x() * 15));
        QCOMPARE(stored(Keys::MainTop), QString::number(frame.y() * 15));
        QCOMPARE(stored(Keys::MainWidth), QString::number(frame.width() * 15));
        QCOMPARE(stored(Keys::MainHeight), QString::number(frame.height() * 15));
        // The next start puts the window back there.
        MainWindow again;
        QCOMPARE(again.frm->pos(), w.frm->pos());
    }

    void closingAfterEventsAsks()
    {
        MainWindow w;
        w.newCheque();
        w.services.prompts.answers = {Prompts::Answer::Cancel};
        // Cancel keeps the window open, the hint timer running and no position stored.
        QVERIFY(!w.frm->close());
        QVERIFY(w.frm->isVisible());
        QVERIFY(w.frm->Timer(2)->running());
        QVERIFY(w.services.settings.Read(Keys::AppPecunette, Keys::SectionPosition, Keys::MainLeft, {}).isEmpty());
        w.frm->menuAction(QStringLiteral("mnuFileExit"))->trigger();  // OK this time
        QVERIFY(!w.frm->isVisible());
        QVERIFY(!w.services.settings.Read(Keys::AppPecunette, Keys::SectionPosition, Keys::MainLeft, {}).isEmpty());
        // Closing the main window hides the history window too.
        QVERIFY(!w.history().isVisible());
    }

    void closingWhileMinimizedSavesNothing()
    {
        MainWindow w;
        w.newCheque();
        w.frm->setWindowState(Qt::WindowMinimized);
        // A minimized window closes without storing its position.
        QVERIFY(w.frm->close());
        QVERIFY(w.services.settings.Read(Keys::AppPecunette, Keys::SectionPosition, Keys::MainLeft, {}).isEmpty());
    }

    void historyWindowFromTheMenu()
    {
        MainWindow w;
        w.newCheque(QStringLiteral("deux francs"));
        w.frm->menuAction(QStringLiteral("mnuProgression"))->trigger();
        QVERIFY(w.history().isVisible());
        // Closing the history window does not stop rows from being added while it is away.
        w.history().Quitter_Click();
        w.drop(QStringLiteral("deux"));
        w.drop(QStringLiteral("trois"));
        w.drop(QStringLiteral("francs"));
        w.frm->menuAction(QStringLiteral("mnuProgression"))->trigger();
        // 3 rows after the cheque starts, as in newChequeFillsTheCheque, plus one per drop make 6,
        // whether the window was open or not.
        QCOMPARE(w.rows(), 6);
    }

    // --- Sound ---

    void soundOffPlaysNothing()
    {
        MainWindow w;
        w.newCheque(QStringLiteral("deux francs"));
        w.drop(QStringLiteral("deux"));
        w.drop(QStringLiteral("trois"));
        // Without Son stored, neither the right drop nor the wrong one plays anything.
        QVERIFY(w.services.sound.played.isEmpty());
    }

    void soundFolder_data()
    {
        QTest::addColumn<QString>("folder");  // "<none>": nothing stored
        QTest::addColumn<QString>("path");
        QTest::newRow("stored folder") << "/srv/sons"
                                       << "/srv/sons/son2.wav";
        // A trailing separator on the folder is not doubled in the cue's path.
        QTest::newRow("stored folder ending with a separator") << "/srv/sons/"
                                                               << "/srv/sons/son2.wav";
        // The tests' folder holds no cues: the data folder installed beside it.
        QTest::newRow("nothing stored: the installed folder")
            << "<none>"
            << QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/pecunette/sons/son2.wav");
    }
    void soundFolder()
    {
        QFETCH(QString, folder);
        QFETCH(QString, path);
        MainWindow w({{Keys::Son, QStringLiteral("1")}});
        if (folder != QStringLiteral("<none>"))
            w.services.settings.Write(Keys::AppConfiguration, Keys::SectionFichier, Keys::Son, folder);
        w.newCheque(QStringLiteral("deux francs"));
        w.drop(QStringLiteral("deux"));
        // The expected path uses native separators, so on Windows the slashes become backslashes.
        QCOMPARE(w.services.sound.played, QStringList {QDir::toNativeSeparators(path)});
    }
};

// QTEST_MAIN builds the application object and runs every private slot. The widget tests need a
// QApplication.
QTEST_MAIN(TestExerciseFlow)
#include "test_exercise_flow.moc"
