// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "first_frame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>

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
        QTimer::singleShot(m_idleMs, this, [] {
            std::printf("idle %ld\n", statusKiB("VmRSS:"));
            std::fflush(stdout);
            // Nothing of a measured run is worth keeping: no clean-up to time.
            std::_Exit(0);
        });
    }

    int m_idleMs;
    bool m_seen = false;
};

}  // namespace

void reportFirstFrameIfAsked()
{
    bool valid = false;
    const int idleMs = qEnvironmentVariableIntValue("PECUNETTE_FIRST_FRAME", &valid);
    if (!valid || idleMs < 0)
        return;
    auto *probe = new FirstFrameProbe(idleMs);
    probe->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(probe);
}
