// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// Kept histories and waiting journal rows are found by the start and end of
// their names: only regular files, whole names, in name order.
#include "safe_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestFilesNamed : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void findsOnlyTheFilesNamedSo()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QStringList names {
            "progression-2026-12-13.csv", "progression-2026-01-02.csv", "progression-.csv",    "progression.csv",
            "progression-x.csv.tmp",      "autre-progression-1.csv",    "progression-ç é.csv", "Progression-3.csv"};
        for (const QString &name : names) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // A folder named like a history is no history.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("progression-dossier.csv")));

        QStringList found;
        for (const QString &path : filesNamed(dir.path(), QStringLiteral("progression-"), QStringLiteral(".csv")))
            found << QFileInfo(path).fileName();
        QCOMPARE(found, (QStringList {"progression-.csv", "progression-2026-01-02.csv", "progression-2026-12-13.csv",
                                      "progression-ç é.csv"}));
        QCOMPARE(QFileInfo(filesNamed(dir.path(), QStringLiteral("progression-"), QStringLiteral(".csv")).first())
                     .absolutePath(),
                 QFileInfo(dir.path()).absoluteFilePath());

        // A name as short as the prefix and suffix overlapping is not both.
        QFile overlap(dir.filePath(QStringLiteral("ab")));
        QVERIFY(overlap.open(QIODevice::WriteOnly));
        QVERIFY(!filesNamed(dir.path(), {}, QStringLiteral(".tmp")).isEmpty());
        QVERIFY(filesNamed(dir.path(), QStringLiteral("ab"), QStringLiteral("b")).isEmpty());

        QVERIFY(filesNamed(dir.filePath(QStringLiteral("absent")), {}, {}).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFilesNamed)
#include "test_files_named.moc"
