// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "classe_figures.h"

#include "cheque_rules.h"
#include "history_csv.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {
// Minimum gap, in points out of 20, between the last mark and the earlier mean for the trend to
// count as up or down; a gap of exactly 1.0 already counts.
constexpr double TrendStep = 1.0;  // points out of 20
// How many marks before the last one go into the mean it is compared with.
constexpr int MarksBefore = 3;

bool isSeparator(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('-'); }

// Writes one CSV record: fields joined by commas, each quoted as needed by CsvField, and ended
// with CRLF whatever the platform.
void appendLine(QString &out, const QStringList &fields)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += QLatin1Char(',');
        out += CsvField(fields.at(i));
    }
    out += QLatin1String("\r\n");
}

QString frenchNumber(double value) { return QLocale(QLocale::French, QLocale::France).toString(value, 'g', 15); }
}  // namespace

TrendReading trendOf(const QList<double> &marks)
{
    TrendReading reading;
    // With zero or one mark, trend stays None and the arrow stays empty, which the class table
    // sorts below every real trend.
    if (marks.size() < 2) {
        reading.explanation = QStringLiteral("Pas encore assez de séries notées pour une tendance (il en faut deux).");
        return reading;
    }
    const double last = marks.last();
    // Window of up to MarksBefore marks just before the last. For marks 12, 14, 13, 10, 15: from =
    // max(0, 5-1-3) = 1, sum = 14+13+10 = 37, count = 3, before ≈ 12.33, difference ≈ 2.67, so Up.
    const qsizetype from = std::max<qsizetype>(0, marks.size() - 1 - MarksBefore);
    double sum = 0;
    for (qsizetype i = from; i < marks.size() - 1; ++i)
        sum += marks.at(i);
    const qsizetype count = marks.size() - 1 - from;
    const double before = sum / double(count);
    const double difference = last - before;
    // The mean shown is rounded to two decimals, but the comparison below uses the unrounded
    // difference.
    const QString compared =
        QStringLiteral("Dernière note %1/20, moyenne des %2 précédente%3 %4/20")
            .arg(frenchMark(last), count == 1 ? QString() : QString::number(count),
                 count == 1 ? QString() : QStringLiteral("s"), frenchMark(std::round(before * 100) / 100));
    // With two marks 10 then 11, before is 10 and difference is exactly 1, which reaches TrendStep
    // and reads as Up.
    if (difference >= TrendStep) {
        reading.trend = Trend::Up;
        reading.arrow = QStringLiteral("↗");
        reading.explanation = compared + QStringLiteral(" : en progrès (un point ou plus).");
    } else if (difference <= -TrendStep) {
        reading.trend = Trend::Down;
        reading.arrow = QStringLiteral("↘");
        reading.explanation = compared + QStringLiteral(" : en baisse (un point ou plus).");
    } else {
        reading.trend = Trend::Flat;
        reading.arrow = QStringLiteral("→");
        reading.explanation = compared + QStringLiteral(" : stable (moins d'un point d'écart).");
    }
    return reading;
}

QString expectedWordAt(const QString &expected, const QString &wording)
{
    if (!expected.startsWith(wording))
        return {};
    // For expected "deux cents" and wording "deux cent", start is 9, between 't' and 's', so it
    // walks back to 5 and the word read is "cents". For wording "deux", start 4 sits on a space,
    // so no walk back and the next word "cents" is read. An empty wording gives the first word.
    qsizetype start = wording.size();
    if (start > 0 && start < expected.size() && !isSeparator(expected.at(start - 1)) &&
        !isSeparator(expected.at(start)))
        while (start > 0 && !isSeparator(expected.at(start - 1)))
            --start;
    while (start < expected.size() && isSeparator(expected.at(start)))
        ++start;
    qsizetype end = start;
    while (end < expected.size() && !isSeparator(expected.at(end)))
        ++end;
    return expected.mid(start, end - start);
}

QList<MissedBlock> missedBlocks(const QList<JournalEvent> &events)
{
    // What each session's cheque shows so far, rebuilt from its right drops.
    QHash<QString, QString> wording;
    QList<MissedBlock> groups;
    for (const JournalEvent &e : events) {
        if (e.kind == HistoryEventKind::ChequeStart) {
            // A new cheque in a session starts again from an empty wording.
            wording.insert(e.session, QString());
        } else if (e.kind == HistoryEventKind::Drop && e.blockRight.has_value()) {
            // A right drop only advances the wording that later wrong drops are measured against;
            // it is never counted as a mistake. Drops with no right or wrong verdict are skipped.
            if (*e.blockRight) {
                wording.insert(e.session, QString::fromStdString(
                                              WordingAfterRightDrop(e.expected.toStdString(), e.text.toStdString())));
                continue;
            }
            // A session never seen to start reads an empty wording, so its wrong drop is charged
            // to the first word of the amount.
            const QString word = expectedWordAt(e.expected, wording.value(e.session));
            // Linear search: a group is one pair of expected word and dropped block, so the same
            // wrong block on another word makes a separate group.
            auto found = std::find_if(groups.begin(), groups.end(), [&](const MissedBlock &g) {
                return g.expectedWord == word && g.dropped == e.block;
            });
            if (found == groups.end())
                groups << MissedBlock {word, e.block, 1};
            else
                found->count += 1;
        }
    }
    // Most frequent first; ties go by expected word, then dropped block, so equal input always
    // gives the same order.
    std::stable_sort(groups.begin(), groups.end(), [](const MissedBlock &a, const MissedBlock &b) {
        if (a.count != b.count)
            return a.count > b.count;
        if (a.expectedWord != b.expectedWord)
            return a.expectedWord < b.expectedWord;
        return a.dropped < b.dropped;
    });
    return groups;
}

QString frenchMark(const std::optional<double> &mark) { return mark ? frenchNumber(*mark) : QString(); }

QString frenchMoment(const QString &isoMoment)
{
    const QDateTime moment = QDateTime::fromString(isoMoment, Qt::ISODate);
    // An unparsable moment, empty included, is shown as it was stored.
    return moment.isValid() ? moment.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : isoMoment;
}

QByteArray classCsv(const QList<SeriesSummary> &series)
{
    QString out;
    appendLine(out,
               {QStringLiteral("Nom"), QStringLiteral("Prénom"), QStringLiteral("Date"), QStringLiteral("Monnaie"),
                QStringLiteral("Montant maximum"), QStringLiteral("Chèques par série"), QStringLiteral("Chèques faits"),
                QStringLiteral("Erreurs"), QStringLiteral("Note sur 20"), QStringLiteral("Durée")});
    // One record per series after the header; a series without a mark leaves its mark field empty.
    for (const SeriesSummary &s : series)
        appendLine(out, {s.nom, s.prenom, frenchMoment(s.started), s.currency, frenchNumber(s.maxAmount),
                         QString::number(s.chequesPerSeries), QString::number(s.cheques), QString::number(s.errors),
                         frenchMark(s.mark), s.duration});
    return out.toUtf8();
}

QByteArray pupilCsv(const QList<JournalEvent> &events)
{
    QString out;
    appendLine(out, {QStringLiteral("Nom"), QStringLiteral("Prénom"), QStringLiteral("Date"), QStringLiteral("Série"),
                     QStringLiteral("Évènement"), QStringLiteral("Durée"), QStringLiteral("Montant"),
                     QStringLiteral("Bloc posé"), QStringLiteral("Note sur 20"), ErrorColumnTitle()});
    // Series 0 or below and a missing amount give empty fields; the last field is "oui" for rows
    // flagged as not normal.
    for (const JournalEvent &e : events)
        appendLine(out, {e.nom, e.prenom, frenchMoment(e.moment), e.series > 0 ? QString::number(e.series) : QString(),
                         e.text, e.duration, e.amount ? QString::number(*e.amount) : QString(), e.block,
                         frenchMark(e.mark), e.normal ? QStringLiteral("non") : QStringLiteral("oui")});
    return out.toUtf8();
}
