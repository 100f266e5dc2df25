// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "helper_programs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
// `name` beside the program when it is there and usable, else where an
// installation puts it, `installedFromBin` away from <prefix>/bin.
QString besideOrInstalled(const QString &programDir, const QString &name, bool mustRun, const QString &installedFromBin)
{
    const QDir dir(programDir);
    const QFileInfo beside(dir.filePath(name));
    if (beside.isFile() && (!mustRun || beside.isExecutable()))
        return beside.filePath();
    return QDir::cleanPath(dir.filePath(installedFromBin + QLatin1Char('/') + name));
}
}  // namespace

QString helperProgramIn(const QString &programDir, const QString &name)
{
    return besideOrInstalled(programDir, name, true, QStringLiteral(PECUNETTE_HELPERS_FROM_BIN));
}

QString helperProgram(const QString &name) { return helperProgramIn(QCoreApplication::applicationDirPath(), name); }

QString programModuleIn(const QString &programDir, const QString &name)
{
    // A module is read, not run: any file will do.
    return besideOrInstalled(programDir, name, false, QStringLiteral(PECUNETTE_MODULES_FROM_BIN));
}

QString programModule(const QString &name) { return programModuleIn(QCoreApplication::applicationDirPath(), name); }
