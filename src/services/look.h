// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// How readable the program's texts are: the colours of the texts it draws on
// its pictures, the palette of its windows, and the high-contrast look.
#pragma once

#include <QColor>
#include <QPalette>

class SettingsStore;

// WCAG 2.1: the relative luminance of a colour (0 black, 1 white), and the
// contrast of two colours, from 1:1 up to 21:1.
double relativeLuminance(const QColor &colour);
double contrastRatio(const QColor &a, const QColor &b);

// Every text of the default look reaches this against what is behind it,
// and of the high-contrast look the second one.
constexpr double NormalContrast = 4.5;
constexpr double HighContrast = 7.0;

// `text` moved towards black (on a light background) or white (on a dark
// one) just enough to reach `ratio` against `background`; unchanged when it
// does already.
QColor withContrast(const QColor &text, const QColor &background, double ratio);

// A desktop is taken to be in high contrast when its windows and its text
// fields are plain black or plain white (every channel within 5 of 0 or 255)
// and their texts reach 7:1 on them. Ordinary light themes tint their windows
// (#efefef, #f6f5f4...) and dark ones are greys, so neither counts, while the
// high-contrast themes of GNOME, KDE and Windows do.
bool isHighContrastPalette(const QPalette &palette);

// "Contraste élevé" as stored: "1" on; anything else, missing or corrupt, off.
bool storedHighContrast(const SettingsStore &settings);

// The colours of the texts the main window draws on its picture.
struct TextColours {
    QColor message;  // the clerk's bubble
    QColor start;  // "Clique sur le bouton Nouveau..."
    QColor instruction;  // the instruction at the left and the end-of-cheque line
    QColor block;  // a word block's word, on its yellow
    QColor blockGreyed;  // a word not yet asked for
    QColor blockHint;  // the word the hint shows
    QColor blockBackground;
    QColor amount;  // the amount in figures and the pupil's wording
    QColor printed;  // payee, town and date
    QColor focusFrame;
    int focusFrameWidth = 2;
    bool focusFrameSolid = false;
};

// The look in use: set once at start-up and again when the teacher changes
// the setting. The windows that draw their own texts read it when the
// application's palette changes.
bool highContrastLook();
const TextColours &textColours();

// Applies the look: the desktop's palette (with its dimmed texts made
// readable) or the high-contrast one, and the colours above. The high-contrast
// look is taken when `wanted` or when the desktop's palette is itself a
// high-contrast one.
void applyLook(bool wanted);

// True when the desktop asks for high contrast by itself, whatever the setting.
bool desktopIsHighContrast();
