// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "safe_file.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

FileWriteResult failure(const QString &reason) { return {false, reason}; }

// Qt keeps only its English text of an error; when the error number is lost
// on the way up, the place itself tells why a file cannot be made there.
int probeFolder(const QString &path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    struct stat info { };
    // Checked in this order, the first problem found wins: a folder that is missing, then a path
    // that is not a folder, then a read-only disk, then no right to write or enter it. A failing
    // statvfs only skips the read-only test.
    if (::stat(folder.constData(), &info) != 0)
        return errno;
    if (!S_ISDIR(info.st_mode))
        return ENOTDIR;
    struct statvfs fs { };
    if (::statvfs(folder.constData(), &fs) == 0 && (fs.f_flag & ST_RDONLY))
        return EROFS;
    if (::access(folder.constData(), W_OK | X_OK) != 0)
        return errno;
    // Zero when the folder looks writable; the caller then falls back on the error number it kept.
    return 0;
}

}  // namespace

QString frenchFileError(int error)
{
    switch (error) {
    case ENOSPC: return QStringLiteral("Le disque est plein.");
    case EDQUOT: return QStringLiteral("Le quota d'espace disque est atteint.");
    case EFBIG: return QStringLiteral("Le fichier dépasse la taille permise.");
    case EROFS: return QStringLiteral("Le disque est en lecture seule.");
    case EACCES:
    case EPERM: return QStringLiteral("Permission refusée.");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("Le dossier n'existe pas.");
    case EISDIR: return QStringLiteral("C'est un dossier, pas un fichier.");
    case ENAMETOOLONG: return QStringLiteral("Le nom du fichier est trop long.");
    case EIO: return QStringLiteral("Le disque ne répond pas (erreur d'entrée-sortie).");
    case EMFILE:
    case ENFILE: return QStringLiteral("Trop de fichiers sont ouverts.");
    default: return QStringLiteral("Erreur du système (code %1).").arg(error);
    }
}

FileWriteResult writeFileSafely(const QString &path, const QByteArray &bytes)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat existing { };
    // An existing directory, device or pipe is refused before anything is written; a path that
    // does not exist yet passes on to the write.
    if (::stat(native.constData(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        if (S_ISDIR(existing.st_mode))
            return failure(frenchFileError(EISDIR));
        return failure(QStringLiteral("Ce n'est pas un fichier ordinaire (périphérique ou tube) : il n'a pas été "
                                      "remplacé."));
    }

    // Unbuffered: each write reaches the system at once and its error is seen here,
    // not lost in the buffer that closing the file would flush after the check.
    QSaveFile file(path);
    // Cleared so that an error number left by an earlier call is not taken for this one's.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const int error = errno;
        const int probed = probeFolder(path);
        // The probed reason comes first, then the kept error number, then permission. For example,
        // a missing folder makes the probe give ENOENT, shown as "Le dossier n'existe pas.".
        return failure(frenchFileError(probed != 0 ? probed : (error != 0 ? error : EACCES)));
    }
    qint64 written = 0;
    // A write may take only part of the bytes, so it is repeated from where it stopped; a write of
    // nothing counts as a failure.
    while (written < bytes.size()) {
        errno = 0;
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0) {
            int error = errno;
            // A resource error, or a failure with no error number, is told as a full disk.
            if (file.error() == QFileDevice::ResourceError || error == 0)
                error = ENOSPC;
            // Drops the temporary file, so the file already at `path` is left as it was.
            file.cancelWriting();
            return failure(frenchFileError(error));
        }
        written += n;
    }
    errno = 0;
    if (!file.commit()) {
        const int error = errno;
        return failure(frenchFileError(error != 0 ? error : ENOSPC));
    }
    return {true, {}};
}

QStringList filesNamed(const QString &folder, const QString &prefix, const QString &suffix)
{
    QStringList paths;
    QDirIterator entries(folder, QDir::Files);
    while (entries.hasNext()) {
        entries.next();
        const QString name = entries.fileName();
        // The length test stops a name from counting its prefix and suffix on the same letters:
        // with "ab" and "ba", "aba" has both but only 3 letters of the 4 needed.
        if (name.size() >= prefix.size() + suffix.size() && name.startsWith(prefix) && name.endsWith(suffix))
            paths << entries.filePath();
    }
    // Sorted by file name, so the list keeps one order whatever order the folder gives.
    std::sort(paths.begin(), paths.end(),
              [](const QString &a, const QString &b) { return QFileInfo(a).fileName() < QFileInfo(b).fileName(); });
    return paths;
}
