// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// The small executables that carry an optional service (the sound cues'
// `pecunette-son`), so that a start that never uses it never loads its libraries.
#pragma once

#include <QString>

// The helper `name` for a program in `programDir`: beside the program when it
// is there (a build folder), else where an installation puts it
// (<prefix>/libexec/pecunette beside <prefix>/bin). The installed path when
// neither exists: starting it then fails, which the caller handles.
QString helperProgramIn(const QString &programDir, const QString &name);
// The same for the running program.
QString helperProgram(const QString &name);
