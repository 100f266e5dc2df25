// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// The class overview against a journal written by script: the figures per
// pupil, over a span of days, the trend, the missed words, the plot as drawn,
// the teacher's corrections with their row counts, and the exports read back
// by Python's csv module.
#include "classe_figures.h"
#include "classe_journal_script.h"
#include "frm_classe.h"
#include "frm_suivi_eleve.h"
#include "layout_checks.h"
#include "marks_plot.h"
#include "test_support.h"

#include <QDateEdit>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

namespace {
// Léa (three spellings of one pupil) gets better, Tom holds, Zoé drops.
void writeClass(ScriptedJournal &j)
{
    // A launch row comes first and belongs to no pupil; it must outlast every deletion later on.
    j.launch(QDate(2026, 12, 1));
    // Per pupil: the one written three ways gets marks 10, 12, 15 with 3, 2 and 1 wrong drops; the
    // next 16 then 15.5 with 0 and 1; the last 18 then 12 with 1 and 4.
    j.series({QStringLiteral("Dupont"), QStringLiteral("Léa"), QDate(2026, 12, 1), 10, 3});
    j.series({QStringLiteral("Martin"), QStringLiteral("Tom"), QDate(2026, 12, 2), 16, 0});
    j.series({QStringLiteral("Bernard"), QStringLiteral("Zoé"), QDate(2026, 12, 3), 18, 1});
    // The same pupil as the first series once case and outer spaces are set aside; seriesOfClass
    // reports its key as "dupont".
    j.series({QStringLiteral("  DUPONT "), QStringLiteral("léa"), QDate(2026, 12, 5), 12, 2});
    j.series({QStringLiteral("Bernard"), QStringLiteral("Zoé"), QDate(2026, 12, 7), 12, 4});
    j.series({QStringLiteral("Martin"), QStringLiteral("Tom"), QDate(2026, 12, 8), 15.5, 1});
    j.series({QStringLiteral("Dupont"), QStringLiteral("Léa"), QDate(2026, 12, 9), 15, 1});
    j.finish();
}

// Reads the file with Python's csv module and prints the rows as JSON, so quoting is checked by a
// reader the exporter does not share; waits up to 30 s, and if python3 fails the output is empty.
QString pythonCsv(const QString &path)
{
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, json, sys\n"
                                 "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                 "    print(json.dumps(list(csv.reader(f))))\n"),
                  path});
    python.waitForFinished(30000);
    return QString::fromUtf8(python.readAllStandardOutput());
}

QList<QStringList> readCsv(const QString &path)
{
    QList<QStringList> rows;
    // Empty output is not a JSON array, so a failed read comes back as no rows and the size checks
    // fail.
    for (const QJsonValue &row : QJsonDocument::fromJson(pythonCsv(path).toUtf8()).array()) {
        QStringList cells;
        for (const QJsonValue &c : row.toArray())
            cells << c.toString();
        rows << cells;
    }
    return rows;
}

// Searches the name column in the order the view currently shows, so the answer changes after a
// sort; -1 when no line carries that name.
int rowOf(FrmClasse &w, const QString &name)
{
    for (int r = 0; r < w.lignes()->rowCount(); ++r)
        if (w.lignes()->index(r, FrmClasse::NameColumn).data().toString() == name)
            return r;
    return -1;
}

// Every column as display text, so the locale formatting (decimal comma, day and time) is what
// gets compared.
QStringList line(FrmClasse &w, int row)
{
    QStringList cells;
    for (int c = 0; c < FrmClasse::ColumnCount; ++c)
        cells << w.lignes()->index(row, c).data().toString();
    return cells;
}
}  // namespace

class TestClasse : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateSettings(); }

    void summaryPerPupilAndOverADayRange_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("lines");  // "nom|prénom|séries|chèques|erreurs|dernière|moyenne"
        // Null dates leave both ends open. The three-spelling pupil: 3 series, 3 + 2 + 1 = 6
        // errors, last mark 15, mean 37 / 3 = 12.3333 after the rounding below.
        QTest::newRow("every day") << QDate() << QDate()
                                   << QStringList {"Bernard|Zoé|2|2|5|12|15", "Dupont|Léa|3|3|6|15|12.3333",
                                                   "Martin|Tom|2|2|1|15.5|15.75"};
        // One series per pupil falls in this span, and the name shown is the spelling used on
        // those rows, outer spaces and capitals kept.
        QTest::newRow("from the 4th to the 8th")
            << QDate(2026, 12, 4) << QDate(2026, 12, 8)
            << QStringList {"Bernard|Zoé|1|1|4|12|12", "  DUPONT |léa|1|1|2|12|12", "Martin|Tom|1|1|1|15.5|15.5"};
        QTest::newRow("one day") << QDate(2026, 12, 9) << QDate(2026, 12, 9) << QStringList {"Dupont|Léa|1|1|1|15|15"};
        // A span without rows gives no lines at all, not lines of zeros.
        QTest::newRow("before any row") << QDate(2026, 11, 1) << QDate(2026, 11, 30) << QStringList {};
        // A null start with an inclusive end: the series written on the end day counts.
        QTest::newRow("open start") << QDate() << QDate(2026, 12, 2)
                                    << QStringList {"Dupont|Léa|1|1|3|10|10", "Martin|Tom|1|1|0|16|16"};
    }
    void summaryPerPupilAndOverADayRange()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, lines);
        ScriptedJournal j;
        QVERIFY(j.opened);
        writeClass(j);
        QStringList got;
        for (const PupilSummary &s : j.journal.classSummary(DayRange {from, to}))
            got << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                       .arg(s.nom, s.prenom)
                       .arg(s.seriesDone)
                       .arg(s.cheques)
                       .arg(s.errors)
                       .arg(s.lastMark.value_or(-1))
                       .arg(std::round(s.meanMark.value_or(-1) * 10000) / 10000);
        QCOMPARE(got, lines);
        // With both ends open, the range overload must give exactly what the overload without
        // argument gives.
        if (!from.isValid() && !to.isValid())
            QCOMPARE(j.journal.classSummary(DayRange {}), j.journal.classSummary());
    }

    void seriesOfTheClass()
    {
        ScriptedJournal j;
        writeClass(j);
        // An empty range gives every series: one entry per series, not per pupil.
        const QList<SeriesSummary> all = j.journal.seriesOfClass({});
        QCOMPARE(all.size(), 7);
        QStringList got;
        for (const SeriesSummary &s : all)
            got << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(s.nomKey)
                       .arg(s.cheques)
                       .arg(s.errors)
                       .arg(s.mark.value_or(-1))
                       .arg(s.duration);
        // Ordered by key, then by time; the spaced capital spelling appears as "dupont", between
        // the other two series of that key.
        QCOMPARE(got, (QStringList {"bernard 1 1 18 00:01:30", "bernard 1 4 12 00:01:30", "dupont 1 3 10 00:01:30",
                                    "dupont 1 2 12 00:01:30", "dupont 1 1 15 00:01:30", "martin 1 0 16 00:01:30",
                                    "martin 1 1 15.5 00:01:30"}));
        // The third entry is that key's first series; only the day part of its start is checked.
        QCOMPARE(all.at(2).started.left(10), QStringLiteral("2026-12-01"));
        QCOMPARE(j.journal.seriesOfClass({QDate(2026, 12, 9), QDate(2026, 12, 9)}).size(), 1);
    }

    void trend_data()
    {
        QTest::addColumn<QList<double>>("marks");
        QTest::addColumn<int>("trend");
        QTest::addColumn<QString>("arrow");
        // Fewer than two marks give no trend and an empty arrow.
        QTest::newRow("none") << QList<double> {} << int(Trend::None) << "";
        QTest::newRow("one mark") << QList<double> {12} << int(Trend::None) << "";
        QTest::newRow("better") << QList<double> {10, 12, 15} << int(Trend::Up) << "↗";
        // Together these rows set the thresholds: a rise of one point is Up, a fall of half a
        // point stays Flat, a fall of one point is Down.
        QTest::newRow("just one point up") << QList<double> {10, 11} << int(Trend::Up) << "↗";
        QTest::newRow("half a point down") << QList<double> {16, 15.5} << int(Trend::Flat) << "→";
        QTest::newRow("worse") << QList<double> {18, 12} << int(Trend::Down) << "↘";
        QTest::newRow("one point down") << QList<double> {10, 10, 10, 10, 9} << int(Trend::Down) << "↘";
        // Only the three marks before the last count: the old 5 is forgotten.
        QTest::newRow("three before") << QList<double> {5, 15, 15, 15, 14} << int(Trend::Down) << "↘";
    }
    void trend()
    {
        QFETCH(QList<double>, marks);
        QFETCH(int, trend);
        QFETCH(QString, arrow);
        const TrendReading reading = trendOf(marks);
        QCOMPARE(int(reading.trend), trend);
        QCOMPARE(reading.arrow, arrow);
        // Every reading carries an explanation, None included.
        QVERIFY(!reading.explanation.isEmpty());
    }

    void expectedWord_data()
    {
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("wording");
        QTest::addColumn<QString>("word");
        // With nothing written yet, the expected word is the first one.
        QTest::newRow("start") << "vingt et un francs"
                               << ""
                               << "vingt";
        QTest::newRow("next word") << "deux cents francs"
                                   << "deux"
                                   << "cents";
        // A word partly written still yields the whole word being written.
        QTest::newRow("inside a word") << "deux cents francs"
                                       << "deux cent"
                                       << "cents";
        // A hyphen ends a piece, so the piece after it is the expected word.
        QTest::newRow("after a hyphen") << "quatre-vingts francs"
                                        << "quatre-"
                                        << "vingts";
        // Once the wording no longer starts the expected text, no word is expected and the result
        // is empty.
        QTest::newRow("gone astray") << "deux cents francs"
                                     << "trois"
                                     << "";
    }
    void expectedWord()
    {
        QFETCH(QString, expected);
        QFETCH(QString, wording);
        QFETCH(QString, word);
        QCOMPARE(expectedWordAt(expected, wording), word);
    }

    void missedWordsAreGroupedByExpectedAndDroppedBlock()
    {
        ScriptedJournal j;
        writeClass(j);
        // Key and first name are asked for in other cases than written, yet all six wrong drops of
        // the pupil form one group: "cents" expected, "francs" dropped.
        const QList<MissedBlock> missed =
            missedBlocks(j.journal.eventsOfPupil(QStringLiteral("dupont"), QStringLiteral("LÉA")));
        QCOMPARE(missed, (QList<MissedBlock> {{QStringLiteral("cents"), QStringLiteral("francs"), 6}}));
        // A second kind of mistake, on another cheque: "cent" where "cents" is to end.
        QList<JournalEvent> events = j.journal.eventsOfPupil(QStringLiteral("Martin"), QStringLiteral("Tom"));
        // A copy of a real row keeps the pupil, day and series; only the fields a drop needs are
        // changed.
        JournalEvent extra = events.last();
        extra.kind = HistoryEventKind::Drop;
        extra.expected = QStringLiteral("deux cents francs");
        extra.text = QStringLiteral("deux cent cent");
        extra.block = QStringLiteral("cent");
        extra.blockRight = false;
        JournalEvent right = extra;
        right.text = QStringLiteral("deux cent");
        right.blockRight = true;
        // Neither the cheque start nor the right drop is counted; each wrong copy is, next to the
        // one wrong drop of the pupil's own series.
        JournalEvent start = extra;
        start.kind = HistoryEventKind::ChequeStart;
        events << start << right << extra << extra;
        QCOMPARE(missedBlocks(events), (QList<MissedBlock> {{QStringLiteral("cents"), QStringLiteral("cent"), 2},
                                                            {QStringLiteral("cents"), QStringLiteral("francs"), 1}}));
    }

    void theWindowShowsOneSortableLinePerPupil()
    {
        ScriptedJournal j;
        writeClass(j);
        TestServices s;
        TeacherAttempts attempts;
        // A second store on the same file, handed over to the window.
        auto store = std::make_unique<SqliteJournal>();
        QVERIFY(store->open(j.path, s.clock.now()).ok);
        FrmClasse w(s.services, std::move(store), attempts);
        // Keeps closing from deleting a window that lives on the stack.
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        // From the journal's first day to today (the fake clock's 9 December).
        QCOMPARE(w.du()->date(), QDate(2026, 12, 1));
        QCOMPARE(w.au()->date(), QDate(2026, 12, 9));
        QCOMPARE(w.lignes()->rowCount(), 3);
        // 18 then 12 is Down; means show at most two decimals with a comma, a whole mean shows as
        // 15, and the last column is the time of that pupil's last row, the 51st event at
        // 09:05:57.
        QCOMPARE(line(w, 0), (QStringList {"Bernard Zoé", "2", "2", "5", "12", "15", "↘", "07/12/2026 09:05"}));
        QCOMPARE(line(w, 1).mid(0, 7), (QStringList {"Dupont Léa", "3", "3", "6", "15", "12,33", "↗"}));
        // 16 then 15.5 falls half a point, so Flat.
        QCOMPARE(line(w, 2).mid(0, 7), (QStringList {"Martin Tom", "2", "2", "1", "15,5", "15,75", "→"}));
        QVERIFY(w.lignes()
                    ->index(1, FrmClasse::TrendColumn)
                    .data(Qt::ToolTipRole)
                    .toString()
                    .contains(QStringLiteral("progrès")));
        // Sorted as numbers, not as text: by errors, then by mean, falling.
        w.grille()->sortByColumn(FrmClasse::ErrorsColumn, Qt::AscendingOrder);
        QCOMPARE(line(w, 0).first(), QStringLiteral("Martin Tom"));
        QCOMPARE(line(w, 2).first(), QStringLiteral("Dupont Léa"));
        // Means falling: 15.75 comes first.
        w.grille()->sortByColumn(FrmClasse::MeanColumn, Qt::DescendingOrder);
        QCOMPARE(line(w, 0).first(), QStringLiteral("Martin Tom"));
        // pupilAt follows the view's order after a sort, not the order the lines were built in.
        QCOMPARE(w.pupilAt(0)->nomKey, QStringLiteral("martin"));
        // The days chosen are the days counted, trend included.
        w.du()->setDate(QDate(2026, 12, 4));
        w.au()->setDate(QDate(2026, 12, 8));
        w.grille()->sortByColumn(FrmClasse::NameColumn, Qt::AscendingOrder);
        QCOMPARE(w.lignes()->rowCount(), 3);
        QCOMPARE(line(w, 1).mid(0, 7), (QStringList {"DUPONT léa", "1", "1", "2", "12", "12", ""}));
        // A start after the end selects nothing; cmdToutes_Click below brings every line back.
        w.du()->setDate(QDate(2026, 12, 9));
        w.au()->setDate(QDate(2026, 12, 8));
        QCOMPARE(w.lignes()->rowCount(), 0);
        w.cmdToutes_Click();
        QCOMPARE(w.lignes()->rowCount(), 3);

        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Run once the window is exposed, on its laid-out widgets.
        const QStringList faults = layout_checks::layoutFaults(&w);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        // Saves a picture of the window when the variable names a folder.
        if (qEnvironmentVariableIsSet("PECUNETTE_IMAGES"))
            w.grab().save(qEnvironmentVariable("PECUNETTE_IMAGES") + QStringLiteral("/classe.png"));
    }

    void thePlotPutsEachMarkWhereItSays()
    {
        ScriptedJournal j;
        writeClass(j);
        TestServices s;
        // at(1) is the middle pupil by name, the three-spelling one, over every day.
        FrmSuiviEleve w(s.services, j.journal, j.journal.classSummary().at(1), DayRange {});
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        MarksPlot *plot = w.courbe();
        QCOMPARE(plot->marks().size(), 3);
        const QImage image = plot->grab().toImage();
        const QRectF area = plot->plotArea();
        const QList<double> marks {10, 12, 15};
        double lastX = -1;
        for (int i = 0; i < marks.size(); ++i) {
            const QPointF at = plot->pointFor(i);
            // Marks sit on a 0–20 scale from the area's bottom up: a mark of 10 lies exactly at
            // mid-height.
            QCOMPARE(at.y(), area.bottom() - area.height() * marks.at(i) / 20.0);
            QVERIFY(at.x() > lastX);
            lastX = at.x();
            // The grabbed image is in device pixels, so the logical point is scaled before its
            // colour is read.
            const qreal ratio = image.devicePixelRatio();
            QCOMPARE(image.pixelColor((at * ratio).toPoint()), MarksPlot::pointColour());
        }
        // Halfway between 10 and 20 above the first point, nothing of it is drawn.
        const QPointF above(plot->pointFor(0).x(), area.bottom() - area.height() * 0.9);
        QVERIFY(image.pixelColor(above.toPoint()) != MarksPlot::pointColour());

        // The six wrong drops make one row: expected word, dropped block, count.
        QCOMPARE(w.motsManques()->rowCount(), 1);
        QCOMPARE(w.motsManques()->item(0, 0)->text(), QStringLiteral("« cents »"));
        QCOMPARE(w.motsManques()->item(0, 1)->text(), QStringLiteral("« francs »"));
        QCOMPARE(w.motsManques()->item(0, 2)->text(), QStringLiteral("6"));
        QVERIFY(w.motsManques()->item(0, 0)->toolTip().contains(QStringLiteral("attendu « cents », posé « francs »")));
        // Every row, the errors in red.
        QCOMPARE(w.historique()->rowCount(), w.events().size());
        // 30 rows: three series of 8 plus 3 + 2 + 1 wrong drops.
        QCOMPARE(w.events().size(), 3 * 8 + 6);  // eight rows a series, and the wrong drops
        int red = 0;
        // Column 2 of a wrong drop is drawn in dark red; exactly six rows are.
        for (int r = 0; r < w.historique()->rowCount(); ++r)
            if (w.historique()->item(r, 2)->foreground().color() == QColor(0xc0, 0, 0))
                ++red;
        QCOMPARE(red, 6);
        const QStringList faults = layout_checks::layoutFaults(&w);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        if (qEnvironmentVariableIsSet("PECUNETTE_IMAGES"))
            w.grab().save(qEnvironmentVariable("PECUNETTE_IMAGES") + QStringLiteral("/suivi.png"));
    }

    void renameMergeAndDeleteSayHowManyRows()
    {
        ScriptedJournal j;
        writeClass(j);
        TestServices s;
        TeacherAttempts attempts;
        auto store = std::make_unique<SqliteJournal>();
        QVERIFY(store->open(j.path, s.clock.now()).ok);
        FrmClasse w(s.services, std::move(store), attempts);
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        JournalStore &journal = w.journal();
        // Every row written: 1 launch, 7 series × 8 and 12 wrong drops, 69 in all.
        const qint64 all = j.rows();
        QCOMPARE(journal.rowsOfPupil(QStringLiteral("Dupont"), QStringLiteral("Léa")), 3 * 8 + 6);
        QCOMPARE(journal.rowsOfPupil(QStringLiteral("Martin"), QStringLiteral("Tom")), 2 * 8 + 1);

        // Rename: every row, under the new keys.
        QVERIFY(w.renommer(rowOf(w, QStringLiteral("Martin Tom")), QStringLiteral(" Martin-Durand "),
                           QStringLiteral("Tom")));
        QCOMPARE(journal.rowsOfPupil(QStringLiteral("martin-durand"), QStringLiteral("TOM")), 2 * 8 + 1);
        QCOMPARE(journal.rowsOfPupil(QStringLiteral("Martin"), QStringLiteral("Tom")), 0);
        QCOMPARE(rowOf(w, QStringLiteral("Martin-Durand Tom")), 2);

        // Renaming onto another pupil asks first; Annuler changes nothing.
        s.prompts.answers = {Prompts::Answer::Cancel};
        QVERIFY(!w.renommer(rowOf(w, QStringLiteral("Bernard Zoé")), QStringLiteral("dupont"), QStringLiteral("léa")));
        QVERIFY(s.prompts.shown.last().text.contains(QStringLiteral("Dupont Léa")));
        QCOMPARE(journal.rowsOfPupil(QStringLiteral("Bernard"), QStringLiteral("Zoé")), 2 * 8 + 5);

        // Merge: the confirmation counts the rows; they take the other's names.
        s.prompts.shown.clear();
        s.prompts.answers = {Prompts::Answer::Ok};
        QVERIFY(w.fusionner(rowOf(w, QStringLiteral("Bernard Zoé")), rowOf(w, QStringLiteral("Dupont Léa"))));
        // 21 = 2 × 8 + 1 + 4 wrong drops.
        QVERIFY2(s.prompts.shown.first().text.contains(QStringLiteral("Les 21 ligne(s) de « Bernard Zoé »")),
                 qPrintable(s.prompts.shown.first().text));
        // 30 + 21 = 51 rows now belong to the remaining pupil: 5 series and 6 + 5 = 11 errors.
        QCOMPARE(journal.rowsOfPupil(QStringLiteral("Dupont"), QStringLiteral("Léa")), 3 * 8 + 6 + 2 * 8 + 5);
        QCOMPARE(journal.rowsOfPupil(QStringLiteral("Bernard"), QStringLiteral("Zoé")), 0);
        QCOMPARE(w.lignes()->rowCount(), 2);
        QCOMPARE(line(w, 0).mid(0, 4), (QStringList {"Dupont Léa", "5", "5", "11"}));

        // Delete: Annuler keeps every row; OK removes the pupil's, and only theirs.
        s.prompts.shown.clear();
        s.prompts.answers = {Prompts::Answer::Cancel};
        QVERIFY(!w.supprimer(0));
        QVERIFY2(s.prompts.shown.first().text.contains(QStringLiteral("ses 51 ligne(s)")),
                 qPrintable(s.prompts.shown.first().text));
        QCOMPARE(journal.events().size(), all);
        s.prompts.answers = {Prompts::Answer::Ok};
        QVERIFY(w.supprimer(0));
        // 69 − 51 leaves 18: the renamed pupil's 17 rows and the launch row.
        QCOMPARE(journal.events().size(), all - 51);
        QCOMPARE(w.lignes()->rowCount(), 1);
        // The rows of no one stay.
        QCOMPARE(journal.events().first().kind, HistoryEventKind::Launch);

        // On the store alone: merging a pupil with themselves is refused.
        QCOMPARE(
            journal.mergePupils(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral(" A"), QStringLiteral("B ")),
            -1);
        QVERIFY(!journal.lastError().isEmpty());
    }

    // A pupil typed with a name alone is found when asked for with a null first name.
    void aMissingFirstNameMatchesTheEmptyOne()
    {
        ScriptedJournal j;
        // A null first name; 8 rows because the series has no wrong drop.
        j.series({QStringLiteral("Seul"), QString(), QDate(2026, 12, 9), 20, 0});
        j.finish();
        QCOMPARE(j.journal.eventsOfPupil(QStringLiteral("seul"), QString()).size(), 8);
        QCOMPARE(j.journal.eventsOfPupil(QStringLiteral("seul"), QString(), DayRange {}).size(), 8);
        QCOMPARE(j.journal.rowsOfPupil(QStringLiteral("seul"), QString()), 8);
        // Rename and delete return the number of rows touched; the delete uses the new name's key.
        QCOMPARE(j.journal.renamePupil(QStringLiteral("seul"), QString(), QStringLiteral("Seule"), QString()), 8);
        QCOMPARE(j.journal.deletePupil(QStringLiteral("seule"), QString()), 8);
    }

    void theExportsReadBack()
    {
        ScriptedJournal j;
        writeClass(j);
        // A name a spreadsheet would take for a formula stays text.
        j.series(
            {QStringLiteral("=HYPERLINK(\"http://x\")"), QStringLiteral("Ève, \"la\""), QDate(2026, 12, 9), 20, 0});
        j.finish();
        TestServices s;
        TeacherAttempts attempts;
        auto store = std::make_unique<SqliteJournal>();
        QVERIFY(store->open(j.path, s.clock.now()).ok);
        FrmClasse w(s.services, std::move(store), attempts);
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        QTemporaryDir out;
        const QString classFile = out.filePath(QStringLiteral("classe.csv"));
        // The fake prompts return this path as the chosen file and record the name proposed.
        s.prompts.saveFileAnswer = classFile;
        w.cmdExporter_Click();
        // The proposed name ends with the fake clock's day.
        QVERIFY(s.prompts.proposedSavePath.endsWith(QStringLiteral("classe-2026-12-09.csv")));
        const QList<QStringList> rows = readCsv(classFile);
        // A header, then one line per series: 7 from writeClass and this extra one.
        QCOMPARE(rows.size(), 1 + 8);
        QCOMPARE(rows.first(), (QStringList {"Nom", "Prénom", "Date", "Monnaie", "Montant maximum", "Chèques par série",
                                             "Chèques faits", "Erreurs", "Note sur 20", "Durée"}));
        // The name gains a leading apostrophe; the comma and quotes of the first name come back
        // intact through csv quoting.
        QCOMPARE(rows.at(1), (QStringList {"'=HYPERLINK(\"http://x\")", "Ève, \"la\"", "09/12/2026 09:08", "franc",
                                           "999", "1", "1", "0", "20", "00:01:30"}));
        // Lines run by name, then time: the third is the later series of the pupil with 18 then
        // 12, started at event 40, 280 s after nine.
        QCOMPARE(rows.at(3),
                 (QStringList {"Bernard", "Zoé", "07/12/2026 09:04", "franc", "999", "1", "1", "4", "12", "00:01:30"}));
        // Marks use a decimal comma.
        QCOMPARE(rows.at(8).at(8), QStringLiteral("15,5"));
        // Over the days chosen only.
        w.du()->setDate(QDate(2026, 12, 9));
        // Two series fall on that day: the three-spelling pupil's last one and the extra one.
        QVERIFY(w.exporterClasse(classFile));
        QCOMPARE(readCsv(classFile).size(), 1 + 2);

        // The pupil's file: every row, with the error column.
        w.voir(rowOf(w, QStringLiteral("Dupont Léa")));
        QVERIFY(w.suivi());
        const QString pupilFile = out.filePath(QStringLiteral("lea.csv"));
        s.prompts.saveFileAnswer = pupilFile;
        w.suivi()->cmdExporter_Click();
        QVERIFY(s.prompts.proposedSavePath.endsWith(QStringLiteral("Dupont-Léa-2026-12-09.csv")));
        const QList<QStringList> pupilRows = readCsv(pupilFile);
        QCOMPARE(pupilRows.size(), 1 + 9);  // the 9th's one series, with its wrong drop
        QCOMPARE(pupilRows.first().last(), QStringLiteral("Erreur"));
        int errors = 0;
        for (const QStringList &r : pupilRows.mid(1))
            errors += r.last() == QStringLiteral("oui");
        QCOMPARE(errors, 1);
        // The fourth line is the wrong drop: its text, an empty column, the amount and the block.
        QCOMPARE(pupilRows.at(3).mid(4, 4), (QStringList {"deux francs", "", "200", "francs"}));

        // A file that cannot be written is told, not taken for done.
        s.prompts.shown.clear();
        // A folder that does not exist makes the write fail: false, and one message.
        QVERIFY(!w.exporterClasse(out.filePath(QStringLiteral("pas/de/dossier.csv"))));
        QCOMPARE(s.prompts.shown.size(), 1);
        QVERIFY(s.prompts.shown.first().text.contains(QStringLiteral("n'a pas pu être écrit")));
    }
};

QTEST_MAIN(TestClasse)
#include "test_classe.moc"
