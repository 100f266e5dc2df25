// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// A label's new text, told to the screen readers.
#pragma once

#include <QString>

class QLabel;
class QObject;

// Qt tells a screen reader that a label was renamed, which it reads only when
// the label has the focus; a text change with the new text is what it speaks
// from anywhere in the window (the clerk's bubble, the amount line). The
// object's accessible interface must offer a text interface; a notification
// is shown again, which is what makes a screen reader read it.
void announceTextChange(QObject *object, const QString &before, const QString &after);
// Sets the text and announces it when it changed.
void setTextAnnounced(QLabel *label, const QString &text);
