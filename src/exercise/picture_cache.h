// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// The pictures of the windows as pixmaps, each made once per run for a size
// and a pixel ratio: read from the copy the build rendered for ratios 1 and 2
// (":/pecunette/rendu/<name>-<w>x<h>@<ratio>.png"), drawn from its SVG at any
// other ratio, so that it is sharp at every scale. Drawing the cheque and the
// logo from SVG was a third of the time to the first frame.
#pragma once

#include "svg_render.h"

#include <QIcon>
#include <QPixmap>

QPixmap svgPixmap(const QString &svgResource, QSize size, qreal ratio, SvgBackground background);
// The name of the copy rendered at build time for this picture, size and ratio.
QString prerenderedName(const QString &svgResource, QSize size, int ratio);
// The program's icon for its windows, from the sizes rendered at build time.
QIcon programIcon();
