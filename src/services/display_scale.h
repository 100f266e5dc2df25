// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// The size the windows are drawn at: "Taille de l'affichage", grown with the
// desktop's text and lowered until the windows fit the screen.
#pragma once

#include <QFont>
#include <QSize>
#include <QString>

// The outer size of the largest window that cannot be shrunk, at 100 %: the
// main window with its menus, status bar, title bar and frame.
constexpr QSize LargestFixedWindow(640, 520);

// How much larger than usual the desktop writes its texts: its font's size
// against 11 points at 96 dots per inch (the largest of the usual desktop
// defaults), never below 1. The program's own fonts are fixed in points, so
// this is the one way a larger desktop font reaches them.
double desktopTextZoom(const QFont &desktopFont, double logicalDpi);

// The largest scale up to `wanted`, in steps of 5 %, at which a window of
// `LargestFixedWindow` fits in `availableAtOne` (the screen's usable area
// measured at scale 1); never below 50 %.
double fittingScale(double wanted, QSize availableAtOne);

// The primary screen's usable area measured at scale 1, whatever scale the
// program runs at; empty without a screen.
QSize primaryScreenAtOne();

// "150 %", its space a no-break one.
QString percent(double factor);
