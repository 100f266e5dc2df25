// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// The application's style, as Qt chose it, except that the icons of the
// menu bar's and tool bars' overflow buttons are read only when first drawn.
// Every menu bar asks for its overflow icon as it is made, which reads a PNG
// and looks through every image plugin installed: a millisecond before the
// first frame, for a button this program's fixed window never shows.
#pragma once

#include <QProxyStyle>

class DeferredIconStyle : public QProxyStyle {
    Q_OBJECT
public:
    // A style of the application's current kind (Fusion, or what the
    // command line or the desktop chose); QApplication::setStyle takes it.
    DeferredIconStyle();

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};
