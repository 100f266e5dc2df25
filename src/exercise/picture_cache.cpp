// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "picture_cache.h"

#include <QFileInfo>
#include <QHashFunctions>
#include <QResource>

#include <cstring>
#include <tuple>
#include <unordered_map>

namespace {

using Key = std::tuple<QString, int, int, qreal, int>;

constexpr char RawMagic[4] = {'P', 'C', 'N', 'P'};
constexpr int RawHeader = 16;

struct KeyHash {
    size_t operator()(const Key &key) const
    {
        return qHashMulti(0, std::get<0>(key), std::get<1>(key), std::get<2>(key), std::get<3>(key), std::get<4>(key));
    }
};

}  // namespace

QString prerenderedName(const QString &svgResource, QSize size, int ratio)
{
    return QStringLiteral(":/pecunette/rendu/%1-%2x%3@%4.pixels")
        .arg(QFileInfo(svgResource).completeBaseName())
        .arg(size.width())
        .arg(size.height())
        .arg(ratio);
}

QByteArray rawPicture(const QImage &image)
{
    if (image.isNull() || image.depth() != 32)
        return {};
    const quint32 header[3] = {quint32(image.width()), quint32(image.height()), quint32(image.format())};
    QByteArray raw(RawMagic, sizeof RawMagic);
    raw.append(reinterpret_cast<const char *>(header), sizeof header);
    for (int y = 0; y < image.height(); ++y)
        raw.append(reinterpret_cast<const char *>(image.constScanLine(y)), qsizetype(image.width()) * 4);
    return raw;
}

QImage pictureFromRaw(const uchar *data, qint64 length, QSize size)
{
    quint32 header[3] = {};
    if (!data || length < RawHeader || std::memcmp(data, RawMagic, sizeof RawMagic) != 0)
        return {};
    std::memcpy(header, data + sizeof RawMagic, sizeof header);
    const auto format = QImage::Format(header[2]);
    const bool known = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied;
    if (!known || size.isEmpty() || header[0] != quint32(size.width()) || header[1] != quint32(size.height()) ||
        length != RawHeader + qint64(size.width()) * size.height() * 4)
        return {};
    const uchar *pixels = data + RawHeader;
    // Rows of 32-bit pixels are read a pixel at a time.
    if (reinterpret_cast<quintptr>(pixels) % alignof(quint32) != 0)
        return QImage(pixels, size.width(), size.height(), size.width() * 4, format).copy();
    return QImage(pixels, size.width(), size.height(), size.width() * 4, format);
}

QImage shippedPicture(const QString &svgResource, QSize size, int ratio)
{
    // Stored uncompressed, so that its bytes lie in the program as they are.
    const QResource resource(prerenderedName(svgResource, size, ratio));
    if (resource.compressionAlgorithm() != QResource::NoCompression)
        return {};
    return pictureFromRaw(resource.data(), resource.size(), size * ratio);
}

QPixmap svgPixmap(const QString &svgResource, QSize size, qreal ratio, SvgBackground background)
{
    // Few pictures, few sizes: kept for the whole run, never evicted.
    static std::unordered_map<Key, QPixmap, KeyHash> made;
    const Key key {svgResource, size.width(), size.height(), ratio, int(background)};
    if (const auto found = made.find(key); found != made.end())
        return found->second;
    QPixmap pixmap;
    if (ratio == 1.0 || ratio == 2.0) {
        QImage shipped = shippedPicture(svgResource, size, int(ratio));
        if (!shipped.isNull()) {
            shipped.setDevicePixelRatio(ratio);
            pixmap = QPixmap::fromImage(std::move(shipped));
        }
    }
    if (pixmap.isNull())
        pixmap = QPixmap::fromImage(renderSvg(svgResource, size, ratio, background));
    made.emplace(key, pixmap);
    return pixmap;
}

QIcon programIcon()
{
    // Made once the first frame is up (main.cpp), without the SVG engine or
    // any image plugin. Only the small sizes, which title bars and task bars
    // show; the desktop takes larger ones from the installed icon.
    static const QIcon icon = [] {
        QIcon made;
        for (const int side : {16, 32, 48, 64}) {
            const QImage pixels = shippedPicture(QStringLiteral(":/pecunette/icon.svg"), QSize(side, side), 1);
            if (!pixels.isNull())
                made.addPixmap(QPixmap::fromImage(pixels));
        }
        return made;
    }();
    return icon;
}
