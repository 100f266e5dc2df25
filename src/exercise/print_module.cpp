// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// pecunette-impression.so: the one part of the program that links Qt Print
// Support, loaded by printing.cpp when a teacher prints.
#include "printing.h"

#include <QPrintDialog>
#include <QPrinter>

extern "C" Q_DECL_EXPORT int pecunetteImprimerParDialogue(QWidget *parent, const QString &documentName,
                                                          const std::function<void(QDialog *)> &prepare,
                                                          const std::function<int(QPagedPaintDevice &)> &paint)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(documentName);
    QPrintDialog dialog(&printer, parent);
    if (prepare)
        prepare(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return paint(printer);
}

// Checked at build time against the type the program calls it through.
[[maybe_unused]] static constexpr PrintThroughDialogFunction checkedEntry = &pecunetteImprimerParDialogue;
