// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "classroom_guard.h"

#include <utility>

// Every call is handed to the inner prompts, except that a save dialog first asks `allows`.
GuardedPrompts::GuardedPrompts(Prompts &inner, TeacherAllows allows)
    : m_inner(inner)
    , m_allows(std::move(allows))
{ }

Prompts::Answer GuardedPrompts::askOkCancel(const QString &title, const QString &text, Icon icon)
{
    return m_inner.askOkCancel(title, text, icon);
}

Prompts::Answer GuardedPrompts::askSaveDiscardCancel(const QString &title, const QString &text, Icon icon)
{
    return m_inner.askSaveDiscardCancel(title, text, icon);
}

void GuardedPrompts::inform(const QString &title, const QString &text, Icon icon) { m_inner.inform(title, text, icon); }

// When `allows` answers false the inner prompts are never called and the caller gets the same
// empty path as when the dialog is cancelled.
QString GuardedPrompts::askSaveFile(const QString &title, const QString &proposedPath, const QString &filter)
{
    // A save dialog browses, renames and deletes any file of the session.
    if (!m_allows(QStringLiteral("Le mode classe est actif : seul l'enseignant peut enregistrer des fichiers.")))
        return {};
    return m_inner.askSaveFile(title, proposedPath, filter);
}

// The registry, file and PATH lookups pass through unchanged; only starting a program is gated.
GuardedSystemInfo::GuardedSystemInfo(SystemInfo &inner, TeacherAllows allows)
    : m_inner(inner)
    , m_allows(std::move(allows))
{ }

bool GuardedSystemInfo::GetKeyValue(const QString &chemin, const QString &nomValeur, QString &valeur) const
{
    return m_inner.GetKeyValue(chemin, nomValeur, valeur);
}

bool GuardedSystemInfo::fileExists(const QString &path) const { return m_inner.fileExists(path); }

// A refusal returns false, as a program that could not start would, without calling the inner
// lookup.
bool GuardedSystemInfo::startProgram(const QString &path)
{
    if (!m_allows(QStringLiteral("Le mode classe est actif : seul l'enseignant peut lancer un autre programme.")))
        return false;
    return m_inner.startProgram(path);
}

QString GuardedSystemInfo::findOnPath(const QStringList &candidates) const { return m_inner.findOnPath(candidates); }
