// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "cheque_rules.h"
#include "montant_en_lettres.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string_view>

namespace {

// Converts std::string results to QString so that QCOMPARE prints both sides readably on failure.
// The bytes are read as UTF-8, which keeps accented text such as "série" intact.
QString q(const std::string &text) { return QString::fromStdString(text); }

}  // namespace

// Qt Test fixture for the cheque rules. Each private slot runs as one test, and a slot named
// X_data fills the table of rows that QFETCH reads in slot X, which then runs once per row.
class TestChequeRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void wordBlocks_data();
    void wordBlocks();
    void blocksFillTheGrid();
    void joinWord_data();
    void joinWord();
    void judgeDrop_data();
    void judgeDrop();
    void workedExamples_data();
    void workedExamples();
    void nextHintWord_data();
    void nextHintWord();
    void everyWordingIsMadeOfBlocks();
    void everyAmountCanBeComposed_data();
    void everyAmountCanBeComposed();
    void euros();
    void everySpellingIsAccepted_data();
    void everySpellingIsAccepted();
    void noPraisedStateIsADeadEnd_data();
    void noPraisedStateIsADeadEnd();
    void chequeResult_data();
    void chequeResult();
    void markCaption_data();
    void markCaption();
    void everyMarkIsRoundedHalfUp();
    void formatDuree_data();
    void formatDuree();
};

// One row per word block, named by its caption, pinning its place in WordBlocks, its caption, its
// tag and its grid cell (column 1 to 6, row 1 to 5).
void TestChequeRules::wordBlocks_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");

    const auto block = [](int index, const char *caption, const char *tag, int column, int row) {
        QTest::newRow(caption) << index << QString::fromUtf8(caption) << QString::fromUtf8(tag) << column << row;
    };
    // "s" comes first at index 0. "francs" and "franc" share the tag "franc" while every other tag
    // differs, so only the caption tells those two apart.
    block(0, "s", "s", 6, 2);
    block(1, "un", "1", 1, 1);
    block(2, "deux", "2", 1, 2);
    block(3, "trois", "3", 1, 3);
    block(4, "quatre", "4", 1, 4);
    block(5, "cinq", "5", 1, 5);
    block(6, "six", "6", 2, 1);
    block(7, "sept", "7", 2, 2);
    block(8, "huit", "8", 2, 3);
    block(9, "neuf", "9", 2, 4);
    block(10, "dix", "10", 2, 5);
    block(11, "onze", "11", 3, 1);
    block(12, "douze", "12", 3, 2);
    block(13, "treize", "13", 3, 3);
    block(14, "quatorze", "14", 3, 4);
    block(15, "quinze", "15", 3, 5);
    block(16, "seize", "16", 4, 1);
    block(17, "vingt", "20", 4, 2);
    block(18, "trente", "30", 4, 3);
    block(19, "quarante", "40", 4, 4);
    block(20, "cinquante", "50", 4, 5);
    block(21, "soixante", "60", 5, 1);
    block(22, "cent", "100", 5, 2);
    block(23, "mille", "1000", 5, 3);
    block(24, "million", "1000000", 5, 4);
    block(25, "milliard", "1000000000", 5, 5);
    block(26, "francs", "franc", 6, 5);
    block(27, "et", "et", 6, 3);
    block(28, "franc", "franc", 6, 4);
}

void TestChequeRules::wordBlocks()
{
    QFETCH(int, index);
    QFETCH(QString, caption);
    QFETCH(QString, tag);
    QFETCH(int, column);
    QFETCH(int, row);
    // The block's own index field must equal its position in WordBlocks, besides carrying the
    // listed caption, tag and cell.
    const WordBlock &block = WordBlocks.at(index);
    QCOMPARE(block.index, index);
    QCOMPARE(QString::fromUtf8(block.caption), caption);
    QCOMPARE(QString::fromUtf8(block.tag), tag);
    QCOMPARE(block.column, column);
    QCOMPARE(block.row, row);
}

// The hint lights "the" block whose caption matches, so captions must be
// unique; two blocks on one cell would hide each other.
void TestChequeRules::blocksFillTheGrid()
{
    // Views into the blocks' captions are enough because WordBlocks outlives the loop. An insert
    // whose .second is false marks a duplicate, and the failure message names the offending block.
    std::set<std::string_view> captions;
    std::set<std::pair<int, int>> cells;
    for (const WordBlock &block : WordBlocks) {
        QVERIFY2(captions.insert(block.caption).second, block.caption);
        QVERIFY2(cells.insert({block.column, block.row}).second, block.caption);
    }
    // Each block inserts one cell, so 29 distinct cells means exactly 29 blocks. Since their cells
    // lie within 6 columns by 5 rows and (6, 1) stays empty, every other cell of that grid holds
    // one block.
    QCOMPARE(cells.size(), std::size_t(29));
    QVERIFY(!cells.count({6, 1}));
}

void TestChequeRules::joinWord_data()
{
    // Each row gives the wording on the cheque, the word dropped, and the text JoinWord must
    // return.
    QTest::addColumn<QString>("wording");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("expected");

    // The rows pin the joining rule: a blank goes before a word, but none after a trailing hyphen
    // or full stop. "s" glues onto cent, vingt, mille, million, milliard and franc, but takes a
    // blank after "deux". Any word glues after a trailing "c", so "franc" + "un" gives "francun".
    QTest::newRow("first word, no leading blank") << QString() << QStringLiteral("deux") << QStringLiteral("deux");
    QTest::newRow("blank between words") << QStringLiteral("deux") << QStringLiteral("cent")
                                         << QStringLiteral("deux cent");
    QTest::newRow("after the program's hyphen")
        << QStringLiteral("quatre-") << QStringLiteral("vingt") << QStringLiteral("quatre-vingt");
    QTest::newRow("after a full stop") << QStringLiteral("a.") << QStringLiteral("b") << QStringLiteral("a.b");
    QTest::newRow("franc then s") << QStringLiteral("deux cents franc") << QStringLiteral("s")
                                  << QStringLiteral("deux cents francs");
    QTest::newRow("any word glues after c")
        << QStringLiteral("franc") << QStringLiteral("un") << QStringLiteral("francun");
    QTest::newRow("s after cent") << QStringLiteral("deux cent") << QStringLiteral("s") << QStringLiteral("deux cents");
    QTest::newRow("s after vingt") << QStringLiteral("quatre-vingt") << QStringLiteral("s")
                                   << QStringLiteral("quatre-vingts");
    QTest::newRow("s after mille") << QStringLiteral("deux mille") << QStringLiteral("s")
                                   << QStringLiteral("deux milles");
    QTest::newRow("s after million") << QStringLiteral("un million") << QStringLiteral("s")
                                     << QStringLiteral("un millions");
    QTest::newRow("s after milliard") << QStringLiteral("un milliard") << QStringLiteral("s")
                                      << QStringLiteral("un milliards");
    QTest::newRow("s after another word") << QStringLiteral("deux") << QStringLiteral("s") << QStringLiteral("deux s");
    QTest::newRow("other word after cent")
        << QStringLiteral("cent") << QStringLiteral("six") << QStringLiteral("cent six");
    QTest::newRow("s as the first word") << QString() << QStringLiteral("s") << QStringLiteral("s");
    QTest::newRow("stray blanks trimmed")
        << QStringLiteral(" deux ") << QStringLiteral("cent") << QStringLiteral("deux  cent");
}

void TestChequeRules::joinWord()
{
    QFETCH(QString, wording);
    QFETCH(QString, word);
    QFETCH(QString, expected);
    // toStdString gives UTF-8, matching the UTF-8 conversion back in q.
    QCOMPARE(q(JoinWord(wording.toStdString(), word.toStdString())), expected);
}

void TestChequeRules::judgeDrop_data()
{
    // The columns are the full cheque wording, what is already shown, the block dropped, the
    // candidate text the drop would make, whether it is praised, and the wording left afterwards.
    // A refused drop leaves the wording unchanged.
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("wording");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("candidate");
    QTest::addColumn<bool>("right");
    QTest::addColumn<QString>("after");

    QTest::newRow("first drop") << QStringLiteral("deux cent trois francs") << QString() << QStringLiteral("deux")
                                << QStringLiteral("deux") << true << QStringLiteral("deux");
    QTest::newRow("wrong word leaves the wording")
        << QStringLiteral("deux cents francs") << QStringLiteral("deux") << QStringLiteral("mille")
        << QStringLiteral("deux mille") << false << QStringLiteral("deux");
    // A praised drop can show more than its candidate. After "dix" the cheque already shows the
    // hyphen of "dix-sept", so the pupil never drops a hyphen and the next word joins with no
    // blank.
    QTest::newRow("hyphen written after dix") << QStringLiteral("dix-sept francs") << QString() << QStringLiteral("dix")
                                              << QStringLiteral("dix") << true << QStringLiteral("dix-");
    QTest::newRow("no blank after the hyphen")
        << QStringLiteral("dix-sept francs") << QStringLiteral("dix-") << QStringLiteral("sept")
        << QStringLiteral("dix-sept") << true << QStringLiteral("dix-sept");
    // Both ways of writing a plural are praised: "franc" then "s", or the single block "francs".
    // Where the cheque reads one franc, "francs" is refused and the wording stays "un".
    QTest::newRow("franc then s") << QStringLiteral("deux francs") << QStringLiteral("deux franc")
                                  << QStringLiteral("s") << QStringLiteral("deux francs") << true
                                  << QStringLiteral("deux francs");
    QTest::newRow("francs in one block") << QStringLiteral("deux francs") << QStringLiteral("deux")
                                         << QStringLiteral("francs") << QStringLiteral("deux francs") << true
                                         << QStringLiteral("deux francs");
    QTest::newRow("franc where one franc")
        << QStringLiteral("un franc") << QStringLiteral("un") << QStringLiteral("franc") << QStringLiteral("un franc")
        << true << QStringLiteral("un franc");
    QTest::newRow("francs where one franc")
        << QStringLiteral("un franc") << QStringLiteral("un") << QStringLiteral("francs") << QStringLiteral("un francs")
        << false << QStringLiteral("un");
    QTest::newRow("lone s after a word") << QStringLiteral("deux francs") << QStringLiteral("deux")
                                         << QStringLiteral("s") << QStringLiteral("deux s") << false
                                         << QStringLiteral("deux");
    // Praising the start of a longer word would strand the pupil: no block finishes "cinq" into "cinquante".
    QTest::newRow("beginning of a longer word")
        << QStringLiteral("cinquante francs") << QString() << QStringLiteral("cinq") << QStringLiteral("cinq") << false
        << QString();
    // A lone "s" is refused even when it is the first letter of the next word, "six" or "seize".
    // The rows ask that a praised candidate end where a word of the expected text ends, or just
    // before the plural "s" of a stem such as cent, vingt or euro. So "six" before "sixs" is
    // refused.
    QTest::newRow("s begins six") << QStringLiteral("six francs") << QString() << QStringLiteral("s")
                                  << QStringLiteral("s") << false << QString();
    QTest::newRow("s begins seize") << QStringLiteral("seize euros") << QString() << QStringLiteral("s")
                                    << QStringLiteral("s") << false << QString();
    QTest::newRow("s after the hyphen begins six")
        << QStringLiteral("quatre-vingt-six francs") << QStringLiteral("quatre-vingt-") << QStringLiteral("s")
        << QStringLiteral("quatre-vingt-s") << false << QStringLiteral("quatre-vingt-");
    QTest::newRow("un after cent") << QStringLiteral("cent un francs") << QStringLiteral("cent") << QStringLiteral("un")
                                   << QStringLiteral("cent un") << true << QStringLiteral("cent un");
    QTest::newRow("cent before its plural s")
        << QStringLiteral("deux cents francs") << QStringLiteral("deux") << QStringLiteral("cent")
        << QStringLiteral("deux cent") << true << QStringLiteral("deux cent");
    QTest::newRow("vingt before its plural s")
        << QStringLiteral("quatre-vingts euros") << QStringLiteral("quatre-") << QStringLiteral("vingt")
        << QStringLiteral("quatre-vingt") << true << QStringLiteral("quatre-vingt");
    QTest::newRow("euro before its plural s")
        << QStringLiteral("deux euros") << QStringLiteral("deux") << QStringLiteral("euro")
        << QStringLiteral("deux euro") << true << QStringLiteral("deux euro");
    // "six" would take a lone "s" with a blank, never glued: "six" is no stem of a plural.
    QTest::newRow("a word short of an s it cannot get")
        << QStringLiteral("sixs francs") << QString() << QStringLiteral("six") << QStringLiteral("six") << false
        << QString();
    // Captions are compared with their case: "Deux" is refused where "deux" is expected.
    QTest::newRow("case counts") << QStringLiteral("deux francs") << QString() << QStringLiteral("Deux")
                                 << QStringLiteral("Deux") << false << QString();
    // Once the wording equals the expected text, any further drop is refused and the wording stays
    // complete. With no expected text at all, even a first drop is refused.
    QTest::newRow("after completion") << QStringLiteral("deux francs") << QStringLiteral("deux francs")
                                      << QStringLiteral("s") << QStringLiteral("deux francs s") << false
                                      << QStringLiteral("deux francs");
    QTest::newRow("no cheque yet") << QString() << QString() << QStringLiteral("un") << QStringLiteral("un") << false
                                   << QString();
}

void TestChequeRules::judgeDrop()
{
    QFETCH(QString, expected);
    QFETCH(QString, wording);
    QFETCH(QString, word);
    QFETCH(QString, candidate);
    QFETCH(bool, right);
    QFETCH(QString, after);
    // The three fields of the verdict are checked one by one, so a row can tell a refused drop
    // from a praised one that writes the wrong text.
    const DropVerdict verdict = JudgeDrop(expected.toStdString(), wording.toStdString(), word.toStdString());
    QCOMPARE(q(verdict.candidate), candidate);
    QCOMPARE(verdict.right, right);
    QCOMPARE(q(verdict.wording), after);
}

// Whole cheques, drop after drop: each step lists the block dropped, then the
// candidate, "+" or "-" for the verdict, and the wording left on the cheque.
void TestChequeRules::workedExamples_data()
{
    // Each step is one string split on "|" into the block, the candidate, the verdict sign and the
    // resulting wording. None of these rows' texts contains another "|", so exactly four parts
    // come out.
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("steps");

    // The program writes both hyphens itself. After "quatre" and after "vingt" the cheque shows
    // "quatre-" and then "quatre-vingt-", so "dix" joins with no blank.
    QTest::newRow("quatre-vingt-dix") << QStringLiteral("quatre-vingt-dix francs")
                                      << QStringList {QStringLiteral("quatre|quatre|+|quatre-"),
                                                      QStringLiteral("vingt|quatre-vingt|+|quatre-vingt-"),
                                                      QStringLiteral("dix|quatre-vingt-dix|+|quatre-vingt-dix"),
                                                      QStringLiteral(
                                                          "francs|quatre-vingt-dix francs|+|quatre-vingt-dix francs")};
    // The refused "mille" leaves "deux" in place. "francs" is then built from "franc" and "s", and
    // each half is praised.
    QTest::newRow("deux cents") << QStringLiteral("deux cents francs")
                                << QStringList {QStringLiteral("deux|deux|+|deux"),
                                                QStringLiteral("mille|deux mille|-|deux"),
                                                QStringLiteral("cent|deux cent|+|deux cent"),
                                                QStringLiteral("s|deux cents|+|deux cents"),
                                                QStringLiteral("franc|deux cents franc|+|deux cents franc"),
                                                QStringLiteral("s|deux cents francs|+|deux cents francs")};
    // No hyphen is written before a plural "s". "vingt" on "quatre-" shows "quatre-vingt", because
    // the expected text goes on with "s", not "-".
    QTest::newRow("quatre-vingts") << QStringLiteral("quatre-vingts francs")
                                   << QStringList {
                                          QStringLiteral("quatre|quatre|+|quatre-"),
                                          QStringLiteral("vingt|quatre-vingt|+|quatre-vingt"),
                                          QStringLiteral("s|quatre-vingts|+|quatre-vingts"),
                                          QStringLiteral("francs|quatre-vingts francs|+|quatre-vingts francs")};
    // "dix" is refused after "soixante" because the cheque goes on with "et onze". "un" dropped on
    // the finished cheque is refused and leaves it unchanged.
    QTest::newRow("soixante et onze") << QStringLiteral("soixante et onze francs")
                                      << QStringList {
                                             QStringLiteral("soixante|soixante|+|soixante"),
                                             QStringLiteral("dix|soixante dix|-|soixante"),
                                             QStringLiteral("et|soixante et|+|soixante et"),
                                             QStringLiteral("onze|soixante et onze|+|soixante et onze"),
                                             QStringLiteral("francs|soixante et onze francs|+|soixante et onze francs"),
                                             QStringLiteral("un|soixante et onze francs un|-|soixante et onze francs")};
}

void TestChequeRules::workedExamples()
{
    QFETCH(QString, expected);
    QFETCH(QStringList, steps);
    std::string wording;
    for (const QString &step : steps) {
        const QStringList parts = step.split(QLatin1Char('|'));
        const DropVerdict verdict = JudgeDrop(expected.toStdString(), wording, parts[0].toStdString());
        QCOMPARE(q(verdict.candidate), parts[1]);
        QCOMPARE(verdict.right, parts[2] == QLatin1String("+"));
        QCOMPARE(q(verdict.wording), parts[3]);
        // The verdict's wording feeds the next step whether the drop was praised or refused, as a
        // pupil keeps dropping on the same cheque.
        wording = verdict.wording;
    }
    // After the last step the cheque must read exactly the expected text, so every example ends
    // complete.
    QCOMPARE(q(wording), expected);
}

void TestChequeRules::nextHintWord_data()
{
    // The columns are the cheque, what it shows so far, and the block the hint must light. The
    // empty text means no hint.
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("wording");
    QTest::addColumn<QString>("hint");

    QTest::newRow("first word") << QStringLiteral("deux cent trois francs") << QString() << QStringLiteral("deux");
    QTest::newRow("first part of a compound")
        << QStringLiteral("vingt-deux francs") << QString() << QStringLiteral("vingt");
    QTest::newRow("after the program's hyphen")
        << QStringLiteral("vingt-deux francs") << QStringLiteral("vingt-") << QStringLiteral("deux");
    // The rows ask for the longest fitting block: "cinquante" rather than "cinq", "six" rather
    // than "s", and "francs" in one block rather than "franc". After "deux cent", though, the next
    // block is the lone plural "s".
    QTest::newRow("cinquante, not cinq") << QStringLiteral("cinquante francs") << QString()
                                         << QStringLiteral("cinquante");
    QTest::newRow("six, not s") << QStringLiteral("quatre-vingt-six francs") << QStringLiteral("quatre-vingt-")
                                << QStringLiteral("six");
    QTest::newRow("plural s") << QStringLiteral("deux cents francs") << QStringLiteral("deux cent")
                              << QStringLiteral("s");
    QTest::newRow("francs, not franc") << QStringLiteral("deux cents francs") << QStringLiteral("deux cents")
                                       << QStringLiteral("francs");
    QTest::newRow("franc for one") << QStringLiteral("un franc") << QStringLiteral("un") << QStringLiteral("franc");
    QTest::newRow("et") << QStringLiteral("soixante et onze francs") << QStringLiteral("soixante")
                        << QStringLiteral("et");
    QTest::newRow("mille") << QStringLiteral("mille un francs") << QString() << QStringLiteral("mille");
    // No hint is given on a complete cheque, on a wording that has strayed ("cinq" on the way to
    // "cinquante"), or when there is no cheque.
    QTest::newRow("complete") << QStringLiteral("un franc") << QStringLiteral("un franc") << QString();
    QTest::newRow("went astray") << QStringLiteral("cinquante francs") << QStringLiteral("cinq") << QString();
    QTest::newRow("no cheque yet") << QString() << QString() << QString();
}

void TestChequeRules::nextHintWord()
{
    QFETCH(QString, expected);
    QFETCH(QString, wording);
    QFETCH(QString, hint);
    QCOMPARE(q(NextHintWord(expected.toStdString(), wording.toStdString())), hint);
}

// Takes every amount from MontantMinimum to MontantMaximum, as MontantEnLettres writes it with no
// currency given. Each word between blanks and hyphens must be a block caption or one of the two
// plurals the "s" block builds, "cents" and "vingts".
void TestChequeRules::everyWordingIsMadeOfBlocks()
{
    std::set<std::string_view> allowed = {"cents", "vingts"};
    for (const WordBlock &block : WordBlocks)
        allowed.insert(block.caption);
    for (int amount = MontantMinimum; amount <= MontantMaximum; ++amount) {
        const std::string text = MontantEnLettres(amount);
        std::string_view rest = text;
        while (!rest.empty()) {
            // find_first_of returns npos on the last word; substr(0, npos) then takes the whole
            // rest, and the next step empties it. For "deux cents francs" the words are "deux",
            // "cents" and "francs".
            const auto end = rest.find_first_of(" -");
            const std::string_view word = rest.substr(0, end);
            // An empty word, left by two separators in a row, matches none of the 29 known
            // captions and fails as well.
            if (!allowed.count(word))
                QFAIL(qPrintable(QStringLiteral("%1: \"%2\"").arg(amount).arg(q(text))));
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        }
    }
}

// A pupil following the hints finishes every cheque, with the wording written
// exactly as expected: the wording and the joining rule agree everywhere.
void TestChequeRules::everyAmountCanBeComposed_data()
{
    QTest::addColumn<int>("monnaie");
    QTest::newRow("francs") << int(Monnaie::Franc);
    QTest::newRow("euros") << int(Monnaie::Euro);
}

// Follows the hints from the empty wording to the end for each amount. The test fails if the hint
// is empty before the end, if the hinted drop is refused, if the wording does not grow, or if more
// than 41 drops are needed. That last check caps the loop even if the wording keeps growing
// without ever matching.
void TestChequeRules::everyAmountCanBeComposed()
{
    QFETCH(int, monnaie);
    const auto currency = static_cast<Monnaie>(monnaie);
    for (int amount = MontantMinimum; amount <= MontantMaximum; ++amount) {
        const std::string expected = MontantEnLettres(amount, currency);
        std::string wording;
        // drops counts the drops already made, and the check runs before each drop, so up to 41
        // drops pass.
        for (int drops = 0; wording != expected; ++drops) {
            const std::string hint = NextHintWord(expected, wording, currency);
            const DropVerdict verdict = JudgeDrop(expected, wording, hint);
            if (hint.empty() || !verdict.right || verdict.wording.size() <= wording.size() || drops > 40) {
                QFAIL(qPrintable(QStringLiteral("%1: stuck at \"%2\" (hint \"%3\") on the way to \"%4\"")
                                     .arg(amount)
                                     .arg(q(wording), q(hint), q(expected))));
            }
            wording = verdict.wording;
        }
        // Once the cheque is complete, the hint must fall silent.
        QVERIFY(NextHintWord(expected, wording, currency).empty());
    }
}

namespace {

// The block sequences that spell `expected`, found without the joining rule:
// each word between blanks and hyphens is one caption, or, for a plural the
// "s" block makes (cents, vingts, francs, euros, millions, milliards), its
// stem then "s". Each spelling lists, after every word, what the cheque must
// show: the words so far and the hyphen the program writes after them.
struct Spelling {
    // The blocks in drop order. A plural spelt as its stem then "s" takes two entries.
    std::vector<std::string> blocks;
    std::vector<std::string> shownAfter;  // one per block
};

// Builds the spellings word by word as a product: each word extends every spelling so far by its
// whole caption, by its stem then "s", or both. "deux cents francs" gives two spellings, because
// "cents" has only the stem form and "francs" has both.
std::vector<Spelling> spellingsOf(const std::string &expected, Monnaie monnaie)
{
    std::set<std::string> captions;
    for (const WordBlock &block : WordBlocks)
        captions.insert(BlockCaption(block, monnaie));
    // Only these stems are split into stem and "s". The captions come from BlockCaption, so they
    // read "euro" and "euros" in euros and "franc" and "francs" in francs.
    static const std::set<std::string> plurals = {"cent", "vingt", "franc", "euro", "million", "milliard"};

    // Starts with one empty spelling so that the first word has something to extend. If some word
    // can be spelt in no way, the list empties and stays empty.
    std::vector<Spelling> spellings(1);
    std::size_t start = 0;
    while (start < expected.size()) {
        // find_first_of gives npos on the last word, and min clamps it to the end so that substr
        // and the hyphen check stay in range.
        const std::size_t end = std::min(expected.find_first_of(" -", start), expected.size());
        const std::string word = expected.substr(start, end - start);
        // The hyphen after a word counts as shown because the program writes it: in
        // "quatre-vingt-dix", "quatre" shows "quatre-".
        const std::string shown = expected.substr(0, end) + (end < expected.size() && expected[end] == '-' ? "-" : "");
        // withoutS is used only once the word is known to end in "s" and to have at least two
        // letters.
        const std::string withoutS = word.substr(0, word.size() - 1);
        std::vector<Spelling> longer;
        for (const Spelling &spelling : spellings) {
            if (captions.count(word)) {
                Spelling one = spelling;
                one.blocks.push_back(word);
                one.shownAfter.push_back(shown);
                longer.push_back(one);
            }
            if (word.size() > 1 && word.back() == 's' && plurals.count(withoutS) && captions.count(withoutS)) {
                Spelling two = spelling;
                two.blocks.insert(two.blocks.end(), {withoutS, "s"});
                // After the stem, the cheque shows the text up to the word's last letter, with no
                // hyphen: "deux cent", then "deux cents" after the "s".
                two.shownAfter.insert(two.shownAfter.end(), {expected.substr(0, end - 1), shown});
                longer.push_back(two);
            }
        }
        spellings = longer;
        // end + 1 skips the separator. On the last word, end equals the size and the loop stops.
        start = end + 1;
    }
    return spellings;
}

// Shared data table for the two tests below, one row per currency. The enum is stored as an int
// and cast back after QFETCH.
void currencies()
{
    QTest::addColumn<int>("monnaie");
    QTest::newRow("francs") << int(Monnaie::Franc);
    QTest::newRow("euros") << int(Monnaie::Euro);
}

}  // namespace

// Every amount any level can draw, spelt in every way the blocks allow: each
// drop is praised, and the cheque shows the words so far with their hyphens.
void TestChequeRules::everySpellingIsAccepted_data() { currencies(); }

// Replays each spelling from an empty cheque: every drop must be praised and leave exactly the
// shownAfter text. Both ways of writing a plural are thus checked at every amount in both
// currencies.
void TestChequeRules::everySpellingIsAccepted()
{
    QFETCH(int, monnaie);
    const auto currency = static_cast<Monnaie>(monnaie);
    for (int amount = MontantMinimum; amount <= MontantMaximum; ++amount) {
        const std::string expected = MontantEnLettres(amount, currency);
        const std::vector<Spelling> spellings = spellingsOf(expected, currency);
        // An empty list means some word matched neither a caption nor a stem then "s".
        if (spellings.empty())
            QFAIL(
                qPrintable(QStringLiteral("%1: \"%2\" cannot be spelt with the blocks").arg(amount).arg(q(expected))));
        for (const Spelling &spelling : spellings) {
            std::string wording;
            for (std::size_t i = 0; i < spelling.blocks.size(); ++i) {
                const DropVerdict verdict = JudgeDrop(expected, wording, spelling.blocks[i]);
                if (!verdict.right || verdict.wording != spelling.shownAfter[i])
                    QFAIL(qPrintable(QStringLiteral("%1: \"%2\" on \"%3\" gives \"%4\" (%5), not \"%6\"")
                                         .arg(amount)
                                         .arg(q(spelling.blocks[i]), q(wording), q(verdict.wording),
                                              verdict.right ? QStringLiteral("praised") : QStringLiteral("refused"),
                                              q(spelling.shownAfter[i]))));
                wording = verdict.wording;
            }
        }
    }
}

// From every wording a pupil can be praised for, whatever blocks led there,
// some blocks still finish the cheque: no praised state is a dead end.
void TestChequeRules::noPraisedStateIsADeadEnd_data() { currencies(); }

// Explores every wording reachable by praised drops, trying all 29 captions from each one. The
// test fails if a praised drop leaves the path of the expected text, or if a reachable wording can
// no longer be finished.
void TestChequeRules::noPraisedStateIsADeadEnd()
{
    QFETCH(int, monnaie);
    const auto currency = static_cast<Monnaie>(monnaie);
    std::vector<std::string> captions;
    for (const WordBlock &block : WordBlocks)
        captions.push_back(BlockCaption(block, currency));
    for (int amount = MontantMinimum; amount <= MontantMaximum; ++amount) {
        const std::string expected = MontantEnLettres(amount, currency);
        // A praised wording is always a beginning of the expected one, so its length names it.
        std::vector<signed char> finishes(expected.size() + 1, -1);
        // astray keeps the last off-road wording met; one is enough to fail the amount.
        std::string astray;
        // Memoised depth-first search: finishes[length] is -1 when unexplored, 0 when the wording
        // cannot finish and 1 when it can. Each recursive call is on a strictly longer prefix, so
        // the depth is bounded by the text's length and each state is explored once.
        std::function<bool(const std::string &)> canFinish = [&](const std::string &wording) {
            // The reference stays valid through the recursion because finishes is never resized.
            signed char &known = finishes[wording.size()];
            if (known < 0) {
                // Set before exploring: a complete wording counts as finished, and an unfinished
                // one counts as a dead end until some drop proves otherwise.
                known = wording == expected;
                for (const std::string &caption : captions) {
                    const DropVerdict verdict = JudgeDrop(expected, wording, caption);
                    if (!verdict.right)
                        continue;
                    // A praised wording that is not a prefix of the expected text, or that does
                    // not grow, is off the road. It is recorded and not followed, which also rules
                    // out looping back to the same length.
                    if (expected.compare(0, verdict.wording.size(), verdict.wording) != 0 ||
                        verdict.wording.size() <= wording.size()) {
                        astray = verdict.wording;
                        continue;
                    }
                    // canFinish runs first, so every praised continuation is explored even when
                    // the state is already known to finish.
                    known = static_cast<signed char>(canFinish(verdict.wording) || known);
                }
            }
            return known == 1;
        };
        // Only states reachable from the empty cheque get a value. Lengths left at -1 are never
        // reached and are not checked.
        canFinish(std::string());
        if (!astray.empty())
            QFAIL(qPrintable(QStringLiteral("%1: \"%2\" is praised off the road").arg(amount).arg(q(astray))));
        // Any reachable length left at 0 is a dead end: the wording was praised, yet no sequence
        // of praised drops completes it.
        for (std::size_t length = 0; length <= expected.size(); ++length)
            if (finishes[length] == 0)
                QFAIL(qPrintable(QStringLiteral("%1: \"%2\" is praised but cannot become \"%3\"")
                                     .arg(amount)
                                     .arg(q(expected.substr(0, length)), q(expected))));
    }
}

// In euros the blocks "franc" and "francs" read "euro" and "euros", and a
// lone "s" joins "euro" as it joins "franc".
void TestChequeRules::euros()
{
    // Indexes 28, 26 and 17 are the "franc", "francs" and "vingt" blocks of wordBlocks_data. Only
    // the currency blocks change caption.
    QCOMPARE(BlockCaption(WordBlocks[28], Monnaie::Euro), std::string("euro"));
    QCOMPARE(BlockCaption(WordBlocks[26], Monnaie::Euro), std::string("euros"));
    QCOMPARE(BlockCaption(WordBlocks[26], Monnaie::Franc), std::string("francs"));
    QCOMPARE(BlockCaption(WordBlocks[17], Monnaie::Euro), std::string("vingt"));
    QCOMPARE(JoinWord("deux cents euro", "s"), std::string("deux cents euros"));
    QCOMPARE(q(NextHintWord("quatre-vingts euros", "quatre-vingts", Monnaie::Euro)), QStringLiteral("euros"));
    QCOMPARE(q(NextHintWord("un euro", "un", Monnaie::Euro)), QStringLiteral("euro"));
    // The hint follows the currency it is given: asked in francs on a euro cheque, it has nothing
    // to offer.
    QVERIFY(NextHintWord("un euro", "un", Monnaie::Franc).empty());
}

void TestChequeRules::chequeResult_data()
{
    // The columns are the error count, the messageTop value, the pupil's message, the history row
    // and the normal flag.
    QTest::addColumn<int>("errors");
    QTest::addColumn<int>("top");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("history");
    QTest::addColumn<bool>("normal");

    // Only the no-error message spans two lines, and it comes with top 20 and normal true. Every
    // error count in these rows gives 30 and false, with "une erreur" for one and the number
    // otherwise.
    QTest::newRow("none") << 0 << 20 << QStringLiteral("Tu n'as fait\naucune erreur!!!")
                          << QStringLiteral("L'élève n'a fait aucune erreur.") << true;
    QTest::newRow("one") << 1 << 30 << QStringLiteral("Tu as fait une erreur.")
                         << QStringLiteral("L'élève a fait une erreur.") << false;
    QTest::newRow("two") << 2 << 30 << QStringLiteral("Tu as fait 2 erreurs.")
                         << QStringLiteral("L'élève a fait 2 erreurs.") << false;
    QTest::newRow("twelve") << 12 << 30 << QStringLiteral("Tu as fait 12 erreurs.")
                            << QStringLiteral("L'élève a fait 12 erreurs.") << false;
}

void TestChequeRules::chequeResult()
{
    QFETCH(int, errors);
    QFETCH(int, top);
    QFETCH(QString, message);
    QFETCH(QString, history);
    QFETCH(bool, normal);
    const ChequeResult result = ChequeResultFor(errors);
    QCOMPARE(result.messageTop, top);
    QCOMPARE(q(result.message), message);
    QCOMPARE(q(result.historyRow), history);
    QCOMPARE(result.normal, normal);
}

void TestChequeRules::markCaption_data()
{
    // Each row gives the errors E, the right drops M, the penalty E * E / 2M taken from 20, and
    // the caption. For example, 4 errors over 40 drops cost 16 / 80 = 0,2, giving 19,80 with two
    // decimals. 4 errors over 8 drops cost exactly 1 and show "19" with none.
    QTest::addColumn<int>("errors");
    QTest::addColumn<double>("rightDrops");
    QTest::addColumn<double>("penalty");
    QTest::addColumn<QString>("caption");

    QTest::newRow("no error") << 0 << 40.0 << 0.0 << QStringLiteral("Ta note est 20/20");
    QTest::newRow("fraction of a point") << 4 << 40.0 << 0.2 << QStringLiteral("Ta note est 19,80/20");
    QTest::newRow("whole point") << 4 << 8.0 << 1.0 << QStringLiteral("Ta note est 19/20");
    QTest::newRow("two decimals") << 3 << 10.0 << 0.45 << QStringLiteral("Ta note est 19,55/20");
    // 38 * 38 / 76 = 19, so 1/20 remains. At 20 errors over 10 drops, 400 / 20 = 20 leaves
    // nothing, and the caption turns to "TU AS ZERO!".
    QTest::newRow("just above zero") << 38 << 38.0 << 19.0 << QStringLiteral("Ta note est 1/20");
    // 20 - 9/24 = 19,625 exactly: a double rounded half to even showed 19,62.
    QTest::newRow("exact half rounds up") << 3 << 12.0 << 0.375 << QStringLiteral("Ta note est 19,63/20");
    // A count with a fraction is accepted: 361 / 19 = 19 again gives 1/20.
    QTest::newRow("a count with a fraction") << 19 << 9.5 << 19.0 << QStringLiteral("Ta note est 1/20");
    QTest::newRow("exactly zero") << 20 << 10.0 << 20.0 << QStringLiteral("TU AS ZERO!");
    QTest::newRow("below zero") << 30 << 10.0 << 45.0 << QStringLiteral("TU AS ZERO!");
    // Guards: the window never asks with no right drop, but 0 / 0 must not
    // give a NaN mark, and errors without any right drop are worth nothing.
    QTest::newRow("nothing at all") << 0 << 0.0 << 0.0 << QStringLiteral("Ta note est 20/20");
    QTest::newRow("errors only") << 2 << 0.0 << std::numeric_limits<double>::infinity()
                                 << QStringLiteral("TU AS ZERO!");
    // Found by fuzzing: a negative count gave marks above 20, or a cast of 5e299 to an integer.
    QTest::newRow("negative right drops") << 3 << -0.7 << 0.0 << QStringLiteral("Ta note est 20/20");
    QTest::newRow("tiny negative right drops") << 1 << -1e-300 << 0.0 << QStringLiteral("Ta note est 20/20");
}

void TestChequeRules::markCaption()
{
    QFETCH(int, errors);
    QFETCH(double, rightDrops);
    QFETCH(double, penalty);
    QFETCH(QString, caption);
    const SeriesMark mark = MarkFor(errors, rightDrops);
    // The whole flag is checked only when the mark is not zero. It must be set exactly when the
    // penalty is an integer, as with 1.0 for "19/20", and not with 0.2 for "19,80".
    if (!mark.zero)
        QCOMPARE(mark.whole, std::floor(penalty) == penalty);
    QCOMPARE(q(MarkCaption(errors, rightDrops)), caption);
}

// Every pair of counts a series can reach, and well beyond, against the
// mark's definition: the shown hundredths c are the nearest to
// 100 * (20 - E * E / 2M), the upper one on an exact half, that is
// (2c - 1) M <= 2 (2000 M - 50 E * E) < (2c + 1) M.
void TestChequeRules::everyMarkIsRoundedHalfUp()
{
    // Checks 301 × 400 pairs in integer arithmetic, away from double rounding. scaled is 200 * M
    // times the mark: E = 3, M = 12 gives 47100, and c = 1963 satisfies 3925 * 12 = 47100 <= 47100
    // < 3927 * 12, so the caption shows 19,63.
    for (long long e = 0; e <= 300; ++e) {
        for (long long m = 1; m <= 400; ++m) {
            const long long scaled = 2 * (2000 * m - 50 * e * e);
            const QString caption = q(MarkCaption(int(e), double(m)));
            const QString history = q(MarkHistoryRow(int(e), double(m)));
            const QString where = QStringLiteral("E=%1 M=%2: %3").arg(e).arg(m).arg(caption);
            // scaled <= 0 means a mark of zero or below, shown as zero in both texts. For example,
            // E = 20, M = 10 gives 0.
            if (scaled <= 0) {
                QVERIFY2(caption == QStringLiteral("TU AS ZERO!"), qPrintable(where));
                QVERIFY2(history == QStringLiteral("Note de la série : 0 / 20"), qPrintable(where));
                continue;
            }
            QVERIFY2(caption.startsWith(QStringLiteral("Ta note est ")) && caption.endsWith(QStringLiteral("/20")),
                     qPrintable(where));
            // The caption prefix "Ta note est " has 12 characters and the suffix "/20" has 3, so
            // only the number is left.
            const QString number = caption.mid(12, caption.size() - 15);
            // The history row must show the same number as the caption.
            QCOMPARE(history, QStringLiteral("Note de la série : ") + number + QStringLiteral(" / 20"));
            // The mark is whole exactly when 2M divides E * E, as with E = 4, M = 8, and a whole
            // mark shows no comma.
            const bool whole = (e * e) % (2 * m) == 0;
            QVERIFY2(whole == !number.contains(QLatin1Char(',')), qPrintable(where));
            const QStringList parts = number.split(QLatin1Char(','));
            // c counts hundredths: "19,55" gives 1955 and "19" gives 1900.
            const long long c = parts[0].toLongLong() * 100 + (whole ? 0 : parts[1].toLongLong());
            // A fractional mark must show two decimals, "19,80" rather than "19,8", so that the
            // hundredths parse right.
            QVERIFY2(whole || parts[1].size() == 2, qPrintable(where));
            QVERIFY2((2 * c - 1) * m <= scaled && scaled < (2 * c + 1) * m, qPrintable(where));
        }
    }
}

void TestChequeRules::formatDuree_data()
{
    // Milliseconds become hours:minutes:seconds with at least two digits per field. They are
    // rounded to the nearest second with an exact half rounding up (1499 ms gives 1 s, 1500 ms
    // gives 2 s), hours run past 24 and 99, and a negative span shows as zero.
    QTest::addColumn<qlonglong>("milliseconds");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero") << 0LL << QStringLiteral("00:00:00");
    QTest::newRow("a cheque") << 215000LL << QStringLiteral("00:03:35");
    QTest::newRow("rounded down") << 1499LL << QStringLiteral("00:00:01");
    QTest::newRow("rounded up") << 1500LL << QStringLiteral("00:00:02");
    QTest::newRow("last second of a day") << 86399000LL << QStringLiteral("23:59:59");
    QTest::newRow("more than a day") << 25LL * 3600 * 1000 << QStringLiteral("25:00:00");
    QTest::newRow("a hundred hours") << 100LL * 3600 * 1000 + 1000 << QStringLiteral("100:00:01");
    QTest::newRow("negative") << -5000LL << QStringLiteral("00:00:00");
}

void TestChequeRules::formatDuree()
{
    QFETCH(qlonglong, milliseconds);
    QFETCH(QString, text);
    QCOMPARE(q(FormatDuree(milliseconds)), text);
}

// Builds a main that runs the tests without creating a QApplication. The moc include that follows
// is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_APPLESS_MAIN(TestChequeRules)
#include "test_cheque_rules.moc"
