// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "regle_enfreinte.h"
#include "style_support.h"

#include <QtTest>

#include <random>
#include <stdexcept>

namespace {

// Checks, with Qt Test, how every NumberStyle words a cheque amount: traditional or 1990 spelling,
// France, Belgium or Switzerland, francs or euros, with or without cents. Most checks pair a
// *_data table, whose rows name a style by a short word resolved through styleNamed, with a slot
// that fetches each row and compares. Other checks sweep every amount below a million or a seeded
// random sample, so each run draws the same amounts. Besides the wording, they cover the amount
// box text and its parse by LireMontant, the word blocks each style offers, how JoinWord and
// JudgeDrop add a dropped word, the hint walk that finishes each cheque, and which RegleEnfreinte
// a wrong drop names, with its sentence.
constexpr NumberStyle Trad {};
constexpr NumberStyle Rect {Orthographe::Rectifiee1990};
// Designated initialisers leave the other fields at their defaults, so TradEuro differs from Trad
// only in the currency.
constexpr NumberStyle TradEuro {.monnaie = Monnaie::Euro};
// Positional order is spelling, country, currency, then the cents flag, as the unnamed styles in
// the table below also show.
constexpr NumberStyle RectEuro {Orthographe::Rectifiee1990, Pays::France, Monnaie::Euro};
constexpr NumberStyle Cents {.monnaie = Monnaie::Euro, .centimes = true};
// The currency stays at its default, which the tables word as francs ("Frs" in the box, "deux
// francs" in the cents rows).
constexpr NumberStyle CentsFrancs {.centimes = true};
constexpr NumberStyle Belge {.pays = Pays::Belgique};
constexpr NumberStyle Suisse {.pays = Pays::Suisse};

// Style names for the tables: one short word each.
NumberStyle styleNamed(const QString &name)
{
    // Built once, on the first call. QHash::value returns a default-constructed NumberStyle for a
    // name not listed, so a misspelt name in a table silently tests the traditional style.
    static const QHash<QString, NumberStyle> styles = {
        {"trad", Trad},
        {"1990", Rect},
        {"euro", TradEuro},
        {"1990 euro", RectEuro},
        {"cents", Cents},
        {"cents francs", CentsFrancs},
        {"1990 cents", {Orthographe::Rectifiee1990, Pays::France, Monnaie::Euro, true}},
        {"be", Belge},
        {"ch", Suisse},
        {"be 1990", {Orthographe::Rectifiee1990, Pays::Belgique}},
        {"ch 1990 euro", {Orthographe::Rectifiee1990, Pays::Suisse, Monnaie::Euro}},
        {"ch cents", {Orthographe::Traditionnelle, Pays::Suisse, Monnaie::Euro, true}},
    };
    return styles.value(name);
}

}  // namespace

// Each private slot is one test; Qt Test runs a slot named X_data first and then runs X once for
// each row that slot added.
class TestNumberStyles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void wording_data();
    void wording();
    void defaultStyleIsTheExercise();
    void everyStyleWordsEveryAmountOnce_data();
    void everyStyleWordsEveryAmountOnce();
    void refusesAmountsOutOfRange_data();
    void refusesAmountsOutOfRange();
    void amountBox_data();
    void amountBox();
    void readAmount_data();
    void readAmount();
    void readsWhatTheBoxShows();
    void blocksForStyle();
    void joinWord_data();
    void joinWord();
    void judgeDrop_data();
    void judgeDrop();
    void cents_data();
    void cents();
    void sampledCentsAndMilliards_data();
    void sampledCentsAndMilliards();
    void hintFinishesEveryCheque();
    void rule_data();
    void rule();
    void ruleSentences();
    void noRuleForARightDrop();
};

// Each row gives a whole number of units and its expected wording; amounts are passed to the code
// in centimes.
void TestNumberStyles::wording_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<qlonglong>("centimes");
    QTest::addColumn<QString>("expected");
    // The row name is the style followed by the units, for example "trad 1000000", and the lambda
    // multiplies units by 100 to get centimes.
    const auto row = [](const char *style, long long units, const char *expected) {
        QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(style)).arg(units)))
            << QString::fromLatin1(style) << qlonglong(units * 100) << QString::fromUtf8(expected);
    };
    // Traditional: millions and milliards are nouns.
    row("trad", 1'000'000, "un million de francs");
    // "millions" is a noun here, so it takes its plural and "de" comes before the currency.
    row("trad", 2'000'000, "deux millions de francs");
    // "cents" keeps its s before "millions" because a noun follows, unlike "deux cent mille" in
    // the next row, where "mille" follows.
    row("trad", 200'000'000, "deux cents millions de francs");
    row("trad", 200'000, "deux cent mille francs");
    row("trad", 80'000'000, "quatre-vingts millions de francs");
    row("trad", 80'000'000'000, "quatre-vingts milliards de francs");
    // With milliards and millions in one amount, both nouns keep their plurals, and "de" goes only
    // after the last round noun.
    row("trad", 1'200'000'000, "un milliard deux cents millions de francs");
    row("trad", 21'000'000, "vingt et un millions de francs");
    row("trad", 2'000'000'000, "deux milliards de francs");
    row("trad", 1'001'000'000, "un milliard un million de francs");
    // Anything after "million" removes the "de": 1 000 100 is "un million cent francs".
    row("trad", 1'000'100, "un million cent francs");
    row("trad", 1'001'000, "un million mille francs");
    row("trad", 2'200'000, "deux millions deux cent mille francs");
    // Each 80 takes its s only before the noun "millions" and at the end; before "mille" it stays
    // "quatre-vingt".
    row("trad", 80'080'080, "quatre-vingts millions quatre-vingt mille quatre-vingts francs");
    row("trad", 999'999'999'999,
        "neuf cent quatre-vingt-dix-neuf milliards neuf cent quatre-vingt-dix-neuf millions neuf cent "
        "quatre-vingt-dix-neuf mille neuf cent quatre-vingt-dix-neuf francs");
    // Before a vowel, "de" becomes "d'", glued to "euros".
    row("euro", 1'000'000, "un million d'euros");
    row("euro", 3'000'000'000, "trois milliards d'euros");
    // 1 000 200 ends on "deux cents", so no "d'".
    row("euro", 1'000'200, "un million deux cents euros");
    row("euro", 1'001'000'000, "un milliard un million d'euros");
    // 1990: every word of the number joined, the currency apart.
    row("1990", 21, "vingt-et-un francs");
    row("1990", 71, "soixante-et-onze francs");
    row("1990", 101, "cent-un francs");
    // 1990 joins the number with hyphens but keeps the rule for the plural of cent: "deux-cents"
    // alone, "deux-cent-un" with a unit after.
    row("1990", 200, "deux-cents francs");
    row("1990", 201, "deux-cent-un francs");
    row("1990", 1200, "mille-deux-cents francs");
    row("1990", 21'000, "vingt-et-un-mille francs");
    row("1990", 200'000, "deux-cent-mille francs");
    row("1990", 80, "quatre-vingts francs");
    row("1990", 83, "quatre-vingt-trois francs");
    row("1990", 1'000'100, "un-million-cent francs");
    // The currency stays apart even in 1990: "deux-cents-millions" then a blank and "de francs".
    row("1990", 200'000'000, "deux-cents-millions de francs");
    row("1990", 8'143'051, "huit-millions-cent-quarante-trois-mille-cinquante-et-un francs");
    row("1990 euro", 21, "vingt-et-un euros");
    row("1990 euro", 2'000'000, "deux-millions d'euros");
    // Belgium and Switzerland.
    row("be", 70, "septante francs");
    // Belgium keeps "et" for 71 and 91 as France does for 21 to 71, but uses "septante" and
    // "nonante".
    row("be", 71, "septante et un francs");
    row("be", 72, "septante-deux francs");
    // Belgium keeps "quatre-vingts" for 80, with the same plural rule as France.
    row("be", 80, "quatre-vingts francs");
    row("be", 81, "quatre-vingt-un francs");
    row("be", 91, "nonante et un francs");
    row("be", 99, "nonante-neuf francs");
    // Before "mille" the 80 loses its s, as in the traditional rows.
    row("be", 80'000, "quatre-vingt mille francs");
    row("be 1990", 71, "septante-et-un francs");
    row("be 1990", 91'000, "nonante-et-un-mille francs");
    // Switzerland words 80 as "huitante", which never takes an s, even before "millions".
    row("ch", 80, "huitante francs");
    row("ch", 81, "huitante et un francs");
    row("ch", 88, "huitante-huit francs");
    row("ch", 80'000, "huitante mille francs");
    row("ch", 80'000'000, "huitante millions de francs");
    row("ch", 180, "cent huitante francs");
    row("ch", 97, "nonante-sept francs");
    row("ch 1990 euro", 71, "septante-et-un euros");
    // 81 000 000 units in 1990 Swiss euros: "huitante-et-un-millions", then a blank and "d'euros".
    row("ch 1990 euro", 81'000'000, "huitante-et-un-millions d'euros");
}

// QTEST compares the worded amount with the row's "expected" column and reports the row name on a
// mismatch.
void TestNumberStyles::wording()
{
    QFETCH(QString, style);
    QFETCH(qlonglong, centimes);
    QTEST(q(MontantEnLettres(centimes, styleNamed(style))), "expected");
}

// The default style is the exercise as it always was, word for word.
void TestNumberStyles::defaultStyleIsTheExercise()
{
    // Compares the older double-and-currency form with the centimes form over every whole amount
    // from MontantMinimum to MontantMaximum, with cents off and on; since each amount is a whole
    // number of units, the cents flag must change nothing.
    for (int amount = MontantMinimum; amount <= MontantMaximum; ++amount) {
        for (const Monnaie monnaie : {Monnaie::Franc, Monnaie::Euro}) {
            const std::string before = MontantEnLettres(double(amount), monnaie);
            if (MontantEnLettres(amount * 100LL, NumberStyle {.monnaie = monnaie}) != before ||
                MontantEnLettres(amount * 100LL, NumberStyle {.monnaie = monnaie, .centimes = true}) != before)
                QFAIL(qPrintable(QString::number(amount)));
        }
    }
    // The default style offers as many blocks as the fixed WordBlocks list; the block test checks
    // them one by one.
    QCOMPARE(BlocksFor(NumberStyle {}).size(), WordBlocks.size());
}

// Each style words every amount below a million differently, with no stray
// blank or hyphen; the 1990 spelling is the traditional one with hyphens for
// the blanks inside the number.
void TestNumberStyles::everyStyleWordsEveryAmountOnce_data()
{
    // The country goes in the table as an int and is cast back to Pays in the test.
    QTest::addColumn<int>("country");
    QTest::newRow("fr") << int(Pays::France);
    QTest::newRow("be") << int(Pays::Belgique);
    QTest::newRow("ch") << int(Pays::Suisse);
}

void TestNumberStyles::everyStyleWordsEveryAmountOnce()
{
    QFETCH(int, country);
    const auto pays = static_cast<Pays>(country);
    std::set<std::string> seen;
    // Spells every n from 1 to 999 999 in both spellings for the row's country.
    for (long long n = 1; n < 1'000'000; ++n) {
        const std::string trad = NombreEnLettres(n, Orthographe::Traditionnelle, pays);
        const std::string rect = NombreEnLettres(n, Orthographe::Rectifiee1990, pays);
        std::string joined = trad;
        // Turning every blank of the traditional form into a hyphen must give the 1990 form, for
        // example "vingt et un" to "vingt-et-un".
        std::replace(joined.begin(), joined.end(), ' ', '-');
        // insert returns false in .second when the wording is already in the set, which means two
        // amounts got the same words.
        if (rect != joined || trad.empty() || trad.front() == ' ' || trad.back() == ' ' ||
            trad.find("  ") != std::string::npos || rect.find("--") != std::string::npos || !seen.insert(trad).second)
            QFAIL(qPrintable(QStringLiteral("%1: \"%2\" / \"%3\"").arg(n).arg(q(trad), q(rect))));
        // "cents" and "vingts" only end a number; "mille" never varies.
        if ((trad.find("cents ") != std::string::npos || trad.find("vingts ") != std::string::npos ||
             trad.find("milles") != std::string::npos || trad.find("huitantes") != std::string::npos) &&
            n < 1'000'000)
            QFAIL(qPrintable(QStringLiteral("%1: \"%2\"").arg(n).arg(q(trad))));
    }
}

// Every row must throw std::invalid_argument: the amount is zero, negative, too large, or has
// cents in a style without them.
void TestNumberStyles::refusesAmountsOutOfRange_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<qlonglong>("centimes");
    QTest::newRow("zero") << "cents" << 0LL;
    QTest::newRow("negative") << "cents" << -100LL;
    // 10^14 centimes is 10^12 units, one past the largest amount the cents rows accept.
    QTest::newRow("beyond the largest") << "cents" << 100'000'000'000'000LL;
    // 150 centimes is 1,50; a style without cents only takes whole units, so this amount is
    // refused.
    QTest::newRow("cents without cents") << "trad" << 150LL;
    QTest::newRow("below one unit without cents") << "trad" << 50LL;
    QTest::newRow("a trillion") << "trad" << 100'000'000'000'000LL;
    // The largest qlonglong must be refused too, not overflow while its units or groups are worked
    // out.
    QTest::newRow("the largest 64-bit number") << "1990" << std::numeric_limits<qlonglong>::max();
}

void TestNumberStyles::refusesAmountsOutOfRange()
{
    QFETCH(QString, style);
    QFETCH(qlonglong, centimes);
    // The macro fails the row if the call returns normally or throws any other type.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, MontantEnLettres(centimes, styleNamed(style)));
}

void TestNumberStyles::amountBox_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<qlonglong>("centimes");
    QTest::addColumn<QString>("box");
    // Without cents, exactly what the window always showed.
    QTest::newRow("francs") << "trad" << 452100LL << "4521 Frs";
    // Without cents the box shows the bare whole number, ungrouped, then the currency sign.
    QTest::newRow("euros") << "euro" << 452100LL << "4521 €";
    // Even a million stays ungrouped when cents are off.
    QTest::newRow("a million, no cents") << "trad" << 100'000'000LL << "1000000 Frs";
    // With cents, digits are grouped in threes with a narrow no-break space (U+202F) and a comma
    // comes before the two cent digits.
    QTest::newRow("cents") << "cents" << 452130LL << "4\u202F521,30 €";
    QTest::newRow("cents in francs") << "cents francs" << 452130LL << "4\u202F521,30 Frs";
    // Below one unit the whole part is a single 0, and the cents are padded to two digits.
    QTest::newRow("below one unit") << "cents" << 5LL << "0,05 €";
    QTest::newRow("three digits") << "cents" << 99900LL << "999,00 €";
    // The longest box: four groups of three, then the cents.
    QTest::newRow("largest") << "cents" << 99'999'999'999'999LL << "999\u202F999\u202F999\u202F999,99 €";
}

void TestNumberStyles::amountBox()
{
    QFETCH(QString, style);
    QFETCH(qlonglong, centimes);
    QTEST(q(TexteSomme(centimes, styleNamed(style))), "box");
}

void TestNumberStyles::readAmount_data()
{
    QTest::addColumn<QString>("text");
    // -1 marks a text LireMontant must refuse.
    QTest::addColumn<qlonglong>("centimes");  // -1: refused
    QTest::newRow("whole") << "4521" << 452100LL;
    QTest::newRow("comma") << "4521,30" << 452130LL;
    QTest::newRow("point") << "4521.30" << 452130LL;
    // Plain blanks, no-break spaces (U+00A0) and narrow no-break spaces are all taken as group
    // separators, but only in groups of three.
    QTest::newRow("grouped") << "4 521,30" << 452130LL;
    QTest::newRow("no-break spaces") << "1\u00A0000\u00A0000" << 100'000'000LL;
    QTest::newRow("narrow no-break spaces") << "4\u202F521,30" << 452130LL;
    // A single cent digit counts as tenths: "0,5" is 50 centimes, not 5.
    QTest::newRow("one digit of cents") << "0,5" << 50LL;
    // Blanks and tabs around the number are ignored.
    QTest::newRow("blanks around") << " \t12,05 " << 1205LL;
    QTest::newRow("smallest") << "0,01" << 1LL;
    QTest::newRow("largest") << "999 999 999 999,99" << 99'999'999'999'999LL;
    // Leading zeros are allowed and ignored: "007" is 7 units.
    QTest::newRow("leading zeros") << "007" << 700LL;
    QTest::newRow("zero") << "0" << -1LL;
    QTest::newRow("zero cents") << "0,00" << -1LL;
    // 10^12 units, one past the largest whole part accepted.
    QTest::newRow("too large") << "1000000000000" << -1LL;
    QTest::newRow("far too large") << "99999999999999999999999" << -1LL;
    // A point is read as the decimal sign, not as a thousands separator, so three digits after it
    // are refused rather than read as 4 521.
    QTest::newRow("three digits of cents") << "4.521" << -1LL;
    QTest::newRow("comma alone at the end") << "12," << -1LL;
    QTest::newRow("no whole part") << ",50" << -1LL;
    QTest::newRow("two commas") << "1,2,3" << -1LL;
    // After the first group every group must have exactly three digits.
    QTest::newRow("badly grouped") << "45 21" << -1LL;
    QTest::newRow("group too long") << "4 5210" << -1LL;
    // A separator is allowed only between digit groups, never just before the comma.
    QTest::newRow("blank before the comma") << "4 ,30" << -1LL;
    QTest::newRow("sign") << "-5" << -1LL;
    QTest::newRow("plus") << "+5" << -1LL;
    QTest::newRow("exponent") << "1e3" << -1LL;
    QTest::newRow("letters") << "abc" << -1LL;
    QTest::newRow("empty") << "" << -1LL;
    QTest::newRow("blanks only") << "   " << -1LL;
    // Any currency sign is refused; only the number is read.
    QTest::newRow("currency sign") << "12 €" << -1LL;
}

void TestNumberStyles::readAmount()
{
    QFETCH(QString, text);
    QFETCH(qlonglong, centimes);
    // MontantLu holds the amount as an optional number of centimes and a reason string for a
    // refusal.
    const MontantLu read = LireMontant(text.toStdString());
    // value_or(-1) maps a refusal to the table's -1.
    QCOMPARE(read.centimes.value_or(-1), centimes);
    // A refusal always says why, for the teacher who typed it.
    QCOMPARE(read.raison.empty(), read.centimes.has_value());
}

// What the box shows reads back as the same amount, over a seeded sample of the whole range.
void TestNumberStyles::readsWhatTheBoxShows()
{
    // A fixed seed keeps the sample the same on every run.
    std::mt19937_64 random(20260412);
    std::uniform_int_distribution<long long> any(CentimesMinimum, CentimesMaximum);
    for (int i = 0; i < 100000; ++i) {
        // The first thousand cases walk 1 to 1000 centimes in order, so the smallest amounts are
        // all covered; the rest are drawn over the whole range.
        const long long amount = i < 1000 ? i + 1 : any(random);
        std::string box = TexteSomme(amount, Cents);
        // Cuts off the " €" suffix; its size is counted in UTF-8 bytes, so the multibyte euro sign
        // is removed whole.
        box.resize(box.size() - std::string(" €").size());
        // The cut text must read back as exactly the amount it was made from.
        QCOMPARE(LireMontant(box).centimes.value_or(-1), amount);
    }
}

void TestNumberStyles::blocksForStyle()
{
    // Lists the captions in block order and adds a "!" after any block whose cell or index was
    // already used, so a clash shows up in the compared list.
    const auto captions = [](const NumberStyle &style, long long largest) {
        QStringList list;
        std::set<std::pair<int, int>> cells;
        std::set<int> indices;
        for (const WordBlock &block : BlocksFor(style, largest)) {
            list << QString::fromUtf8(block.caption);
            // Two blocks on one cell would hide each other; an index names one label.
            if (!cells.insert({block.column, block.row}).second || !indices.insert(block.index).second)
                list << QStringLiteral("!");
        }
        return list;
    };
    // The traditional blocks up to MontantMaximum are 29 captions with no clash.
    const QStringList today = captions(Trad, MontantMaximum);
    QCOMPARE(today.size(), 29);
    // Without a largest amount, BlocksFor(Trad) must match WordBlocks one position after the
    // other: index, cell and caption.
    const std::vector<WordBlock> blocks = BlocksFor(Trad);
    for (std::size_t i = 0; i < WordBlocks.size(); ++i) {
        const WordBlock &block = blocks[i];
        QCOMPARE(block.index, WordBlocks[i].index);
        QCOMPARE(block.column, WordBlocks[i].column);
        QCOMPARE(block.row, WordBlocks[i].row);
        QCOMPARE(QString::fromUtf8(block.caption), QString::fromUtf8(WordBlocks[i].caption));
    }
    const QStringList euros = captions(TradEuro, MontantMaximum);
    QVERIFY(euros.contains("euro") && euros.contains("euros") && !euros.contains("franc"));
    // Extra blocks come after the 29 shared ones, which mid(29) picks out; Belgium adds only its
    // two tens words, Switzerland three.
    QCOMPARE(captions(Belge, MontantMaximum).mid(29), QStringList({"septante", "nonante"}));
    QCOMPARE(captions(Suisse, MontantMaximum).mid(29), QStringList({"septante", "huitante", "nonante"}));
    QCOMPARE(captions(Trad, 999'999).size(), 29);
    // "de" and "d'" appear only once the largest amount reaches a million, since only "million"
    // and "milliard" call for them.
    QCOMPARE(captions(Trad, 1'000'000).mid(29), QStringList({"de", "d'"}));
    QCOMPARE(captions(Cents, MontantMaximum).mid(29), QStringList({"centime", "centimes"}));
    // 1990 Swiss euros with cents up to UnitesMaximum needs 36 blocks.
    QCOMPARE(captions({Orthographe::Rectifiee1990, Pays::Suisse, Monnaie::Euro, true}, UnitesMaximum).size(), 36);
}

void TestNumberStyles::joinWord_data()
{
    QTest::addColumn<QString>("wording");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("expected");
    // JoinWord always runs with the Cents style here. A word after an apostrophe or a hyphen is
    // glued, any other word gets a blank before it.
    QTest::newRow("apostrophe") << "un million d'"
                                << "euros"
                                << "un million d'euros";
    QTest::newRow("de then a blank") << "deux millions de"
                                     << "francs"
                                     << "deux millions de francs";
    QTest::newRow("1990 hyphen") << "vingt-"
                                 << "et"
                                 << "vingt-et";
    QTest::newRow("et after the currency") << "un franc"
                                           << "et"
                                           << "un franc et";
    // A lone "s" is glued to franc, centime, huitante and million, making the plural.
    QTest::newRow("s after franc") << "deux franc"
                                   << "s"
                                   << "deux francs";
    QTest::newRow("s after centime") << "trente centime"
                                     << "s"
                                     << "trente centimes";
    QTest::newRow("s after huitante") << "huitante"
                                      << "s"
                                      << "huitantes";
    QTest::newRow("s after million") << "deux million"
                                     << "s"
                                     << "deux millions";
    // After a hyphen the "s" is glued as well, since a hyphen already joins.
    QTest::newRow("s after a hyphen") << "deux-"
                                      << "s"
                                      << "deux-s";
    // "septante" is not among the words that take the plural s, so the s gets a blank like any
    // other word.
    QTest::newRow("s after septante") << "septante"
                                      << "s"
                                      << "septante s";
}

void TestNumberStyles::joinWord()
{
    QFETCH(QString, wording);
    QFETCH(QString, word);
    QTEST(q(JoinWord(wording.toStdString(), word.toStdString(), Cents)), "expected");
}

void TestNumberStyles::judgeDrop_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<qlonglong>("centimes");
    QTest::addColumn<QString>("wording");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("right");
    QTest::addColumn<QString>("after");
    // "after" is the wording once the verdict is given. In 1990 a right word gets a trailing
    // hyphen when more of the number follows.
    QTest::newRow("1990 hyphen written") << "1990" << 2100LL << "vingt-"
                                         << "et" << true << "vingt-et-";
    // The last word of the number gets no hyphen, since the currency stays apart.
    QTest::newRow("1990 before the currency") << "1990" << 2100LL << "vingt-et-"
                                              << "un" << true << "vingt-et-un";
    // 20 000 000 000 centimes is 200 000 000 units; the s is glued to "deux-cent" and then, since
    // "millions" follows, a hyphen is added.
    QTest::newRow("1990 plural then hyphen") << "1990" << 20'000'000'000LL << "deux-cent"
                                             << "s" << true << "deux-cents-";
    QTest::newRow("d' alone") << "euro" << 100'000'000LL << "un million"
                              << "d'" << true << "un million d'";
    QTest::newRow("d' glued") << "euro" << 100'000'000LL << "un million d'"
                              << "euros" << true << "un million d'euros";
    // A wrong drop leaves the wording as it was.
    QTest::newRow("de, not d'") << "trad" << 200'000'000LL << "deux millions"
                                << "d'" << false << "deux millions";
    // "deux" starts with "de", but a block must match a whole word, so "de" is refused on an empty
    // wording.
    QTest::newRow("de inside deux") << "trad" << 200'000'000LL << ""
                                    << "de" << false << "";
    // 1 000 200 units is "un million deux cents euros", with no "d'".
    QTest::newRow("no de after a million and more") << "euro" << 100'020'000LL << "un million deux cents"
                                                    << "d'" << false << "un million deux cents";
    // 7000 centimes is 70 units in Belgium, "septante"; "sept" is only its first letters, so it is
    // refused.
    QTest::newRow("sept inside septante") << "be" << 7000LL << ""
                                          << "sept" << false << "";
    QTest::newRow("huit inside huitante") << "ch" << 8000LL << ""
                                          << "huit" << false << "";
    // "cent" starts "centimes" but is not a whole word there.
    QTest::newRow("cent inside centimes") << "cents" << 50LL << "cinquante"
                                          << "cent" << false << "cinquante";
    QTest::newRow("centime then s") << "cents" << 50LL << "cinquante centime"
                                    << "s" << true << "cinquante centimes";
    // With cents, the "et" between the currency and the cents is a right drop.
    QTest::newRow("et after euros") << "cents" << 452130LL << "quatre mille cinq cent vingt et un euros"
                                    << "et" << true << "quatre mille cinq cent vingt et un euros et";
    QTest::newRow("et after franc") << "cents francs" << 101LL << "un franc"
                                    << "et" << true << "un franc et";
}

void TestNumberStyles::judgeDrop()
{
    QFETCH(QString, style);
    QFETCH(qlonglong, centimes);
    QFETCH(QString, wording);
    QFETCH(QString, word);
    // The expected wording is made from the row's style and amount, so the table only gives the
    // partial wording and the dropped word.
    const std::string expected = MontantEnLettres(centimes, styleNamed(style));
    const DropVerdict verdict = JudgeDrop(expected, wording.toStdString(), word.toStdString(), styleNamed(style));
    QTEST(verdict.right, "right");
    QTEST(q(verdict.wording), "after");
}

void TestNumberStyles::cents_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<qlonglong>("centimes");
    QTest::addColumn<QString>("expected");
    // With cents, the whole-unit wording and the cents wording are joined by "et".
    QTest::newRow("4521,30") << "cents" << 452130LL << "quatre mille cinq cent vingt et un euros et trente centimes";
    // One euro and one centime stay singular.
    QTest::newRow("1,01") << "cents" << 101LL << "un euro et un centime";
    // No cents means no "et" and no cents wording.
    QTest::newRow("100,00") << "cents" << 10000LL << "cent euros";
    // Below one unit the amount is the cents wording alone, with no currency.
    QTest::newRow("0,50") << "cents" << 50LL << "cinquante centimes";
    QTest::newRow("0,01") << "cents" << 1LL << "un centime";
    QTest::newRow("0,80") << "cents" << 80LL << "quatre-vingts centimes";
    QTest::newRow("0,21 in 1990") << "1990 cents" << 21LL << "vingt-et-un centimes";
    // The "d'euros" after a round million stays before the "et".
    QTest::newRow("1 000 000,10") << "cents" << 100'000'010LL << "un million d'euros et dix centimes";
    QTest::newRow("2,71 francs") << "cents francs" << 271LL << "deux francs et soixante et onze centimes";
    QTest::newRow("0,81 in Switzerland") << "ch cents" << 81LL << "huitante et un centimes";
    QTest::newRow("largest") << "cents" << 99'999'999'999'999LL
                             << "neuf cent quatre-vingt-dix-neuf milliards neuf cent quatre-vingt-dix-neuf millions "
                                "neuf cent quatre-vingt-dix-neuf mille neuf cent quatre-vingt-dix-neuf euros et "
                                "quatre-vingt-dix-neuf centimes";
}

void TestNumberStyles::cents()
{
    QFETCH(QString, style);
    QFETCH(qlonglong, centimes);
    QFETCH(QString, expected);
    const NumberStyle s = styleNamed(style);
    QCOMPARE(q(MontantEnLettres(centimes, s)), expected);
    // The expected wording must also be spellable with the style's own captions; the fault is
    // worked out again only to print it as the failure message.
    QVERIFY2(spellingFault(expected.toStdString(), s, captionsOf(s)).isEmpty(),
             qPrintable(spellingFault(expected.toStdString(), s, captionsOf(s))));
}

// Amounts with cents, and amounts up to the milliards, drawn with a fixed
// seed in every style: spelt by the blocks, and never a dead end.
void TestNumberStyles::sampledCentsAndMilliards_data()
{
    // A row holds an index into everyStyle(centimes), not the style itself; the row name comes
    // from styleName.
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("centimes");
    for (const bool centimes : {false, true}) {
        const std::vector<NumberStyle> styles = everyStyle(centimes);
        for (std::size_t i = 0; i < styles.size(); ++i)
            QTest::newRow(qPrintable(styleName(styles[i]))) << int(i) << centimes;
    }
}

void TestNumberStyles::sampledCentsAndMilliards()
{
    QFETCH(int, style);
    QFETCH(bool, centimes);
    const NumberStyle s = everyStyle(centimes).at(style);
    const std::set<std::string> captionSet = captionsOf(s);
    const CaptionsByLetter captions = byFirstLetter(captionSet);
    // The seed depends only on the style index, so each row draws the same amounts on every run.
    std::mt19937_64 random(0x5EC0 + style);
    std::uniform_int_distribution<long long> units(1, UnitesMaximum);
    std::uniform_int_distribution<int> digits(1, 12);
    std::uniform_int_distribution<int> cents(0, 99);
    for (int i = 0; i < 3000; ++i) {
        // As many short amounts as long ones, and every round million somewhere.
        long long amount = units(random);
        // Keeps at most "keep" digits by dividing by ten; for example 123456789 with keep 3 goes
        // down to 1234 and then stops at 123, so short and long amounts come up about equally
        // often.
        for (int keep = digits(random); amount >= 10 && amount > std::pow(10.0, keep);)
            amount /= 10;
        // Every seventh draw becomes a round number of millions, for example 123 to 123 000 000;
        // the modulo keeps larger products within UnitesMaximum.
        if (i % 7 == 0)
            amount = amount * 1'000'000 % (UnitesMaximum + 1);
        long long value = amount * 100 + (centimes ? cents(random) : 0);
        // A round million can wrap to 0, and with cents off nothing is added, so the amount is
        // raised to one centime.
        if (value == 0)
            value = 1;
        // Without cents the smallest allowed amount is one whole unit, 100 centimes.
        if (!centimes && value < 100)
            value = 100;
        const std::string expected = MontantEnLettres(value, s);
        // The dead-end check runs only when the blocks can spell the wording at all.
        QString fault = spellingFault(expected, s, captionSet);
        if (fault.isEmpty())
            fault = deadEndFault(expected, s, captions);
        if (!fault.isEmpty())
            QFAIL(qPrintable(QStringLiteral("%1: %2").arg(value).arg(fault)));
    }
}

// The hint alone finishes the cheque in every style, for a sample of amounts.
void TestNumberStyles::hintFinishesEveryCheque()
{
    // Fixed seed; the same draws serve every style in turn.
    std::mt19937_64 random(77);
    std::uniform_int_distribution<long long> any(CentimesMinimum, CentimesMaximum);
    for (const bool centimes : {false, true}) {
        for (const NumberStyle &style : everyStyle(centimes)) {
            for (int i = 0; i < 500; ++i) {
                // One draw in five uses the whole range; the other four are divided by 1000, so
                // small amounts are common too.
                long long amount = any(random) / (i % 5 == 0 ? 1 : 1000);
                if (!centimes)
                    amount = std::max(1LL, amount / 100) * 100;
                amount = std::max(amount, 1LL);
                const std::string expected = MontantEnLettres(amount, style);
                std::string wording;
                // Drops the hint word each time and keeps the judged wording. A missing hint, a
                // hint the judge refuses, or more than 80 drops means the walk is stuck.
                for (int drops = 0; wording != expected; ++drops) {
                    const std::string hint = NextHintWord(expected, wording, style);
                    const DropVerdict verdict = JudgeDrop(expected, wording, hint, style);
                    if (hint.empty() || !verdict.right || drops > 80)
                        QFAIL(qPrintable(QStringLiteral("%1 %2: stuck at \"%3\"")
                                             .arg(styleName(style))
                                             .arg(amount)
                                             .arg(q(wording))));
                    wording = verdict.wording;
                }
                // Once the cheque is complete there must be no hint left.
                QVERIFY(NextHintWord(expected, wording, style).empty());
            }
        }
    }
}

void TestNumberStyles::rule_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<qlonglong>("units");
    QTest::addColumn<QString>("wording");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("rule");
    // Rows give amounts in units; the rule goes in the table as an int, since QTEST compares it as
    // one.
    const auto row = [](const char *name, const char *style, long long units, const char *wording, const char *word,
                        RegleEnfreinte rule) {
        QTest::newRow(name) << QString::fromLatin1(style) << qlonglong(units) << QString::fromUtf8(wording)
                            << QString::fromUtf8(word) << int(rule);
    };
    using R = RegleEnfreinte;
    // "wording" is what the pupil has placed so far and "word" is the block dropped next; the
    // row's rule is the one that drop breaks.
    row("deux cents un", "trad", 201, "deux cent", "s", R::CentPluriel);
    row("deux cents mille", "trad", 200'000, "deux cent", "s", R::CentPluriel);
    row("cents seul", "trad", 100, "cent", "s", R::CentPluriel);
    // 200 needs "deux cents", so dropping the currency straight after "deux cent" breaks the
    // plural of cent.
    row("deux cent francs", "trad", 200, "deux cent", "francs", R::CentPluriel);
    row("deux-cent-millions", "1990", 200'000'000, "deux-cent", "million", R::CentPluriel);
    row("deux-cents-un 1990", "1990", 201, "deux-cent", "s", R::CentPluriel);
    row("milles", "trad", 2000, "deux mille", "s", R::MilleInvariable);
    row("milles 1990", "1990", 2300, "deux-mille", "s", R::MilleInvariable);
    // On an empty wording for 100, dropping "un" breaks the rule against "un" before "cent".
    row("un cent", "trad", 100, "", "un", R::UnDevantCentMille);
    row("un mille", "trad", 1000, "", "un", R::UnDevantCentMille);
    row("mille un cent", "trad", 1100, "mille", "un", R::UnDevantCentMille);
    row("un million un mille", "euro", 1'001'000, "un million", "un", R::UnDevantCentMille);
    // 2100 in 1990 is "deux-mille-cent", so an "un" after "deux-mille-" breaks the same rule.
    row("un-cent 1990", "1990", 2100, "deux-mille-", "un", R::UnDevantCentMille);
    // "et" in 81 or 101 is wrong; only 21 to 71 take it.
    row("quatre-vingt et un", "trad", 81, "quatre-vingt-", "et", R::EtSeulement);
    row("cent et un", "trad", 101, "cent", "et", R::EtSeulement);
    row("vingt et deux", "trad", 22, "vingt-", "et", R::EtSeulement);
    // Leaving out the "et" where it is needed is the same rule.
    row("vingt un", "trad", 21, "vingt", "un", R::EtSeulement);
    row("soixante onze", "trad", 71, "soixante", "onze", R::EtSeulement);
    row("septante un", "be", 71, "septante", "un", R::EtSeulement);
    row("quatre-vingts-trois", "trad", 83, "quatre-vingt", "s", R::QuatreVingtsPluriel);
    row("quatre-vingts mille", "trad", 80'000, "quatre-vingt", "s", R::QuatreVingtsPluriel);
    row("quatre-vingt francs", "trad", 80, "quatre-vingt", "francs", R::QuatreVingtsPluriel);
    row("quatre-vingt millions", "trad", 80'000'000, "quatre-vingt", "million", R::QuatreVingtsPluriel);
    // After a round million the currency needs "d'" or "de" first.
    row("million euros", "euro", 1'000'000, "un million", "euros", R::DeApresMillion);
    row("millions francs", "trad", 2'000'000, "deux millions", "francs", R::DeApresMillion);
    row("de euros", "euro", 1'000'000, "un million", "de", R::DeApresMillion);
    row("d'francs", "trad", 3'000'000'000, "trois milliards", "d'", R::DeApresMillion);
    // 1 000 200 is not a round million, so dropping "d'" breaks the same rule the other way.
    row("d' not round", "euro", 1'000'200, "un million deux cents", "d'", R::DeApresMillion);
    row("1990 d'", "1990 euro", 2'000'000, "deux-millions", "euros", R::DeApresMillion);
    // In 1990 an "et" right after "vingt" without a hyphen breaks the hyphen rule.
    row("1990 without hyphen", "1990", 21, "vingt", "et", R::TraitsUnion1990);
    row("1990 without hyphen before mille", "1990", 2000, "deux", "mille", R::TraitsUnion1990);
    row("huitantes", "ch", 80, "huitante", "s", R::HuitanteInvariable);
    row("huitantes mille", "ch", 80'000, "huitante", "s", R::HuitanteInvariable);
    row("vingts", "trad", 20, "vingt", "s", R::VingtPluriel);
    row("vingts-deux", "trad", 22, "vingt", "s", R::VingtPluriel);
    // "un million" cannot take an s.
    row("un millions", "trad", 1'000'000, "un million", "s", R::MillionPluriel);
    // 2 000 000 needs "deux millions", so "de" after the singular is blamed on the plural of
    // million.
    row("deux million de", "trad", 2'000'000, "deux million", "de", R::MillionPluriel);
    // Wrong, but for no rule worth a sentence.
    row("unrelated word", "trad", 201, "deux cent", "trois", R::Aucune);
    // Each of these drops is judged wrong but names no rule, so no sentence is shown for them.
    row("unrelated first word", "trad", 4521, "", "cinq", R::Aucune);
    row("s on a number", "trad", 22, "vingt-deux", "s", R::Aucune);
    row("s after a hyphen", "1990", 22, "vingt-", "s", R::Aucune);
    row("deux un", "trad", 2000, "deux", "un", R::Aucune);
    row("et after the currency", "trad", 21, "vingt et un francs", "et", R::Aucune);
    row("wrong currency", "trad", 5, "cinq", "euros", R::Aucune);
    // Right drops name no rule.
    row("right drop", "trad", 201, "deux cent", "un", R::Aucune);
    row("right hyphen drop", "1990", 21, "vingt-", "et", R::Aucune);
}

void TestNumberStyles::rule()
{
    QFETCH(QString, style);
    QFETCH(qlonglong, units);
    QFETCH(QString, wording);
    QFETCH(QString, word);
    const NumberStyle s = styleNamed(style);
    // Units become centimes for MontantEnLettres.
    const std::string expected = MontantEnLettres(units * 100, s);
    QTEST(int(RegleEnfreintePar(expected, wording.toStdString(), word.toStdString(), s)), "rule");
}

void TestNumberStyles::ruleSentences()
{
    using R = RegleEnfreinte;
    // The lambda uses the traditional style unless one is given.
    const auto said = [](R rule, const NumberStyle &style = Trad) { return q(PhraseDeLaRegle(rule, style)); };
    QCOMPARE(said(R::CentPluriel),
             QStringLiteral("« cent » prend un « s » seulement quand il termine le nombre : deux cents, mais deux "
                            "cent un."));
    QCOMPARE(said(R::MilleInvariable), QStringLiteral("« mille » ne prend jamais de « s »."));
    QCOMPARE(said(R::UnDevantCentMille), QStringLiteral("On n'écrit pas « un » devant « cent » ni devant « mille »."));
    QCOMPARE(said(R::EtSeulement),
             QStringLiteral("« et » s'écrit seulement dans vingt et un, trente et un, … soixante et onze."));
    QCOMPARE(said(R::QuatreVingtsPluriel),
             QStringLiteral("« quatre-vingts » prend un « s » seulement quand il "
                            "termine le nombre : quatre-vingts, mais quatre-vingt-trois."));
    // The sentence for "de" after a million follows the style's currency: "d'euros" or "de
    // francs".
    QCOMPARE(said(R::DeApresMillion, TradEuro), QStringLiteral("Après un million tout rond, on écrit « d'euros »."));
    QCOMPARE(said(R::DeApresMillion), QStringLiteral("Après un million tout rond, on écrit « de francs »."));
    QCOMPARE(said(R::TraitsUnion1990),
             QStringLiteral("En orthographe rectifiée, tous les mots du nombre sont reliés par des traits d'union."));
    QCOMPARE(said(R::HuitanteInvariable), QStringLiteral("« huitante » ne prend jamais de « s »."));
    // The Aucune rule has no sentence.
    QVERIFY(said(R::Aucune).isEmpty());
    QCOMPARE(said(R::VingtPluriel),
             QStringLiteral("« vingt » prend un « s » seulement dans quatre-vingts, quand il termine le nombre."));
    QCOMPARE(
        said(R::MillionPluriel),
        QStringLiteral("« million » et « milliard » prennent un « s » quand il y en a plusieurs : deux millions."));

    // The examples are written as the class writes its numbers.
    QCOMPARE(said(R::CentPluriel, Rect),
             QStringLiteral("« cent » prend un « s » seulement quand il termine le nombre : deux-cents, mais "
                            "deux-cent-un."));
    QCOMPARE(said(R::EtSeulement, Rect),
             QStringLiteral("« et » s'écrit seulement dans vingt-et-un, trente-et-un, … soixante-et-onze."));
    QCOMPARE(said(R::EtSeulement, Belge),
             QStringLiteral("« et » s'écrit seulement dans vingt et un, … septante et un, nonante et un."));
    QCOMPARE(said(R::EtSeulement, Suisse),
             QStringLiteral("« et » s'écrit seulement dans vingt et un, trente et un, … nonante et un."));
    QCOMPARE(said(R::QuatreVingtsPluriel, Rect),
             QStringLiteral("« quatre-vingts » prend un « s » seulement quand il "
                            "termine le nombre : quatre-vingts, mais quatre-vingt-trois."));
    // Belgium keeps quatre-vingts, so its sentence is the traditional one.
    QCOMPARE(said(R::QuatreVingtsPluriel, Belge), said(R::QuatreVingtsPluriel));
    // In Switzerland 80 is "huitante", so the sentence for vingt says it never takes an s.
    QCOMPARE(said(R::VingtPluriel, Suisse), QStringLiteral("« vingt » ne prend jamais de « s »."));
    QCOMPARE(
        said(R::MillionPluriel, RectEuro),
        QStringLiteral("« million » et « milliard » prennent un « s » quand il y en a plusieurs : deux-millions."));
}

// Whatever block a pupil drops on any praised wording, in any style: a drop
// the judge praises is never blamed on a rule, and every rule named is one
// with a sentence.
void TestNumberStyles::noRuleForARightDrop()
{
    // Fixed seed, drawn across every style in turn.
    std::mt19937_64 random(1990);
    std::uniform_int_distribution<long long> any(CentimesMinimum, CentimesMaximum);
    int named = 0;
    for (const bool centimes : {false, true}) {
        for (const NumberStyle &style : everyStyle(centimes)) {
            // Blocks go up to UnitesMaximum, so "de", "d'" and the extra country words are on
            // offer for every amount.
            const std::vector<WordBlock> blocks = BlocksFor(style, UnitesMaximum);
            for (int i = 0; i < 150; ++i) {
                // Amounts come in thirds: the whole range, divided by a million, and divided by
                // ten thousand, so small, middling and large amounts all appear.
                long long amount = any(random) / (i % 3 == 0 ? 1 : i % 3 == 1 ? 1'000'000 : 10'000);
                if (!centimes)
                    amount = std::max(1LL, amount / 100) * 100;
                amount = std::max(amount, 1LL);
                const std::string expected = MontantEnLettres(amount, style);
                std::string wording;
                while (wording != expected) {
                    // Tries every block on each wording along the hinted path, not just on the
                    // empty one.
                    for (const WordBlock &block : blocks) {
                        const RegleEnfreinte rule = RegleEnfreintePar(expected, wording, block.caption, style);
                        const bool right = JudgeDrop(expected, wording, block.caption, style).right;
                        // A named rule must never come with a right verdict and must always have a
                        // sentence.
                        if (rule != RegleEnfreinte::Aucune && (right || PhraseDeLaRegle(rule, style).empty()))
                            QFAIL(qPrintable(QStringLiteral("%1: \"%2\" on \"%3\"")
                                                 .arg(amount)
                                                 .arg(QString::fromUtf8(block.caption), q(wording))));
                        // Counts the wrong drops that named a rule.
                        named += rule != RegleEnfreinte::Aucune;
                    }
                    // Moves one word along the path by judging the hint word, as the hint test
                    // does.
                    wording = JudgeDrop(expected, wording, NextHintWord(expected, wording, style), style).wording;
                }
            }
        }
    }
    // More than 1000 named rules shows that the sweep really reached the rules and did not pass by
    // finding none.
    QVERIFY(named > 1000);
}

// Builds main without creating an application object, which these tests do not need.
QTEST_APPLESS_MAIN(TestNumberStyles)
#include "test_number_styles.moc"
