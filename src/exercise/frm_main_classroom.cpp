// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// The main window in classroom mode: the whole screen, the cheque in its middle.
#include "frm_main.h"

#include <QEvent>
#include <QGridLayout>
#include <QScreen>
#include <QShowEvent>

namespace {
constexpr Qt::WindowFlags DesktopFlags =
    Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
}

void FrmMain::setClassroomMode(bool on)
{
    if (on == m_classroom)
        return;
    m_classroom = on;
    const bool shown = isVisible();
    if (on) {
        // The cheque keeps its size, in the middle of a screen it no longer shares.
        QWidget *cheque = takeCentralWidget();
        auto *room = new QWidget(this);
        room->setObjectName(QStringLiteral("SalleDeClasse"));
        auto *layout = new QGridLayout(room);
        layout->addWidget(cheque, 0, 0, Qt::AlignCenter);
        setCentralWidget(room);
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        // No frame: no close box and no way to make it small.
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setWindowState(windowState() | Qt::WindowFullScreen);
    } else {
        QWidget *room = takeCentralWidget();
        QWidget *cheque = room->findChild<QWidget *>(QStringLiteral("Fond"));
        cheque->setParent(this);
        setCentralWidget(cheque);
        delete room;
        setWindowFlags(DesktopFlags);
        setWindowState(windowState() & ~Qt::WindowFullScreen);
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setFixedSize(sizeHint());
    }
    // Changing the flags hides the window.
    if (shown)
        show();
}

void FrmMain::changeEvent(QEvent *event)
{
    // The application's new palette reaches the window as its own change.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        recolour();
    QMainWindow::changeEvent(event);
    // Made small or brought out of full screen by the desktop: back it goes.
    if (event->type() == QEvent::WindowStateChange && m_classroom && !m_ended &&
        (windowState() & (Qt::WindowFullScreen | Qt::WindowMinimized)) != Qt::WindowFullScreen) {
        // After the change is over: a state set from inside its own event is lost.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_classroom && !m_ended && isVisible())
                    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowFullScreen);
            },
            Qt::QueuedConnection);
    }
}

void FrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_classroom)
        return;
    // Without a window manager (a kiosk session, Xvfb) nobody honours the
    // full-screen state: the window sizes itself first, since a new size puts
    // the state aside. Shown the usual way (show()), it still takes the screen.
    if (screen() != nullptr && geometry() != screen()->geometry())
        setGeometry(screen()->geometry());
    if (!(windowState() & Qt::WindowFullScreen))
        setWindowState(windowState() | Qt::WindowFullScreen);
}

void FrmMain::throughDoor(Door door, const std::function<void()> &then)
{
    if (m_classroom && askTeacher)
        askTeacher(door, then);
    else
        then();
}
