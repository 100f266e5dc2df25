// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// The clerk's sentences as the synthesiser reads them: a table of the
// rewritings, and espeak-ng itself asked how it says every "quatre-vingt-…"
// of the wordings, before and after.
#include "montant_en_lettres.h"
#include "texte_parle.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

namespace {
// espeak-ng's phonemes for `text` in French, stress marks left out.
QString phonemes(const QString &text)
{
    QProcess espeak;
    espeak.start(QStringLiteral("espeak-ng"),
                 {QStringLiteral("-v"), QStringLiteral("fr"), QStringLiteral("-q"), QStringLiteral("-x"), text});
    if (!espeak.waitForFinished(10000) || espeak.exitCode() != 0)
        return {};
    return QString::fromUtf8(espeak.readAllStandardOutput()).remove(QLatin1Char('\'')).simplified();
}
}  // namespace

class TestTexteParle : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rewritings_data()
    {
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("line break") << "Fais un chèque de\nquatre-vingts francs."
                                    << "Fais un chèque de quatre-vingts francs.";
        QTest::newRow("blanks around") << "  Regarde bien\n\nle mot en BLEU. "
                                       << "Regarde bien le mot en BLEU.";
        QTest::newRow("mark") << "Ta note est 18/20"
                              << "Ta note est 18 sur 20";
        QTest::newRow("half mark") << "Ta note est 17,5/20"
                                   << "Ta note est 17,5 sur 20";
        QTest::newRow("slash not a mark") << "et / ou"
                                          << "et / ou";
        QTest::newRow("80 keeps its s") << "quatre-vingts"
                                        << "quatre-vingts";
        QTest::newRow("80 thousand") << "quatre-vingt mille francs"
                                     << "quatre-vin mille francs";
        QTest::newRow("81") << "quatre-vingt-un"
                            << "quatre-vin-un";
        QTest::newRow("91") << "quatre-vingt-onze"
                            << "quatre-vin-onze";
        QTest::newRow("98, 1990 spelling") << "cent-quatre-vingt-dix-huit"
                                           << "cent-quatre-vin-dix-huit";
        QTest::newRow("twice") << "quatre-vingt-deux, quatre-vingt-trois"
                               << "quatre-vin-deux, quatre-vin-trois";
        QTest::newRow("21 as it is") << "vingt et un"
                                     << "vingt et un";
        QTest::newRow("71 as it is") << "soixante et onze"
                                     << "soixante et onze";
        QTest::newRow("empty") << ""
                               << "";
    }
    void rewritings()
    {
        QFETCH(QString, phrase);
        QFETCH(QString, spoken);
        QCOMPARE(QString::fromStdString(TexteAPrononcer(phrase.toStdString())), spoken);
    }

    // The t of "vingt" is silent in every number from 80 to 99; espeak-ng
    // sounds it before most of them, and not once in their spoken form.
    void espeakSaysEveryEightyAndNinetyRight()
    {
        if (phonemes(QStringLiteral("un")).isEmpty())
            QFAIL("espeak-ng (paquet espeak-ng) est nécessaire à ce test");
        // A t after "vingt", unless it is the t of "trois".
        const QRegularExpression soundedT(QStringLiteral("vE~t(?!rw)"));
        int wrongBefore = 0;
        for (long long units : {80LL, 81LL, 82LL, 83LL, 86LL, 88LL, 89LL, 91LL, 92LL, 97LL, 99LL, 183LL, 80088LL}) {
            const QString wording = QString::fromStdString(MontantEnLettres(double(units), Monnaie::Franc));
            if (phonemes(wording).contains(soundedT))
                ++wrongBefore;
            const QString spoken = QString::fromStdString(TexteAPrononcer(wording.toStdString()));
            const QString heard = phonemes(spoken);
            QVERIFY2(heard.contains(QStringLiteral("katrvE~")) && !heard.contains(soundedT),
                     qPrintable(spoken + QStringLiteral(" → ") + heard));
        }
        // The rewriting mends a real fault, not a supposed one.
        QVERIFY(wrongBefore >= 5);
        // What it already says right stays: 21 and 71 with their "et".
        QCOMPARE(phonemes(QStringLiteral("vingt et un")), QStringLiteral("vE~t e W~"));
    }
};

QTEST_GUILESS_MAIN(TestTexteParle)
#include "test_texte_parle.moc"
