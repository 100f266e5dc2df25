// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "waiting_rows.h"

#include "safe_file.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QUuid>

#include <algorithm>

namespace {
// found() picks out kept files by this prefix and suffix alone, and keep() builds every name from
// them, so both must change together.
const QString Prefix = QStringLiteral("journal-en-attente-");
const QString Suffix = QStringLiteral(".jsonl");

// An empty optional becomes JSON null, which read() does not take for a number, so the amount
// comes back empty rather than 0.
QJsonValue optionalInt(const std::optional<qint64> &value) { return value ? QJsonValue(*value) : QJsonValue(); }
}  // namespace

namespace WaitingRows {

// Gives one compact JSON object per event, each ended by '\n', so read() can take the rows back by
// splitting on newlines; an empty list gives empty bytes.
QByteArray text(const QList<JournalEvent> &events)
{
    QByteArray out;
    for (const JournalEvent &e : events) {
        // These keys are what read() looks for, one by one; a key renamed here and not there loses
        // that field on the way back. Empty optional fields are written as null.
        QJsonObject o {{QStringLiteral("id"), e.id},
                       {QStringLiteral("seance"), e.session},
                       {QStringLiteral("numero"), e.sequence},
                       {QStringLiteral("moment"), e.moment},
                       {QStringLiteral("monotone_ms"), e.monotonicMs},
                       {QStringLiteral("nom"), e.nom},
                       {QStringLiteral("prenom"), e.prenom},
                       {QStringLiteral("nom_cle"), e.nomKey},
                       {QStringLiteral("prenom_cle"), e.prenomKey},
                       {QStringLiteral("nature"), kindName(e.kind)},
                       {QStringLiteral("texte"), e.text},
                       {QStringLiteral("normal"), e.normal},
                       {QStringLiteral("duree"), e.duration},
                       {QStringLiteral("montant"), optionalInt(e.amount)},
                       {QStringLiteral("phrase"), e.expected},
                       {QStringLiteral("bloc"), e.block},
                       {QStringLiteral("bloc_juste"), e.blockRight ? QJsonValue(*e.blockRight) : QJsonValue()},
                       {QStringLiteral("serie"), e.series},
                       {QStringLiteral("monnaie"), e.currency},
                       {QStringLiteral("montant_max"), e.maxAmount},
                       {QStringLiteral("cheques_par_serie"), e.chequesPerSeries},
                       {QStringLiteral("note"), e.mark ? QJsonValue(*e.mark) : QJsonValue()}};
        // Compact output keeps each object on a single line; a newline inside a string is escaped
        // by JSON, so it cannot split a row.
        out += QJsonDocument(o).toJson(QJsonDocument::Compact);
        out += '\n';
    }
    return out;
}

QList<JournalEvent> read(const QByteArray &text, int *unreadable)
{
    QList<JournalEvent> events;
    int bad = 0;
    for (const QByteArray &line : text.split('\n')) {
        // Skips blank lines, among them the empty piece after the final '\n' that text() always
        // writes.
        if (line.trimmed().isEmpty())
            continue;
        QJsonParseError error {};
        const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
        const QJsonObject o = doc.object();
        // A line that does not parse, is no object (as "[1,2]"), or has no non-empty id is counted
        // and skipped; without an id the row could not be told apart from one already in the
        // journal.
        if (error.error != QJsonParseError::NoError || !doc.isObject() ||
            o.value(QStringLiteral("id")).toString().isEmpty()) {
            ++bad;
            continue;
        }
        JournalEvent e;
        e.id = o.value(QStringLiteral("id")).toString();
        e.session = o.value(QStringLiteral("seance")).toString();
        // A missing or non-numeric key gives 0 here, as toString() gives an empty string below.
        e.sequence = o.value(QStringLiteral("numero")).toInteger();
        e.moment = o.value(QStringLiteral("moment")).toString();
        e.monotonicMs = o.value(QStringLiteral("monotone_ms")).toInteger();
        e.nom = o.value(QStringLiteral("nom")).toString();
        e.prenom = o.value(QStringLiteral("prenom")).toString();
        e.nomKey = o.value(QStringLiteral("nom_cle")).toString();
        e.prenomKey = o.value(QStringLiteral("prenom_cle")).toString();
        e.kind = kindFromName(o.value(QStringLiteral("nature")).toString());
        e.text = o.value(QStringLiteral("texte")).toString();
        // A missing or non-boolean "normal" reads as true.
        e.normal = o.value(QStringLiteral("normal")).toBool(true);
        e.duration = o.value(QStringLiteral("duree")).toString();
        // Any JSON number passes isDouble(); null or a missing key leaves the amount empty,
        // matching what optionalInt() wrote.
        if (o.value(QStringLiteral("montant")).isDouble())
            e.amount = o.value(QStringLiteral("montant")).toInteger();
        e.expected = o.value(QStringLiteral("phrase")).toString();
        e.block = o.value(QStringLiteral("bloc")).toString();
        if (o.value(QStringLiteral("bloc_juste")).isBool())
            e.blockRight = o.value(QStringLiteral("bloc_juste")).toBool();
        e.series = o.value(QStringLiteral("serie")).toInt();
        e.currency = o.value(QStringLiteral("monnaie")).toString();
        e.maxAmount = o.value(QStringLiteral("montant_max")).toDouble();
        e.chequesPerSeries = o.value(QStringLiteral("cheques_par_serie")).toInt();
        if (o.value(QStringLiteral("note")).isDouble())
            e.mark = o.value(QStringLiteral("note")).toDouble();
        events << e;
    }
    // The count is written whenever a pointer is given, 0 included.
    if (unreadable)
        *unreadable = bad;
    return events;
}

// The data folder is left out when Qt has none to give; the contains() test keeps the journal's
// folder from being listed twice when it is that same "en-attente" folder.
QStringList folders(const QString &journalPath)
{
    QStringList list;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (!data.isEmpty())
        list << QDir(data).filePath(QStringLiteral("en-attente"));
    const QString beside = QFileInfo(journalPath).absolutePath();
    if (!list.contains(beside))
        list << beside;
    return list;
}

QString keep(const QList<JournalEvent> &events, const QStringList &folders)
{
    // The bytes and the name are made once, so every folder is offered the same file.
    const QByteArray bytes = text(events);
    // The moment first, so that the names sort in the order the rows happened.
    const QString name = Prefix + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmsszzz-")) +
                         QUuid::createUuid().toString(QUuid::Id128).left(8) + Suffix;
    for (const QString &folder : folders) {
        // A folder that cannot be made is passed over and the next one tried.
        if (!QDir().mkpath(folder))
            continue;
        QString path = QDir(folder).filePath(name);
        // The first folder whose write succeeds ends the search; a failed write falls through to
        // the next folder.
        if (writeFileSafely(path, bytes))
            return path;
    }
    // Empty when every folder refused: the caller must test for it, the rows having gone nowhere.
    return {};
}

QStringList found(const QStringList &folders)
{
    QStringList files;
    for (const QString &folder : folders)
        files << filesNamed(folder, Prefix, Suffix);
    // Sorted on the file name only, not the full path, so files from both folders interleave by
    // the UTC moment in their names: "...-20261211-150000123-..." in the journal's folder comes
    // before "...-20261211-150001000-..." in the data folder.
    std::sort(files.begin(), files.end(),
              [](const QString &a, const QString &b) { return QFileInfo(a).fileName() < QFileInfo(b).fileName(); });
    return files;
}

}  // namespace WaitingRows
