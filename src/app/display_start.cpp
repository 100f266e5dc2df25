// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "display_start.h"

#include "display_scale.h"
#include "frm_param.h"

#include <QScreen>

#include <cmath>

std::unique_ptr<QApplication> startApplication(int &argc, char **argv, const SettingsStore &settings)
{
    if (!qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"))
        return std::make_unique<QApplication>(argc, argv);
    const double chosen = FrmParam::scaleFactor(settings);
    if (chosen != 1.0)
        qputenv("QT_SCALE_FACTOR", QByteArray::number(chosen));
    auto app = std::make_unique<QApplication>(argc, argv);
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return app;
    // The desktop's font before the program sets its own. A desktop that
    // enlarges everything through its dots per inch is scaled by Qt already:
    // the screen's logical dots per inch then stay near 96.
    const double zoom = desktopTextZoom(QApplication::font(), screen->logicalDotsPerInch());
    const double fit = fittingScale(chosen * zoom, primaryScreenAtOne());
    if (std::abs(fit - chosen) < 0.01)
        return app;
    app.reset();
    if (std::abs(fit - 1.0) < 0.01)
        qunsetenv("QT_SCALE_FACTOR");
    else
        qputenv("QT_SCALE_FACTOR", QByteArray::number(fit));
    return std::make_unique<QApplication>(argc, argv);
}
