// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "niveau_montants.h"

#include <QtTest>

#include <map>
#include <random>
#include <set>

// Checks the rules for amount levels. LirePlage reads the two ends of a range from text, LireListe
// reads a typed list line by line into Centimes, and MessageLignesRefusees summarises the refused
// lines. TirageDansPlage maps a 64-bit draw into a range, and IndiceSuivant walks a list in order
// or shuffled. Refusals come back as a reason string rather than an exception, and the tests check
// both accepted values and fragments of each reason. Random draws use fixed seeds, so every run
// sees the same numbers.
class TestNiveauMontants : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void range_data()
    {
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<QString>("maximum");
        QTest::addColumn<qlonglong>("from");  // -1: refused
        QTest::addColumn<qlonglong>("to");
        QTest::addColumn<QString>("reason");  // a part of the refusal
        QTest::newRow("plain") << "1"
                               << "99" << 1LL << 99LL << "";
        QTest::newRow("one amount") << "250"
                                    << "250" << 250LL << 250LL << "";
        // Blanks are allowed between digit groups and around the value; 999 999 999 999 is the
        // largest end accepted.
        QTest::newRow("grouped, blanks around") << " 1 000 "
                                                << "999 999 999 999" << 1000LL << 999'999'999'999LL << "";
        // Refused rows check only that the reason contains the given fragment.
        QTest::newRow("the ends swapped") << "5000"
                                          << "100" << -1LL << 0LL << "dépasse le plus grand";
        QTest::newRow("zero") << "0"
                              << "100" << -1LL << 0LL << "plus petit montant est refusé";
        QTest::newRow("beyond the milliards") << "1"
                                              << "1 000 000 000 000" << -1LL << 0LL << "trop grand";
        // A range end refuses a decimal comma, unlike list lines, which accept cents.
        QTest::newRow("cents") << "1"
                               << "10,50" << -1LL << 0LL << "sans centimes";
        QTest::newRow("empty maximum") << "10"
                                       << "" << -1LL << 0LL << "plus grand montant est refusé";
        QTest::newRow("letters") << "dix"
                                 << "100" << -1LL << 0LL << "il faut des chiffres";
        QTest::newRow("negative") << "-5"
                                  << "100" << -1LL << 0LL << "plus petit";
    }
    void range()
    {
        QFETCH(QString, minimum);
        QFETCH(QString, maximum);
        QFETCH(qlonglong, from);
        QFETCH(qlonglong, to);
        QFETCH(QString, reason);
        const PlageLue read = LirePlage(minimum.toStdString(), maximum.toStdString());
        if (from < 0) {
            QVERIFY(!read.plage);
            QVERIFY2(QString::fromStdString(read.raison).contains(reason), read.raison.c_str());
        } else {
            // value_or turns a refusal into {0, 0}, so the comparison fails instead of reading an
            // empty optional; the parentheses keep the braced comma from splitting the macro
            // arguments.
            QCOMPARE(read.plage.value_or(PlageMontants {0, 0}), (PlageMontants {from, to}));
            QVERIFY(read.raison.empty());
        }
    }

    // Every line is an amount, a blank line, or refused by number and text: none is lost.
    void list()
    {
        const ListeLue read = LireListe("4521,30\n4521.30\r\n  \n4 521\nquatre\n0\n\n12,345\n0,5\n999 999 999 999,99");
        // Amounts are kept in cents: "4521,30" and "4521.30" both give 452130, "4 521" gives
        // 452100 and "0,5" gives 50.
        QCOMPARE(read.montants, (std::vector<Centimes> {452130, 452130, 452100, 50, 99'999'999'999'999}));
        QCOMPARE(read.refusees.size(), std::size_t(3));
        QCOMPARE(read.refusees[0].numero, 5);
        QCOMPARE(read.refusees[0].texte, std::string("quatre"));
        QCOMPARE(read.refusees[1].numero, 6);
        QCOMPARE(read.refusees[2].numero, 8);
        QCOMPARE(read.refusees[2].texte, std::string("12,345"));
        for (const LigneRefusee &l : read.refusees)
            QVERIFY(!l.raison.empty());

        // Empty text and lines of blanks give neither amounts nor refusals, and a bare integer is
        // read as whole units.
        QVERIFY(LireListe("").montants.empty());
        QVERIFY(LireListe("\n \n").refusees.empty());
        QCOMPARE(LireListe("7").montants, std::vector<Centimes> {700});
    }

    void refusalMessage()
    {
        QCOMPARE(MessageLignesRefusees({}), std::string());
        // A single refusal uses the singular heading, then gives the line number, the text in
        // guillemets and the reason.
        const std::string one = MessageLignesRefusees({{3, "dix", "il faut des chiffres"}});
        QCOMPARE(QString::fromStdString(one),
                 QStringLiteral("Une ligne n'est pas un montant :\nligne 3 « dix » : il faut des chiffres."));
        std::vector<LigneRefusee> many;
        for (int i = 1; i <= 7; ++i)
            many.push_back({i * 2, std::string(40, 'x'), "non"});
        const QString text = QString::fromStdString(MessageLignesRefusees(many, 4));
        QVERIFY(text.startsWith(QStringLiteral("7 lignes ne sont pas des montants :")));
        QVERIFY(text.contains(QStringLiteral("ligne 8 « xxxxxxxxxxxxxxxxxxxxxxxxxxx... »")));
        QVERIFY(!text.contains(QStringLiteral("ligne 10")));
        QVERIFY(text.endsWith(QStringLiteral("et 3 autres lignes.")));
    }

    // Both ends come, nothing outside does, even for the widest range.
    void drawInRange_data()
    {
        QTest::addColumn<qlonglong>("from");
        QTest::addColumn<qlonglong>("to");
        QTest::newRow("one amount") << 42LL << 42LL;
        QTest::newRow("three amounts") << 9LL << 11LL;
        QTest::newRow("the widest") << 1LL << 999'999'999'999LL;
    }
    void drawInRange()
    {
        QFETCH(qlonglong, from);
        QFETCH(qlonglong, to);
        const PlageMontants plage {from, to};
        // The fixed seed makes the 3000 draws the same on every run.
        std::mt19937_64 random(20261211);
        std::map<long long, int> seen;
        for (int i = 0; i < 3000; ++i) {
            const long long drawn = TirageDansPlage(plage, random());
            QVERIFY(drawn >= from && drawn <= to);
            // Only narrow ranges are tallied: with at most ten amounts, the 3000 draws must reach
            // each one, e.g. 9, 10 and 11.
            if (to - from < 10)
                seen[drawn] += 1;
        }
        if (to - from < 10)
            QCOMPARE(seen.size(), std::size_t(to - from + 1));
        // The extreme draws are pinned: 0 maps to from, to - from maps to to, and the largest
        // 64-bit value still lands in range.
        QCOMPARE(TirageDansPlage(plage, 0), from);
        QCOMPARE(TirageDansPlage(plage, std::uint64_t(to - from)), to);
        QCOMPARE(TirageDansPlage(plage, UINT64_MAX) >= from, true);
    }

    void listInOrderWrapsAround()
    {
        ParcoursListe parcours;
        // This chance function fails the test if called, showing that walking in order never asks
        // for a random value.
        const auto never = [](std::uint64_t) -> std::uint64_t {
            QTest::qFail("in order needs no chance", __FILE__, __LINE__);
            return 0;
        };
        std::vector<std::size_t> got;
        for (int i = 0; i < 7; ++i)
            got.push_back(IndiceSuivant(parcours, 3, false, never));
        // With three amounts, the indices cycle 0, 1, 2 and wrap back to 0.
        QCOMPARE(got, (std::vector<std::size_t> {0, 1, 2, 0, 1, 2, 0}));
        // A list that grew starts again from its first amount.
        QCOMPARE(IndiceSuivant(parcours, 5, false, never), std::size_t(0));
    }

    // Each round gives every amount once, in an order that changes.
    void shuffledGivesEachOnceARound()
    {
        std::mt19937_64 random(7);
        // chance(below) returns a value from 0 to below - 1, taken from the seeded generator.
        const auto chance = [&random](std::uint64_t below) { return random() % below; };
        ParcoursListe parcours;
        std::set<std::vector<std::size_t>> orders;
        for (int round = 0; round < 20; ++round) {
            std::vector<std::size_t> got;
            for (int i = 0; i < 6; ++i)
                got.push_back(IndiceSuivant(parcours, 6, true, chance));
            orders.insert(got);
            std::sort(got.begin(), got.end());
            // After sorting, each round of six calls must be a permutation of 0 to 5.
            QCOMPARE(got, (std::vector<std::size_t> {0, 1, 2, 3, 4, 5}));
        }
        // More than 10 distinct orders in 20 rounds shows that the shuffle changes from round to
        // round.
        QVERIFY(orders.size() > 10);
        ParcoursListe single;
        // A one-amount list yields 0 every time, even when shuffled.
        QCOMPARE(IndiceSuivant(single, 1, true, chance), std::size_t(0));
        QCOMPARE(IndiceSuivant(single, 1, true, chance), std::size_t(0));
    }
};

QTEST_APPLESS_MAIN(TestNiveauMontants)
#include "test_niveau_montants.moc"
