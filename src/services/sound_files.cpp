// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "sound_files.h"

#include "settings_keys.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString soundPath(const QString &folder, const QString &file)
{
    // An empty folder gives the bare file name.
    if (folder.isEmpty())
        return file;
    const QString native = QDir::toNativeSeparators(folder);
    // Both separators are checked, so "C:\sons\" plus "bravo.mp3" gets no doubled separator.
    if (native.endsWith(QDir::separator()) || native.endsWith(QLatin1Char('/')))
        return native + file;
    return native + QDir::separator() + file;
}

QString defaultSoundFolder(const QString &programFolder)
{
    // The presence of DropJuste alone decides that the program's folder holds the cues.
    if (QFileInfo(QDir(programFolder).filePath(Sons::DropJuste)).isFile())
        return programFolder;
    return QDir::cleanPath(QDir(programFolder).filePath(QStringLiteral("../share/pecunette/sons")));
}

void JoueSon(const QString &file, qint16 sonActif, const SettingsStore &settings, SoundPlayer &player)
{
    // Only 0 is silence; any other value, such as leadingNumber16 of "1 (oui)", plays.
    if (sonActif == 0)
        return;
    const QString folder = settings.Read(Keys::AppConfiguration, Keys::SectionFichier, Keys::Son,
                                         defaultSoundFolder(QCoreApplication::applicationDirPath()));
    player.play(soundPath(folder, file));
}
