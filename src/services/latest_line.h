// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// How the helpers (the sound cues, reading aloud) take their orders: one line
// at a time on standard input. Header only, so that a helper includes it
// without linking any of the program's libraries.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <functional>
#include <unistd.h>

// Calls `onLine` with the last whole line of each read of standard input, as
// the event loop finds it readable: lines that came while the helper was busy
// playing or speaking are stale. Quits the application when the input ends
// (the program has gone). `notifier` must outlive the event loop.
inline void takeLatestLines(QSocketNotifier &notifier, std::function<void(const QByteArray &)> onLine)
{
    QObject::connect(&notifier, &QSocketNotifier::activated, QCoreApplication::instance(),
                     [&notifier, onLine = std::move(onLine), input = QByteArray()]() mutable {
                         char buffer[4096];
                         const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
                         if (count < 0 && errno == EINTR)
                             return;
                         if (count <= 0) {
                             notifier.setEnabled(false);
                             QCoreApplication::quit();
                             return;
                         }
                         input.append(buffer, count);
                         const qsizetype end = input.lastIndexOf('\n');
                         if (end < 0)
                             return;
                         const qsizetype start = end == 0 ? 0 : input.lastIndexOf('\n', end - 1) + 1;
                         const QByteArray line = input.mid(start, end - start);
                         input.remove(0, end + 1);
                         onLine(line);
                     });
}
