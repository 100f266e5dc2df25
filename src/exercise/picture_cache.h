// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// The pictures of the windows as pixmaps, each made once per run for a size
// and a pixel ratio: the copy the build rendered for ratios 1 and 2
// (":/pecunette/rendu/<name>-<w>x<h>@<ratio>.pixels"), drawn from its SVG at
// any other ratio, so that it is sharp at every scale. Drawing the cheque and
// the logo from SVG was a third of the time to the first frame, and decoding
// them from PNG still a sixth: the copies are raw pixels, stored uncompressed
// in the program, which the window paints from where they lie.
#pragma once

#include "svg_render.h"

#include <QIcon>
#include <QPixmap>

QPixmap svgPixmap(const QString &svgResource, QSize size, qreal ratio, SvgBackground background);
// The name of the copy rendered at build time for this picture, size and ratio.
QString prerenderedName(const QString &svgResource, QSize size, int ratio);
// That copy, pointing into the program's own bytes; null when the build made
// none for that size and ratio.
QImage shippedPicture(const QString &svgResource, QSize size, int ratio);
// An image's pixels as the build ships them: a 16-byte header ("PCNP", width,
// height, QImage format, in the machine's byte order) and its rows, 32 bits a
// pixel. Null for an image of another depth.
QByteArray rawPicture(const QImage &image);
// The picture of `rawPicture` at `data`, pointing into it (no copy): `data`
// must outlive it. Null unless it holds a whole picture of `size` device pixels.
QImage pictureFromRaw(const uchar *data, qint64 length, QSize size);
// The program's icon for its windows, from the sizes rendered at build time.
QIcon programIcon();
