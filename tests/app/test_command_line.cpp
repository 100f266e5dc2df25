// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "command_line.h"
#include "test_support.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

// Tests the wording of amounts in two ways: in-process through printWordings, parseMonnaie and
// quotedInput, and as a whole program started with QProcess. In both, it checks standard output,
// standard error and the exit status.
class TestCommandLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives the arguments, the standard input text, the currency, the expected standard
    // output, and one fragment for each expected error line, in order. The last column is the
    // status: 2 when any amount is refused, otherwise 0.
    void wordings_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("monnaie");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QStringList>("refused");
        QTest::addColumn<int>("status");

        // The amounts are printed one per line, in the order the arguments give them.
        QTest::newRow("the four corrected wordings")
            << QStringList {"20", "91", "1100", "81081"} << "" << int(Monnaie::Franc)
            << "vingt francs\nquatre-vingt-onze francs\nmille cent francs\n"
               "quatre-vingt-un mille quatre-vingt-un francs\n"
            << QStringList {} << 0;
        // Good and refused amounts are mixed here. Good ones still print, and each refused one
        // gets its own error line in argument order, because wordings matches errors.at(i) against
        // refused.at(i). In francs, 99999 passes while 0 and 100000 are refused.
        QTest::newRow("refused amounts named, the others printed")
            << QStringList {"0", "7", "abc", "100000", "1.5", "99999"} << "" << int(Monnaie::Franc)
            << "sept francs\nquatre-vingt-dix-neuf mille neuf cent quatre-vingt-dix-neuf francs\n"
            << QStringList {"« 0 »", "« abc »", "« 100000 »", "« 1.5 »"} << 2;
        // The argument "-" makes printWordings read standard input one amount per line. " 80 " is
        // accepted around its blanks, the empty line produces nothing, and "six" is refused.
        QTest::newRow("standard input, one a line, blank lines skipped")
            << QStringList {"-"} << "1\n 80 \n\nsix\n"
            << int(Monnaie::Franc) << "un franc\nquatre-vingts francs\n"
            << QStringList {"« six »"} << 2;
        QTest::newRow("euros") << QStringList {"1", "80"} << "" << int(Monnaie::Euro)
                               << "un euro\nquatre-vingts euros\n"
                               << QStringList {} << 0;
    }
    // Because the streams wrap QStrings, printWordings runs without a process. Standard input
    // comes from the row's text.
    void wordings()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, input);
        QFETCH(int, monnaie);
        QFETCH(QStringList, refused);
        QString outText;
        QString errText;
        QTextStream in(&input);
        QTextStream out(&outText);
        QTextStream err(&errText);
        // The currency travels through the table as an int and is cast back to Monnaie here.
        const int status = printWordings(arguments, in, out, err, static_cast<Monnaie>(monnaie));
        QTEST(outText, "out");
        QTEST(status, "status");
        // SkipEmptyParts drops the empty piece after the final newline, so the line count equals
        // the number of refusals. The count is checked first so that the loop below cannot index
        // past either list.
        const QStringList errors = errText.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(errors.size(), refused.size());
        for (int i = 0; i < refused.size(); ++i)
            QVERIFY2(errors.at(i).contains(refused.at(i)), qPrintable(errors.at(i)));
    }

    // With a number style: cents, large amounts, the 1990 spelling, Belgium and Switzerland.
    void styledWordings_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("orthographe");
        QTest::addColumn<int>("pays");
        QTest::addColumn<int>("monnaie");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QStringList>("refused");
        QTest::addColumn<int>("status");
        // These short names keep the rows below narrow. Most rows use the traditional spelling in
        // France.
        const int trad = int(Orthographe::Traditionnelle);
        const int fr = int(Pays::France);
        // A comma and a point both separate the cents, so 4521,30 and 4521.30 print the same.
        // "0,5" gives cents alone, and "100,00" prints no zero cents.
        QTest::newRow("cents with a comma or a point")
            << QStringList {"4521,30", "4521.30", "0,5", "100,00"} << "" << trad << fr << int(Monnaie::Euro)
            << "quatre mille cinq cent vingt et un euros et trente centimes\n"
               "quatre mille cinq cent vingt et un euros et trente centimes\n"
               "cinquante centimes\ncent euros\n"
            << QStringList {} << 0;
        // 999 999 999 999,99, spaces included, is the largest amount shown accepted. The next one
        // up is refused with the reason "il est trop grand", and 0,001 is refused for its third
        // decimal.
        QTest::newRow("the whole range, and beyond refused")
            << QStringList {"1000000", "999 999 999 999,99", "1000000000000", "0,001", "0"} << "" << trad << fr
            << int(Monnaie::Franc)
            << "un million de francs\nneuf cent quatre-vingt-dix-neuf milliards neuf cent quatre-vingt-dix-neuf "
               "millions neuf cent quatre-vingt-dix-neuf mille neuf cent quatre-vingt-dix-neuf francs et "
               "quatre-vingt-dix-neuf centimes\n"
            << QStringList {"« 1000000000000 » : il est trop grand", "« 0,001 »", "« 0 »"} << 2;
        // The 1990 spelling in Belgium hyphenates every word ("septante-et-un", "deux-millions").
        // "4 52" is refused, even though the previous row accepts spaced groups of three.
        QTest::newRow("1990 in Belgium, from standard input")
            << QStringList {"-"} << "71\n\n2000000\n4 52\n"
            << int(Orthographe::Rectifiee1990) << int(Pays::Belgique) << int(Monnaie::Euro)
            << "septante-et-un euros\ndeux-millions d'euros\n"
            << QStringList {"« 4 52 »"} << 2;
        // The Swiss style uses "huitante". With the traditional spelling it keeps "et un" without
        // hyphens.
        QTest::newRow("Switzerland") << QStringList {"80", "81,80"} << "" << trad << int(Pays::Suisse)
                                     << int(Monnaie::Franc)
                                     << "huitante francs\nhuitante et un francs et huitante centimes\n"
                                     << QStringList {} << 0;
    }
    void styledWordings()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, input);
        QFETCH(int, orthographe);
        QFETCH(int, pays);
        QFETCH(int, monnaie);
        QFETCH(QStringList, refused);
        QString outText;
        QString errText;
        QTextStream in(&input);
        QTextStream out(&outText);
        QTextStream err(&errText);
        // The braces fill NumberStyle in the order spelling, country, currency, which is the order
        // its constructor expects here.
        const NumberStyle style {static_cast<Orthographe>(orthographe), static_cast<Pays>(pays),
                                 static_cast<Monnaie>(monnaie)};
        const int status = printWordings(arguments, in, out, err, style);
        QTEST(outText, "out");
        QTEST(status, "status");
        const QStringList errors = errText.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(errors.size(), refused.size());
        for (int i = 0; i < refused.size(); ++i)
            QVERIFY2(errors.at(i).contains(refused.at(i)), qPrintable(errors.at(i)));
    }

    // The program with the style options, and their refusals.
    void programStyles_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        // The option values "1990", "ch" and "euro" select the style, and the style applies to
        // every amount that follows.
        QTest::newRow("1990 in Switzerland, in euros")
            << QStringList {"--wording",  "--spelling", "1990",  "--country", "ch",
                            "--currency", "euro",       "81,01", "2000000"}
            << 0 << "huitante-et-un euros et un centime\ndeux-millions d'euros\n"
            << "";
        // Each refusal row expects status 2, nothing on standard output, and the French message
        // somewhere in standard error.
        QTest::newRow("an unknown spelling") << QStringList {"--wording", "--spelling", "ancienne", "2"} << 2 << ""
                                             << "orthographe inconnue « ancienne »";
        QTest::newRow("an unknown country") << QStringList {"--wording", "--country", "ca", "2"} << 2 << ""
                                            << "pays inconnu « ca »";
        QTest::newRow("a spelling without --wording") << QStringList {"--spelling", "1990"} << 2 << ""
                                                      << "--spelling ne s'emploie qu'avec --wording";
        QTest::newRow("a country without --wording") << QStringList {"--country", "be"} << 2 << ""
                                                     << "--country ne s'emploie qu'avec --wording";
        // --classe opens the window, so it cannot be combined with --wording.
        QTest::newRow("classroom mode has no wording") << QStringList {"--wording", "2", "--classe"} << 2 << ""
                                                       << "--classe ouvre la fenêtre";
        // For help, "out" only needs to appear somewhere in the printed text, as programStyles
        // checks.
        QTest::newRow("help lists the options") << QStringList {"--help"} << 0 << "--spelling"
                                                << "";
    }
    // PECUNETTE_PROGRAM is the program's path, supplied by the build as a macro. XDG_CONFIG_HOME
    // points to a temporary directory so any settings the program writes go there and not into the
    // real configuration.
    void programStyles()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QTemporaryDir dir;
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path());
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(PECUNETTE_PROGRAM), arguments);
        // If the program has not finished after 30 seconds, the test fails instead of hanging.
        QVERIFY(program.waitForFinished(30000));
        QTEST(program.exitCode(), "status");
        const QString printed = QString::fromUtf8(program.readAllStandardOutput());
        // The help text is checked by containment of two option names, so adding an option does
        // not break this test.
        if (arguments.contains(QStringLiteral("--help")))
            QVERIFY2(printed.contains(out) && printed.contains(QStringLiteral("--country")), qPrintable(printed));
        else
            QCOMPARE(printed, out);
        // An empty "err" is contained in any text, so rows without an expected message do not
        // check standard error.
        QVERIFY(QString::fromUtf8(program.readAllStandardError()).contains(err));
    }

    void currencies_data()
    {
        QTest::addColumn<QString>("text");
        // -1 stands for a refusal, since Monnaie has no such value.
        QTest::addColumn<int>("monnaie");  // -1: refused
        QTest::newRow("franc") << "franc" << int(Monnaie::Franc);
        // Case and a final "s" do not matter, and the euro sign is accepted as well.
        QTest::newRow("Euros") << "Euros" << int(Monnaie::Euro);
        QTest::newRow("€") << "€" << int(Monnaie::Euro);
        QTest::newRow("yen") << "yen" << -1;
    }
    void currencies()
    {
        QFETCH(QString, text);
        QFETCH(int, monnaie);
        const std::optional<Monnaie> parsed = parseMonnaie(text);
        // An empty optional maps to -1, so one column covers both accepted and refused text.
        QCOMPARE(parsed ? int(*parsed) : -1, monnaie);
    }

    // The program itself, as a teacher or a script runs it.
    void programWording()
    {
        // This run keeps the normal environment. "zéro" written in letters is refused, while the
        // two figures before it still print.
        QProcess program;
        program.start(QStringLiteral(PECUNETTE_PROGRAM), {"--wording", "20", "91", "zéro"});
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitCode(), 2);
        QCOMPARE(QString::fromUtf8(program.readAllStandardOutput()),
                 QStringLiteral("vingt francs\nquatre-vingt-onze francs\n"));
        // Standard error is decoded as UTF-8 so the guillemets and the "é" compare correctly.
        QVERIFY(QString::fromUtf8(program.readAllStandardError()).contains(QStringLiteral("« zéro »")));
    }

    // Options the program refuses, each with a French line and exit status 2,
    // before any window opens or any setting is written.
    void programRefuses_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("message");
        QTest::newRow("a negative amount") << QStringList {"--wording", "-5"} << ""
                                           << "montant refusé « -5 »";
        // --currency comes after the amounts yet still turns them into euros, so options are read
        // before any amount is printed. Refusing "-1.5" is enough to give status 2.
        QTest::newRow("negative amounts among good ones")
            << QStringList {"--wording", "2", "-1.5", "3", "--currency", "euro", "-0"} << "deux euros\ntrois euros\n"
            << "montant refusé « -1.5 »";
        QTest::newRow("no amount") << QStringList {"--wording"} << ""
                                   << "--wording attend un ou plusieurs montants";
        QTest::newRow("a currency without --wording") << QStringList {"--currency", "euro"} << ""
                                                      << "--currency ne s'emploie qu'avec --wording";
        QTest::newRow("a scene without --screenshot") << QStringList {"--scene", "demarrage"} << ""
                                                      << "--scene ne s'emploie qu'avec --screenshot";
        QTest::newRow("a scene with --wording") << QStringList {"--wording", "2", "--scene", "fin"} << ""
                                                << "--scene ne s'emploie qu'avec --screenshot";
        // The 500 nines are cut to 39 characters plus an ellipsis, giving 40 in total between the
        // guillemets.
        QTest::newRow("a long refused amount cut to 40 characters")
            << QStringList {"--wording", QString(500, QLatin1Char('9'))} << ""
            << "« " + QString(39, QLatin1Char('9')) + "… »";
        QTest::newRow("an unknown option") << QStringList {"--bogus"} << ""
                                           << "option inconnue « --bogus »";
        QTest::newRow("an unknown option beside --wording") << QStringList {"--wording", "2", "-x"} << ""
                                                            << "option inconnue « -x »";
        // --screenshot is the last argument and has no file name after it.
        QTest::newRow("an option without its value") << QStringList {"--screenshot"} << ""
                                                     << "ligne de commande incomplète";
        // The escape character and U+202E are removed from the quoted amount, leaving only the
        // printable "[2J123".
        QTest::newRow("terminal codes in a refused amount dropped")
            << QStringList {"--wording", "\x1b[2J12\u202E3"} << ""
            << "« [2J123 »";
    }
    // Besides the status and output, this checks that the program creates no settings file, so it
    // refuses before writing anything.
    void programRefuses()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path());
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(PECUNETTE_PROGRAM), arguments);
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitCode(), 2);
        QTEST(QString::fromUtf8(program.readAllStandardOutput()), "out");
        const QString err = QString::fromUtf8(program.readAllStandardError());
        QVERIFY2(err.contains(message), qPrintable(err));
        // Neither wording may appear, so each refusal is the program's own French line and nothing
        // else.
        QVERIFY2(!err.contains(QStringLiteral("Option inconnue")) && !err.contains(QStringLiteral("Unknown")),
                 qPrintable(err));
        // This is the settings file the program would create under the temporary configuration
        // directory.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("Pecunette/Pecunette.conf"))));
    }

    // quotedInput keeps at most 40 characters and joins lines with a space.
    void quoting_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("short") << "abc"
                               << "abc";
        QTest::newRow("exactly 40") << QString(40, QLatin1Char('x')) << QString(40, QLatin1Char('x'));
        // 41 characters become 39 plus "…", giving 40 in total.
        QTest::newRow("41") << QString(41, QLatin1Char('x')) << QString(39, QLatin1Char('x')) + "…";
        // 38 x's plus three emoji make 44 UTF-16 units. Cutting at 39 would split the first
        // emoji's surrogate pair, so the cut falls back to 38 before the ellipsis.
        QTest::newRow("an emoji across the cut")
            << QString(38, QLatin1Char('x')) + "🧒🧒🧒" << QString(38, QLatin1Char('x')) + "…";
        QTest::newRow("line breaks") << "1\n2"
                                     << "1 2";
    }
    void quoting()
    {
        QFETCH(QString, text);
        QTEST(quotedInput(text), "expected");
    }

    // Without any screen the window cannot open: a French line and status 2,
    // not Qt's abort; the screenshot still works there.
    void programWithoutDisplay()
    {
        QTemporaryDir dir;
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path());
        // Clearing these three variables leaves the child with no way to reach a display.
        for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QString::fromLatin1(name));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(PECUNETTE_PROGRAM), QStringList());
        QVERIFY(program.waitForFinished(30000));
        // NormalExit rules out a crash or abort. The status must be the program's own 2.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 2);
        const QString err = QString::fromUtf8(program.readAllStandardError());
        QVERIFY2(err.contains(QStringLiteral("il faut une session graphique")) &&
                     err.contains(QStringLiteral("--screenshot FICHIER")),
                 qPrintable(err));
        // No "qt.qpa" line may reach standard error, so the platform plugin's own messages are
        // kept out of the output.
        QVERIFY2(!err.contains(QStringLiteral("qt.qpa")), qPrintable(err));
    }

    void programScreenshot()
    {
        QTemporaryDir dir;
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path());
        // Only QT_QPA_PLATFORM is removed here, so the program chooses its own platform for the
        // screenshot.
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        program.setProcessEnvironment(environment);
        const QString file = dir.filePath(QStringLiteral("depart.png"));
        program.start(QStringLiteral(PECUNETTE_PROGRAM), {"--screenshot", file});
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitCode(), 0);
        const QImage picture(file);
        // The picture is checked with "at least", so a larger scale still passes.
        QVERIFY(picture.width() >= 627 && picture.height() >= 456);
        // Nothing was written to the settings: a screenshot is not a session.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("Pecunette/Pecunette.conf"))));
    }
};

// The in-process tests need no widgets. The window and screenshot run only in the child programs.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
