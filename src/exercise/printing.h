// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// Printing through the system's print dialog. Qt Print Support and its own
// libraries are loaded with the dialog, from the module pecunette-impression.so,
// the first time a teacher prints: a start never maps them.
#pragma once

#include <QString>

#include <functional>

class QDialog;
class QPagedPaintDevice;
class QWidget;

struct PrintOutcome {
    enum class Kind {
        Printed,
        Cancelled,  // the teacher closed the dialog
        NothingPrinted,  // the printer took no page
        Unavailable,  // no module to print with; `reason` says why, in French
    };
    Kind kind;
    QString reason;
};

// Shows the print dialog over `parent` (`prepare` gets it before it shows);
// once the teacher accepts, `paint` draws the pages on the chosen printer and
// gives how many it drew.
PrintOutcome printThroughDialog(QWidget *parent, const QString &documentName,
                                const std::function<void(QDialog *)> &prepare,
                                const std::function<int(QPagedPaintDevice &)> &paint);

// The same, from the module at `modulePath`.
PrintOutcome printThroughDialogIn(const QString &modulePath, QWidget *parent, const QString &documentName,
                                  const std::function<void(QDialog *)> &prepare,
                                  const std::function<int(QPagedPaintDevice &)> &paint);

// What the module gives: -1 when the dialog was closed, else the pages drawn.
using PrintThroughDialogFunction = int (*)(QWidget *parent, const QString &documentName,
                                           const std::function<void(QDialog *)> &prepare,
                                           const std::function<int(QPagedPaintDevice &)> &paint);
#define PECUNETTE_PRINT_ENTRY "pecunetteImprimerParDialogue"
