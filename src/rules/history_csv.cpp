// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "history_csv.h"

namespace {

bool looksLikeFormula(const QString &text)
{
    if (text.isEmpty())
        return false;
    // Reading the first character is only reached for non-empty text, which the check above
    // guarantees.
    switch (text.front().unicode()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r': return true;
    default: return false;
    }
}

void appendLine(QString &out, const QStringList &fields)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += QLatin1Char(',');
        out += CsvField(fields.at(i));
    }
    out += QLatin1String("\r\n");
}

}  // namespace

QString CsvField(const QString &text)
{
    // The apostrophe goes in before the quoting test, so a field such as =a,b becomes '=a,b and is
    // then quoted as a whole.
    QString field = looksLikeFormula(text) ? QLatin1Char('\'') + text : text;
    const bool needsQuotes = field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"')) ||
                             field.contains(QLatin1Char('\r')) || field.contains(QLatin1Char('\n'));
    if (!needsQuotes)
        return field;
    // Inner quotes are doubled, so a"b becomes "a""b".
    field.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + field + QLatin1Char('"');
}

QByteArray HistoryCsv(const QStringList &header, const std::vector<HistoryRow> &rows)
{
    QString out;
    // The reserve is only a size estimate: 64 for the header, plus each row's cells and 16 for
    // commas, quotes, the error column and CRLF.
    qsizetype size = 64;
    for (const HistoryRow &row : rows)
        size += row.number.size() + row.moment.size() + row.event.size() + row.duration.size() + 16;
    out.reserve(size);

    // The header row gets the "Erreur" title appended last, matching the extra cell each row line
    // carries.
    appendLine(out, QStringList(header) << ErrorColumnTitle());
    for (const HistoryRow &row : rows)
        appendLine(out, {row.number, row.moment, row.event, row.duration, ErrorColumnText(row)});
    return out.toUtf8();
}
