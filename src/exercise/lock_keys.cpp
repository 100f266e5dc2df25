// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "lock_keys.h"

#include <QGuiApplication>

#if defined(PECUNETTE_HAVE_X11)
#include <X11/XKBlib.h>
#endif

LockKeys readLockKeys()
{
    LockKeys keys;
#if defined(PECUNETTE_HAVE_X11)
    // Without an X11 application, whether there is no qApp or the platform is another, `known`
    // stays false and both locks read as off.
    if (auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
        unsigned int state = 0;
        if (Display *display = x11->display();
            display && XkbGetIndicatorState(display, XkbUseCoreKbd, &state) == Success) {
            // Set only once the server has answered; the two bits tested below give Caps Lock and
            // Num Lock.
            keys.known = true;
            keys.capsLock = (state & 0x01U) != 0;
            keys.numLock = (state & 0x02U) != 0;
        }
    }
#endif
    return keys;
}
