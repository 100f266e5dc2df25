// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "printing.h"

#include "helper_programs.h"

#include <QDir>
#include <QLibrary>

PrintOutcome printThroughDialogIn(const QString &modulePath, QWidget *parent, const QString &documentName,
                                  const std::function<void(QDialog *)> &prepare,
                                  const std::function<int(QPagedPaintDevice &)> &paint)
{
    // Loaded once and kept: unloading Qt Print Support while Qt holds its
    // plugins would leave them pointing nowhere.
    QLibrary module(modulePath);
    module.setLoadHints(QLibrary::PreventUnloadHint);
    // A missing file, a library without this entry or a failed load all give a null entry, and
    // `errorString` then carries the loader's reason into the French message.
    const auto entry = reinterpret_cast<PrintThroughDialogFunction>(module.resolve(PECUNETTE_PRINT_ENTRY));
    if (!entry)
        return {PrintOutcome::Kind::Unavailable,
                QStringLiteral("L'impression n'est pas installée avec ce programme (%1 : %2).")
                    .arg(QDir::toNativeSeparators(modulePath), module.errorString())};
    // The module gives -1 when the dialog was not accepted, otherwise what `paint` returned; so 3
    // gives Printed and 0 gives NothingPrinted.
    const int pages = entry(parent, documentName, prepare, paint);
    if (pages < 0)
        return {PrintOutcome::Kind::Cancelled, {}};
    if (pages == 0)
        return {PrintOutcome::Kind::NothingPrinted, {}};
    return {PrintOutcome::Kind::Printed, {}};
}

PrintOutcome printThroughDialog(QWidget *parent, const QString &documentName,
                                const std::function<void(QDialog *)> &prepare,
                                const std::function<int(QPagedPaintDevice &)> &paint)
{
    // The module's path comes from `programModule` and its file name; from there everything goes
    // through `printThroughDialogIn`.
    return printThroughDialogIn(programModule(QStringLiteral("pecunette-impression.so")), parent, documentName, prepare,
                                paint);
}
