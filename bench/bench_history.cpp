// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// How long the progress history takes to grow: a long session must never make
// a drop wait. Run with QT_QPA_PLATFORM=offscreen.
#include "frm_progression.h"
#include "history_csv.h"
#include "test_support.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <functional>

namespace {

// Rows added per measurement, and the divisor of the per-row figure.
constexpr int RowCount = 100'000;

// A steady clock, so changes to the wall clock during a run cannot skew the figure.
double millisecondsOf(const std::function<void()> &work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void report(const char *what, double ms)
{
    // Per-row cost in microseconds is ms × 1000 / RowCount. For example, 250 ms gives 2.50 us/row.
    std::printf("%-52s %9.1f ms  (%.2f us/row)\n", what, ms, ms * 1000.0 / RowCount);
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    isolateSettings();
    const QString event = QStringLiteral("quatre cent quatre-vingt-dix-sept mille trois cent");

    {
        HistoryModel model;
        // The model alone, with no window or view attached, so only the append cost is measured.
        report("HistoryModel::append, no view", millisecondsOf([&] {
                   for (int i = 0; i < RowCount; ++i)
                       model.append({QString::number(i + 2), QStringLiteral("09/12/2026 10:58:30"), event,
                                     QStringLiteral("00:00:03"), i % 3 != 0, false, HistoryEventKind::Other,
                                     QDateTime()});
               }));
    }

    {
        // What the clock alone costs per row: with TZ unset, glibc checks /etc/localtime
        // on every local-time conversion, and that dominates the rows below.
        FakeClock clock;
        QDateTime previous = clock.now();
        qint64 sum = 0;
        report("Clock: advance and measure, no window", millisecondsOf([&] {
                   for (int i = 0; i < RowCount; ++i) {
                       clock.advance(1);
                       sum += previous.msecsTo(clock.now());
                       previous = clock.now();
                   }
               }));
        std::printf("%-52s %s\n", "TZ",
                    qEnvironmentVariableIsSet("TZ") ? qPrintable(qEnvironmentVariable("TZ")) : "(unset)");
        // The sum is read so the loop's work counts as used. A negative total ends the run with 1.
        if (sum < 0)
            return 1;
    }

    // The same timing runs twice, first with the window never shown, then shown, so the cost of a
    // visible view can be read off.
    for (const bool shown : {false, true}) {
        TestServices ts;
        ExerciseState state;
        FrmProgression window(state, ts.services);
        if (shown) {
            // The window's menu action runs and pending events are handled before timing, so the
            // first display is not counted.
            window.mnuProgression_Click();
            QApplication::processEvents();
        }
        const double ms = millisecondsOf([&] {
            for (int i = 0; i < RowCount; ++i) {
                // The clock moves before each row as in the clock-only pass above, whose figure
                // shows how much of this one the clock accounts for.
                ts.clock.advance(1);
                window.AjoutProgress(event, i % 3 != 0);
            }
            // Events left by the appends are handled inside the timed work, so the updates they
            // cause are counted.
            QApplication::processEvents();
        });
        report(shown ? "FrmProgression::AjoutProgress, window shown" : "FrmProgression::AjoutProgress, window hidden",
               ms);

        if (shown) {
            report("Repaint of the full window", millisecondsOf([&] { window.grab(); }));
            QByteArray csv;
            report("HistoryCsv",
                   millisecondsOf([&] { csv = HistoryCsv(HistoryModel::headerTexts(), window.model().rows()); }));
            std::printf("%-52s %9.1f MiB\n", "CSV size", csv.size() / 1048576.0);
            report("Vider_Click", millisecondsOf([&] { window.Vider_Click(); }));
        }
        // Each pass's window is closed before the next pass builds its own.
        window.closeForUnload();
    }
    return 0;
}
