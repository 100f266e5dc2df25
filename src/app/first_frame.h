// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// The start-up benchmark's probe, shared with its bare Qt yardstick so that
// both programs are timed the same way.
#pragma once

#include <functional>

class QWidget;

// Runs `work` once, as soon as the first frame of `window` has been painted and
// handed to the platform: start-up work the first frame does not show waits
// for it. If the window is never painted (started minimised, on a hidden
// desktop), `work` runs after `latestMs` all the same.
void afterFirstFrame(QWidget *window, std::function<void()> work, int latestMs = 1000);

// PECUNETTE_FIRST_FRAME=N: once the first frame of a window has been painted
// and handed to the platform, prints "first-frame <CLOCK_MONOTONIC ns> <VmHWM
// KiB>"; N milliseconds of event loop later, "idle <VmRSS KiB>", and the
// process ends at once (status 0). Does nothing without the variable. Call it
// after the QApplication is made.
void reportFirstFrameIfAsked();
