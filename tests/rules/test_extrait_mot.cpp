// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "extrait_mot.h"

#include <QtTest>

// Checks ExtraitMot, which returns the number-th piece of a phrase that ends with the separator,
// as a Qt data-driven test: extraitMot_data declares the columns and one row per case, and QtTest
// runs extraitMot once per row. The rows pin the edge cases. A final word with no separator after
// it is never returned. Numbers out of range give the last word that a separator ends. An empty
// phrase or an empty separator gives an empty string.
class TestExtraitMot : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void extraitMot_data();
    void extraitMot();
};

void TestExtraitMot::extraitMot_data()
{
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("expected");

    const QString blank = QStringLiteral(" ");
    const QString deuxCents = QStringLiteral("deux cents francs");
    QTest::newRow("first word") << deuxCents << 1 << blank << QStringLiteral("deux");
    QTest::newRow("second word") << deuxCents << 2 << blank << QStringLiteral("cents");
    // The last word has no separator after it and is never returned.
    QTest::newRow("last word") << deuxCents << 3 << blank << QStringLiteral("cents");
    // Past the end, 0 and negative numbers all fall back to "cents", the last word that a blank
    // ends, just as number 3 does.
    QTest::newRow("past the end") << deuxCents << 9 << blank << QStringLiteral("cents");
    QTest::newRow("number 0") << deuxCents << 0 << blank << QStringLiteral("cents");
    QTest::newRow("negative number") << deuxCents << -1 << blank << QStringLiteral("cents");
    QTest::newRow("two words, first") << QStringLiteral("un franc") << 1 << blank << QStringLiteral("un");
    // With only one blank, "un" is the only word that qualifies, so asking for the second still
    // gives "un".
    QTest::newRow("two words, second") << QStringLiteral("un franc") << 2 << blank << QStringLiteral("un");
    QTest::newRow("no separator") << QStringLiteral("francs") << 1 << blank << QString();
    QTest::newRow("hyphens belong to the word")
        << QStringLiteral("quatre-vingt-dix francs") << 1 << blank << QStringLiteral("quatre-vingt-dix");
    // Two blanks in a row delimit an empty second word and the count goes on, so "b" is word 3.
    QTest::newRow("empty word between two blanks") << QStringLiteral("a  b c") << 2 << blank << QString();
    QTest::newRow("word after two blanks") << QStringLiteral("a  b c") << 3 << blank << QStringLiteral("b");
    QTest::newRow("leading separator") << QStringLiteral(" a b") << 1 << blank << QString();
    QTest::newRow("empty phrase") << QString() << 1 << blank << QString();
    QTest::newRow("other separator") << QStringLiteral("a-b c-d") << 2 << QStringLiteral("-") << QStringLiteral("b c");
    // Matching is case-sensitive: the capital X is not a separator, so the first word runs up to
    // the small x.
    QTest::newRow("case counts") << QStringLiteral("aXbxc") << 1 << QStringLiteral("x") << QStringLiteral("aXb");
    QTest::newRow("empty separator") << deuxCents << 1 << QString() << QString();
    // This row pins an empty result for word 1 when the separator is two blanks.
    QTest::newRow("long separator") << QStringLiteral("a  b c") << 1 << QStringLiteral("  ") << QString();
}

void TestExtraitMot::extraitMot()
{
    QFETCH(QString, phrase);
    QFETCH(int, number);
    QFETCH(QString, separator);
    QFETCH(QString, expected);
    // The number is narrowed to std::int16_t and both strings are converted to std::string for the
    // call; every row's number fits that type.
    const std::string word =
        ExtraitMot(static_cast<std::int16_t>(number), phrase.toStdString(), separator.toStdString());
    QCOMPARE(QString::fromStdString(word), expected);
}

QTEST_APPLESS_MAIN(TestExtraitMot)
#include "test_extrait_mot.moc"
