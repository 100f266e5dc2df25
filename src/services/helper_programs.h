// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// The small executables that carry an optional service (the sound cues'
// `pecunette-son`), and the modules loaded at their first use (printing), so
// that a start that never uses them never loads their libraries.
#pragma once

#include <QString>

// The helper `name` for a program in `programDir`: beside the program when it
// is there (a build folder), else where an installation puts it
// (<prefix>/libexec/pecunette beside <prefix>/bin). The installed path when
// neither exists: starting it then fails, which the caller handles.
QString helperProgramIn(const QString &programDir, const QString &name);
// The same for the running program.
QString helperProgram(const QString &name);

// The module `name` (a shared object the program loads itself) for a program
// in `programDir`: beside the program when it is there (a build folder), else
// <prefix>/lib/pecunette/modules. The installed path when neither exists: loading it
// then fails, which the caller handles.
QString programModuleIn(const QString &programDir, const QString &name);
QString programModule(const QString &name);
