// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "accessible_text.h"

#include <QAccessible>
#include <QLabel>

void announceTextChange(QObject *object, const QString &before, const QString &after)
{
    if (before == after)
        return;
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    if (iface == nullptr || iface->textInterface() == nullptr)
        return;
    QAccessibleTextUpdateEvent event(object, 0, before, after);
    QAccessible::updateAccessibility(&event);
    // A notification is read when it shows: each new text shows it anew.
    if (iface->role() == QAccessible::Notification) {
        QAccessibleEvent shown(object, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }
}

void setTextAnnounced(QLabel *label, const QString &text)
{
    const QString before = label->text();
    label->setText(text);
    announceTextChange(label, before, text);
}
