// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "look.h"

#include "settings_keys.h"
#include "settings_store.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {
double channel(int value)
{
    // The look asks for thousands of levels as it is set up, at every start:
    // each of the 256 is worked out once.
    static const std::array<double, 256> linear = [] {
        std::array<double, 256> table {};
        for (size_t level = 0; level < table.size(); ++level) {
            const double c = double(level) / 255.0;
            table[level] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return table;
    }();
    return linear[size_t(std::clamp(value, 0, 255))];
}

bool plain(const QColor &c)
{
    auto near = [](int v, int target) { return std::abs(v - target) <= 5; };
    return (near(c.red(), 0) && near(c.green(), 0) && near(c.blue(), 0)) ||
           (near(c.red(), 255) && near(c.green(), 255) && near(c.blue(), 255));
}

// The desktop's own palette, kept from before the program changed it.
const QPalette &desktopPalette()
{
    static const QPalette kept = QApplication::palette();
    return kept;
}

// The colours of the design where they are readable, darkened where they were
// not: the orange instruction (2.2:1 on the wall), the grey of the words not
// yet asked for (3.7:1 on the yellow blocks, and less for the thin stroke of
// the hyphen's block) and the printed lines' lilac (3.0:1 on the cheque).
const TextColours NormalColours {
    .message = QColor(128, 0, 0),
    .start = QColor(0, 0, 0),
    .instruction = QColor(166, 72, 0),
    .block = QColor(0, 0, 0),
    .blockGreyed = QColor(80, 80, 80),
    .blockHint = QColor(0, 0, 255),
    .blockBackground = QColor(255, 255, 128),
    .amount = QColor(0, 0, 192),
    .printed = QColor(72, 72, 200),
    .focusFrame = QColor(0, 0, 160),
    .focusFrameWidth = 2,
    .focusFrameSolid = false,
};

// 7:1 and more on the wall, the paper and the blocks; the hint stays blue.
const TextColours HighColours {
    .message = QColor(110, 0, 0),
    .start = QColor(0, 0, 0),
    .instruction = QColor(112, 40, 0),
    .block = QColor(0, 0, 0),
    .blockGreyed = QColor(40, 40, 40),
    .blockHint = QColor(0, 0, 200),
    .blockBackground = QColor(255, 255, 128),
    .amount = QColor(0, 0, 150),
    .printed = QColor(40, 40, 140),
    .focusFrame = QColor(0, 0, 0),
    .focusFrameWidth = 3,
    .focusFrameSolid = true,
};

bool g_high = false;

void readableDimmedTexts(QPalette &p, double ratio)
{
    const std::pair<QPalette::ColorRole, QPalette::ColorRole> pairs[] = {{QPalette::WindowText, QPalette::Window},
                                                                         {QPalette::Text, QPalette::Base},
                                                                         {QPalette::ButtonText, QPalette::Button},
                                                                         {QPalette::PlaceholderText, QPalette::Base}};
    // Group boxes draw their panel a shade darker than the window: the texts
    // are made to reach the ratio against a background 4 % darker.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (const auto &[text, background] : pairs)
            p.setColor(group, text, withContrast(p.color(group, text), p.color(group, background).darker(104), ratio));
        // A selection keeps its text white (or black): its colour is the one darkened.
        p.setColor(group, QPalette::Highlight,
                   withContrast(p.color(group, QPalette::Highlight), p.color(group, QPalette::HighlightedText), ratio));
    }
}

QPalette highContrastPalette()
{
    // On a dark desktop, white on black; otherwise black on white.
    const bool dark = relativeLuminance(desktopPalette().color(QPalette::Window)) < 0.18;
    const QColor back = dark ? QColor(0, 0, 0) : QColor(255, 255, 255);
    const QColor ink = dark ? QColor(255, 255, 255) : QColor(0, 0, 0);
    const QColor dimmed = dark ? QColor(180, 180, 180) : QColor(80, 80, 80);
    QPalette p(ink, back, ink, ink, ink, ink, ink, back, back);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Highlight, dark ? QColor(255, 255, 0) : QColor(0, 0, 140));
        p.setColor(group, QPalette::HighlightedText, dark ? QColor(0, 0, 0) : QColor(255, 255, 255));
        p.setColor(group, QPalette::AlternateBase, back);
        p.setColor(group, QPalette::ToolTipBase, back);
        p.setColor(group, QPalette::ToolTipText, ink);
        p.setColor(group, QPalette::Link, dark ? QColor(140, 200, 255) : QColor(0, 0, 170));
        p.setColor(group, QPalette::LinkVisited, dark ? QColor(220, 160, 255) : QColor(90, 0, 130));
        p.setColor(group, QPalette::PlaceholderText, dimmed);
        p.setColor(group, QPalette::BrightText, dark ? QColor(255, 255, 0) : QColor(140, 0, 0));
    }
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, dimmed);
    return p;
}
}  // namespace

double relativeLuminance(const QColor &colour)
{
    const QColor c = colour.toRgb();
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor withContrast(const QColor &text, const QColor &background, double ratio)
{
    if (contrastRatio(text, background) >= ratio)
        return text;
    // Towards whichever end gives the background more contrast.
    const QColor end = contrastRatio(Qt::black, background) >= contrastRatio(Qt::white, background) ? QColor(Qt::black)
                                                                                                    : QColor(Qt::white);
    const QColor from = text.toRgb();
    for (int step = 1; step <= 100; ++step) {
        const double t = step / 100.0;
        const QColor mixed(qRound(from.red() + (end.red() - from.red()) * t),
                           qRound(from.green() + (end.green() - from.green()) * t),
                           qRound(from.blue() + (end.blue() - from.blue()) * t));
        if (contrastRatio(mixed, background) >= ratio)
            return mixed;
    }
    return end;
}

bool isHighContrastPalette(const QPalette &palette)
{
    const QColor window = palette.color(QPalette::Active, QPalette::Window);
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    return plain(window) && plain(base) &&
           contrastRatio(palette.color(QPalette::Active, QPalette::WindowText), window) >= HighContrast &&
           contrastRatio(palette.color(QPalette::Active, QPalette::Text), base) >= HighContrast;
}

bool storedHighContrast(const SettingsStore &settings) { return readIndex(settings, Keys::ContrasteEleve, 2, 0) == 1; }

bool highContrastLook() { return g_high; }

const TextColours &textColours() { return g_high ? HighColours : NormalColours; }

bool desktopIsHighContrast() { return isHighContrastPalette(desktopPalette()); }

void applyLook(bool wanted)
{
    g_high = wanted || desktopIsHighContrast();
    QPalette p = g_high ? highContrastPalette() : desktopPalette();
    readableDimmedTexts(p, g_high ? HighContrast : NormalContrast);
    // Set even when unchanged: the windows that draw their own texts read the
    // new colours on the palette's change event.
    QApplication::setPalette(p);
    // Qt passes the change on to the windows' children, not always to the
    // windows themselves: each one hears of it.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        QEvent changed(QEvent::ApplicationPaletteChange);
        QCoreApplication::sendEvent(window, &changed);
    }
}
