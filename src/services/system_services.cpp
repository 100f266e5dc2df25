// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "system_services.h"

#include "window_placement.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {
// None, and any value outside the switch, give NoIcon.
QMessageBox::Icon toQt(Prompts::Icon icon)
{
    switch (icon) {
    case Prompts::Icon::Information: return QMessageBox::Information;
    case Prompts::Icon::Warning: return QMessageBox::Warning;
    case Prompts::Icon::Critical: return QMessageBox::Critical;
    case Prompts::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}
}  // namespace

Prompts::Answer MessageBoxPrompts::askOkCancel(const QString &title, const QString &text, Icon icon)
{
    QMessageBox box(toQt(icon), title, text, QMessageBox::Ok | QMessageBox::Cancel);
    // Cancel is both the Enter default and the Escape answer, so closing the box counts as
    // Annuler.
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    comeAboveStayOnTopWindows(&box);
    box.exec();
    // Anything but a click on OK, including Escape or closing the box, gives Cancel.
    return box.clickedButton() == box.button(QMessageBox::Ok) ? Answer::Ok : Answer::Cancel;
}

Prompts::Answer MessageBoxPrompts::askSaveDiscardCancel(const QString &title, const QString &text, Icon icon)
{
    QMessageBox box(toQt(icon), title, text, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    // The standard buttons are relabelled in French, with & marking the Alt shortcut letters E and
    // Q.
    box.button(QMessageBox::Save)->setText(QStringLiteral("&Enregistrer"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("&Quitter sans enregistrer"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Annuler"));
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    comeAboveStayOnTopWindows(&box);
    box.exec();
    if (box.clickedButton() == box.button(QMessageBox::Save))
        return Answer::Save;
    if (box.clickedButton() == box.button(QMessageBox::Discard))
        return Answer::Discard;
    // Cancel, Escape and closing the box all end here.
    return Answer::Cancel;
}

void MessageBoxPrompts::inform(const QString &title, const QString &text, Icon icon)
{
    // A single OK button, so there is nothing to return.
    QMessageBox box(toQt(icon), title, text, QMessageBox::Ok);
    comeAboveStayOnTopWindows(&box);
    box.exec();
}

QString MessageBoxPrompts::askSaveFile(const QString &title, const QString &proposedPath, const QString &filter)
{
    QFileDialog dialog(nullptr, title, proposedPath, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile lets the user type a name that does not exist yet.
    dialog.setFileMode(QFileDialog::AnyFile);
    comeAboveStayOnTopWindows(&dialog);
    // A dialog of the desktop's own is drawn by another process, which takes no
    // stacking hint from here: Qt's own dialog is the one that can come above.
    if (dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        dialog.setOption(QFileDialog::DontUseNativeDialog);
    // A rejected dialog or an empty selection gives the empty text, the "gave up" answer.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // Only the first selected file is returned.
    return dialog.selectedFiles().constFirst();
}
