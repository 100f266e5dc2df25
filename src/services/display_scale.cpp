// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "display_scale.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {
constexpr double UsualDesktopPoints = 11.0;
constexpr double BaseDpi = 96.0;
constexpr double Smallest = 0.5;
}  // namespace

double desktopTextZoom(const QFont &desktopFont, double logicalDpi)
{
    double points = desktopFont.pointSizeF();
    if (points <= 0)  // a font given in pixels
        points = desktopFont.pixelSize() * 72.0 / std::max(logicalDpi, 1.0);
    const double zoom = points * logicalDpi / (UsualDesktopPoints * BaseDpi);
    return std::isfinite(zoom) ? std::clamp(zoom, 1.0, 4.0) : 1.0;
}

double fittingScale(double wanted, QSize availableAtOne)
{
    if (!std::isfinite(wanted) || wanted <= 0)
        wanted = 1.0;
    if (availableAtOne.isEmpty())
        return wanted;
    const double room = std::min(double(availableAtOne.width()) / LargestFixedWindow.width(),
                                 double(availableAtOne.height()) / LargestFixedWindow.height());
    // Whole steps of 5 %, rounded down so the window fits; a hair of room for
    // the rounding of the window's own pixels.
    const double fits = std::floor(room * 20.0 + 1e-9) / 20.0;
    return std::max(Smallest, std::min(wanted, fits));
}

QSize primaryScreenAtOne()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return {};
    // Qt's own scale (QT_SCALE_FACTOR) shrinks the screen the windows see.
    bool ok = false;
    double scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    if (!ok || !std::isfinite(scale) || scale <= 0)
        scale = 1.0;
    const QSize area = screen->availableGeometry().size();
    return {qRound(area.width() * scale), qRound(area.height() * scale)};
}

QString percent(double factor)
{
    // A space that does not break: "145" and "%" stay on one line.
    return QStringLiteral("%1\u00a0%").arg(qRound(factor * 100));
}
