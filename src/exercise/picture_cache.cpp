// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "picture_cache.h"

#include <QFileInfo>
#include <QHashFunctions>

#include <tuple>
#include <unordered_map>

namespace {

using Key = std::tuple<QString, int, int, qreal, int>;

struct KeyHash {
    size_t operator()(const Key &key) const
    {
        return qHashMulti(0, std::get<0>(key), std::get<1>(key), std::get<2>(key), std::get<3>(key), std::get<4>(key));
    }
};

}  // namespace

QString prerenderedName(const QString &svgResource, QSize size, int ratio)
{
    return QStringLiteral(":/pecunette/rendu/%1-%2x%3@%4.png")
        .arg(QFileInfo(svgResource).completeBaseName())
        .arg(size.width())
        .arg(size.height())
        .arg(ratio);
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
        QImage shipped(prerenderedName(svgResource, size, int(ratio)));
        if (shipped.size() == size * int(ratio)) {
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
    // Read lazily, size by size: no SVG engine and no drawing at start-up.
    static const QIcon icon = [] {
        QIcon made;
        for (const int side : {16, 32, 48, 64, 128, 256})
            made.addFile(prerenderedName(QStringLiteral(":/pecunette/icon.svg"), QSize(side, side), 1));
        return made;
    }();
    return icon;
}
