// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// Where the program finds its helpers, from a build folder and installed.
#include "helper_programs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestHelperPrograms : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void foundBesideOrInstalled_data()
    {
        QTest::addColumn<QString>("made");  // what the folder holds: "file", "executable", "folder" or ""
        QTest::addColumn<bool>("beside");
        QTest::newRow("built beside the program") << "executable" << true;
        // A file that cannot be run is no helper: the installed one is asked for.
        QTest::newRow("not executable") << "file" << false;
        QTest::newRow("a folder with its name") << "folder" << false;
        QTest::newRow("installed only") << "" << false;
    }
    void foundBesideOrInstalled()
    {
        QFETCH(QString, made);
        QFETCH(bool, beside);
        QTemporaryDir prefix;
        const QString bin = prefix.filePath(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(bin));
        const QString besidePath = QDir(bin).filePath(QStringLiteral("pecunette-son"));
        if (made == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(besidePath));
        } else if (!made.isEmpty()) {
            QFile file(besidePath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            if (made == QLatin1String("executable"))
                QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
        }
        const QString installed = prefix.filePath(QStringLiteral("libexec/pecunette/pecunette-son"));
        QCOMPARE(helperProgramIn(bin, QStringLiteral("pecunette-son")), beside ? besidePath : installed);
    }
    // A module is read, not run: any file beside the program will do.
    void moduleFoundBesideOrInstalled_data()
    {
        QTest::addColumn<QString>("made");  // "file", "folder" or ""
        QTest::addColumn<bool>("beside");
        QTest::newRow("built beside the program") << "file" << true;
        QTest::newRow("a folder with its name") << "folder" << false;
        QTest::newRow("installed only") << "" << false;
    }
    void moduleFoundBesideOrInstalled()
    {
        QFETCH(QString, made);
        QFETCH(bool, beside);
        QTemporaryDir prefix;
        const QString bin = prefix.filePath(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(bin));
        const QString name = QStringLiteral("pecunette-impression.so");
        const QString besidePath = QDir(bin).filePath(name);
        if (made == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(besidePath));
        } else if (made == QLatin1String("file")) {
            QFile file(besidePath);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const QString installed = prefix.filePath(QStringLiteral("lib/pecunette/modules/") + name);
        QCOMPARE(programModuleIn(bin, name), beside ? besidePath : installed);
    }
};

QTEST_GUILESS_MAIN(TestHelperPrograms)
#include "test_helper_programs.moc"
