// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// The one routine that draws the program's SVG pictures: the build uses it to
// make the copies shipped for pixel ratios 1 and 2, the program to draw any
// other, so that both give the same pixels.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

enum class SvgBackground {
    White,  // an opaque picture, drawn as it always was (the cheque)
    Transparent,  // a picture laid over another, antialiased (the logo)
};

// `svgFile` (a path or a ":/" resource) drawn at `size` in device-independent
// pixels, `ratio` device pixels each. A null image when the file is no SVG.
QImage renderSvg(const QString &svgFile, QSize size, qreal ratio, SvgBackground background);
