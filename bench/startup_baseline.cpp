// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// The yardstick of bench/startup.sh: the least a Qt Widgets program does to
// show a 640×480 picture in a window, probed for its first frame exactly as
// Pecunette is (PECUNETTE_FIRST_FRAME, first_frame.h).
//   startup_baseline IMAGE.png
#include "first_frame.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage : startup_baseline IMAGE.png\n");
        return 2;
    }
    QApplication app(argc, argv);
    reportFirstFrameIfAsked();
    QLabel window;
    window.setPixmap(QPixmap(QString::fromLocal8Bit(argv[1])));
    window.show();
    return QApplication::exec();
}
