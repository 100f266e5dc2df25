// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// Rows the journal could not take before the program went (a full disk, a
// folder gone read-only): kept in a small file of their own, one JSON object
// a line, and put in the journal at the next start. Their ids keep a row that
// went in after all from going in twice.
#pragma once

#include "journal_event.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace WaitingRows {
QByteArray text(const QList<JournalEvent> &events);
// The rows of `text`; a line that is not a row is passed over and counted.
QList<JournalEvent> read(const QByteArray &text, int *unreadable = nullptr);

// Where such files go, in the order they are tried: the user's data folder,
// then the journal's own folder.
QStringList folders(const QString &journalPath);
// Writes `events` into the first of `folders` that takes them; the file's
// path, or empty when none did.
QString keep(const QList<JournalEvent> &events, const QStringList &folders);
// The files kept in `folders`, oldest first.
QStringList found(const QStringList &folders);
}  // namespace WaitingRows
