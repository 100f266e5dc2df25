// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// Renders one of the program's SVG pictures to the copy the program ships for
// a pixel ratio, with the program's own drawing routine (svg_render.h), as the
// raw pixels the program shows without any decoding (picture_cache.h).
//   prerender IMAGE.svg OUT.pixels WIDTH HEIGHT RATIO white|transparent
#include "picture_cache.h"
#include "svg_render.h"

#include <QFile>
#include <QGuiApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    if (argc != 7) {
        std::fprintf(stderr, "usage : prerender IMAGE.svg SORTIE.pixels LARGEUR HAUTEUR ECHELLE white|transparent\n");
        return 2;
    }
    // Text in a picture needs the font database, which needs a platform: no screen is used.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QSize size(QByteArray(argv[3]).toInt(), QByteArray(argv[4]).toInt());
    const qreal ratio = QByteArray(argv[5]).toDouble();
    const SvgBackground background =
        std::strcmp(argv[6], "white") == 0 ? SvgBackground::White : SvgBackground::Transparent;
    const QImage image = renderSvg(QString::fromLocal8Bit(argv[1]), size, ratio, background);
    if (image.isNull()) {
        std::fprintf(stderr, "prerender : %s n'a pas pu être dessinée à cette taille\n", argv[1]);
        return 1;
    }
    const QByteArray pixels = rawPicture(image);
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (pixels.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(pixels) != pixels.size() || !file.flush()) {
        std::fprintf(stderr, "prerender : impossible d'écrire %s\n", argv[2]);
        return 1;
    }
    return 0;
}
