// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "helper_programs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString helperProgramIn(const QString &programDir, const QString &name)
{
    const QDir dir(programDir);
    const QFileInfo beside(dir.filePath(name));
    if (beside.isFile() && beside.isExecutable())
        return beside.filePath();
    return QDir::cleanPath(dir.filePath(QStringLiteral(PECUNETTE_HELPERS_FROM_BIN "/") + name));
}

QString helperProgram(const QString &name) { return helperProgramIn(QCoreApplication::applicationDirPath(), name); }

QString programModuleIn(const QString &programDir, const QString &name)
{
    const QDir dir(programDir);
    const QFileInfo beside(dir.filePath(name));
    if (beside.isFile())
        return beside.filePath();
    return QDir::cleanPath(dir.filePath(QStringLiteral(PECUNETTE_MODULES_FROM_BIN "/") + name));
}

QString programModule(const QString &name) { return programModuleIn(QCoreApplication::applicationDirPath(), name); }
