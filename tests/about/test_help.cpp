// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// The help: the two menu commands, the window, its index of keywords, and its pages.
#include "cheque_rules.h"
#include "frm_main.h"
#include "frm_progression.h"
#include "help_commands.h"
#include "help_window.h"
#include "layout_checks.h"
#include "montant_en_lettres.h"
#include "program_windows.h"
#include "test_support.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// Deferred deletions are flushed first, so a help window that closed is not counted; help windows
// have no parent, which is why they are found among the top-level widgets.
QList<FrmAide *> helpWindows()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<FrmAide *> found;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *aide = qobject_cast<FrmAide *>(window))
            found << aide;
    return found;
}

// main points into windows, so a test that resets windows must also set main to null, as the
// destructor checks it.
struct MainFixture {
    ExerciseState state;
    TestServices services;
    std::unique_ptr<ProgramWindows> windows;
    FrmMain *main = nullptr;

    MainFixture()
    {
        windows = std::make_unique<ProgramWindows>(state, services.services);
        main = &windows->main();
        // Replaced by a lambda that does nothing, so whatever the main window would run there does
        // not run during the tests.
        main->endProgramAtOnce = [] {};
        main->show();
    }
    ~MainFixture()
    {
        // The destructor's body runs before windows is destroyed, so every help window still open
        // is deleted here and none is left for the next test's helpWindows().
        for (FrmAide *window : helpWindows())
            delete window;
        if (main)
            main->hide();
    }
    // The action is looked up by the menu command's object name and triggered as a menu click
    // would.
    void choose(const QString &command) { main->menuAction(command)->trigger(); }
};

QString fileName(const QUrl &url) { return url.fileName(); }

// An unreadable file gives an empty string, so readPage then sees a page with no title and no
// links, which everyLinkResolves reports as "no title".
QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// A page as the help window reads it.
struct Page {
    QString title;
    QSet<QString> anchors;  // names a link's #fragment may point at
    QStringList links;  // every href, as written
};

// QTextDocument parses the HTML as the help's QTextBrowser does, so the anchors and links found
// are those the window acts on; each href is kept once, in the order first met.
Page readPage(const QString &path)
{
    QTextDocument document;
    document.setHtml(readText(path));
    Page page;
    page.title = document.metaInformation(QTextDocument::DocumentTitle);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            for (const QString &name : format.anchorNames())
                page.anchors.insert(name);
            if (format.isAnchor() && !format.anchorHref().isEmpty() && !page.links.contains(format.anchorHref()))
                page.links << format.anchorHref();
        }
    }
    return page;
}

// Where the anchor `name` starts in the document, or -1.
int anchorPosition(const QTextDocument *document, const QString &name)
{
    // Walks every fragment of every block and gives the character position of the first one
    // carrying the name.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().anchorNames().contains(name))
                return it.fragment().position();
    return -1;
}

// Whether the text at the anchor `name` lies in the visible part of the browser.
bool anchorInView(QTextBrowser *browser, const QString &name)
{
    const int position = anchorPosition(browser->document(), name);
    if (position < 0)
        return false;
    // The block's top in document coordinates is compared with the scroll bar's value; the anchor
    // counts as visible when that top lies in [value − 1, value + viewport height), e.g. value 400
    // and height 300 accept tops from 399 up to 699.
    const QTextBlock block = browser->document()->findBlock(position);
    const QRectF rect = browser->document()->documentLayout()->blockBoundingRect(block);
    const int top = browser->verticalScrollBar()->value();
    const int bottom = top + browser->viewport()->height();
    return rect.top() >= top - 1 && rect.top() < bottom;
}

// Types into the field: keys for ASCII, which is all QTest can press, and the
// rest as an input method hands it over ("é", the typographic apostrophe).
void typeInto(QLineEdit *field, const QString &text)
{
    // Characters below 128 go through real key presses; the others are inserted directly.
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(field, c.toLatin1());
        else
            field->insert(QString(c));
    }
}

QListWidgetItem *itemNamed(QListWidget *list, const QString &text)
{
    // MatchExactly compares the whole text, case included; null when no item has it.
    const QList<QListWidgetItem *> items = list->findItems(text, Qt::MatchExactly);
    return items.isEmpty() ? nullptr : items.first();
}

const QString NoHelpText = QStringLiteral("Impossible d'affichiez le sommaire de l'aide. "
                                          "Il n'y a pas d'aide associée à ce projet.");

}  // namespace

class TestHelp : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateSettings(); }
    // init runs before every test function, unlike initTestCase, which runs once.
    void init() { clearSettings(); }

    void menuCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("index");
        // index says whether the index panel comes up: the contents open without it, "Aide sur..."
        // with it and the focus in the keyword field.
        QTest::newRow("Sommaire") << "mnuHelpContents" << false;
        QTest::newRow("Aide sur...") << "mnuHelpSearch" << true;
    }
    void menuCommands()
    {
        QFETCH(QString, command);
        QFETCH(bool, index);
        MainFixture f;
        f.choose(command);

        QVERIFY(f.services.prompts.shown.isEmpty());
        const QList<FrmAide *> windows = helpWindows();
        QCOMPARE(windows.size(), 1);
        FrmAide *aide = windows.first();
        QCOMPARE(aide->objectName(), QStringLiteral("frmAide"));
        QVERIFY(aide->isVisible());
        // The help window has no parent, is not modal and leaves the main window enabled, so the
        // program can be used beside it.
        QVERIFY(aide->parentWidget() == nullptr);
        QVERIFY(!aide->isModal());
        QVERIFY(f.main->isEnabled());
        QCOMPARE(fileName(aide->txtAide()->source()), QStringLiteral("sommaire.html"));
        QCOMPARE(aide->windowTitle(), QStringLiteral("Aide de Pecunette - Sommaire"));
        QCOMPARE(aide->panneauIndex()->isVisible(), index);
        QCOMPARE(aide->cmdIndex()->isChecked(), index);
        if (index) {
            QCOMPARE(aide->focusWidget(), aide->saisieMotCle());
            // With the field empty, the index lists every keyword readHelpKeywords finds in the
            // help folder.
            QCOMPARE(aide->motsAffiches().size(), readHelpKeywords(helpFolder()).size());
        }
        QVERIFY2(layout_checks::layoutFaults(aide).isEmpty(),
                 qPrintable(layout_checks::layoutFaults(aide).join(QLatin1Char('\n'))));
    }

    void oneWindowBroughtBack()
    {
        MainFixture f;
        f.choose(QStringLiteral("mnuHelpContents"));
        QPointer<FrmAide> aide = helpWindows().value(0);
        QVERIFY(aide);
        // Another page and a shifted position, so that reusing the window can be told from opening
        // a new one.
        aide->txtAide()->setSource(QUrl(QStringLiteral("qrc:/aide/exercice.html")));
        aide->move(aide->pos() + QPoint(23, 9));
        const QPoint moved = aide->pos();

        // "Aide sur..." while open: the same window, where it was, its page kept, the index beside it.
        f.choose(QStringLiteral("mnuHelpSearch"));
        QCOMPARE(helpWindows(), QList<FrmAide *> {aide.data()});
        QCOMPARE(aide->pos(), moved);
        QVERIFY(aide->panneauIndex()->isVisible());
        QCOMPARE(fileName(aide->txtAide()->source()), QStringLiteral("exercice.html"));

        // "Sommaire" while open, even minimized: the same window, shown again, back on the contents,
        // the index put away.
        aide->showMinimized();
        f.choose(QStringLiteral("mnuHelpContents"));
        QCOMPARE(helpWindows(), QList<FrmAide *> {aide.data()});
        QVERIFY(!aide->isMinimized());
        QVERIFY(aide->isVisible());
        QCOMPARE(fileName(aide->txtAide()->source()), QStringLiteral("sommaire.html"));
        QVERIFY(!aide->panneauIndex()->isVisible());

        // Closed, it is gone; the next command opens a fresh one.
        aide->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(aide.isNull());
        f.choose(QStringLiteral("mnuHelpSearch"));
        QCOMPARE(helpWindows().size(), 1);
        aide = helpWindows().first();

        // It goes with the main window.
        f.windows.reset();
        f.main = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(aide.isNull());
    }

    void search_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QStringList>("notListed");
        // Matching goes by the start of a word, ignoring capitals and accents: "et" finds "vingt
        // et un" but not "paramètres", where it sits inside a word, and "s" finds "bloc « s »" but
        // not "historique".
        QTest::newRow("a number word in compounds")
            << "vingt" << QStringList {"vingt", "vingt et un", "quatre-vingts"} << QStringList {"cent", "mille"};
        QTest::newRow("without accents or capitals")
            << "ELEVE" << QStringList {"élève"} << QStringList {"paramètres", "libellés"};
        QTest::newRow("a word inside the keyword") << "union" << QStringList {"trait d'union"} << QStringList {"et"};
        QTest::newRow("the start of a word, not any part of it")
            << "et" << QStringList {"et", "vingt et un"} << QStringList {"paramètres"};
        // The typographic apostrophe U+2019 typed in the field matches the straight one in "trait
        // d'union".
        QTest::newRow("a typographic apostrophe")
            << QStringLiteral("trait d\u2019u") << QStringList {"trait d'union"} << QStringList {};
        QTest::newRow("a short start") << "s" << QStringList {"son", "série", "sauvegarder l'historique", "bloc « s »"}
                                       << QStringList {"historique", "cent"};
    }
    void search()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, listed);
        QFETCH(QStringList, notListed);
        FrmAide aide;
        aide.show();
        aide.afficheIndex();
        typeInto(aide.saisieMotCle(), typed);

        const QStringList shown = aide.motsAffiches();
        for (const QString &keyword : listed)
            QVERIFY2(shown.contains(keyword), qPrintable(keyword + QStringLiteral(" missing from ") + shown.join('|')));
        for (const QString &keyword : notListed)
            QVERIFY2(!shown.contains(keyword), qPrintable(keyword + QStringLiteral(" listed")));
        // Every listed keyword must also pass keywordMatches, so the list holds nothing beyond
        // what the predicate allows.
        for (const QString &keyword : shown)
            QVERIFY2(keywordMatches(keyword, typed), qPrintable(keyword));
        QVERIFY(aide.lblAucun()->isHidden());
        // The first match is chosen, ready for Enter.
        QCOMPARE(aide.lstMotsCles()->currentRow(), 0);
    }

    void searchWithoutMatchThenCleared()
    {
        FrmAide aide;
        aide.show();
        aide.afficheIndex();
        const QStringList all = aide.motsAffiches();
        // In French order: "élève" among the e's, not after "zéro" as code points would put it.
        QVERIFY(all.indexOf(QStringLiteral("élève")) < all.indexOf(QStringLiteral("erreur")));
        QVERIFY(all.indexOf(QStringLiteral("durée")) < all.indexOf(QStringLiteral("élève")));

        typeInto(aide.saisieMotCle(), QStringLiteral("xyz"));
        QVERIFY(aide.motsAffiches().isEmpty());
        QVERIFY(aide.lblAucun()->isVisible());
        // With no match, Afficher is disabled and Return leaves the page unchanged.
        QVERIFY(!aide.cmdAfficher()->isEnabled());
        const QUrl before = aide.txtAide()->source();
        QTest::keyClick(aide.saisieMotCle(), Qt::Key_Return);  // nothing to open
        QCOMPARE(aide.txtAide()->source(), before);

        aide.saisieMotCle()->clear();
        // Clearing the field brings back the full list in the same order.
        QCOMPARE(aide.motsAffiches(), all);
        QVERIFY(aide.lblAucun()->isHidden());
    }

    void choosingKeyword_data()
    {
        QTest::addColumn<QString>("keyword");
        // how is "clic", "Entrée", "Afficher" or "flèche"; an empty anchor means a page opened at
        // its top, without a fragment.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("anchor");
        QTest::newRow("quatre-vingts, clicked") << "quatre-vingts"
                                                << "clic"
                                                << "orthographe.html"
                                                << "vingt";
        QTest::newRow("CSV, Enter") << "CSV"
                                    << "Entrée"
                                    << "eleve.html"
                                    << "sauvegarder";
        QTest::newRow("double-clic, Afficher") << "double-clic"
                                               << "Afficher"
                                               << "exercice.html"
                                               << "double-clic";
        QTest::newRow("ville, Down then Enter") << "ville"
                                                << "flèche"
                                                << "parametres.html"
                                                << "libelles";
        QTest::newRow("zéro, Enter") << "zéro"
                                     << "Entrée"
                                     << "exercice.html"
                                     << "calcul";
        QTest::newRow("corrigé, clicked") << "corrigé"
                                          << "clic"
                                          << "imprimer.html"
                                          << "corrige";
        QTest::newRow("raccourcis, a page without anchor") << "raccourcis clavier"
                                                           << "Entrée"
                                                           << "raccourcis.html"
                                                           << "";
    }
    void choosingKeyword()
    {
        QFETCH(QString, keyword);
        QFETCH(QString, how);
        QFETCH(QString, page);
        QFETCH(QString, anchor);
        FrmAide aide;
        aide.show();
        QVERIFY(QTest::qWaitForWindowExposed(&aide));
        aide.afficheIndex();
        QListWidget *list = aide.lstMotsCles();

        if (how == QStringLiteral("clic")) {
            // Only three letters are typed so the list still holds several items and the click has
            // to land on the right one; scrollToItem comes first, since an item out of view has
            // its rectangle outside the viewport.
            typeInto(aide.saisieMotCle(), keyword.left(3));
            QListWidgetItem *item = itemNamed(list, keyword);
            QVERIFY(item);
            list->scrollToItem(item);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
        } else if (how == QStringLiteral("flèche")) {
            // Not the first of the keywords its first two letters find: walk down to it from the field.
            typeInto(aide.saisieMotCle(), keyword.left(2));
            // Guards the row: if the keyword were already current, Down would never be exercised.
            QVERIFY(list->currentItem()->text() != keyword);
            // Down pressed in the field moves the list's current row; the loop stops at the last
            // row, so a missing keyword ends at the QCOMPARE below instead of looping.
            while (list->currentItem() && list->currentItem()->text() != keyword &&
                   list->currentRow() < list->count() - 1)
                QTest::keyClick(aide.saisieMotCle(), Qt::Key_Down);
            QCOMPARE(list->currentItem()->text(), keyword);
            QTest::keyClick(aide.saisieMotCle(), Qt::Key_Return);
        } else {
            typeInto(aide.saisieMotCle(), keyword);
            QCOMPARE(list->currentItem()->text(), keyword);
            if (how == QStringLiteral("Entrée"))
                QTest::keyClick(aide.saisieMotCle(), Qt::Key_Return);
            else
                QTest::mouseClick(aide.cmdAfficher(), Qt::LeftButton);
        }

        const QUrl source = aide.txtAide()->source();
        QCOMPARE(fileName(source), page);
        QCOMPARE(source.fragment(), anchor);
        if (!anchor.isEmpty())
            QVERIFY2(anchorInView(aide.txtAide(), anchor), qPrintable(anchor + QStringLiteral(" not in view")));
        else
            QCOMPARE(aide.txtAide()->verticalScrollBar()->value(), 0);
    }

    void followLinksAndComeBack()
    {
        FrmAide aide;
        aide.show();
        QVERIFY(QTest::qWaitForWindowExposed(&aide));
        QTextBrowser *browser = aide.txtAide();
        QVERIFY(!aide.cmdPrecedent()->isEnabled());
        QVERIFY(!aide.cmdSuivant()->isEnabled());

        // A real click on the contents' link to the parameters.
        QTextCursor cursor(browser->document());
        bool found = false;
        for (QTextBlock block = browser->document()->begin(); block.isValid() && !found; block = block.next())
            for (auto it = block.begin(); !it.atEnd() && !found; ++it)
                if (it.fragment().charFormat().anchorHref() == QStringLiteral("parametres.html")) {
                    // One character past the fragment's start puts the cursor inside the link, so
                    // the centre of its rectangle falls on the link's text and the click follows
                    // it.
                    cursor.setPosition(it.fragment().position() + 1);
                    found = true;
                }
        QVERIFY(found);
        const QPoint at = browser->cursorRect(cursor).center();
        QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(fileName(browser->source()), QStringLiteral("parametres.html"));
        QCOMPARE(aide.windowTitle(), QStringLiteral("Aide de Pecunette - Les paramètres"));
        // After the first link the back button is enabled, and after going back the forward one is
        // too.
        QVERIFY(aide.cmdPrecedent()->isEnabled());

        QTest::mouseClick(aide.cmdPrecedent(), Qt::LeftButton);
        QCOMPARE(fileName(browser->source()), QStringLiteral("sommaire.html"));
        QVERIFY(aide.cmdSuivant()->isEnabled());
        QTest::mouseClick(aide.cmdSuivant(), Qt::LeftButton);
        QCOMPARE(fileName(browser->source()), QStringLiteral("parametres.html"));

        // A page opened at an anchor lower down, so Sommaire must both change the page and scroll
        // back to the top.
        browser->setSource(QUrl(QStringLiteral("qrc:/aide/orthographe.html#mille")));
        QTest::mouseClick(aide.cmdSommaire(), Qt::LeftButton);
        QCOMPARE(fileName(browser->source()), QStringLiteral("sommaire.html"));
        QCOMPARE(browser->verticalScrollBar()->value(), 0);

        // The index button shows and hides the index.
        QTest::mouseClick(aide.cmdIndex(), Qt::LeftButton);
        QVERIFY(aide.panneauIndex()->isVisible());
        // Showing the index moves the focus to the keyword field.
        QCOMPARE(aide.focusWidget(), aide.saisieMotCle());
        QTest::mouseClick(aide.cmdIndex(), Qt::LeftButton);
        QVERIFY(!aide.panneauIndex()->isVisible());
    }

    // Every link of every page, and every keyword, leads to a page of the help
    // and to an anchor that page has; every page can be reached from the contents.
    void everyLinkResolves()
    {
        const QString folder = helpFolder();
        QVERIFY(helpAvailable(folder));
        const QStringList files = QDir(folder).entryList({QStringLiteral("*.html")}, QDir::Files);
        QVERIFY(files.contains(QStringLiteral("sommaire.html")));
        QHash<QString, Page> pages;
        for (const QString &file : files)
            pages.insert(file, readPage(QDir(folder).filePath(file)));

        QStringList faults;
        // A link may have no scheme or qrc only; an empty path means the page it is on, as with
        // "#mille"; the file is matched by its name alone; a fragment must be an anchor of that
        // page, e.g. "orthographe.html#mille" needs the anchor "mille" in orthographe.html.
        auto check = [&](const QString &from, const QUrl &target) {
            if (!target.scheme().isEmpty() && target.scheme() != QStringLiteral("qrc")) {
                faults << from + QStringLiteral(": leaves the help: ") + target.toString();
                return;
            }
            const QString file = target.path().isEmpty() ? from : target.fileName();
            if (!pages.contains(file)) {
                faults << from + QStringLiteral(": no page ") + target.toString();
                return;
            }
            if (target.hasFragment() && !pages.value(file).anchors.contains(target.fragment()))
                faults << from + QStringLiteral(": no anchor ") + target.toString();
        };
        for (auto it = pages.cbegin(); it != pages.cend(); ++it) {
            if (it.value().title.trimmed().isEmpty())
                faults << it.key() + QStringLiteral(": no title");
            for (const QString &link : it.value().links)
                check(it.key(), QUrl(link));
        }
        const QList<HelpKeyword> keywords = readHelpKeywords(folder);
        QVERIFY(!keywords.isEmpty());
        QSet<QString> seen;
        // Each keyword's target goes through the same checks, and a keyword listed twice in
        // motscles.txt is a fault.
        for (const HelpKeyword &entry : keywords) {
            check(QStringLiteral("motscles.txt, ") + entry.keyword, entry.target);
            if (seen.contains(entry.keyword))
                faults << QStringLiteral("motscles.txt: twice ") + entry.keyword;
            seen.insert(entry.keyword);
        }

        // Breadth-first walk from the contents: a link with an empty path stays on its page and
        // adds nothing, and a link to an unknown page, already reported by check, is skipped.
        QSet<QString> reached {QStringLiteral("sommaire.html")};
        QStringList queue {QStringLiteral("sommaire.html")};
        while (!queue.isEmpty()) {
            const QString page = queue.takeFirst();
            for (const QString &link : pages.value(page).links) {
                const QString next = QUrl(link).path().isEmpty() ? page : QUrl(link).fileName();
                if (pages.contains(next) && !reached.contains(next)) {
                    reached.insert(next);
                    queue << next;
                }
            }
        }
        for (const QString &file : files)
            if (!reached.contains(file))
                faults << file + QStringLiteral(": not reached from the contents");
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The numbers the help spells out and the marks it shows are the program's own.
    void examplesAgreeWithTheProgram()
    {
        const QString folder = helpFolder();
        // Captures the number in data-montant and the element's text up to the next '<'; the mark
        // pattern needs data-erreurs before data-justes, in that order.
        const QRegularExpression amount(QStringLiteral("data-montant=\"(\\d+)\"[^>]*>([^<]+)<"));
        const QRegularExpression mark(QStringLiteral("data-erreurs=\"(\\d+)\" data-justes=\"(\\d+)\"[^>]*>([^<]+)<"));
        QStringList faults;
        int amounts = 0;
        int marks = 0;
        for (const QString &file : QDir(folder).entryList({QStringLiteral("*.html")}, QDir::Files)) {
            const QString html = readText(QDir(folder).filePath(file));
            for (const QRegularExpressionMatch &m : amount.globalMatch(html)) {
                ++amounts;
                const int n = m.captured(1).toInt();
                const QString shown = m.captured(2).simplified();
                QStringList right;
                for (Monnaie monnaie : {Monnaie::Franc, Monnaie::Euro}) {
                    const QString whole = QString::fromStdString(MontantEnLettres(n, monnaie));
                    // For each currency both the whole wording and everything before its last
                    // space are accepted, so an example may leave out the final word.
                    right << whole << whole.left(whole.lastIndexOf(QLatin1Char(' ')));
                }
                if (!right.contains(shown))
                    faults << file + QStringLiteral(": %1 is not \"%2\"").arg(n).arg(shown);
            }
            for (const QRegularExpressionMatch &m : mark.globalMatch(html)) {
                ++marks;
                const QString expected =
                    QString::fromStdString(MarkCaption(m.captured(1).toInt(), m.captured(2).toDouble()));
                if (m.captured(3) != expected)
                    faults << file +
                                  QStringLiteral(": \"%1\" for %2 errors and %3 right drops, the program says \"%4\"")
                                      .arg(m.captured(3), m.captured(1), m.captured(2), expected);
            }
        }
        // Examples in a style of their own: an amount in centimes and the words of its style
        // ("rectifiee", "belgique", "suisse", "euro", "centimes"; none is the default).
        const QRegularExpression styled(QStringLiteral("data-somme=\"(\\d+)\" data-style=\"([a-z ]*)\"[^>]*>([^<]+)<"));
        int styledAmounts = 0;
        for (const QString &file : QDir(folder).entryList({QStringLiteral("*.html")}, QDir::Files)) {
            const QString html = readText(QDir(folder).filePath(file));
            for (const QRegularExpressionMatch &m : styled.globalMatch(html)) {
                ++styledAmounts;
                // Words later in the list override earlier ones: with both "belgique" and
                // "suisse", pays ends up Suisse.
                const Centimes n = m.captured(1).toLongLong();
                const QStringList words = m.captured(2).split(QLatin1Char(' '), Qt::SkipEmptyParts);
                NumberStyle style;
                if (words.contains(QStringLiteral("rectifiee")))
                    style.orthographe = Orthographe::Rectifiee1990;
                if (words.contains(QStringLiteral("belgique")))
                    style.pays = Pays::Belgique;
                if (words.contains(QStringLiteral("suisse")))
                    style.pays = Pays::Suisse;
                if (words.contains(QStringLiteral("euro")))
                    style.monnaie = Monnaie::Euro;
                style.centimes = words.contains(QStringLiteral("centimes"));
                const QString shown = m.captured(3).simplified();
                // The whole wording, or the number alone for a whole amount.
                QStringList right {QString::fromStdString(MontantEnLettres(n, style))};
                // A whole amount may also be written as the bare number: 2500 centimes also
                // accepts NombreEnLettres(25, ...).
                if (n % 100 == 0)
                    right << QString::fromStdString(NombreEnLettres(n / 100, style.orthographe, style.pays));
                if (!right.contains(shown))
                    faults << file + QStringLiteral(": %1 (%2) is not \"%3\" but \"%4\"")
                                         .arg(n)
                                         .arg(m.captured(2), shown, right.first());
            }
        }
        // Each pattern must find at least one example, so a change in the pages' markup cannot
        // make this test pass by matching nothing.
        QVERIFY(amounts > 0 && marks > 0 && styledAmounts > 0);  // the patterns still find the examples
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void withoutPagesTheOldMessage_data()
    {
        QTest::addColumn<bool>("search");
        QTest::newRow("Sommaire") << false;
        QTest::newRow("Aide sur...") << true;
    }
    void withoutPagesTheOldMessage()
    {
        QFETCH(bool, search);
        FakePrompts prompts;
        QWidget main;
        main.setWindowTitle(QStringLiteral("Pecunette - Ecole de Quelbrac"));
        QPointer<FrmAide> aide;
        // A folder the help pages are looked for in; AideRecherche and AideSommaire get it in
        // place of the help folder.
        const QString nowhere = QDir::temp().filePath(QStringLiteral("pecunette-sans-aide"));
        if (search)
            AideRecherche(aide, &main, prompts, nowhere);
        else
            AideSommaire(aide, &main, prompts, nowhere);
        QVERIFY(aide.isNull());
        QVERIFY(helpWindows().isEmpty());
        QCOMPARE(prompts.shown.size(), 1);
        // The message takes the main window's title, not a fixed one.
        QCOMPARE(prompts.shown.first().title, QStringLiteral("Pecunette - Ecole de Quelbrac"));
        QCOMPARE(prompts.shown.first().text, NoHelpText);
        QCOMPARE(prompts.shown.first().icon, Prompts::Icon::Information);
        // A plain message, not a question.
        QVERIFY(!prompts.shown.first().question);
    }

    void remembersNothing()
    {
        // After a search, a page opened, a resize and a close, the generic configuration location
        // must still exist and hold no entry at all.
        const QDir store(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
        FakePrompts prompts;
        QWidget main;
        QPointer<FrmAide> aide;
        // Called without a folder, so the help's own pages are used and a window opens for aide.
        AideRecherche(aide, &main, prompts);
        typeInto(aide->saisieMotCle(), QStringLiteral("note"));
        QTest::keyClick(aide->saisieMotCle(), Qt::Key_Return);
        aide->resize(aide->size() + QSize(40, 30));
        aide->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(aide.isNull());
        QVERIFY(store.exists());
        QCOMPARE(store.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList {});
    }
};

QTEST_MAIN(TestHelp)
#include "test_help.moc"
