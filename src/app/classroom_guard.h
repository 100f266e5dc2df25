// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// The doors to the rest of the computer that a pupil must not open in
// classroom mode: the save dialogs and the programs the About box starts.
#pragma once

#include "services.h"

#include <functional>

// Answers whether the way through is open now: at once when it is not
// guarded, after the teacher's code when it is; false keeps it shut.
using TeacherAllows = std::function<bool(const QString &purpose)>;

// The program's prompts, with the teacher asked before a save dialog opens.
class GuardedPrompts final : public Prompts {
public:
    GuardedPrompts(Prompts &inner, TeacherAllows allows);
    Answer askOkCancel(const QString &title, const QString &text, Icon icon) override;
    Answer askSaveDiscardCancel(const QString &title, const QString &text, Icon icon) override;
    void inform(const QString &title, const QString &text, Icon icon) override;
    // The empty text, as if the teacher gave up, when the way stays shut.
    QString askSaveFile(const QString &title, const QString &proposedPath, const QString &filter) override;

private:
    Prompts &m_inner;
    TeacherAllows m_allows;
};

// The system lookup, with the teacher asked before another program starts.
class GuardedSystemInfo final : public SystemInfo {
public:
    GuardedSystemInfo(SystemInfo &inner, TeacherAllows allows);
    bool GetKeyValue(const QString &chemin, const QString &nomValeur, QString &valeur) const override;
    bool fileExists(const QString &path) const override;
    bool startProgram(const QString &path) override;
    QString findOnPath(const QStringList &candidates) const override;

private:
    SystemInfo &m_inner;
    TeacherAllows m_allows;
};
