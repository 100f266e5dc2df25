// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// Work that may take seconds (a slow digest, a server that does not answer)
// runs beside the windows, so that they keep drawing and taking clicks.
#pragma once

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

// Runs `work` on the application's thread pool and hands its result to `then`
// on the window thread; nothing is handed over once `receiver` is gone.
// `work` must only use what it was given: no widget, no settings store.
template<typename Work, typename Then>
void inBackground(QObject *receiver, Work work, Then then)
{
    QPointer<QObject> guard(receiver);
    QThreadPool::globalInstance()->start([guard, work, then] {
        auto result = work();
        // Posted to the application object, which lives on the window thread:
        // the guard is only read there, where the receiver can be deleted.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, result, then] {
                if (guard)
                    then(result);
            },
            Qt::QueuedConnection);
    });
}
