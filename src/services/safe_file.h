// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// Every file the program writes goes through here, so a full disk or a
// read-only folder never leaves a damaged file and always has a French reason.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

struct FileWriteResult {
    bool ok = false;
    QString reason;  // a French sentence saying why, when it failed
    explicit operator bool() const { return ok; }
};

// Replaces `path` with `bytes` as a whole or not at all: on any failure an
// earlier file is left byte for byte as it was and no partial file remains.
// A path that exists and is not a regular file (a folder, a device, a FIFO)
// is refused and left alone.
FileWriteResult writeFileSafely(const QString &path, const QByteArray &bytes);

// The paths of the files in `folder` whose names begin with `prefix` and end
// with `suffix`, sorted by name; none when the folder cannot be read. Compared
// by hand: a name filter would compile a regular expression on every call.
QStringList filesNamed(const QString &folder, const QString &prefix, const QString &suffix);

// The French sentence for a system error number (errno).
QString frenchFileError(int error);
