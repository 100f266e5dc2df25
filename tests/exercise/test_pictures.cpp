// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// The pictures the build ships are the program's own drawing of its SVG, and
// are shown from where they lie; a damaged copy is never shown.
#include "picture_cache.h"
#include "pictures.h"
#include "svg_render.h"

#include <QResource>
#include <QtTest>

#include <cstring>

class TestPictures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The pictures have to be registered before any resource below can be found.
    void initTestCase() { registerPictures(); }

    // Stale or misdrawn copies would show another cheque than the SVG's.
    void shippedCopiesAreTheSvgDrawnAtTheirRatio()
    {
        // One SVG resource, the logical size it is shown at, its background, and the device pixel
        // ratios to check.
        struct Picture {
            const char *svg;
            QSize size;
            SvgBackground background;
            QList<int> ratios;
        };
        const Picture pictures[] = {{":/pecunette/cheque.svg", {640, 480}, SvgBackground::White, {1, 2}},
                                    {":/pecunette/logo.svg", {209, 87}, SvgBackground::Transparent, {1, 2}},
                                    {":/pecunette/icon.svg", {16, 16}, SvgBackground::Transparent, {1}},
                                    {":/pecunette/icon.svg", {64, 64}, SvgBackground::Transparent, {1}}};
        for (const Picture &picture : pictures) {
            for (const int ratio : picture.ratios) {
                const QString svg = QString::fromLatin1(picture.svg);
                // prerenderedName gives the resource name of the copy shipped for this SVG, size
                // and ratio.
                const QResource shipped(prerenderedName(svg, picture.size, ratio));
                QVERIFY2(shipped.isValid(), qPrintable(shipped.fileName()));
                // Compressed, it would have to be unpacked before every start.
                QCOMPARE(shipped.compressionAlgorithm(), QResource::NoCompression);
                // The pixel size is the logical size times the ratio: the cheque at ratio 2 is
                // 1280 by 960.
                const QImage raw = pictureFromRaw(shipped.data(), shipped.size(), picture.size * ratio);
                QVERIFY2(!raw.isNull(), qPrintable(shipped.fileName()));
                const QImage drawn = renderSvg(svg, picture.size, ratio, picture.background);
                QCOMPARE(raw.format(), drawn.format());
                QVERIFY2(raw == drawn.copy(), qPrintable(shipped.fileName()));

                // What the program actually shows must carry the ratio and match the fresh drawing
                // once converted to the same format.
                const QPixmap shown = svgPixmap(svg, picture.size, ratio, picture.background);
                QCOMPARE(shown.devicePixelRatio(), qreal(ratio));
                QVERIFY(shown.toImage().convertToFormat(drawn.format()) == drawn.copy());
            }
        }
    }

    void rawPicturesRoundTripAndRefuseDamage()
    {
        // Alpha is 255 throughout, so premultiplying changes no value; x * 30 reaches 180 and y *
        // 80 reaches 160, both under 256.
        QImage image(7, 3, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgba(x * 30, y * 80, 5, 255));
        const QByteArray raw = rawPicture(image);
        const auto *bytes = reinterpret_cast<const uchar *>(raw.constData());
        const QImage back = pictureFromRaw(bytes, raw.size(), image.size());
        QCOMPARE(back, image);
        // Shown from the bytes themselves, not from a copy.
        QCOMPARE(back.constBits(), bytes + 16);

        // Bytes at an odd address are copied before they are read as pixels.
        QByteArray shifted(1, '\0');
        // A leading byte shifts the picture so it starts one byte past the array's start.
        shifted.append(raw);
        const auto *odd = reinterpret_cast<const uchar *>(shifted.constData()) + 1;
        QCOMPARE(pictureFromRaw(odd, raw.size(), image.size()), image);

        QByteArray badMagic = raw;
        badMagic[0] = 'X';
        QByteArray badFormat = raw;
        // The pixel format is stored at byte 12 of the header; memcpy writes it there in native
        // byte order.
        const quint32 indexed = QImage::Format_Indexed8;
        std::memcpy(badFormat.data() + 12, &indexed, sizeof indexed);
        struct Damage {
            const char *name;
            QByteArray bytes;
            QSize size;
        };
        // Every damage must give a null image: a length one byte off, a header of 16 bytes with no
        // pixels, 9 bytes, a 3 by 7 size that has the same 21 pixels as 7 by 3 but another shape,
        // an empty size, a wrong first byte and a format it does not read.
        const Damage damages[] = {
            {"cut short", raw.left(raw.size() - 1), image.size()},
            {"too long", raw + QByteArray(4, '\0'), image.size()},
            {"header only", raw.left(16), image.size()},
            {"shorter than a header", raw.left(9), image.size()},
            {"another size asked", raw, QSize(3, 7)},
            {"empty size asked", raw, QSize()},
            {"not a picture", badMagic, image.size()},
            {"unknown pixel format", badFormat, image.size()},
        };
        for (const Damage &damage : damages)
            QVERIFY2(pictureFromRaw(reinterpret_cast<const uchar *>(damage.bytes.constData()), damage.bytes.size(),
                                    damage.size)
                         .isNull(),
                     damage.name);
        QVERIFY(pictureFromRaw(nullptr, 0, image.size()).isNull());
        // rawPicture gives no bytes for a format that pictureFromRaw would refuse.
        QVERIFY(rawPicture(QImage(4, 4, QImage::Format_Indexed8)).isEmpty());
    }

    void theIconHasItsSmallSizes()
    {
        const QIcon icon = programIcon();
        // The icon must offer exactly these four sizes, in this order.
        QCOMPARE(icon.availableSizes(), (QList<QSize> {{16, 16}, {32, 32}, {48, 48}, {64, 64}}));
        for (const QSize &size : icon.availableSizes()) {
            const QImage pixels = icon.pixmap(size).toImage();
            QCOMPARE(pixels.size(), size);
            // Drawn, not blank.
            QVERIFY(pixels.pixelColor(size.width() / 2, size.height() / 2).alpha() > 0);
        }
    }
};

QTEST_MAIN(TestPictures)
#include "test_pictures.moc"
