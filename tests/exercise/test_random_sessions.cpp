// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// Thousands of random events through the real main window — drops, timer
// ticks, new cheques, "Fin", the parameters and pupil dialogs, clearing the
// history — each checked against a small model of what it must do. A failure
// prints the seed and the shortest list of events found that still fails.
//
// PECUNETTE_RANDOM_SEED picks the first seed (fixed by default, so that CI
// always plays the same sessions); PECUNETTE_RANDOM_EVENTS the events per session.
#include "session_driver.h"

#include <QElapsedTimer>

#include <optional>

namespace {

constexpr quint32 DefaultSeed = 20261209;
#ifdef __SANITIZE_ADDRESS__
constexpr int DefaultEvents = 600;  // the sanitized build plays each event several times slower
#else
constexpr int DefaultEvents = 2000;
#endif
constexpr int Sessions = 4;

using namespace RandomDriver;

struct Failure {
    int at;  // index of the event after which the check failed
    QString fault;
};

std::optional<Failure> replay(quint32 seed, const QList<Event> &events, const ExtraCheck &extra)
{
    Session session(seed);
    for (int i = 0; i < events.size(); ++i) {
        const QString fault = session.play(events[i], extra);
        if (!fault.isEmpty())
            return Failure {i, fault};
    }
    return std::nullopt;
}

// The shortest list found that still fails: cut after the failure, then drop
// ever smaller slices as long as the failure stays.
QList<Event> shrink(quint32 seed, QList<Event> events, const ExtraCheck &extra, QString &fault)
{
    QElapsedTimer spent;
    spent.start();
    auto fails = [&](const QList<Event> &candidate) {
        const std::optional<Failure> failure = replay(seed, candidate, extra);
        if (failure) {
            events = candidate.first(failure->at + 1);
            fault = failure->fault;
        }
        return failure.has_value();
    };
    fails(events);
    for (qsizetype slice = events.size() / 2; slice >= 1 && spent.elapsed() < 120'000;) {
        bool removed = false;
        for (qsizetype from = 0; from < events.size() && spent.elapsed() < 120'000;) {
            QList<Event> candidate = events;
            candidate.remove(from, std::min(slice, events.size() - from));
            if (fails(candidate))
                removed = true;
            else
                from += slice;
        }
        if (!removed)
            slice /= 2;
        else
            slice = std::min(slice, events.size() / 2);
    }
    return events;
}

quint32 firstSeed()
{
    bool ok = false;
    const quint32 seed = qEnvironmentVariable("PECUNETTE_RANDOM_SEED").toUInt(&ok);
    return ok ? seed : DefaultSeed;
}

int eventsPerSession()
{
    bool ok = false;
    const int events = qEnvironmentVariableIntValue("PECUNETTE_RANDOM_EVENTS", &ok);
    return ok && events > 0 ? events : DefaultEvents;
}

// Plays a random session; on a failure, the shrunk list of events and the fault.
std::optional<QString> randomSession(quint32 seed, int count, const ExtraCheck &extra = {},
                                     Session::Seen *seen = nullptr)
{
    QList<Event> events;
    {
        Session session(seed);
        for (int i = 0; i < count; ++i) {
            events.append(session.next());
            QString fault = session.play(events.last(), extra);
            if (fault.isEmpty())
                continue;
            const QList<Event> shortest = shrink(seed, events, extra, fault);
            QString report = QStringLiteral("seed %1, after %2 events: %3\nshortest list found (%4 events):")
                                 .arg(seed)
                                 .arg(events.size())
                                 .arg(fault)
                                 .arg(shortest.size());
            for (const Event &e : shortest)
                report += QStringLiteral("\n  ") + describe(e);
            return report;
        }
        if (seen)
            *seen = session.seen;
    }
    return std::nullopt;
}

QtMessageHandler qtTestHandler = nullptr;

// The offscreen platform says so at each dialog shown: thousands of lines that tell nothing.
void quietRaise(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message != QStringLiteral("This plugin does not support raise()"))
        qtTestHandler(type, context, message);
}

}  // namespace

class TestRandomSessions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        isolateSettings();
        qtTestHandler = qInstallMessageHandler(quietRaise);
    }

    void randomSessions()
    {
        const quint32 seed = firstSeed();
        const int count = eventsPerSession();
        for (quint32 s = seed; s < seed + Sessions; ++s) {
            Session::Seen seen;
            const std::optional<QString> failure = randomSession(s, count, {}, &seen);
            if (failure)
                QFAIL(qPrintable(*failure));
            qInfo("seed %u: %d events, %d cheques completed, %d series marked, %d hints, %d rules named, %d pupils", s,
                  count, seen.cheques, seen.series, seen.hints, seen.rules, seen.pupils);
        }
    }

    // The shrinking itself: a made-up fault (two red rows in the history)
    // must come back as a handful of events, not as the whole session.
    void failuresShrinkToAFewEvents()
    {
        const ExtraCheck twoRedRows = [](MainWindow &w) {
            int red = 0;
            for (const HistoryRow &row : w.history().model().rows())
                red += row.normal ? 0 : 1;
            return red >= 2 ? QStringLiteral("two red rows") : QString();
        };
        const std::optional<QString> failure = randomSession(firstSeed(), 400, twoRedRows);
        QVERIFY(failure.has_value());
        QVERIFY2(failure->contains(QStringLiteral("two red rows")), qPrintable(*failure));
        const QStringList lines = failure->split(QLatin1Char('\n'));
        // A new cheque and two wrong drops, or a hint (four ticks) and one wrong drop.
        QVERIFY2(lines.size() - 2 <= 6, qPrintable(*failure));
    }
};

QTEST_MAIN(TestRandomSessions)
#include "test_random_sessions.moc"
