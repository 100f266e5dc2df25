// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "window_placement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <limits>

namespace {
// An invalid rectangle, such as the intersection of two that do not meet, counts 0, so a screen
// that misses the window scores nothing.
qint64 area(const QRect &r) { return r.isValid() ? qint64(r.width()) * r.height() : 0; }

// Squared gap between two rectangles; 0 when they touch or overlap.
qint64 gap(const QRect &a, const QRect &b)
{
    // QRect::right() is left + width - 1, hence the - 1: a at x 0 width 100 has right 99, and b at
    // x 110 gives dx 10; rectangles side by side give 0. Squaring keeps the order without a square
    // root.
    const qint64 dx = std::max({0, b.left() - a.right() - 1, a.left() - b.right() - 1});
    const qint64 dy = std::max({0, b.top() - a.bottom() - 1, a.top() - b.bottom() - 1});
    return dx * dx + dy * dy;
}

int clampInto(int start, int length, int areaStart, int areaLength)
{
    // Too large for the area: pinned to its start so the top-left corner stays on it.
    if (length >= areaLength)
        return areaStart;
    // Example: area at x 0 of width 1920 and a window of width 800 at x 1500: 1500 is clamped to
    // 1120, so its right edge lands on 1919.
    return std::clamp(start, areaStart, areaStart + areaLength - length);
}
}  // namespace

QRect keepOnScreen(const QRect &wanted, const QList<QRect> &screens)
{
    if (screens.isEmpty())
        return wanted;
    const QRect *best = nullptr;
    qint64 bestArea = 0;
    for (const QRect &screen : screens) {
        // The strict comparison keeps the first of screens that share equally.
        const qint64 shared = area(screen.intersected(wanted));
        if (shared > bestArea) {
            bestArea = shared;
            best = &screen;
        }
    }
    if (best == nullptr) {
        // On no screen at all: the nearest one.
        best = &screens.first();
        qint64 bestGap = std::numeric_limits<qint64>::max();
        for (const QRect &screen : screens) {
            const qint64 g = gap(screen, wanted);
            if (g < bestGap) {
                bestGap = g;
                best = &screen;
            }
        }
    }
    // Only moved, never resized.
    QRect placed = wanted;
    placed.moveTo(clampInto(wanted.x(), wanted.width(), best->x(), best->width()),
                  clampInto(wanted.y(), wanted.height(), best->y(), best->height()));
    return placed;
}

QList<QRect> screenAreas()
{
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas << screen->availableGeometry();
    return areas;
}

void placeWindowOnScreen(QWidget *window, QPoint topLeft)
{
    const QRect wanted(topLeft, window->frameGeometry().size());
    window->move(keepOnScreen(wanted, screenAreas()).topLeft());
}

void centreOnPrimaryScreen(QWidget *window)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect whole = screen->geometry();
    const QSize size = window->frameGeometry().size();
    // Centred on the whole screen, then kept within the usable areas of all screens; the integer
    // halves round toward zero.
    placeWindowOnScreen(window, whole.topLeft() +
                                    QPoint((whole.width() - size.width()) / 2, (whole.height() - size.height()) / 2));
}

void fitWithinScreen(QWidget *window)
{
    const QScreen *screen = window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
    // Equal minimum and maximum sizes mean a fixed window, left untouched.
    if (screen == nullptr || window->minimumSize() == window->maximumSize())
        return;
    const QRect area = screen->availableGeometry();
    // The frame's own size, or a title bar's worth before the window has one.
    QSize frame = window->frameGeometry().size() - window->size();
    // Before the window is shown its frame geometry equals its geometry, giving 0 by 0, so 8 by 38
    // is assumed.
    if (!window->isVisible() || frame.isEmpty())
        frame = frame.expandedTo(QSize(8, 38));
    // The room never goes below the minimum size, so the resize cannot shrink the window under it.
    const QSize room = (area.size() - frame).expandedTo(window->minimumSize());
    if (window->width() <= room.width() && window->height() <= room.height())
        return;
    window->resize(window->size().boundedTo(room));
    // Rebuilt from the frame's corner with the new size plus the frame, so keepOnScreen works on
    // the outer frame.
    const QRect wanted(window->frameGeometry().topLeft(), window->size() + frame);
    if (!area.contains(wanted))
        window->move(keepOnScreen(wanted, {area}).topLeft());
}

bool anotherWindowStaysOnTop(const QWidget *except)
{
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [except](const QWidget *w) {
        return w != except && w->isVisible() && !w->isMinimized() &&
               w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    });
}

void comeAboveStayOnTopWindows(QWidget *window)
{
    const bool wanted = anotherWindowStaysOnTop(window);
    // Nothing to do when the flag already matches, so no hiding and showing again.
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == wanted)
        return;
    // Changing the flags hides a window and forgets where it was placed.
    const bool wasVisible = window->isVisible();
    // WA_Moved is set only once the window has been placed explicitly; otherwise the window system
    // chooses its place again.
    const bool placed = window->testAttribute(Qt::WA_Moved);
    const QPoint where = window->pos();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, wanted);
    if (placed)
        window->move(where);
    if (wasVisible)
        window->show();
}
