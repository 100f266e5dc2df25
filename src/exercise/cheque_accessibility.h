// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// What a screen reader finds in the main window: blocks it can place, texts it can read.
#pragma once

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QWidget>

class FitLabel;
class WordBlockLabel;

// A part of a picture drawn by its parent, shown to screen readers as a
// picture of its own; it draws nothing and lets the mouse through.
class PicturePart : public QWidget {
    Q_OBJECT
public:
    PicturePart(const QString &name, QRect place, QWidget *parent);
};

// The clerk's bubble: a screen reader presents it as a notification, each
// new sentence as it appears (Orca speaks a notification that shows, and no
// text change of a label that has not the focus).
void markAsClerkSpeech(QWidget *label);

// Makes Qt build the interfaces below for the window's own widgets. Once per
// program; harmless to call again.
void installChequeAccessibility();

// The program as a screen reader finds it: only its windows on screen. A
// hidden window (the history, a dialog put away) is not there to be read.
class ShownWindowsAccessible : public QAccessibleApplication {
public:
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *child(int index) const override;

private:
    static QList<QAccessibleInterface *> shownWindows();
};

// A top-level window that is a plain QWidget: a window, not a filler.
class PlainWindowAccessible : public QAccessibleWidget {
public:
    explicit PlainWindowAccessible(QWidget *window)
        : QAccessibleWidget(window, QAccessible::Window)
    { }
};

// A text on the cheque or in the clerk's bubble: its text is readable, and
// the bubble's changes can be announced with the new text.
class LabelAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit LabelAccessible(FitLabel *label);
    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    void *interface_cast(QAccessible::InterfaceType t) override;

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override { }
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override { }
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

private:
    QString content() const;
};

// A word block: a button whose action places it on the cheque, judged as a drop.
class WordBlockAccessible : public QAccessibleWidget {
public:
    explicit WordBlockAccessible(WordBlockLabel *block);
    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    QString localizedActionName(const QString &name) const override;
    QString localizedActionDescription(const QString &name) const override;
    void doAction(const QString &name) override;
    QStringList keyBindingsForAction(const QString &name) const override;
};
