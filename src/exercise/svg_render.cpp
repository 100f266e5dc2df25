// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "svg_render.h"

#include <QPainter>
#include <QSvgRenderer>

QImage renderSvg(const QString &svgFile, QSize size, qreal ratio, SvgBackground background)
{
    QSvgRenderer svg(svgFile);
    // An unreadable file, an empty size or a ratio of zero or less gives a null image, which
    // `svgPixmap` then keeps as it is.
    if (!svg.isValid() || size.isEmpty() || ratio <= 0)
        return {};
    const bool opaque = background == SvgBackground::White;
    // The buffer is in device pixels, rounded: 100×40 at ratio 1.5 gives 150×60. The opaque
    // picture needs no alpha.
    QImage image((QSizeF(size) * ratio).toSize(), opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(opaque ? Qt::white : Qt::transparent);
    QPainter painter(&image);
    if (!opaque)
        painter.setRenderHint(QPainter::Antialiasing);
    // The target is in device-independent pixels; the image's pixel ratio scales the painter to
    // fill every device pixel.
    svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}
