// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "system_info.h"

#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

// The out value is cleared first, so a false return always leaves it empty. On Windows the path is
// read under HKEY_LOCAL_MACHINE through QSettings' native registry format, and a value that is not
// there gives false; on any other system nothing is looked up.
bool PlatformSystemInfo::GetKeyValue(const QString &chemin, const QString &nomValeur, QString &valeur) const
{
    valeur.clear();
#if defined(Q_OS_WIN)
    const QSettings key(QStringLiteral("HKEY_LOCAL_MACHINE\\") + chemin, QSettings::NativeFormat);
    const QVariant value = key.value(nomValeur);
    if (!value.isValid())
        return false;
    valeur = value.toString();
    return true;
#else
    Q_UNUSED(chemin)
    Q_UNUSED(nomValeur)
    return false;
#endif
}

bool PlatformSystemInfo::fileExists(const QString &path) const { return QFileInfo(path).isFile(); }

bool PlatformSystemInfo::startProgram(const QString &path) { return QProcess::startDetached(path, {}); }

// Candidates are tried in the order given and the first one QStandardPaths finds on the PATH wins;
// the empty string means none of them was found.
QString PlatformSystemInfo::findOnPath(const QStringList &candidates) const
{
    for (const QString &candidate : candidates) {
        QString found = QStandardPaths::findExecutable(candidate);
        if (!found.isEmpty())
            return found;
    }
    return {};
}
