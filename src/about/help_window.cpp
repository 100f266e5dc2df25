// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "help_window.h"

#include "pictures.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QTextBrowser>
#include <QTextStream>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// The pages live in the resources of a static library: they are registered
// only once this has run, and Q_INIT_RESOURCE cannot stand in a namespace.
static void initHelpResources() { Q_INIT_RESOURCE(aide); }

namespace {

// File names inside the help folder, joined to it with QDir::filePath.
const QString ContentsPage = QStringLiteral("sommaire.html");
const QString KeywordFile = QStringLiteral("motscles.txt");
const QString StyleSheetFile = QStringLiteral("aide.css");
// Title of the window, followed by the page's title when the page has one.
const QString TitlePrefix = QStringLiteral("Aide de Pecunette");

QFont sansSerif(qreal pointSize)
{
    // Every text of the window is in this one family; only the size changes.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(pointSize);
    return font;
}

QUrl fileUrl(const QString &path)
{
    // Resource paths become qrc: URLs, so that the pages' relative links resolve inside the resources.
    if (path.startsWith(QLatin1Char(':')))
        return QUrl(QStringLiteral("qrc") + path);
    return QUrl::fromLocalFile(path);
}

// Lower case, without accents, with one kind of apostrophe and single blanks.
QString folded(const QString &text)
{
    // Decomposing in NFD splits each accented letter into its base and a combining mark, which the
    // loop drops; case folding makes the result lower case. "Cent  Vingt’É" becomes "cent vingt'e"
    // once simplified has trimmed the ends and collapsed the double blank.
    const QString decomposed = text.normalized(QString::NormalizationForm_D).toCaseFolded();
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        out += c == QChar(0x2019) ? QLatin1Char('\'') : c;
    }
    return out.simplified();
}

}  // namespace

// The default folder lies in the resources, so the pages travel inside the program.
QString helpFolder() { return QStringLiteral(":/aide"); }

QUrl helpContentsPage(const QString &folder) { return fileUrl(QDir(folder).filePath(ContentsPage)); }

QString helpKeywordFile(const QString &folder) { return QDir(folder).filePath(KeywordFile); }

bool helpAvailable(const QString &folder)
{
    // The resources are initialised before the existence checks; otherwise a resource folder might
    // appear to have no pages.
    initHelpResources();
    // Both the contents page and the keyword file must exist; one without the other counts as no
    // help.
    return QFile::exists(QDir(folder).filePath(ContentsPage)) && QFile::exists(helpKeywordFile(folder));
}

QList<HelpKeyword> readHelpKeywords(const QString &folder)
{
    initHelpResources();
    QList<HelpKeyword> keywords;
    QFile file(helpKeywordFile(folder));
    // An unreadable keyword file gives an empty index, not an error.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keywords;
    // Targets are resolved against the contents page, so "pages/cent.html" leads to that file
    // inside the same folder.
    const QUrl base = fileUrl(QDir(folder).filePath(ContentsPage));
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        // Blank lines and lines starting with # are skipped.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Empty parts are skipped, so several tabs in a row act as one; a line without exactly two
        // fields, or with a blank keyword, is dropped.
        const QStringList fields = line.split(QLatin1Char('\t'), Qt::SkipEmptyParts);
        if (fields.size() != 2 || fields.at(0).trimmed().isEmpty())
            continue;
        keywords.append({fields.at(0).trimmed(), base.resolved(QUrl(fields.at(1).trimmed()))});
    }
    return keywords;
}

bool keywordMatches(const QString &keyword, const QString &typed)
{
    // Folding both sides makes the search ignore case, accents, apostrophe style and extra blanks;
    // empty typed text matches every keyword.
    const QString wanted = folded(typed);
    if (wanted.isEmpty())
        return true;
    const QString k = folded(keyword);
    // The typed text must begin at the start of a word, where the previous character is not a
    // letter or digit: "vingt" matches "quatre-vingts" after the hyphen, while "ingt" matches
    // nothing. It may run past one word, so "cent vi" matches "deux cent vingt".
    for (qsizetype i = 0; i < k.size(); ++i) {
        const bool startsWord = i == 0 || !k.at(i - 1).isLetterOrNumber();
        if (startsWord && k.at(i).isLetterOrNumber() && QStringView(k).mid(i).startsWith(wanted))
            return true;
    }
    return false;
}

FrmAide::FrmAide(const QString &folder)
    : QWidget(nullptr, Qt::Window)
    , m_folder(folder)
{
    initHelpResources();
    setObjectName(QStringLiteral("frmAide"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(TitlePrefix);
    registerPictures();
    setWindowIcon(QIcon(QStringLiteral(":/pecunette/icon.svg")));
    setFont(sansSerif(10));

    // The keywords are sorted once, in French collation without regard to case; the stable sort
    // keeps the file's order for keywords that compare equal.
    m_keywords = readHelpKeywords(m_folder);
    QCollator collator(QLocale(QLocale::French, QLocale::France));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(m_keywords.begin(), m_keywords.end(), [&collator](const HelpKeyword &a, const HelpKeyword &b) {
        return collator.compare(a.keyword, b.keyword) < 0;
    });

    // The window is built before it is placed, and both happen before the list is filled and the
    // first page set.
    buildWindow();
    placeWindow();

    // An empty filter fills the list with every keyword and selects the first.
    saisieMotCle_Change(QString());
    // The index panel starts hidden; afficheIndex opens it.
    showIndex(false);
    // The first page of the history, where "home" leads, is always the table of contents.
    m_txtAide->setSource(helpContentsPage(m_folder));
}

void FrmAide::buildWindow()
{
    // Tool buttons take focus only through Tab, so clicking one leaves the focus in the search
    // field or the page.
    auto toolButton = [this](const char *name, const QString &text, QStyle::StandardPixmap icon, const QString &tip) {
        auto *button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(text);
        button->setIcon(style()->standardIcon(icon));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setToolTip(tip);
        button->setFocusPolicy(Qt::TabFocus);
        return button;
    };
    m_cmdPrecedent = toolButton("cmdPrecedent", QStringLiteral("&Précédent"), QStyle::SP_ArrowBack,
                                QStringLiteral("Revenir à la page d'avant (Alt+Gauche)"));
    // The standard Back and Forward keys give the buttons the Alt+arrow shortcuts their tooltips
    // name.
    m_cmdPrecedent->setShortcut(QKeySequence(QKeySequence::Back));
    m_cmdSuivant = toolButton("cmdSuivant", QStringLiteral("&Suivant"), QStyle::SP_ArrowForward,
                              QStringLiteral("Aller à la page d'après (Alt+Droite)"));
    m_cmdSuivant->setShortcut(QKeySequence(QKeySequence::Forward));
    m_cmdSommaire = toolButton("cmdSommaire", QStringLiteral("S&ommaire"), QStyle::SP_DirHomeIcon,
                               QStringLiteral("Revenir au sommaire de l'aide"));
    m_cmdIndex = toolButton("cmdIndex", QStringLiteral("&Index"), QStyle::SP_FileDialogContentsView,
                            QStringLiteral("Chercher un mot dans l'index"));
    // Being checkable, the button shows whether the panel is open, and its clicked signal passes
    // the new state to cmdIndex_Click.
    m_cmdIndex->setCheckable(true);

    auto *bar = new QHBoxLayout;
    bar->setSpacing(6);
    bar->addWidget(m_cmdPrecedent);
    bar->addWidget(m_cmdSuivant);
    bar->addWidget(m_cmdSommaire);
    bar->addWidget(m_cmdIndex);
    bar->addStretch();

    m_panneauIndex = new QWidget(this);
    m_panneauIndex->setObjectName(QStringLiteral("panneauIndex"));
    auto *lblMotCle = new QLabel(QStringLiteral("&Mot cherché :"), m_panneauIndex);
    lblMotCle->setObjectName(QStringLiteral("lblMotCle"));
    m_saisieMotCle = new QLineEdit(m_panneauIndex);
    m_saisieMotCle->setObjectName(QStringLiteral("saisieMotCle"));
    m_saisieMotCle->setPlaceholderText(QStringLiteral("par exemple : vingt"));
    m_saisieMotCle->setClearButtonEnabled(true);
    // The search field's keys go through eventFilter first, which passes the arrow keys to the
    // list and turns Enter into Afficher.
    m_saisieMotCle->installEventFilter(this);
    lblMotCle->setBuddy(m_saisieMotCle);
    m_lstMotsCles = new QListWidget(m_panneauIndex);
    m_lstMotsCles->setObjectName(QStringLiteral("lstMotsCles"));
    m_lstMotsCles->setFont(sansSerif(11));
    m_lblAucun = new QLabel(QStringLiteral("Aucun mot de l'index ne commence ainsi."), m_panneauIndex);
    m_lblAucun->setObjectName(QStringLiteral("lblAucun"));
    m_lblAucun->setWordWrap(true);
    m_cmdAfficher = new QPushButton(QStringLiteral("&Afficher"), m_panneauIndex);
    m_cmdAfficher->setObjectName(QStringLiteral("cmdAfficher"));

    auto *panel = new QVBoxLayout(m_panneauIndex);
    panel->setContentsMargins(0, 0, 6, 0);
    panel->addWidget(lblMotCle);
    panel->addWidget(m_saisieMotCle);
    panel->addWidget(m_lstMotsCles, 1);
    panel->addWidget(m_lblAucun);
    auto *afficher = new QHBoxLayout;
    afficher->addStretch();
    afficher->addWidget(m_cmdAfficher);
    panel->addLayout(afficher);

    m_txtAide = new QTextBrowser(this);
    m_txtAide->setObjectName(QStringLiteral("txtAide"));
    // Links are not handed to an outside browser; the window follows them itself.
    m_txtAide->setOpenExternalLinks(false);
    m_txtAide->document()->setDefaultFont(sansSerif(12));
    // The style sheet is optional: without it the pages keep the default font set above.
    QFile css(QDir(m_folder).filePath(StyleSheetFile));
    if (css.open(QIODevice::ReadOnly | QIODevice::Text))
        m_txtAide->document()->setDefaultStyleSheet(QString::fromUtf8(css.readAll()));

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("splitter"));
    // Neither side can be collapsed, and the panel never narrows below 200 pixels.
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(m_panneauIndex);
    splitter->addWidget(m_txtAide);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    m_panneauIndex->setMinimumWidth(200);
    splitter->setSizes({250, 650});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(bar);
    layout->addWidget(splitter, 1);

    setTabOrder(m_saisieMotCle, m_lstMotsCles);
    setTabOrder(m_lstMotsCles, m_cmdAfficher);
    setTabOrder(m_cmdAfficher, m_txtAide);

    // History buttons start disabled; the browser's availability signals enable them when there is
    // a page to go back or forward to.
    m_cmdPrecedent->setEnabled(false);
    m_cmdSuivant->setEnabled(false);
    connect(m_txtAide, &QTextBrowser::backwardAvailable, m_cmdPrecedent, &QWidget::setEnabled);
    connect(m_txtAide, &QTextBrowser::forwardAvailable, m_cmdSuivant, &QWidget::setEnabled);
    connect(m_txtAide, &QTextBrowser::sourceChanged, this, &FrmAide::updateTitle);
    connect(m_cmdPrecedent, &QToolButton::clicked, m_txtAide, &QTextBrowser::backward);
    connect(m_cmdSuivant, &QToolButton::clicked, m_txtAide, &QTextBrowser::forward);
    connect(m_cmdSommaire, &QToolButton::clicked, this, [this] { m_txtAide->setSource(helpContentsPage(m_folder)); });
    connect(m_cmdIndex, &QToolButton::clicked, this, &FrmAide::cmdIndex_Click);
    connect(m_saisieMotCle, &QLineEdit::textChanged, this, &FrmAide::saisieMotCle_Change);
    connect(m_lstMotsCles, &QListWidget::itemClicked, this, &FrmAide::lstMotsCles_Choix);
    connect(m_lstMotsCles, &QListWidget::itemActivated, this, &FrmAide::lstMotsCles_Choix);
    // Afficher is enabled only while the list has a current item.
    connect(m_lstMotsCles, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem *current) { m_cmdAfficher->setEnabled(current != nullptr); });
    connect(m_cmdAfficher, &QPushButton::clicked, this, &FrmAide::cmdAfficher_Click);
}

void FrmAide::placeWindow()
{
    // Room for the index beside a page of text, and no more than the screen holds
    // (at 200 % on a projector the screen is small in Qt's pixels).
    QSize size(920, 680);
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) {
        resize(size);
        return;
    }
    const QRect area = screen->availableGeometry();
    // The size is bounded by the screen's available area minus a margin: on an area of 960×640 the
    // window becomes 920×580.
    size = size.boundedTo(area.size() - QSize(40, 60));
    resize(size);
    // The window is centred in the available area, not over any other window.
    move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}

void FrmAide::afficheSommaire()
{
    // The index panel is hidden before the contents page is shown, so the page gets the whole
    // width.
    showIndex(false);
    m_txtAide->setSource(helpContentsPage(m_folder));
    m_txtAide->setFocus();
}

void FrmAide::afficheIndex()
{
    showIndex(true);
    m_saisieMotCle->setFocus();
    // The previous search is selected, so typing replaces it.
    m_saisieMotCle->selectAll();
}

void FrmAide::showIndex(bool shown)
{
    m_panneauIndex->setVisible(shown);
    m_cmdIndex->setChecked(shown);
}

void FrmAide::cmdIndex_Click(bool shown)
{
    // Unchecking only hides the panel; checking it also focuses the search field through
    // afficheIndex.
    showIndex(shown);
    if (shown)
        afficheIndex();
}

QStringList FrmAide::motsAffiches() const
{
    QStringList words;
    // The texts currently listed, from top to bottom, in the sorted order used by the filter.
    for (int row = 0; row < m_lstMotsCles->count(); ++row)
        words << m_lstMotsCles->item(row)->text();
    return words;
}

void FrmAide::saisieMotCle_Change(const QString &typed)
{
    // The list is rebuilt from the sorted keywords on each change of the search text.
    m_lstMotsCles->clear();
    for (const HelpKeyword &entry : std::as_const(m_keywords)) {
        if (!keywordMatches(entry.keyword, typed))
            continue;
        auto *item = new QListWidgetItem(entry.keyword, m_lstMotsCles);
        // Each item carries its page URL under Qt::UserRole; lstMotsCles_Choix reads it back from
        // there.
        item->setData(Qt::UserRole, entry.target);
    }
    const bool found = m_lstMotsCles->count() > 0;
    // The first match is chosen already: Enter in the search field opens it.
    if (found)
        m_lstMotsCles->setCurrentRow(0);
    m_lblAucun->setVisible(!found);
    m_cmdAfficher->setEnabled(found);
}

void FrmAide::cmdAfficher_Click() { lstMotsCles_Choix(m_lstMotsCles->currentItem()); }

void FrmAide::lstMotsCles_Choix(QListWidgetItem *item)
{
    // Afficher with nothing selected hands over a null item, which does nothing.
    if (!item)
        return;
    m_txtAide->setSource(item->data(Qt::UserRole).toUrl());
}

bool FrmAide::eventFilter(QObject *watched, QEvent *event)
{
    // From the search field, the arrow keys walk the list and Enter opens the chosen keyword,
    // so the index works without leaving the keyboard.
    if (watched == m_saisieMotCle && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        // The key goes to the list, so the selection moves while focus stays in the field;
        // returning true keeps the field from handling it too.
        case Qt::Key_PageDown: QCoreApplication::sendEvent(m_lstMotsCles, event); return true;
        case Qt::Key_Return:
        // Enter opens the current keyword; since the first match is preselected, Enter alone opens
        // the top result.
        case Qt::Key_Enter: cmdAfficher_Click(); return true;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FrmAide::updateTitle()
{
    // The title comes from the page's title element; a page without one leaves the prefix alone.
    const QString page = m_txtAide->documentTitle().trimmed();
    setWindowTitle(page.isEmpty() ? TitlePrefix : TitlePrefix + QStringLiteral(" - ") + page);
}
