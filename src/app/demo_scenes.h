// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#pragma once

#include <QString>
#include <QStringList>

class FrmMain;
struct ExerciseState;

// Scenes the program can put itself in before a screenshot, so README's
// pictures are taken by the program itself: "demarrage" (as it opens),
// "cheque" (a cheque half written, a hinted block in blue), "note" (the mark
// at the end of a series), "regle" (the clerk naming the rule a wrong drop
// breaks). Gives false for an unknown scene. The cheques go up
// to 99 999, as README shows them, unless `followLevel`: then up to the level
// the parameters hold (a CM2 cheque with its millions, the teacher's list).
bool playScene(const QString &scene, FrmMain &window, ExerciseState &state, bool followLevel = false);
QStringList sceneNames();

// Plays `steps` steps of a pupil's work, one per turn of the event loop: a new
// cheque when none is under way, else a drop (every seventh one wrong) and the
// one-second check.
void playScriptedSteps(FrmMain &window, ExerciseState &state, int steps);
