// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "first_frame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>
#include <vector>

namespace {

long statusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toLong();
    return -1;
}

class FirstFrameProbe final : public QObject {
public:
    explicit FirstFrameProbe(int idleMs)
        : m_idleMs(idleMs)
    { }

    // Work deferred past the first frame comes after the probe has read it,
    // whichever zero timer was set first.
    bool holdsBack(const std::function<void()> &work)
    {
        if (m_reported)
            return false;
        m_heldBack.push_back(work);
        return true;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The first paint of any widget starts the painting of the window;
        // a zero timer set now fires once the whole frame is painted and
        // flushed to the platform, in the same turn of the event loop.
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, this, [this] { firstFrameShown(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void firstFrameShown()
    {
        timespec now {};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("first-frame %lld %ld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                    statusKiB("VmHWM:"));
        std::fflush(stdout);
        m_reported = true;
        for (const auto &work : std::exchange(m_heldBack, {}))
            QTimer::singleShot(0, this, work);
        QTimer::singleShot(m_idleMs, this, [] {
            std::printf("idle %ld\n", statusKiB("VmRSS:"));
            std::fflush(stdout);
            // Nothing of a measured run is worth keeping: no clean-up to time.
            std::_Exit(0);
        });
    }

    int m_idleMs;
    bool m_seen = false;
    bool m_reported = false;
    std::vector<std::function<void()>> m_heldBack;
};

FirstFrameProbe *probe = nullptr;

// Waits for the first paint of a window's widgets, then runs its work once.
class FirstFrameWaiter final : public QObject {
public:
    FirstFrameWaiter(QWidget *window, std::function<void()> work)
        : QObject(window)
        , m_window(window)
        , m_work(std::move(work))
    { }

    void runSoon()
    {
        if (m_done)
            return;
        m_done = true;
        QCoreApplication::instance()->removeEventFilter(this);
        // After the paint, the same turn of the event loop flushes the frame:
        // the work comes in the next one.
        QTimer::singleShot(0, this, [this] {
            const QPointer<FirstFrameWaiter> self(this);
            auto work = [self] {
                if (!self)
                    return;
                self->m_work();
                self->deleteLater();
            };
            if (!probe || !probe->holdsBack(work))
                work();
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->window() == m_window)
            runSoon();
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_window;
    std::function<void()> m_work;
    bool m_done = false;
};

}  // namespace

void afterFirstFrame(QWidget *window, std::function<void()> work, int latestMs)
{
    auto *waiter = new FirstFrameWaiter(window, std::move(work));
    QCoreApplication::instance()->installEventFilter(waiter);
    QTimer::singleShot(latestMs, waiter, [waiter] { waiter->runSoon(); });
}

void reportFirstFrameIfAsked()
{
    bool valid = false;
    const int idleMs = qEnvironmentVariableIntValue("PECUNETTE_FIRST_FRAME", &valid);
    if (!valid || idleMs < 0)
        return;
    probe = new FirstFrameProbe(idleMs);
    probe->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(probe);
}
