// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "clean_text.h"

#include <QTest>

// Runs cleanLine over a table of chosen texts, then over all 65 536 UTF-16 units; no test here
// needs an application object, hence the appless main at the end.
class TestCleanLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cases_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain name") << "Zoé Dupont"
                                    << "Zoé Dupont";
        QTest::newRow("empty") << ""
                               << "";
        // The length 4 is given because without it the text would stop at the embedded NUL; the
        // NUL is dropped outright, not turned into a blank.
        QTest::newRow("NUL inside") << QString::fromUtf16(u"Lé\0a", 4) << "Léa";
        // Only the ESC unit goes; the rest of the sequence is ordinary text and stays, so the
        // expected result still begins with "[31m".
        QTest::newRow("escape sequence") << "\x1b[31mRouge"
                                         << "[31mRouge";
        QTest::newRow("DEL and C1 controls") << QStringLiteral("a\u007Fb\u0080c\u009Fd") << "abcd";
        // CR LF counts as one break, giving the single blank between Paul and Marie, and U+2028,
        // U+2029 and U+0085 each give one blank too.
        QTest::newRow("each line break one blank") << "Jean\nPaul\r\nMarie\rLou\u2028Zoé\u2029Léo\u0085Max"
                                                   << "Jean Paul Marie Lou Zoé Léo Max";
        // Unlike CR LF, two separate breaks are not merged: each becomes its own blank.
        QTest::newRow("two line breaks two blanks") << "a\n\nb"
                                                    << "a  b";
        QTest::newRow("tab") << "Jean\tPaul"
                             << "Jean Paul";
        QTest::newRow("right-to-left override") << QStringLiteral("\u202Eevil\u202C name") << "evil name";
        QTest::newRow("every override and isolate")
            << QStringLiteral("\u202Aa\u202Bb\u202Cc\u202Dd\u202Ee\u2066f\u2067g\u2068h\u2069") << "abcdefgh";
        // U+200F and U+200E are direction marks, not embeddings, overrides or isolates, so they
        // survive where the units of the row above are removed.
        QTest::newRow("right-to-left letters and marks kept")
            << QStringLiteral("مريم\u200F العربية\u200E") << QStringLiteral("مريم\u200F العربية\u200E");
        QTest::newRow("emoji with joiners kept") << "Zoé 🧒🏽 👩‍👩‍👧 🇫🇷"
                                                 << "Zoé 🧒🏽 👩‍👩‍👧 🇫🇷";
        QTest::newRow("combining accents kept") << "Ze\u0301lie\u0308"
                                                << "Ze\u0301lie\u0308";
        // Characters that matter to a spreadsheet or a shell pass untouched: cleanLine does not
        // escape or quote anything.
        QTest::newRow("quotes, commas, formula kept") << "=\"Jo\", l'Ami;#[x]\\"
                                                      << "=\"Jo\", l'Ami;#[x]\\";
    }
    void cases()
    {
        QFETCH(QString, text);
        QTEST(cleanLine(text), "expected");
    }

    // Every UTF-16 unit, alone and between letters: a character is either kept
    // as it is, or becomes a blank, or is gone; what comes out is always one
    // line with no control character nor direction override, and cleaning
    // again changes nothing.
    void everyUnit()
    {
        // u runs over the whole 16-bit range, so lone surrogate halves are tried too and must also
        // end as kept, blank or gone.
        for (int u = 0; u <= 0xFFFF; ++u) {
            const QChar c(static_cast<char16_t>(u));
            const QString text = QStringLiteral("a") + c + QStringLiteral("b");
            const QString cleaned = cleanLine(text);
            const bool kept = cleaned == text;
            const bool blank = cleaned == QStringLiteral("a b");
            const bool gone = cleaned == QStringLiteral("ab");
            QVERIFY2(kept || blank || gone, qPrintable(QString::number(u, 16)));
            // The units that must not be kept are controls of category Cc (C0, DEL and C1), the
            // embeddings and overrides U+202A to U+202E, the isolates U+2066 to U+2069 and the two
            // separators. For example U+0009 is Cc, so it may become a blank or vanish but never
            // stay.
            const bool unsafe = c.category() == QChar::Other_Control || (u >= 0x202A && u <= 0x202E) ||
                                (u >= 0x2066 && u <= 0x2069) || u == 0x2028 || u == 0x2029;
            // kept != unsafe holds both ways: every other unit, format characters such as U+200F
            // included, must come out exactly as it went in.
            QVERIFY2(kept != unsafe, qPrintable(QString::number(u, 16)));
            // Idempotence: a second pass over any of the three outcomes changes nothing.
            QCOMPARE(cleanLine(cleaned), cleaned);
        }
    }
};

QTEST_APPLESS_MAIN(TestCleanLine)
#include "test_clean_line.moc"
