// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// The program's windows and what links them: the one place that knows them all.
#pragma once

#include "classroom_guard.h"
#include "exercise_state.h"
#include "services.h"
#include "speech.h"
#include "teacher_code.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

struct ServerAddress;
class FrmAide;
class FrmClasse;
class FrmApropos;
class FrmEleve;
class FrmLibelles;
class FrmMain;
class FrmParam;
class FrmProgression;

class ProgramWindows : public QObject {
    Q_OBJECT
public:
    // Loads the history hidden (it writes the launch row), then the main
    // window, which runs its start-up; nothing is shown yet.
    ProgramWindows(ExerciseState &state, Services &services);
    ~ProgramWindows() override;

    FrmMain &main() { return *m_main; }
    FrmProgression &progression() { return *m_progression; }
    // Wrong teacher codes of this run, wherever they were typed.
    TeacherAttempts &teacherAttempts() { return m_attempts; }
    // The doors every window goes through: those given, with the teacher's
    // code in front of the files and other programs in classroom mode.
    Services &services() { return m_services; }

    // Classroom mode for the whole run, whatever the parameters say (--classe).
    void setClassroomForced(bool forced);
    // Classroom mode as the parameters and the command line say, applied to the main window.
    void applyClassroomMode();
    bool classroomMode() const;

    // Reads the clerk's sentences aloud while the parameters say so; null: never.
    void setSpeaker(Speaker *speaker);
    bool readingAloud() const;

private:
    // In classroom mode, whether the teacher lets the pupil through now:
    // the code is asked for in a box over the window in use.
    bool teacherAllowsNow(const QString &purpose);
    static QString noCodeForFiles();
    void openEleve();
    void openParametres();
    void openLibelles();
    void openApropos();
    void openClasse();
    // Shows the whole school's rows in the Classe window once the server answers.
    void readSchoolServer(const ServerAddress &server);

    ExerciseState &m_state;
    Services &m_given;
    GuardedPrompts m_guardedPrompts;
    GuardedSystemInfo m_guardedSystemInfo;
    Services m_guarded;
    Services &m_services;  // m_guarded
    bool m_classroomForced = false;
    Speaker *m_speaker = nullptr;
    // The history outlives the main window, which writes to it until it goes.
    std::unique_ptr<FrmProgression> m_progression;
    std::unique_ptr<FrmMain> m_main;
    // The dialogs: loaded from their first opening until they are closed, when they delete themselves.
    QPointer<FrmEleve> m_eleve;
    QPointer<FrmParam> m_param;
    QPointer<FrmLibelles> m_libelles;
    QPointer<FrmApropos> m_apropos;
    QPointer<FrmAide> m_aide;
    QPointer<FrmClasse> m_classe;
    TeacherAttempts m_attempts;
};
