// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "frm_impression.h"
#include "main_window_fixture.h"
#include "printing.h"
#include "worksheet.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTimer>

// Registers the level type with Qt's meta-type system so that the data-driven test below can hold
// a WorksheetLevel in a QTest column and read it back with QFETCH.
Q_DECLARE_METATYPE(WorksheetLevel)

namespace {
// Builds a level that sets only the largest amount and an optional range; every other field keeps
// its default. The data rows use it when they need no teacher's list.
WorksheetLevel levelUpTo(double montantMax, std::optional<PlageMontants> plage = std::nullopt)
{
    WorksheetLevel level;
    level.montantMax = montantMax;
    level.plage = plage;
    return level;
}

// Renders pages of a PDF to PNG with poppler's pdftoppm, `first` to `last`
// (from 1; 0 for the whole document); the page files, in order.
QStringList renderPages(const QString &pdf, const QString &folder, int dpi = 50, int first = 0, int last = 0)
{
    // pdftoppm takes `-r` as its resolution in dots per inch and `-png` for the picture format.
    // `-f` and `-l` are added only when a first page is given, so that `first = 0` renders the
    // whole document.
    QStringList arguments {"-r", QString::number(dpi), "-png"};
    if (first > 0)
        arguments << "-f" << QString::number(first) << "-l" << QString::number(last);
    QProcess pdftoppm;
    // The last argument is an output prefix, so the pictures come out in the folder as "page"
    // followed by a page number, with a ".png" extension.
    pdftoppm.start(QStringLiteral("pdftoppm"), arguments << pdf << QDir(folder).filePath("page"));
    // A run that is still going after a minute, or that exits with an error, gives an empty list.
    // The callers then fail on their page count rather than on a missing picture.
    if (!pdftoppm.waitForFinished(60000) || pdftoppm.exitCode() != 0)
        return {};
    // The files are listed in name order, and the callers take that as page order. The pattern
    // would also pick up older renders in the same folder, so each test renders into a folder of
    // its own.
    QStringList pages = QDir(folder).entryList({"page*.png"}, QDir::Files, QDir::Name);
    for (QString &page : pages)
        page = QDir(folder).filePath(page);
    return pages;
}

// The text of pages `first` to `last` (from 1) as pdftotext reads it, spaces and line ends made one space.
QString pageText(const QString &pdf, int first, int last)
{
    // `-f`/`-l` limit the extraction to the given pages, counted from 1, and "-" sends the text to
    // standard output instead of to a file.
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"),
                    {"-f", QString::number(first), "-l", QString::number(last), pdf, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(60000) || pdftotext.exitCode() != 0)
        return {};
    // simplified() turns every run of whitespace, line breaks included, into a single space and
    // trims both ends. Wordings can then be searched for without depending on where pdftotext
    // broke its lines.
    return QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
}

// The text of each page of a PDF, as pdftotext reads it.
QStringList textByPage(const QString &pdf)
{
    // With no page limits, pdftotext reads the whole document and separates its pages with
    // form-feed characters, which the split below relies on.
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(60000) || pdftotext.exitCode() != 0)
        return {};
    // Splitting on the form feed gives one piece per page. The text ends with a form feed, so the
    // split leaves one blank piece after the last page.
    QStringList pages = QString::fromUtf8(pdftotext.readAllStandardOutput()).split(QLatin1Char('\f'));
    // Dropping that trailing blank piece makes the list's size equal to the number of pages, which
    // the page-count checks compare.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// True only when both poppler tools are found on the PATH. The tests that need them fail with an
// install hint instead of skipping, so a missing tool cannot look like a pass.
bool havePoppler()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

// Ways of writing the key is drawn in, for the tables.
NumberStyle styleNumber(int kind)
{
    // The number picks the style of the data rows. 0 is the default style; 1 changes only the
    // currency to euros; 2 is the 1990 spelling, Belgium, euros and cents; anything else is the
    // traditional spelling, Switzerland, francs and cents.
    switch (kind) {
    case 0: return {};
    case 1: return {.monnaie = Monnaie::Euro};
    case 2: return {Orthographe::Rectifiee1990, Pays::Belgique, Monnaie::Euro, true};
    default: return {Orthographe::Traditionnelle, Pays::Suisse, Monnaie::Franc, true};
    }
}

// Among a seeded sample up to the milliards with cents, the twenty longest wordings of `style`.
std::vector<WorksheetCheque> longestLargeWordings(const NumberStyle &style)
{
    // The generator has a fixed seed, so every run draws the same sample and therefore fills the
    // answer key with the same wordings.
    QRandomGenerator random(20261211);
    std::vector<std::pair<QString, Centimes>> sample;
    for (int i = 0; i < 20000; ++i) {
        // bounded(n) returns a value from 0 to n-1, so adding 1 gives amounts from one centime up
        // to CentimesMaximum itself.
        const auto amount = static_cast<Centimes>(random.bounded(quint64(CentimesMaximum))) + 1;
        sample.emplace_back(QString::fromStdString(MontantEnLettres(amount, style)), amount);
    }
    // Sorts by the length of the wording, longest first, so that the first entries are the
    // wordings most likely to need several lines in the key.
    std::sort(sample.begin(), sample.end(),
              [](const auto &a, const auto &b) { return a.first.size() > b.first.size(); });
    std::vector<WorksheetCheque> cheques;
    // Keeps WorksheetMaximum cheques. The whole amount is the centimes divided by 100 and
    // truncated, so 123456 centimes is stored as 1234, while the somme and the wording keep the
    // cents.
    for (int i = 0; i < WorksheetMaximum; ++i)
        cheques.push_back(
            {sample[i].second / 100, QString::fromStdString(TexteSomme(sample[i].second, style)), sample[i].first});
    return cheques;
}

// The longest wordings there are, twenty cheques of them.
std::vector<WorksheetCheque> longestWordings(Monnaie monnaie)
{
    // Ten fixed amounts, taken in turn with `i % 10`: the eleventh cheque gets the first amount
    // again. The somme is plain digits with no thousands separator, for example "77777 Frs".
    const int amounts[] = {77777, 97497, 97797, 79979, 97477, 77797, 97797, 79477, 99797, 77979};
    std::vector<WorksheetCheque> cheques;
    for (int i = 0; i < WorksheetMaximum; ++i) {
        const int amount = amounts[i % std::size(amounts)];
        cheques.push_back(
            {amount,
             QString::number(amount) + (monnaie == Monnaie::Euro ? QStringLiteral(" €") : QStringLiteral(" Frs")),
             QString::fromStdString(MontantEnLettres(amount, monnaie))});
    }
    return cheques;
}

// A pixel counts as ink when its grey level is below the midpoint, 128 out of 255.
bool dark(const QImage &image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

// The runs of rows of `area` that hold ink: one a line of text; their heights in pixels.
QList<int> inkBands(const QImage &image, const QRect &area)
{
    // Scans the rows from top to bottom. A row holds ink if any of its pixels within the area is
    // dark, and each run of inked rows adds one entry holding its height. For example, rows that
    // read blank, ink, ink, blank, ink give {2, 1}.
    QList<int> bands;
    bool inBand = false;
    // The area is clipped to the picture, so a rectangle that runs off the page never reads pixels
    // outside it.
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        bool ink = false;
        for (int x = inside.left(); x <= inside.right() && !ink; ++x)
            ink = dark(image, x, y);
        if (ink && !inBand)
            bands.append(0);
        if (ink)
            ++bands.last();
        inBand = ink;
    }
    return bands;
}
// The worksheet dialog, opened from the main window's menu as the teacher does.
FrmImpression *openWorksheetDialog(MainWindow &w)
{
    // The menu action is triggered as a user would. The search below runs only once trigger()
    // returns, so it finds the dialog only if the action has shown it and left it open.
    w.frm->menuAction(QStringLiteral("mnuImprimer"))->trigger();
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<FrmImpression *>(top); found && found->isVisible())
            return found;
    return nullptr;
}
}  // namespace

class TestWorksheet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // isolateSettings runs once for the whole class, and init clears the settings before each
    // test, so parameters stored by one test never reach the next.
    void initTestCase() { isolateSettings(); }
    void init() { clearSettings(); }

    // Checks the drawing at level 99 in francs. It also shows the limits on the count: 0 still
    // gives one cheque, and 50 gives only 20.
    void drawnAmounts()
    {
        QRandomGenerator random(7);
        const auto francs = drawWorksheet(20, 99, Monnaie::Franc, random);
        QCOMPARE(int(francs.size()), 20);
        for (const WorksheetCheque &cheque : francs) {
            QVERIFY(cheque.amount >= 1 && cheque.amount <= 99);
            QCOMPARE(cheque.somme, QString::number(cheque.amount) + QStringLiteral(" Frs"));
            QCOMPARE(cheque.wording, QString::fromStdString(MontantEnLettres(cheque.amount)));
        }
        // Asking for no cheques still yields one cheque.
        QCOMPARE(int(drawWorksheet(0, 9, Monnaie::Franc, random).size()), 1);
        QCOMPARE(int(drawWorksheet(50, 9, Monnaie::Franc, random).size()), 20);
        const auto euros = drawWorksheet(1, 9, Monnaie::Euro, random);
        QVERIFY(euros.front().somme.endsWith(QStringLiteral(" €")));
        // The wording of one euro is singular, so an amount of 1 is the only one allowed not to
        // end in "euros".
        QVERIFY(euros.front().wording.endsWith(QStringLiteral("euros")) || euros.front().wording == "un euro");
    }

    // The sheets draw as the exercise does: the class's way of writing, its
    // level, the teacher's range, her list from its first amount round again.
    void drawnInTheClassStyle_data()
    {
        QTest::addColumn<int>("kind");  // styleNumber's
        QTest::addColumn<WorksheetLevel>("level");
        QTest::addColumn<qlonglong>("lowest");
        QTest::addColumn<qlonglong>("highest");  // in whole units
        QTest::addColumn<QStringList>("first");  // the first sommes, when they are known
        // With no list and no range, the level's largest amount is the upper bound. The bounds are
        // in whole units, so a CM2 sheet may go up to a milliard.
        QTest::newRow("CM2, 1990, Belgium, cents") << 2 << levelUpTo(1e9) << 1LL << 1'000'000'000LL << QStringList {};
        // A range of ten amounts just below a trillion checks that amounts beyond a four-byte
        // integer are drawn and written whole.
        QTest::newRow("range, Switzerland, cents")
            << 3 << levelUpTo(1e12, PlageMontants {999'999'999'990, 999'999'999'999}) << 999'999'999'990LL
            << 999'999'999'999LL << QStringList {};
        // The teacher's list is given in centimes: 1200 is "12 Frs" and 452130 is "4 521,30 Frs".
        // The fourth expected somme is the first amount again, after the list's three amounts have
        // been used.
        QTest::newRow("list in order, francs")
            << 0 << WorksheetLevel {9, std::nullopt, {1200, 452130, 8000}, false} << 12LL << 4521LL
            << QStringList {"12 Frs", "4\u202F521,30 Frs", "80 Frs", "12 Frs"};
    }
    void drawnInTheClassStyle()
    {
        QFETCH(int, kind);
        QFETCH(WorksheetLevel, level);
        QFETCH(qlonglong, lowest);
        QFETCH(qlonglong, highest);
        QFETCH(QStringList, first);
        const NumberStyle style = styleNumber(kind);
        QRandomGenerator random(11);
        const std::vector<WorksheetCheque> cheques = drawWorksheet(20, level, style, random);
        QCOMPARE(int(cheques.size()), 20);
        bool cents = false;
        for (std::size_t i = 0; i < cheques.size(); ++i) {
            const WorksheetCheque &cheque = cheques[i];
            // The box is the somme without its last word, the currency. LireMontant reads it back
            // into centimes, and an unreadable box becomes 0, which fails the range check because
            // every lowest bound is at least 1.
            const std::string box = cheque.somme.section(QLatin1Char(' '), 0, -2).toStdString();
            const Centimes amount = LireMontant(box).centimes.value_or(0);
            QVERIFY2(amount / 100 >= lowest && amount / 100 <= highest, box.c_str());
            QCOMPARE(cheque.amount, amount / 100);
            NumberStyle written = style;
            // The cents are written when the style asks for them, and also when the amount has
            // some of its own, as a list amount like 4 521,30 does in a style without cents.
            written.centimes = style.centimes || amount % 100 != 0;
            QCOMPARE(cheque.somme, QString::fromStdString(TexteSomme(amount, written)));
            QCOMPARE(cheque.wording, QString::fromStdString(MontantEnLettres(amount, written)));
            cents = cents || amount % 100 != 0;
            if (i < std::size_t(first.size()))
                QCOMPARE(cheque.somme, first.at(qsizetype(i)));
        }
        // Some cheque must carry cents exactly when the style shows cents or the level has a list.
        // In the list row this holds because 452130 has thirty centimes.
        QCOMPARE(cents, style.centimes || !level.liste.empty());
    }

    // Three cheques a page, then the answer key; the pages come out as pictures.
    void pdfPages_data()
    {
        // There are three cheques to a page, plus one key page in each of these rows. One cheque
        // and three cheques each need one pupil page, so 2 pages; twenty cheques need (20+2)/3 = 7
        // pupil pages, so 8.
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("pages");
        QTest::newRow("one cheque") << 1 << 2;
        QTest::newRow("a page full") << 3 << 2;
        QTest::newRow("twenty") << 20 << 8;
    }
    void pdfPages()
    {
        QFETCH(int, count);
        QFETCH(int, pages);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            QFAIL("pdftoppm (poppler-utils) is missing: scripts/setup.sh installs it");
        QTemporaryDir dir;
        // Seeding with the count keeps each data row's cheques the same from one run to the next.
        QRandomGenerator random(count);
        const QString pdf = dir.filePath(QStringLiteral("cheques.pdf"));
        QVERIFY(writeWorksheetPdf(pdf, drawWorksheet(count, 99999, Monnaie::Franc, random),
                                  {QStringLiteral("Tibaldor"), QStringLiteral("Sorbelin"), QDate(2026, 12, 9)}));
        // Renders every page at the default 50 dpi, which is enough to count the pages and find
        // the paper's colour.
        const QStringList rendered = renderPages(pdf, dir.path());
        // PECUNETTE_KEEP_PAGES=folder keeps the pictures, to look at them.
        if (qEnvironmentVariableIsSet("PECUNETTE_KEEP_PAGES"))
            for (const QString &page : rendered + QStringList {pdf})
                QFile::copy(page,
                            QDir(qEnvironmentVariable("PECUNETTE_KEEP_PAGES")).filePath(QFileInfo(page).fileName()));
        QCOMPARE(rendered.size(), pages);
        const QImage first(rendered.first());
        // A portrait sheet is taller than it is wide.
        QVERIFY(first.height() > first.width());  // A4 portrait
        // The cheque's cream paper is on the first page.
        bool cream = false;
        // Walks down the middle column every fourth pixel, looking for a pixel with strong red and
        // weaker blue, the cream of the cheque paper.
        for (int y = 0; y < first.height() && !cream; y += 4)
            cream = first.pixelColor(first.width() / 2, y).red() > 240 &&
                    first.pixelColor(first.width() / 2, y).blue() < 225;
        QVERIFY(cream);
    }

    // Every wording of the answer key whole and readable on the page, whatever the
    // device's resolution: each row's ink inside its own cell, rows apart, figures
    // full height, the wording's lines all there, a full page going on to the next.
    void answerKeyIsWhole_data()
    {
        QTest::addColumn<int>("resolution");
        QTest::addColumn<int>("paper");
        QTest::addColumn<int>("kind");  // styleNumber's
        // Each row pairs a page size and a device resolution with a style number, so the key's
        // layout is checked at several scales and for several lengths of wording.
        QTest::newRow("A4, 300 dpi, francs (the PDF)") << 300 << int(QPageSize::A4) << 0;
        QTest::newRow("A4, 300 dpi, euros") << 300 << int(QPageSize::A4) << 1;
        QTest::newRow("A4, 600 dpi, francs") << 600 << int(QPageSize::A4) << 0;
        QTest::newRow("A4, 72 dpi, euros") << 72 << int(QPageSize::A4) << 1;
        QTest::newRow("A6, 1200 dpi, francs") << 1200 << int(QPageSize::A6) << 0;
        QTest::newRow("A6, 300 dpi, euros") << 300 << int(QPageSize::A6) << 1;
        QTest::newRow("A6, 72 dpi, francs") << 72 << int(QPageSize::A6) << 0;
        // Milliards with cents: the 1990 spelling makes the number one long word, broken at its hyphens.
        QTest::newRow("A4, 300 dpi, milliards, 1990, Belgium, cents") << 300 << int(QPageSize::A4) << 2;
        QTest::newRow("A6, 300 dpi, milliards, Switzerland, cents") << 300 << int(QPageSize::A6) << 3;
    }
    void answerKeyIsWhole()
    {
        QFETCH(int, resolution);
        QFETCH(int, paper);
        QFETCH(int, kind);
        if (!havePoppler())
            QFAIL("pdftoppm and pdftotext (poppler-utils) are missing: scripts/setup.sh installs them");
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("cheques.pdf"));
        // Styles 0 and 1 use the ten long fixed amounts in their currency. The two styles with
        // cents draw their longest wordings up to the milliards.
        const std::vector<WorksheetCheque> cheques =
            kind < 2 ? longestWordings(styleNumber(kind).monnaie) : longestLargeWordings(styleNumber(kind));
        WorksheetPainted painted;
        QRectF printable;  // in points on the page
        {
            // The writer lives only inside this block, so it is closed before the command-line
            // tools read the file.
            QPdfWriter writer(pdf);
            writer.setPageSize(QPageSize(QPageSize::PageSizeId(paper)));
            // Twelve-millimetre margins on every side. The painting's coordinates start at the
            // printable area's corner, which is why that corner is recorded in points just below.
            writer.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
            writer.setResolution(resolution);
            printable = writer.pageLayout().paintRect(QPageLayout::Point);
            painted = paintWorksheet(writer, cheques,
                                     {QStringLiteral("Tibaldor"), QStringLiteral("Sorbelin"), QDate(2026, 12, 9)});
            // paintWorksheet reports one key row per cheque. Every cell must lie on the page in
            // device pixels, with half a pixel allowed for rounding.
            QCOMPARE(int(painted.keyRows.size()), int(cheques.size()));
            for (const WorksheetKeyRow &row : painted.keyRows) {
                QVERIFY(row.cell.left() >= 0 && row.cell.top() >= 0);
                QVERIFY(row.cell.right() <= writer.width() + 0.5);
                QVERIFY(row.cell.bottom() <= writer.height() + 0.5);
            }
        }
        if (qEnvironmentVariableIsSet("PECUNETTE_KEEP_PAGES"))
            QFile::copy(pdf, QDir(qEnvironmentVariable("PECUNETTE_KEEP_PAGES"))
                                 .filePath(QStringLiteral("%1.pdf").arg(QTest::currentDataTag())));
        const int firstKeyPage = painted.keyRows.front().page;
        // The key starts after the pupil pages. With twenty cheques, (20 + 3 - 1) / 3 = 7, so the
        // first key page is index 7 or later, counted from 0.
        QVERIFY(firstKeyPage >= int(cheques.size() + ChequesPerPage - 1) / ChequesPerPage);
        QCOMPARE(painted.keyRows.back().page, painted.pages - 1);

        // Device pixels to the rendered picture's pixels.
        const int shown = 150;
        // Pictures are rendered at 150 dpi, so a device pixel is 150/resolution picture pixels:
        // 0.5 at 300 dpi. The printable corner in points becomes pixels by ×150/72; a 12 mm margin
        // is about 34 points, or about 71 pixels.
        const qreal scale = qreal(shown) / resolution;
        const QPointF origin = printable.topLeft() * shown / 72.0;
        auto onPicture = [&](const QRectF &r) {
            // toAlignedRect rounds outward to whole pixels, so a rectangle's edges are never cut
            // by the conversion.
            return QRectF(origin + r.topLeft() * scale, r.size() * scale).toAlignedRect();
        };
        // Only the key pages are rendered. pdftoppm counts pages from 1, so the 0-based first key
        // page becomes firstKeyPage + 1, up to the last page.
        const QStringList rendered = renderPages(pdf, dir.path(), shown, firstKeyPage + 1, painted.pages);
        QCOMPARE(rendered.size(), painted.pages - firstKeyPage);
        // At 150 dpi, 2.2 mm is 2.2 / 25.4 × 150 ≈ 12.99 pixels, so each figure must be at least
        // 13 rows of ink tall.
        const int figureHeight = qCeil(2.2 / 25.4 * shown);  // figures at least 2.2 mm tall

        for (int page = firstKeyPage; page < painted.pages; ++page) {
            const QImage image(rendered.at(page - firstKeyPage));
            std::vector<WorksheetKeyRow> rows;
            for (const WorksheetKeyRow &row : painted.keyRows)
                if (row.page == page)
                    rows.push_back(row);
            QVERIFY2(!rows.empty(), qPrintable(QStringLiteral("page %1 of the key has no row").arg(page + 1)));
            // Each row must start where the one before ends or lower, with a hundredth of a pixel
            // allowed for rounding, so that rows on one page never overlap.
            for (size_t i = 1; i < rows.size(); ++i)
                QVERIFY(rows[i].cell.top() >= rows[i - 1].cell.bottom() - 0.01);
            // Below the heading, no ink outside the rows' cells; in a cell, none outside its three texts.
            for (int y = onPicture(rows.front().cell).top(); y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    if (!dark(image, x, y))
                        continue;
                    const QPoint at(x, y);
                    const auto owner = std::find_if(rows.begin(), rows.end(), [&](const WorksheetKeyRow &row) {
                        return onPicture(row.cell).adjusted(-1, -1, 1, 1).contains(at);
                    });
                    QVERIFY2(
                        owner != rows.end(),
                        qPrintable(
                            QStringLiteral("ink outside the rows at (%1, %2) of page %3").arg(x).arg(y).arg(page + 1)));
                    // Within its cell, a dark pixel must also fall inside the number, the amount
                    // or the wording, so that no text spills between the three.
                    const bool inText = onPicture(owner->number).adjusted(-1, -1, 1, 1).contains(at) ||
                                        onPicture(owner->amount).adjusted(-1, -1, 1, 1).contains(at) ||
                                        onPicture(owner->wording).adjusted(-1, -1, 1, 1).contains(at);
                    QVERIFY2(
                        inText,
                        qPrintable(QStringLiteral("ink astray at (%1, %2) of page %3").arg(x).arg(y).arg(page + 1)));
                }
            for (const WorksheetKeyRow &row : rows) {
                const QList<int> number = inkBands(image, onPicture(row.number));
                const QList<int> amount = inkBands(image, onPicture(row.amount));
                // The number and the amount must each be a single line of ink. Two bands would
                // mean a wrapped or broken figure, and a band shorter than figureHeight would mean
                // a figure drawn too small or clipped.
                QCOMPARE(number.size(), 1);
                QCOMPARE(amount.size(), 1);
                QVERIFY2(number.front() >= figureHeight && amount.front() >= figureHeight,
                         qPrintable(QStringLiteral("figures cut down to %1 and %2 pixels, %3 wanted")
                                        .arg(number.front())
                                        .arg(amount.front())
                                        .arg(figureHeight)));
                QVERIFY(row.lines >= 1);
                // The wording must show exactly as many lines of ink as the painter says it used,
                // so a line lost off the cell or merged with another fails.
                QCOMPARE(inkBands(image, onPicture(row.wording)).size(), row.lines);
            }
        }
        // Every word of every wording, in order. pdftotext joins a line broken
        // after a hyphen to the next without it: the letters are compared.
        static const QRegularExpression blanksAndHyphens(QStringLiteral("[\\s-]"));
        // Whitespace and hyphens are removed from both the key's text and each wording. That way a
        // line broken at a hyphen, which pdftotext joins without it, still matches.
        const QString key = pageText(pdf, firstKeyPage + 1, painted.pages).remove(blanksAndHyphens);
        qsizetype from = 0;
        for (const WorksheetCheque &cheque : cheques) {
            // Each search starts at the previous match, so the wordings must appear in the key in
            // the order of the cheques.
            from = key.indexOf(QString(cheque.wording).remove(blanksAndHyphens), from);
            QVERIFY2(from >= 0, qPrintable(cheque.wording));
        }
        // This row's twenty wordings do not fit on one A6 key page, so the key must go on to a
        // second page.
        if (QTest::currentDataTag() == QStringLiteral("A6, 300 dpi, euros"))
            QVERIFY(painted.pages - firstKeyPage > 1);  // a full page goes on to the next
    }

    // The labels written on the cheque are never cut at the end of their line:
    // a long one is written smaller, as on screen.
    void chequeLabelsAreWhole_data()
    {
        QTest::addColumn<QString>("ordre");
        QTest::addColumn<QDate>("date");
        // Each field is written as a point minus (130, 233). The date field therefore starts at
        // (198, 89) and is 105 by 17 picture pixels.
        QTest::addColumn<QRectF>("field");  // in the cheque picture's pixels, from its top left
        const QRectF date(328 - 130, 322 - 233, 105, 17);
        const QRectF ordre(222 - 130, 288 - 233, 289, 17);
        QTest::newRow("the widest date") << "Tibaldor" << QDate(2026, 3, 14) << date;
        QTest::newRow("a long payee") << "École élémentaire Jean de La Fontaine de Quelbrac-sur-Mer"
                                      << QDate(2026, 12, 9) << ordre;
    }
    void chequeLabelsAreWhole()
    {
        QFETCH(QString, ordre);
        QFETCH(QDate, date);
        QFETCH(QRectF, field);
        if (!havePoppler())
            QFAIL("pdftoppm (poppler-utils) is missing: scripts/setup.sh installs it");
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("cheques.pdf"));
        const int resolution = 300;
        WorksheetPainted painted;
        QRectF printable;
        {
            // No margins are set here, so the writer's default margins decide the printable corner
            // recorded below.
            QPdfWriter writer(pdf);
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setResolution(resolution);
            printable = writer.pageLayout().paintRect(QPageLayout::Point);
            QRandomGenerator random(3);
            // The key is omitted, so the single cheque's page is the whole document.
            painted = paintWorksheet(writer, drawWorksheet(1, 9, Monnaie::Franc, random),
                                     {ordre, QStringLiteral("Sorbelin"), date}, AnswerKey::Omitted);
        }
        QCOMPARE(int(painted.cheques.size()), 1);
        const int shown = 200;
        const QStringList rendered = renderPages(pdf, dir.path(), shown, 1, 1);
        QCOMPARE(rendered.size(), 1);
        const QImage image(rendered.first());
        const QRectF cheque = painted.cheques.front();
        // Dividing the cheque's device width by 390 treats the painted cheque as 390 picture
        // pixels wide. The factor 200/300 then takes device pixels to the rendered image's pixels.
        const qreal scale = cheque.width() / 390.0 * shown / resolution;  // picture pixels to the image's
        // The field's origin on the image is the printable corner, converted from points, plus the
        // cheque's corner, converted from device pixels.
        const QPointF origin = printable.topLeft() * shown / 72.0 + cheque.topLeft() * shown / resolution;
        const QRect place = QRectF(origin + field.topLeft() * scale, field.size() * scale).toAlignedRect();
        // The handwriting blue of the labels, and where it ends.
        int lastBlue = -1;
        // Scans the field and four extra pixels to its right, keeping the rightmost pixel that is
        // clearly blue: blue above 120 and at least 60 more than red.
        for (int y = place.top(); y <= place.bottom(); ++y)
            for (int x = place.left(); x <= place.right() + 4; ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.blue() > 120 && c.blue() - c.red() > 60)
                    lastBlue = std::max(lastBlue, x);
            }
        // Some blue must be found, so that the label was drawn at all. It must also end at least
        // two pixels before the field's right edge, so a label cut or running past the field
        // fails.
        QVERIFY(lastBlue > place.left());
        QVERIFY2(
            lastBlue < place.right() - 1,
            qPrintable(
                QStringLiteral("the label runs to pixel %1 of a field ending at %2").arg(lastBlue).arg(place.right())));
    }

    // Each pupil page has a line for the name and the date; the answer key, when
    // asked for, comes on pages of its own, and is left out entirely otherwise.
    void pupilPagesAndAnswerKey_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("withKey");
        QTest::addColumn<int>("chequePages");
        QTest::addColumn<int>("pages");
        // One cheque or three fit on one pupil page, four need two, and twenty need seven. The key
        // adds exactly one page when it is asked for.
        QTest::newRow("one cheque, key") << 1 << true << 1 << 2;
        QTest::newRow("one cheque, no key") << 1 << false << 1 << 1;
        QTest::newRow("four cheques, no key") << 4 << false << 2 << 2;
        QTest::newRow("twenty, key") << 20 << true << 7 << 8;
        QTest::newRow("twenty, no key") << 20 << false << 7 << 7;
    }
    void pupilPagesAndAnswerKey()
    {
        QFETCH(int, count);
        QFETCH(bool, withKey);
        QFETCH(int, chequePages);
        QFETCH(int, pages);
        if (!havePoppler())
            QFAIL("pdftotext (poppler-utils) is missing: scripts/setup.sh installs it");
        QTemporaryDir dir;
        QRandomGenerator random(count);
        const QString pdf = dir.filePath(QStringLiteral("cheques.pdf"));
        const auto cheques = drawWorksheet(count, 99999, Monnaie::Franc, random);
        QVERIFY(writeWorksheetPdf(pdf, cheques,
                                  {QStringLiteral("Tibaldor"), QStringLiteral("Sorbelin"), QDate(2026, 12, 9)},
                                  withKey ? AnswerKey::Included : AnswerKey::Omitted));
        // The page list comes from the form-feed split, so its size is the number of pages the PDF
        // has.
        const QStringList text = textByPage(pdf);
        QCOMPARE(text.size(), pages);
        for (int page = 0; page < pages; ++page) {
            // Pupil pages carry the name, date and cheque-number lines and never "Corrigé"; key
            // pages carry "Corrigé" and none of the pupil lines.
            const bool pupils = page < chequePages;
            QCOMPARE(text.at(page).contains(QStringLiteral("Nom :")), pupils);
            QCOMPARE(text.at(page).contains(QStringLiteral("Date :")), pupils);
            QCOMPARE(text.at(page).contains(QStringLiteral("Chèque n°")), pupils);
            QCOMPARE(text.at(page).contains(QStringLiteral("Corrigé")), !pupils);
        }
        // The wordings are on the key only: the pupils' pages do not give them away.
        for (int page = 0; page < chequePages; ++page)
            QVERIFY(!text.at(page).contains(cheques.front().wording));
        // Joined, the whole document holds the first cheque's wording only when the key was
        // included.
        QCOMPARE(text.join(QString()).contains(cheques.front().wording), withKey);
    }

    void unwritablePlaceLeavesNothing()
    {
        QRandomGenerator random(1);
        // Writing into a folder that does not exist must report failure by returning false.
        QVERIFY(!writeWorksheetPdf(QStringLiteral("/nonexistent-folder/cheques.pdf"),
                                   drawWorksheet(2, 9, Monnaie::Franc, random), {}));
    }

    // Escape gives up as in the other dialogs; a focused button takes Enter.
    void keyboardClosesTheDialog_data()
    {
        // An empty name stands for the dialog's number box; any other value is the object name of
        // a push button.
        QTest::addColumn<QString>("focused");  // "" : the number box
        QTest::addColumn<int>("key");
        QTest::newRow("Escape in the number box") << "" << int(Qt::Key_Escape);
        QTest::newRow("Escape on a button") << "Imprimer" << int(Qt::Key_Escape);
        QTest::newRow("Enter on Annuler") << "Annuler" << int(Qt::Key_Return);
        QTest::newRow("keypad Enter on Annuler") << "Annuler" << int(Qt::Key_Enter);
    }
    void keyboardClosesTheDialog()
    {
        QFETCH(QString, focused);
        QFETCH(int, key);
        MainWindow w;
        QPointer<FrmImpression> dialog = openWorksheetDialog(w);
        QVERIFY(dialog);
        QWidget *target =
            focused.isEmpty() ? static_cast<QWidget *>(dialog->Nombre()) : dialog->findChild<QPushButton *>(focused);
        QVERIFY(target);
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key));
        // The dialog may be deleted through deleteLater. Processing the deferred deletions lets
        // the QPointer become null if the key closed it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!dialog);
        // Closing from the keyboard must show no message through the prompt service.
        QVERIFY(w.services.prompts.shown.isEmpty());
    }

    // The dialog shows all it holds, nothing cut: every part inside the window, none squeezed below its size.
    void dialogShowsEverything()
    {
        MainWindow w;
        FrmImpression *dialog = openWorksheetDialog(w);
        QVERIFY(dialog);
        // The key is asked for by default, and the "&" before "corrigé" gives the box its keyboard
        // shortcut.
        QVERIFY(dialog->Corrige()->isChecked());
        QCOMPARE(dialog->Corrige()->text(), QStringLiteral("Imprimer le &corrigé"));
        const QPixmap shot = dialog->grab();
        // The grab, scaled back by the device pixel ratio, must match the dialog's size, so the
        // shot shows the whole dialog.
        QCOMPARE(shot.size() / shot.devicePixelRatio(), dialog->size());
        if (qEnvironmentVariableIsSet("PECUNETTE_KEEP_PAGES"))
            shot.save(QDir(qEnvironmentVariable("PECUNETTE_KEEP_PAGES")).filePath(QStringLiteral("dialog.png")));
        // findChildren searches the whole tree. Only visible direct children of the dialog are
        // checked below, and at least six widgets must exist at all.
        const auto parts = dialog->findChildren<QWidget *>();
        QVERIFY(parts.size() >= 6);
        for (QWidget *part : parts) {
            if (!part->isVisibleTo(dialog) || qobject_cast<QWidget *>(part->parent()) != dialog)
                continue;
            const QRect where = part->geometry();
            QVERIFY2(dialog->rect().contains(where), qPrintable(part->metaObject()->className()));
            // The width is compared with the size hint but the height only with the minimum size
            // hint, so a part may be drawn shorter than it would like but never narrower.
            QVERIFY2(where.width() >= part->sizeHint().width() && where.height() >= part->minimumSizeHint().height(),
                     qPrintable(part->metaObject()->className() + QStringLiteral(" ") + part->objectName()));
        }
    }

    // Unchecking "Imprimer le corrigé" leaves the key out of the PDF.
    void dialogLeavesTheKeyOut()
    {
        if (!havePoppler())
            QFAIL("pdftotext (poppler-utils) is missing: scripts/setup.sh installs it");
        MainWindow w;
        QTemporaryDir dir;
        FrmImpression *dialog = openWorksheetDialog(w);
        QVERIFY(dialog);
        // Four cheques with no key make two pupil pages, which is the size checked below.
        dialog->Nombre()->setValue(4);
        // The click lands six pixels from the left edge, at mid-height, the place where the check
        // box's box is drawn.
        QTest::mouseClick(dialog->Corrige(), Qt::LeftButton, {}, QPoint(6, dialog->Corrige()->height() / 2));
        QVERIFY(!dialog->Corrige()->isChecked());
        const QString pdf = dir.filePath(QStringLiteral("fiche.pdf"));
        // The fake prompt service answers the save dialog with this path, so Enregistrer_Click
        // writes there without showing a real file dialog.
        w.services.prompts.saveFileAnswer = pdf;
        dialog->Enregistrer_Click();
        QVERIFY(w.services.prompts.shown.isEmpty());
        const QStringList text = textByPage(pdf);
        QCOMPARE(text.size(), 2);
        QVERIFY(!text.join(QString()).contains(QStringLiteral("Corrigé")));
    }

    // The sheets saved from the dialog follow what the parameters hold: the
    // teacher's list, the 1990 spelling, Switzerland.
    void dialogFollowsTheParameters()
    {
        if (!havePoppler())
            QFAIL("pdftotext (poppler-utils) is missing: scripts/setup.sh installs it");
        // Class 6 uses the teacher's list of two amounts; the other keys choose the 1990 spelling,
        // Switzerland and euros, which the expected texts below reflect.
        MainWindow w({{Keys::Classe, "6"},
                      {Keys::Liste, "2 000 000\n81,50"},
                      {Keys::Orthographe, "1"},
                      {Keys::Pays, "2"},
                      {Keys::Monnaie, "1"}});
        QTemporaryDir dir;
        FrmImpression *dialog = openWorksheetDialog(w);
        QVERIFY(dialog);
        // Three cheques from a two-amount list use both amounts, the first of them twice.
        dialog->Nombre()->setValue(3);
        const QString pdf = dir.filePath(QStringLiteral("fiche.pdf"));
        w.services.prompts.saveFileAnswer = pdf;
        dialog->Enregistrer_Click();
        const QString text = textByPage(pdf).join(' ').simplified();
        for (const char *written :
             {"deux-millions d'euros", "huitante-et-un euros et cinquante centimes", "2000000 €", "81,50 €"})
            QVERIFY2(text.contains(written), qPrintable(written + QStringLiteral(" missing from: ") + text));
    }

    void fromTheMenu()
    {
        MainWindow w;
        QTemporaryDir dir;
        w.frm->menuAction(QStringLiteral("mnuImprimer"))->trigger();
        // The active window is tried first. If no window is active, the fallback looks for a
        // visible top-level widget named "frmImpression".
        auto *dialog = qobject_cast<FrmImpression *>(QApplication::activeWindow());
        if (!dialog) {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top->objectName() == QStringLiteral("frmImpression") && top->isVisible())
                    dialog = qobject_cast<FrmImpression *>(top);
        }
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Imprimer des chèques"));
        // The number box opens at five cheques.
        QCOMPARE(dialog->Nombre()->value(), 5);  // one series by default
        dialog->Nombre()->setValue(4);
        // Giving up in the save dialog writes nothing and keeps the dialog open.
        dialog->Enregistrer_Click();
        QVERIFY(dialog->isVisible());
        QVERIFY(w.services.prompts.proposedSavePath.endsWith(QStringLiteral("cheques-2026-12-09.pdf")));
        const QString pdf = dir.filePath(QStringLiteral("fiche.pdf"));
        w.services.prompts.saveFileAnswer = pdf;
        QPointer<FrmImpression> alive(dialog);
        // With a path answered, the sheet is written. The file must exceed 1000 bytes and no
        // message may be shown.
        dialog->Enregistrer_Click();
        QVERIFY(QFileInfo(pdf).size() > 1000);
        QVERIFY(w.services.prompts.shown.isEmpty());
        // The dialog closes itself through a deferred delete once the sheet is saved, so those
        // deletions are run before checking that the pointer is null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!alive);  // closed once saved
        // A place that cannot be written: a French message, nothing else.
        w.frm->menuAction(QStringLiteral("mnuImprimer"))->trigger();
        // For the second opening, the save answer points into a folder that does not exist.
        // Exactly one message must follow, and it must open with the French sentence.
        w.services.prompts.saveFileAnswer = QStringLiteral("/nonexistent-folder/fiche.pdf");
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *again = qobject_cast<FrmImpression *>(top); again && again->isVisible())
                again->Enregistrer_Click();
        QCOMPARE(w.services.prompts.shown.size(), 1);
        QVERIFY(w.services.prompts.shown.first().text.startsWith(
            QStringLiteral("Impossible d'enregistrer les chèques dans le fichier")));
    }
    // The print dialog is the module's: Qt Print Support comes into the
    // process with it, at the first print, never before.
    void printDialogComesWithItsModule()
    {
        // On Linux, /proc/self/maps lists the libraries mapped into the process. Finding the
        // print-support library's name there shows whether it has been loaded.
        auto mapped = [] {
            QFile maps(QStringLiteral("/proc/self/maps"));
            return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6PrintSupport");
        };
        // Qt Test runs the slots in declaration order, so none of the tests above may have loaded
        // print support for this check to hold.
        QVERIFY(!mapped());
        MainWindow w;
        QPointer<QDialog> seen;
        bool printDialog = false;
        bool shown = false;
        bool painted = false;
        // The dialog is modal: it is found and closed from the event loop it runs.
        QTimer closer;
        // The print dialog runs its own event loop, so the test cannot close it from outside. This
        // timer fires every 10 ms inside that loop and rejects the dialog as soon as it is
        // visible.
        connect(&closer, &QTimer::timeout, [&] {
            if (seen && seen->isVisible()) {
                shown = true;
                seen->reject();
            }
        });
        closer.start(10);
        // The module is named by the build's macro. The first callback records the dialog and
        // whether it is a QPrintDialog; the painting callback sets a flag and returns 1.
        const PrintOutcome outcome = printThroughDialogIn(
            QStringLiteral(PECUNETTE_PRINT_MODULE), w.frm, QStringLiteral("essai"),
            [&](QDialog *dialog) {
                seen = dialog;
                printDialog = dialog->inherits("QPrintDialog");
            },
            [&](QPagedPaintDevice &) {
                painted = true;
                return 1;
            });
        // A rejected dialog must give a cancelled outcome, with nothing painted, and by then the
        // print-support library must be mapped.
        QCOMPARE(outcome.kind, PrintOutcome::Kind::Cancelled);
        QVERIFY(printDialog && shown);
        QVERIFY(!painted);
        QVERIFY(mapped());
    }

    // Without its module (an installation that lost it) "Imprimer..." says
    // so in French, and the dialog stays for the PDF.
    void printingWithoutTheModuleSaysSo()
    {
        MainWindow w;
        QPointer<FrmImpression> dialog = openWorksheetDialog(w);
        QVERIFY(dialog);
        // Clicking the dialog's "Imprimer" button must show one French message that names the
        // missing library file, and must leave the dialog open for saving a PDF.
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("Imprimer")), Qt::LeftButton);
        QCOMPARE(w.services.prompts.shown.size(), 1);
        const QString text = w.services.prompts.shown.first().text;
        QVERIFY2(text.startsWith(QStringLiteral("L'impression n'est pas installée avec ce programme")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("pecunette-impression.so")), qPrintable(text));
        QVERIFY(dialog && dialog->isVisible());
    }
};

// QTEST_MAIN builds the application object and runs the slots of TestWorksheet in order.
QTEST_MAIN(TestWorksheet)
#include "test_worksheet.moc"
