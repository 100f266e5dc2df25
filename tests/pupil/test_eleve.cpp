// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// The pupil dialog on a real main window: what OK, Annuler and the close box
// do to the greeting, the status line, the history and the pupil's names.
#include "frm_eleve.h"
#include "frm_main.h"
#include "frm_progression.h"
#include "layout_checks.h"
#include "program_windows.h"
#include "test_support.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

#include <algorithm>

#include <memory>

namespace {
// Compared character for character with the shown prompt, line break included.
const QString Refusal =
    QStringLiteral("L'identification est nécessaire pour\npour faire un analyse de la progression.");

// Builds the program's windows on a test state and fake services, shows the main window, and
// follows the pupil dialog through a QPointer that turns null once the dialog is deleted.
struct Fixture {
    ExerciseState state;
    TestServices services;
    std::unique_ptr<ProgramWindows> windows;
    FrmMain *main = nullptr;
    QPointer<FrmEleve> dialog;

    Fixture()
    {
        windows = std::make_unique<ProgramWindows>(state, services.services);
        main = &windows->main();
        // The main window's end-of-program callback is made to do nothing during the tests.
        main->endProgramAtOnce = [] {};
        main->show();
    }
    ~Fixture()
    {
        // Deleting through data() does nothing when the dialog is already gone, since the pointer
        // is then null.
        delete dialog.data();
        // main is null after a test has destroyed the windows, as the last-window test does.
        if (main)
            main->hide();
    }

    // Loads the dialog as the menu command does when it is not loaded.
    FrmEleve *load()
    {
        // Passes the main window as parent, its message labels and a callback writing the session
        // line.
        dialog = new FrmEleve(state, services.services, windows->progression(), main, main->Message(), main->DebutMsg(),
                              [this](const QString &text) { main->setSessionLine(text); });
        dialog->show();
        return dialog;
    }
    // The dialog the menu command left loaded, if any.
    static FrmEleve *loaded()
    {
        // Runs pending deleteLater calls first, so a dialog already scheduled for deletion is not
        // found.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *eleve = qobject_cast<FrmEleve *>(window))
                return eleve;
        return nullptr;
    }
    FrmEleve *fromMenu()
    {
        main->mnuEleve_Click();
        // The menu command creates or reuses the dialog itself; finding it among the windows lets
        // the fixture follow it.
        dialog = loaded();
        return dialog;
    }

    // Found by object name, so these names must stay as they are in the dialog.
    QLineEdit *nom() { return dialog->findChild<QLineEdit *>(QStringLiteral("saisieNom")); }
    QLineEdit *prenom() { return dialog->findChild<QLineEdit *>(QStringLiteral("saisiePrenom")); }
    QPushButton *button(const char *name) { return dialog->findChild<QPushButton *>(QString::fromLatin1(name)); }
    void type(QLineEdit *box, const QString &text)
    {
        // Select-all and Delete clear the box by keyboard before typing, so the text goes through
        // the same key events a user makes.
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        typeText(box, text);
    }
    void identify(const QString &n, const QString &p)
    {
        type(nom(), n);
        type(prenom(), p);
        // A real click on OK, so the dialog's own button handling runs.
        QTest::mouseClick(button("OK"), Qt::LeftButton);
    }
    bool unloaded()
    {
        // Same flush as loaded(), so a deleteLater has taken effect before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return dialog.isNull();
    }
    int rows() { return windows->progression().Rows(); }
    // Needs at least one history row.
    HistoryRow lastRow() { return windows->progression().model().rows().back(); }
    // Where the dialog's frame should stand: down and right of the main window's corner by half its own size.
    QPoint expectedCorner() const
    {
        const QSize outer = dialog->frameGeometry().size();
        // For a 300 by 200 frame and a main window corner at (100, 50), this gives (250, 150).
        return main->frameGeometry().topLeft() + QPoint(outer.width() / 2, outer.height() / 2);
    }
};

// The widget Tab moves the keyboard focus to.
QWidget *nextTabStop(QWidget *from)
{
    QWidget *w = from->nextInFocusChain();
    // Skips widgets without Tab focus, hidden in the dialog's window or disabled; if none qualify
    // it comes back round to `from`.
    while (w != from && !((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(from->window()) && w->isEnabled()))
        w = w->nextInFocusChain();
    return w;
}

// Placed before its frame exists, the dialog may miss by the frame's few pixels.
bool near(QPoint a, QPoint b) { return (a - b).manhattanLength() <= 8; }
}  // namespace

class TestEleve : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Settings are redirected once for the whole run and emptied before each test, so saved values
    // never pass from one test to the next.
    void initTestCase() { isolateSettings(); }
    void init() { clearSettings(); }

    void loading()
    {
        Fixture f;
        // Names with outer blanks must reach the boxes unchanged.
        f.state.NomEleve = QStringLiteral(" Martin");
        f.state.PrenomEleve = QStringLiteral("Léa ");
        f.load();
        QCOMPARE(f.dialog->windowTitle(), QStringLiteral("Pecunette"));
        QCOMPARE(f.nom()->text(), QStringLiteral(" Martin"));
        QCOMPARE(f.prenom()->text(), QStringLiteral("Léa "));
        QCOMPARE(f.dialog->size(), QSize(275, 155));
        QVERIFY(near(f.dialog->frameGeometry().topLeft(), f.expectedCorner()));
        // Focus starts on the surname box.
        QCOMPARE(f.dialog->focusWidget(), f.nom());
        // Tab goes from the surname to the first name, then to OK, then to Annuler.
        QCOMPARE(nextTabStop(f.nom()), static_cast<QWidget *>(f.prenom()));
        QCOMPARE(nextTabStop(f.prenom()), static_cast<QWidget *>(f.button("OK")));
        QCOMPARE(nextTabStop(f.button("OK")), static_cast<QWidget *>(f.button("Annuler")));
        QCOMPARE(nextTabStop(f.button("Annuler")), static_cast<QWidget *>(f.nom()));
        // The & marks the letter used with Alt as the shortcut.
        QVERIFY(f.button("OK")->text() == QStringLiteral("&OK") && f.button("Annuler")->text() == "&Annuler");
    }

    void accepted_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("prenom");
        QTest::newRow("plain") << "Martin"
                               << "Léa";
        QTest::newRow("blanks kept everywhere") << "  Martin "
                                                << " Léa  ";
        QTest::newRow("compound names") << "Le Guennec"
                                        << "Gwenaëlle";
        QTest::newRow("one letter each") << "X"
                                         << "y";
    }
    void accepted()
    {
        QFETCH(QString, nom);
        QFETCH(QString, prenom);
        Fixture f;
        // The font size is read first, to show that OK changes the greeting's text and place but
        // not its size.
        const qreal fontSize = f.main->Message()->fontSize();
        const int rowsBefore = f.rows();
        f.load();
        f.identify(nom, prenom);

        QCOMPARE(f.state.NomEleve, nom);
        QCOMPARE(f.state.PrenomEleve, prenom);
        // The greeting takes the first name on a second line.
        QCOMPARE(f.main->Message()->text(), QStringLiteral("Bonjour ...\n") + prenom);
        QCOMPARE(f.main->Message()->y(), 20);
        QCOMPARE(f.main->Message()->fontSize(), fontSize);
        // Surname, a space, the first name and a period, blanks kept.
        QCOMPARE(f.main->sessionLine(), QStringLiteral("Session de ") + nom + QLatin1Char(' ') + prenom + '.');
        QVERIFY(f.main->DebutMsg()->isVisible());
        QCOMPARE(f.rows(), rowsBefore + 1);
        // One history row per identification, marked normal.
        QCOMPARE(f.lastRow().event, QStringLiteral("Elève ") + nom + QLatin1Char(' ') + prenom);
        QVERIFY(f.lastRow().normal);
        QVERIFY(f.services.prompts.shown.isEmpty());
        // Hidden, not unloaded: it keeps what was typed.
        QVERIFY(!f.unloaded());
        QVERIFY(f.dialog->isHidden());
        QCOMPARE(f.nom()->text(), nom);
    }

    void refused_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("prenom");
        // Any name that is empty or only blanks is refused.
        QTest::newRow("first name only") << ""
                                         << "Léa";
        QTest::newRow("surname of blanks") << "   "
                                           << "Léa";
        QTest::newRow("surname only") << "Martin"
                                      << "";
        QTest::newRow("first name of blanks") << "Martin"
                                              << "  ";
        QTest::newRow("nothing") << ""
                                 << "";
    }
    void refused()
    {
        QFETCH(QString, nom);
        QFETCH(QString, prenom);
        Fixture f;
        const int rowsBefore = f.rows();
        const QString sessionBefore = f.main->sessionLine();
        f.load();
        f.identify(nom, prenom);

        // Exactly one critical message box, titled with the program's name and asking no question.
        QCOMPARE(f.services.prompts.shown.size(), 1);
        const FakePrompts::Shown box = f.services.prompts.shown.first();
        QCOMPARE(box.title, QStringLiteral("Pecunette"));
        QCOMPARE(box.text, Refusal);
        QCOMPARE(box.icon, Prompts::Icon::Critical);
        QVERIFY(!box.question);
        // The names were stored before the check, as typed.
        QCOMPARE(f.state.NomEleve, nom);
        QCOMPARE(f.state.PrenomEleve, prenom);
        // Nothing else changed, and the dialog is still there as it was.
        QCOMPARE(f.rows(), rowsBefore);
        QCOMPARE(f.main->sessionLine(), sessionBefore);
        // The greeting keeps its text without a name.
        QCOMPARE(f.main->Message()->text(), QStringLiteral("Bonjour ..."));
        QVERIFY(!f.main->DebutMsg()->isVisible());
        QVERIFY(!f.unloaded());
        QVERIFY(f.dialog->isVisible());
        QCOMPARE(f.prenom()->text(), prenom);
    }

    void enterAndEscapeDoNothing()
    {
        Fixture f;
        const int rowsBefore = f.rows();
        f.load();
        f.type(f.nom(), QStringLiteral("Martin"));
        f.type(f.prenom(), QStringLiteral("Léa"));
        // Neither Return, keypad Enter nor Escape in a text box accepts or cancels the dialog.
        QTest::keyClick(f.prenom(), Qt::Key_Return);
        QTest::keyClick(f.prenom(), Qt::Key_Enter);
        QTest::keyClick(f.prenom(), Qt::Key_Escape);
        QVERIFY(!f.unloaded());
        QVERIFY(f.dialog->isVisible());
        // The state's names stay empty since OK was never pressed.
        QVERIFY(f.state.NomEleve.isEmpty());
        QCOMPARE(f.rows(), rowsBefore);
        QVERIFY(f.services.prompts.shown.isEmpty());
    }

    void enterOnAFocusedButtonPressesIt_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::newRow("OK, Enter") << "OK" << int(Qt::Key_Return);
        QTest::newRow("OK, keypad Enter") << "OK" << int(Qt::Key_Enter);
        QTest::newRow("Annuler, Enter") << "Annuler" << int(Qt::Key_Return);
    }
    void enterOnAFocusedButtonPressesIt()
    {
        QFETCH(QString, button);
        QFETCH(int, key);
        Fixture f;
        f.load();
        f.type(f.nom(), QStringLiteral("Martin"));
        f.type(f.prenom(), QStringLiteral("Léa"));
        QPushButton *pressed = f.button(qPrintable(button));
        pressed->setFocus();
        // On OK the pupil is identified and the dialog hidden; on Annuler it is unloaded and the
        // state keeps no names.
        QTest::keyClick(pressed, Qt::Key(key));
        if (button == QStringLiteral("OK")) {
            QCOMPARE(f.state.PrenomEleve, QStringLiteral("Léa"));
            QVERIFY(!f.dialog->isVisible());
        } else {
            QVERIFY(f.unloaded());
            QVERIFY(f.state.PrenomEleve.isEmpty());
        }
    }

    void unloadingForgetsWhatWasTyped_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Annuler") << false;
        QTest::newRow("close box") << true;
    }
    void unloadingForgetsWhatWasTyped()
    {
        QFETCH(bool, closeBox);
        Fixture f;
        f.load();
        f.identify(QStringLiteral("Martin"), QStringLiteral("Léa"));
        const int rowsAfterOK = f.rows();
        // The dialog is hidden after OK; shown again, new names are typed so the test can show
        // they are thrown away.
        f.dialog->show();
        f.type(f.nom(), QStringLiteral("Durand"));
        f.type(f.prenom(), QStringLiteral("Paul"));
        if (closeBox)
            f.dialog->close();
        else
            QTest::mouseClick(f.button("Annuler"), Qt::LeftButton);
        // Both Annuler and the close box delete the dialog and keep the names OK accepted; the
        // next load fills the boxes from the state.
        QVERIFY(f.unloaded());
        QCOMPARE(f.state.NomEleve, QStringLiteral("Martin"));
        QCOMPARE(f.state.PrenomEleve, QStringLiteral("Léa"));
        QCOMPARE(f.rows(), rowsAfterOK);
        QCOMPARE(f.main->sessionLine(), QStringLiteral("Session de Martin Léa."));
        f.load();
        QCOMPARE(f.nom()->text(), QStringLiteral("Martin"));
        QCOMPARE(f.prenom()->text(), QStringLiteral("Léa"));
    }

    void keptOnScreen()
    {
        Fixture f;
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The main window's corner near the screen's bottom-right corner.
        f.main->move(screen.right() - 100, screen.bottom() - 60);
        f.load();
        QVERIFY2(screen.contains(QRect(f.dialog->pos(), QSize(275, 155))),
                 qPrintable(QStringLiteral("at %1, %2").arg(f.dialog->x()).arg(f.dialog->y())));
    }

    // Not loaded, shown, hidden but loaded: what the menu command does in each.
    void threeStatesFromTheMenu()
    {
        Fixture f;
        // No dialog exists before the first menu command.
        QVERIFY(Fixture::loaded() == nullptr);
        FrmEleve *first = f.fromMenu();
        QVERIFY(first && first->isVisible());
        QVERIFY(near(first->frameGeometry().topLeft(), f.expectedCorner()));

        // Shown: the menu only brings it to the front.
        f.type(f.nom(), QStringLiteral("Martin"));
        QCOMPARE(f.fromMenu(), first);
        QCOMPARE(f.nom()->text(), QStringLiteral("Martin"));

        // Hidden but loaded after OK; "Fin" then empties the names, not the text boxes.
        f.identify(QStringLiteral("Martin"), QStringLiteral("Léa"));
        QVERIFY(first->isHidden());
        QCOMPARE(Fixture::loaded(), first);
        // Nouveau then Fin empty the state's names, while the hidden dialog keeps its texts.
        f.main->Nouveau_Click();
        f.main->Quitter_Click();  // the "Fin" button
        QVERIFY(f.state.NomEleve.isEmpty() && f.state.PrenomEleve.isEmpty());
        const QPoint placed = first->pos();
        // Moving the main window checks that showing a loaded dialog again does not place it
        // again.
        f.main->move(f.main->pos() + QPoint(40, 30));
        QCOMPARE(f.fromMenu(), first);
        QVERIFY(first->isVisible());
        QCOMPARE(first->pos(), placed);  // neither placed again...
        QCOMPARE(f.nom()->text(), QStringLiteral("Martin"));  // ...nor filled again
        QCOMPARE(f.prenom()->text(), QStringLiteral("Léa"));

        // OK identifies the same pupil again: a second row.
        QTest::mouseClick(f.button("OK"), Qt::LeftButton);
        const std::vector<HistoryRow> &rows = f.windows->progression().model().rows();
        // Counts this pupil's identification rows; each OK wrote one.
        QCOMPARE(std::count_if(rows.begin(), rows.end(),
                               [](const HistoryRow &r) { return r.event == QStringLiteral("Elève Martin Léa"); }),
                 2);

        // Annuler unloads; the next opening loads afresh from the state, placed anew.
        f.main->Nouveau_Click();
        f.main->Quitter_Click();  // "Fin" again: the names are emptied
        // The menu shows the hidden dialog again, and Annuler then deletes it.
        f.fromMenu();
        QTest::mouseClick(f.button("Annuler"), Qt::LeftButton);
        QVERIFY(f.unloaded());
        QVERIFY(Fixture::loaded() == nullptr);
        FrmEleve *second = f.fromMenu();
        QVERIFY(second && second->isVisible());
        // A fresh load takes the emptied names from the state and is placed from the main window's
        // new position.
        QVERIFY(f.nom()->text().isEmpty() && f.prenom()->text().isEmpty());
        QVERIFY(near(second->frameGeometry().topLeft(), f.expectedCorner()));
    }

    void hiddenDialogGoesWithTheMainWindow()
    {
        Fixture f;
        f.fromMenu();
        f.identify(QStringLiteral("Martin"), QStringLiteral("Léa"));
        QVERIFY(!f.unloaded());
        // The hidden dialog must go when the windows are destroyed; main is nulled so the
        // fixture's destructor does not hide a deleted window.
        f.windows.reset();
        f.main = nullptr;
        QVERIFY(f.dialog.isNull());
    }

    void drawnWhole()
    {
        Fixture f;
        f.load();
        // Each fault found in the dialog's layout is printed if the list is not empty.
        const QStringList faults = layout_checks::layoutFaults(f.dialog);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

// QTEST_MAIN supplies main with a QApplication, which real widgets need.
QTEST_MAIN(TestEleve)
#include "test_eleve.moc"
