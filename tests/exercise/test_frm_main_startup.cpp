// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// The main window as it opens: what it reads from the store, what it shows.
#include "main_window_fixture.h"

#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>

class TestFrmMainStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest runs initTestCase once and init before every test function and every data row, so
    // each row of the data-driven tests below starts from a store cleared by the fixture and no
    // value written by one row reaches the next.
    void initTestCase() { isolateSettings(); }
    void init() { clearSettings(); }

    // With nothing stored, the window falls back to its defaults: five cheques, all still to do,
    // amounts of one digit (at most 9), sound off and no sentence to find.
    void nothingStored()
    {
        MainWindow w;
        QCOMPARE(w.state.NbCheques, qint16(5));
        QCOMPARE(w.state.ChequesRestants, 5);
        QCOMPARE(w.state.MontantMax, 9.0);
        QCOMPARE(w.state.SonActif, qint16(0));
        QCOMPARE(w.state.MotsJustes, 0.0);
        QVERIFY(w.state.PhraseATrouver.isEmpty());
        // -40 twips is less than three pixels off the corner: the window stays there.
        QCOMPARE(w.frm->pos(), QPoint(-3, -3));
    }

    // Each row stores one key as text and gives what the window must make of it; every value that
    // is not read keeps the defaults seen in nothingStored. Exercice 3 gives 20 cheques and " 1 "
    // is read once trimmed, giving 10, while text, fractions, negatives, numbers outside the list
    // and overflowing numbers all leave 5. Hasard gives the largest amount as a run of nines: 4
    // gives 99999, 2 gives 999, and 5 or empty keeps 9. Son is read by its leading digits, so " 1
    // (oui)" still gives 1.
    void storedValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("nbCheques");
        QTest::addColumn<double>("montantMax");
        QTest::addColumn<int>("sonActif");

        QTest::newRow("Exercice 3: 20 cheques") << Keys::Exercice << "3" << 20 << 9.0 << 0;
        QTest::newRow("Exercice 1 with blanks") << Keys::Exercice << " 1 " << 10 << 9.0 << 0;
        QTest::newRow("Exercice not a number") << Keys::Exercice << "abc" << 5 << 9.0 << 0;
        QTest::newRow("Exercice out of its list") << Keys::Exercice << "4" << 5 << 9.0 << 0;
        QTest::newRow("Exercice negative") << Keys::Exercice << "-1" << 5 << 9.0 << 0;
        QTest::newRow("Exercice fraction") << Keys::Exercice << "3.7" << 5 << 9.0 << 0;
        QTest::newRow("Exercice huge") << Keys::Exercice << "99999999999999999999" << 5 << 9.0 << 0;
        QTest::newRow("Hasard 4: five digits") << Keys::Hasard << "4" << 5 << 99999.0 << 0;
        QTest::newRow("Hasard 2") << Keys::Hasard << "2" << 5 << 999.0 << 0;
        QTest::newRow("Hasard empty") << Keys::Hasard << "" << 5 << 9.0 << 0;
        QTest::newRow("Hasard 5 is beyond five digits") << Keys::Hasard << "5" << 5 << 9.0 << 0;
        QTest::newRow("Son 1") << Keys::Son << "1" << 5 << 9.0 << 1;
        QTest::newRow("Son read by its leading digits") << Keys::Son << " 1 (oui)" << 5 << 9.0 << 1;
        QTest::newRow("Son not a number") << Keys::Son << "oui" << 5 << 9.0 << 0;
        QTest::newRow("Son beyond 16 bits") << Keys::Son << "99999999999999999999" << 5 << 9.0 << 0;
    }
    void storedValues()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        // The fixture is handed the one key and its stored text before the window is built, so the
        // values are the ones read while loading.
        MainWindow w({{key, stored}});
        QTEST(int(w.state.NbCheques), "nbCheques");
        // Whatever key was stored, the count of cheques left always starts equal to the count
        // chosen.
        QCOMPARE(w.state.ChequesRestants, int(w.state.NbCheques));
        QTEST(w.state.MontantMax, "montantMax");
        QTEST(int(w.state.SonActif), "sonActif");
    }

    // Positions are stored in twips, 15 to the pixel here: 1500 and 750 land at (100, 50). Text
    // that is not a number keeps the default (-3, -3), each coordinate on its own, so "1e300"
    // keeps only the default left and top 0 is still read. A position wholly off the available
    // screen is not used; the window is centred instead.
    void storedPosition_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("top");
        QTest::addColumn<bool>("centred");
        QTest::addColumn<QPoint>("expected");

        QTest::newRow("on screen") << "1500"
                                   << "750" << false << QPoint(100, 50);
        QTest::newRow("not numbers") << "gauche"
                                     << "" << false << QPoint(-3, -3);
        QTest::newRow("wholly off to the right") << "150000"
                                                 << "0" << true << QPoint();
        QTest::newRow("wholly off above") << "0"
                                          << "-90000" << true << QPoint();
        QTest::newRow("absurdly far") << "1e300"
                                      << "0" << false << QPoint(-3, 0);
    }
    void storedPosition()
    {
        QFETCH(QString, left);
        QFETCH(QString, top);
        QFETCH(bool, centred);
        QFETCH(QPoint, expected);
        QSettingsStore store;
        store.Write(Keys::AppPecunette, Keys::SectionPosition, Keys::MainLeft, left);
        store.Write(Keys::AppPecunette, Keys::SectionPosition, Keys::MainTop, top);
        MainWindow w;
        // Centring is checked loosely: the frame's centre may lie anywhere in the available area,
        // edges included since contains() is not asked to be proper, or within two pixels of the
        // screen's centre measured as a Manhattan length.
        if (centred) {
            const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            QVERIFY(screen.contains(w.frm->frameGeometry().center(), false) ||
                    (w.frm->frameGeometry().center() - screen.center()).manhattanLength() <= 2);
        } else {
            QCOMPARE(w.frm->pos(), expected);
        }
    }

    // Right after start-up only the Nouveau and Quitter buttons show. The 29 word blocks, the
    // amount, the wording line, the instructions and the start message stay hidden until a cheque
    // is begun.
    void windowAfterStartUp()
    {
        MainWindow w;
        FrmMain &f = *w.frm;
        QCOMPARE(f.objectName(), QStringLiteral("frmMain"));
        QCOMPARE(f.windowTitle(), QStringLiteral("Pecunette - Ecole de Quelbrac"));
        QCOMPARE(f.centralWidget()->size(), QSize(627, 438));
        for (int i = 0; i < 29; ++i)
            QVERIFY2(!f.Nombre(i)->isVisible(), qPrintable(f.Nombre(i)->objectName()));
        QVERIFY(!f.Somme()->isVisible());
        QVERIFY(!f.Texte()->isVisible());
        QVERIFY(!f.Consigne()->isVisible());
        QVERIFY(!f.DebutMsg()->isVisible());
        QVERIFY(f.Nouveau()->isVisible());
        QVERIFY(f.Quitter()->isVisible());
        QCOMPARE(f.Quitter()->text(), QStringLiteral("&Quitter"));
        QCOMPARE(f.QuitterTag(), QStringLiteral("Quitter"));
        QCOMPARE(f.Message()->text(), QStringLiteral("Bonjour ..."));
        QCOMPARE(f.OrdreDe()->text(), QStringLiteral("Ecole de Quelbrac"));
        QCOMPARE(f.Ville()->text(), QStringLiteral("Quelbrac"));
        // The fake clock says Wednesday 9 December 2026; French whatever the machine's locale.
        QCOMPARE(f.ChequeDate()->text(), QStringLiteral("mer. 9 déc. 2026"));
        QVERIFY(f.TexteResultat()->text().isEmpty());
        // One amount was drawn while loading, kept hidden with Somme.
        QVERIFY(f.Somme()->text().endsWith(QStringLiteral(" Frs")));
        // All four timers start enabled but stopped with a zero interval, so none fires before
        // something sets it going.
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(f.Timer(i)->Interval(), 0);
            QVERIFY(f.Timer(i)->Enabled());
            QVERIFY(!f.Timer(i)->running());
        }
        // The history already holds two rows at start-up while its window stays hidden.
        QCOMPARE(w.rows(), 2);
        QVERIFY(!w.history().isVisible());
        QCOMPARE(f.statusBar()->objectName(), QStringLiteral("sbStatusBar"));
        QCOMPARE(f.sessionLine(), QStringLiteral("État"));
    }

    void layoutOfTheLabels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("family");
        QTest::addColumn<double>("points");
        QTest::addColumn<QColor>("color");

        QTest::newRow("Message") << "Message" << QRect(296, 22, 213, 53) << "Times New Roman" << 15.75
                                 << QColor(128, 0, 0);
        QTest::newRow("Consigne") << "Consigne" << QRect(4, 122, 133, 101) << "Liberation Sans" << 9.75
                                  << QColor(166, 72, 0);  // the design's orange, darkened to read
        QTest::newRow("Somme") << "Somme" << QRect(434, 240, 77, 15) << "Times New Roman" << 9.75 << QColor(0, 0, 192);
        QTest::newRow("TexteResultat") << "TexteResultat" << QRect(138, 254, 373, 93) << "Arial" << 11.25
                                       << QColor(0, 0, 192);
        QTest::newRow("OrdreDe") << "OrdreDe" << QRect(222, 288, 289, 17) << "Arial" << 9.75 << QColor(72, 72, 200);
        QTest::newRow("Ville") << "Ville" << QRect(150, 322, 147, 17) << "Arial" << 9.75 << QColor(72, 72, 200);
        QTest::newRow("ChequeDate") << "ChequeDate" << QRect(328, 322, 105, 17) << "Arial" << 9.75
                                    << QColor(72, 72, 200);
        QTest::newRow("Texte") << "Texte" << QRect(136, 352, 279, 19) << "Liberation Sans" << 8.25
                               << QColor(166, 72, 0);
    }
    // Each label is found by its object name, so the name in the data must match the one the
    // window gives its FitLabel. The geometry compared is the contents rectangle moved into the
    // parent's coordinates, which leaves out the label's margins. Colour is read through
    // textColor(), not the palette.
    void layoutOfTheLabels()
    {
        QFETCH(QString, name);
        MainWindow w;
        auto *label = w.frm->findChild<FitLabel *>(name);
        QVERIFY(label);
        // Where the text is drawn: the wording line is larger than its text
        // box, so that it takes drops on the whole band of the amount.
        QTEST(label->contentsRect().translated(label->pos()), "geometry");
        QTEST(label->font().family(), "family");
        QTEST(label->font().pointSizeF(), "points");
        QTEST(label->textColor(), "color");
    }

    void wordBlocks()
    {
        MainWindow w;
        // Cells lie on a grid with a 54-pixel column pitch and an 18-pixel row pitch. A block's
        // column and row count from 1, hence the -1 below: column 2, row 3 sits at (192, 176).
        static constexpr int Columns[] = {138, 192, 246, 300, 354, 408};
        static constexpr int Rows[] = {140, 158, 176, 194, 212};
        QSet<QPoint> places;
        for (const WordBlock &block : WordBlocks) {
            WordBlockLabel *b = w.frm->Nombre(block.index);
            QCOMPARE(b->objectName(), QStringLiteral("Nombre(%1)").arg(block.index));
            QCOMPARE(b->text(), QString::fromUtf8(block.caption));
            QCOMPARE(b->property("Tag").toString(), QString::fromUtf8(block.tag));
            QCOMPARE(b->geometry(), QRect(Columns[block.column - 1], Rows[block.row - 1], 51, 15));
            QCOMPARE(b->palette().color(QPalette::Window), QColor(255, 255, 128));
            QVERIFY(b->font().bold());
            // Drawn by hand: no text document of Qt's behind each block (they
            // were a tenth of the start-up).
            for (const QObject *child : b->children())
                QVERIFY2(qstrcmp(child->metaObject()->className(), "QWidgetTextControl") != 0,
                         qPrintable(b->objectName()));
            // Six columns by five rows make 30 cells for 29 blocks. Gathering the positions in a
            // set proves that no two blocks share a cell, and the check below names the single
            // empty one.
            places.insert(b->pos());
        }
        QCOMPARE(places.size(), 29);
        QVERIFY(!places.contains(QPoint(408, 140)));  // the top cell of the last column stays empty
    }

    // No caption may be cut: the longest words still fit their block.
    void captionsFitTheirBoxes()
    {
        MainWindow w;
        for (const WordBlock &block : WordBlocks) {
            WordBlockLabel *b = w.frm->Nombre(block.index);
            // The caption of each block must be drawn at 7 points or more once fitted. Shrinking
            // further to make a long word fit would fail here.
            QVERIFY2(b->drawnPointSize() >= 7.0, block.caption);
        }
    }

    // An empty shortcut in the data means the action must have none, since an empty QKeySequence
    // turns into an empty string.
    void menus_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shortcut");

        QTest::newRow("mnuNouveau") << "mnuNouveau"
                                    << "&Nouveau"
                                    << "Ctrl+N";
        QTest::newRow("mnuEleve") << "mnuEleve"
                                  << "Nom de l'élèv&e"
                                  << "Ctrl+E";
        QTest::newRow("mnuProgression") << "mnuProgression"
                                        << "P&rogression de l'élève"
                                        << "Ctrl+R";
        QTest::newRow("mnuFileProperties") << "mnuFileProperties"
                                           << "&Paramètres"
                                           << "Ctrl+P";
        QTest::newRow("mnuLibelles") << "mnuLibelles"
                                     << "&Libellés"
                                     << "";
        QTest::newRow("mnuImprimer") << "mnuImprimer"
                                     << "&Imprimer des chèques..."
                                     << "";
        QTest::newRow("mnuClasse") << "mnuClasse"
                                   << "&Classe..."
                                   << "Ctrl+K";
        QTest::newRow("mnuFileExit") << "mnuFileExit"
                                     << "&Quitter"
                                     << "Ctrl+Q";
        QTest::newRow("mnuHelpContents") << "mnuHelpContents"
                                         << "&Sommaire"
                                         << "";
        QTest::newRow("mnuHelpSearch") << "mnuHelpSearch"
                                       << "A&ide sur..."
                                       << "";
        QTest::newRow("mnuHelpAbout") << "mnuHelpAbout"
                                      << "À &propos de Pecunette..."
                                      << "";
    }
    void menus()
    {
        QFETCH(QString, name);
        MainWindow w;
        QAction *action = w.frm->menuAction(name);
        QVERIFY(action);
        QTEST(action->text(), "text");
        QTEST(action->shortcut().toString(), "shortcut");
        QVERIFY(action->isEnabled());
        QVERIFY(action->isVisible());
    }

    // The menu bar holds exactly two menus, and the first is walked in order with each separator
    // written as "-", so moving, adding or dropping an entry or a separator breaks the comparison.
    void menuOrder()
    {
        MainWindow w;
        QStringList titles;
        for (QAction *a : w.frm->menuBar()->actions())
            titles << a->text();
        QCOMPARE(titles, QStringList({QStringLiteral("&Fichier"), QStringLiteral("&?")}));
        QStringList file;
        for (QAction *a : w.frm->menuBar()->actions().first()->menu()->actions())
            file << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
        QCOMPARE(file, QStringList({"mnuNouveau", "mnuEleve", "mnuProgression", "mnuClasse", "-", "mnuFileProperties",
                                    "mnuLibelles", "mnuImprimer", "-", "mnuFileExit"}));
    }

    void statusBarPanels()
    {
        MainWindow w;
        // Both indicators are looked up under the status bar by their object names.
        auto *num = w.frm->statusBar()->findChild<QLabel *>(QStringLiteral("sbStatusBar.Panel2"));
        auto *maj = w.frm->statusBar()->findChild<QLabel *>(QStringLiteral("sbStatusBar.Panel3"));
        QVERIFY(num && maj);
        QCOMPARE(num->text(), QStringLiteral("NUM"));
        QCOMPARE(maj->text(), QStringLiteral("MAJ"));
        QCOMPARE(num->width(), 35);
        // The offscreen platform does not tell the lock keys: both stay dimmed.
        QVERIFY(!num->isEnabled());
        QVERIFY(!maj->isEnabled());
    }

    // Each draw must put the amount drawn, followed by " Frs", into Somme at once. With 2000 draws
    // between 1 and 9, missing any of the nine values is all but impossible, so all nine must turn
    // up.
    void amountDraw()
    {
        MainWindow w;
        QSet<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int amount = w.frm->TirageMontant();
            QVERIFY(amount >= 1 && amount <= 9);
            QCOMPARE(w.frm->Somme()->text(), QString::number(amount) + QStringLiteral(" Frs"));
            seen.insert(amount);
        }
        QCOMPARE(seen.size(), 9);
        // The largest amount is changed straight on the state, with no new window, so
        // TirageMontant must read it afresh at each draw.
        w.state.MontantMax = 99999;
        for (int i = 0; i < 2000; ++i) {
            const int amount = w.frm->TirageMontant();
            QVERIFY(amount >= 1 && amount <= 99999);
        }
    }
};

// QTEST_MAIN builds the application and runs the private slots in the order they are declared,
// each data function feeding the test of the same name.
QTEST_MAIN(TestFrmMainStartup)
#include "test_frm_main_startup.moc"
