// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// What a screen reader gets from the program, caught where Qt hands it to the bridge.
#include "main_window_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

#include <algorithm>

namespace {

struct Heard {
    QAccessible::Event type;
    QObject *object;
    QString inserted;  // the new text of a text change
};
QList<Heard> heard;

void listen(QAccessibleEvent *event)
{
    QString inserted;
    if (event->type() == QAccessible::TextUpdated)
        inserted = static_cast<QAccessibleTextUpdateEvent *>(event)->textInserted();
    heard.append({event->type(), event->object(), inserted});
}

QAccessibleInterface *accessible(QObject *object) { return QAccessible::queryAccessibleInterface(object); }

// Every text a screen reader can read from an object and its children, hidden ones included.
void collectTexts(QAccessibleInterface *iface, QStringList &texts, int depth = 0)
{
    if (iface == nullptr || depth > 20)
        return;
    texts << iface->text(QAccessible::Name) << iface->text(QAccessible::Description) << iface->text(QAccessible::Value);
    if (QAccessibleTextInterface *text = iface->textInterface())
        texts << text->text(0, text->characterCount());
    for (int i = 0; i < iface->childCount(); ++i)
        collectTexts(iface->child(i), texts, depth + 1);
}

}  // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

    static QStringList textsOf(QWidget *window)
    {
        QStringList texts;
        collectTexts(accessible(window), texts);
        return texts;
    }

    // The new texts announced for `object` since the list was emptied.
    static QStringList announced(QObject *object)
    {
        QStringList list;
        for (const Heard &h : heard)
            if (h.type == QAccessible::TextUpdated && h.object == object)
                list << h.inserted;
        return list;
    }

    static void placeByAction(MainWindow &w, const QString &caption)
    {
        const int index = w.shownBlock(caption);
        QVERIFY2(index >= 0, qPrintable(caption));
        QAccessibleActionInterface *actions = accessible(w.frm->Nombre(index))->actionInterface();
        QVERIFY(actions != nullptr);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
    }

private Q_SLOTS:
    void initTestCase()
    {
        isolateSettings();
        // As a screen reader's arrival would: Qt hands its events on only then.
        QPlatformAccessibility *platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
        QVERIFY(platform != nullptr);
        platform->setActive(true);
        QAccessible::installUpdateHandler(listen);
    }
    void init()
    {
        clearSettings();
        heard.clear();
    }

    // The action a screen reader or a switch offers on a block is a drop:
    // the same judging, the same rows, the same sounds, the same bubble.
    void blockActionIsADrop()
    {
        MainWindow w({{Keys::Son, QStringLiteral("1")}});
        w.newCheque(QStringLiteral("vingt-deux francs"));
        heard.clear();
        QAccessibleInterface *vingt = accessible(w.frm->Nombre(w.shownBlock(QStringLiteral("vingt"))));
        QCOMPARE(vingt->role(), QAccessible::Button);
        QCOMPARE(vingt->text(QAccessible::Name), QStringLiteral("vingt"));
        QCOMPARE(vingt->actionInterface()->localizedActionName(QAccessibleActionInterface::pressAction()),
                 QStringLiteral("Placer"));

        placeByAction(w, QStringLiteral("deux"));
        QCOMPARE(w.frm->Message()->text(), QStringLiteral("Incorrect!"));
        QCOMPARE(w.state.ErreursCheque, 1);
        QVERIFY(!w.lastRow().normal);
        w.frm->Timer_Timer(1);
        for (const char *word : {"vingt", "deux", "francs"}) {
            placeByAction(w, word);
            w.frm->Timer_Timer(0);
        }
        QCOMPARE(w.frm->TexteResultat()->text(), QStringLiteral("vingt-deux francs"));
        QCOMPARE(w.state.MotsJustes, 3.0);
        QCOMPARE(w.services.sound.played.size(), 5);
        QCOMPARE(announced(w.frm->Message()),
                 QStringList({"Incorrect!", "Essaie encore!", "C'est exact!", "Continue!", "C'est exact!", "Continue!",
                              "C'est exact!", "Tu as fait une erreur."}));
        // The bubble is a notification, shown again with each sentence: what Orca reads.
        QCOMPARE(accessible(w.frm->Message())->role(), QAccessible::Notification);
        QCOMPARE(std::count_if(heard.cbegin(), heard.cend(),
                               [&w](const Heard &h) {
                                   return h.type == QAccessible::ObjectShow && h.object == w.frm->Message();
                               }),
                 8);
        // The amount line says what the pupil has written, at each step.
        QCOMPARE(announced(w.frm->TexteResultat()), QStringList({"vingt-", "vingt-deux", "vingt-deux francs"}));
        QAccessibleInterface *line = accessible(w.frm->TexteResultat());
        QCOMPARE(line->text(QAccessible::Name), QStringLiteral("Montant en lettres"));
        QCOMPARE(line->text(QAccessible::Value), QStringLiteral("vingt-deux francs"));
        QCOMPARE(line->textInterface()->text(0, line->textInterface()->characterCount()),
                 QStringLiteral("vingt-deux francs"));

        // A finished cheque takes no more, whoever asks.
        placeByAction(w, QStringLiteral("deux"));
        QCOMPARE(w.state.ErreursCheque, 1);
        QCOMPARE(w.frm->TexteResultat()->text(), QStringLiteral("vingt-deux francs"));
    }

    // A block the cheque does not show cannot be placed by its action either.
    void hiddenBlockActionDoesNothing()
    {
        MainWindow w;
        w.newCheque(QStringLiteral("deux francs"));
        const int rows = w.rows();
        for (int i = 0; i < FrmMain::BlockCount; ++i) {
            if (!w.frm->Nombre(i)->isHidden())
                continue;
            accessible(w.frm->Nombre(i))->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        }
        QCOMPARE(w.rows(), rows);
        QCOMPARE(w.state.ErreursCheque, 0);
    }

    // The clerk's every sentence is announced with its text: the greeting, the
    // amount of a new cheque, the hint, the name of a broken rule.
    void clerkSentencesAreAnnounced()
    {
        MainWindow w({{Keys::Temporisation, QStringLiteral("0")}, {Keys::Centimes, QStringLiteral("1")}});
        w.newCheque();
        const QStringList first = announced(w.frm->Message());
        QCOMPARE(first.size(), 1);
        QVERIFY2(first.first().startsWith(QStringLiteral("Fais un chèque de\n")), qPrintable(first.first()));
        QVERIFY2(first.first().contains(w.frm->Somme()->text()), qPrintable(first.first()));
        heard.clear();
        w.frm->Timer_Timer(2);
        QCOMPARE(announced(w.frm->Message()), QStringList {QStringLiteral("Regarde bien\nle mot en BLEU.")});
        // The block in blue says so to those who cannot see it.
        int blue = 0;
        for (int i = 0; i < FrmMain::BlockCount; ++i)
            if (accessible(w.frm->Nombre(i))->text(QAccessible::Description).contains(QStringLiteral("en bleu")))
                ++blue;
        QCOMPARE(blue, 1);
        // A wrong block in a style that names the rule it breaks: the rule is announced.
        heard.clear();
        w.dropShown(QStringLiteral("centimes"));
        QCOMPARE(announced(w.frm->Message()), QStringList {w.frm->Message()->text()});
    }

    // The history window is the teacher's: while a cheque runs, nothing a
    // screen reader can read there gives the answer away, shown or hidden,
    // and new rows move no focus that would make it read them.
    void historyKeepsTheAnswerFromTheScreenReader_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::newRow("hidden") << false;
        QTest::newRow("shown") << true;
    }
    void historyKeepsTheAnswerFromTheScreenReader()
    {
        QFETCH(bool, shown);
        MainWindow w;
        if (shown) {
            w.frm->mnuProgression_Click();
            QVERIFY(QTest::qWaitForWindowExposed(&w.history()));
            QCoreApplication::processEvents();
        }
        heard.clear();
        w.newCheque();
        const QString wording = w.state.PhraseATrouver;
        w.drop(QStringLiteral("milliard"));
        w.frm->Timer_Timer(1);
        QCoreApplication::processEvents();  // the history follows its rows once back in the event loop

        for (QWidget *window : QApplication::topLevelWidgets())
            for (const QString &text : textsOf(window))
                QVERIFY2(!text.contains(wording), qPrintable(text));
        for (const Heard &h : heard)
            QVERIFY2(h.type != QAccessible::Focus || !w.history().isAncestorOf(qobject_cast<QWidget *>(h.object)),
                     "a focus event in the history window");
        // Hidden, the window is not among the program's for a screen reader.
        QAccessibleInterface *program = accessible(qApp);
        bool listed = false;
        for (int i = 0; i < program->childCount(); ++i)
            listed = listed || program->child(i)->object() == &w.history();
        QCOMPARE(listed, shown);
        // The teacher reads it whole once the cheque is over, opening it if need be.
        w.completeCheque();
        if (!shown) {
            w.frm->mnuProgression_Click();
            QVERIFY(QTest::qWaitForWindowExposed(&w.history()));
        }
        QVERIFY(textsOf(&w.history()).contains(QStringLiteral("Début de l'exercice : ") + wording));
    }

    // Every control of the main window has a name and a role; the pictures are named.
    void everyControlIsNamed()
    {
        MainWindow w;
        w.newCheque();
        QList<QAccessibleInterface *> todo {accessible(w.frm)};
        QStringList pictures;
        while (!todo.isEmpty()) {
            QAccessibleInterface *iface = todo.takeFirst();
            for (int i = 0; i < iface->childCount(); ++i)
                todo << iface->child(i);
            auto *widget = qobject_cast<QWidget *>(iface->object());
            if (widget == nullptr || widget->isHidden())
                continue;
            const QAccessible::Role role = iface->role();
            QVERIFY2(role != QAccessible::NoRole && role != QAccessible::Client, qPrintable(widget->objectName()));
            if (role == QAccessible::Graphic)
                pictures << iface->text(QAccessible::Name);
            if (role == QAccessible::Button || role == QAccessible::Graphic || role == QAccessible::StaticText)
                QVERIFY2(!iface->text(QAccessible::Name).isEmpty() || widget->objectName() == QStringLiteral("Texte"),
                         qPrintable(widget->objectName()));
        }
        pictures.sort();
        QCOMPARE(pictures, QStringList({"Chèque à remplir", "L'employé de banque", "Pecunette, le logo"}));
    }
};

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
