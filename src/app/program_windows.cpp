// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "program_windows.h"

#include "background.h"
#include "class_journal.h"
#include "frm_apropos.h"
#include "frm_classe.h"
#include "frm_eleve.h"
#include "frm_libelles.h"
#include "frm_main.h"
#include "frm_param.h"
#include "frm_progression.h"
#include "help_commands.h"
#include "postgres_journal.h"
#include "school_journal.h"
#include "settings_keys.h"
#include "sqlite_journal.h"
#include "texte_parle.h"
#include "window_placement.h"

#include <QApplication>

namespace {
const QString ClassroomTitle = QStringLiteral("Mode classe");
}

ProgramWindows::ProgramWindows(ExerciseState &state, Services &services)
    : m_state(state)
    , m_given(services)
    , m_guardedPrompts(services.prompts, [this](const QString &purpose) { return teacherAllowsNow(purpose); })
    , m_guardedSystemInfo(services.systemInfo, [this](const QString &purpose) { return teacherAllowsNow(purpose); })
    , m_guarded {services.settings, services.clock, services.sound, m_guardedPrompts, m_guardedSystemInfo}
    , m_services(m_guarded)
    // Its widgets wait until the teacher opens it: nothing of it is in the first frame.
    , m_progression(std::make_unique<FrmProgression>(state, m_services, nullptr, FrmProgression::Widgets::WhenShown))
    , m_main(std::make_unique<FrmMain>(state, m_services, *m_progression))
{
    FrmMain *main = m_main.get();
    connect(main, &FrmMain::progressionRequested, m_progression.get(), &FrmProgression::mnuProgression_Click);
    connect(main, &FrmMain::eleveRequested, this, &ProgramWindows::openEleve);
    connect(main, &FrmMain::parametresRequested, this, &ProgramWindows::openParametres);
    connect(main, &FrmMain::libellesRequested, this, &ProgramWindows::openLibelles);
    connect(main, &FrmMain::aproposRequested, this, &ProgramWindows::openApropos);
    connect(main, &FrmMain::classeRequested, this, &ProgramWindows::openClasse);
    connect(main, &FrmMain::aideSommaireRequested, this,
            [this] { AideSommaire(m_aide, m_main.get(), m_services.prompts); });
    connect(main, &FrmMain::aideRechercheRequested, this,
            [this] { AideRecherche(m_aide, m_main.get(), m_services.prompts); });
    connect(main, &FrmMain::clerkSaid, this, [this](const QString &spoken) {
        if (m_speaker && readingAloud())
            m_speaker->say(QString::fromStdString(TexteAPrononcer(spoken.toStdString())));
    });
    main->askTeacher = [this](FrmMain::Door door, const std::function<void()> &then) {
        if (!TeacherCode::isSet(m_services.settings)) {
            // Without a code there is no one to ask: quitting asks as it
            // always did, and the files stay shut.
            if (door == FrmMain::Door::Leave)
                then();
            else
                m_given.prompts.inform(ClassroomTitle, noCodeForFiles(), Prompts::Icon::Information);
            return;
        }
        withTeacherCode(m_main.get(), m_services, m_attempts,
                        door == FrmMain::Door::Leave
                            ? QStringLiteral("Le mode classe est actif : seul l'enseignant peut quitter Pecunette.")
                            : QStringLiteral("Le mode classe est actif : seul l'enseignant peut imprimer ou "
                                             "enregistrer des fiches."),
                        then);
    };
}

QString ProgramWindows::noCodeForFiles()
{
    return QStringLiteral("En mode classe, les fichiers ne s'ouvrent qu'avec le code de l'enseignant, et aucun "
                          "code n'est défini.\nL'enseignant en choisit un dans Fichier > Paramètres, bouton "
                          "« Code de l'enseignant... ».");
}

void ProgramWindows::setClassroomForced(bool forced) { m_classroomForced = forced; }

bool ProgramWindows::classroomMode() const
{
    return m_classroomForced ||
           m_services.settings.Read(Keys::AppPecunette, Keys::SectionDemarrage, Keys::ModeClasse, QString())
                   .trimmed() == QStringLiteral("1");
}

void ProgramWindows::setSpeaker(Speaker *speaker) { m_speaker = speaker; }

bool ProgramWindows::readingAloud() const
{
    return m_services.settings.Read(Keys::AppPecunette, Keys::SectionDemarrage, Keys::LectureVoixHaute, QString())
               .trimmed() == QStringLiteral("1");
}

void ProgramWindows::applyClassroomMode() { m_main->setClassroomMode(classroomMode()); }

bool ProgramWindows::teacherAllowsNow(const QString &purpose)
{
    if (!m_main || !m_main->classroomMode())
        return true;
    if (!TeacherCode::isSet(m_services.settings)) {
        m_given.prompts.inform(ClassroomTitle, noCodeForFiles(), Prompts::Icon::Information);
        return false;
    }
    // Over the window the pupil is in (the history, the worksheets), or the main one.
    QWidget *over = QApplication::activeModalWidget();
    if (over == nullptr)
        over = QApplication::activeWindow();
    if (over == nullptr)
        over = m_main.get();
    // The caller waits for its answer, as it waits for the save dialog after it.
    auto *box = new FrmCodeEnseignant(m_services, m_attempts, purpose, over);
    return box->exec() == QDialog::Accepted;
}

ProgramWindows::~ProgramWindows() = default;

void ProgramWindows::openEleve()
{
    FrmMain *main = m_main.get();
    showLoadedWindow(m_eleve, main, [this, main] {
        return new FrmEleve(m_state, m_services, *m_progression, main, main->Message(), main->DebutMsg(),
                            [main](const QString &text) { main->setSessionLine(text); });
    });
}

void ProgramWindows::openParametres()
{
    // Already open: it was unlocked when it opened.
    if (m_param) {
        showLoadedWindow(m_param, m_main.get(), [] { return nullptr; });
        return;
    }
    withTeacherCode(m_main.get(), m_services, m_attempts, QStringLiteral("Les paramètres sont protégés."), [this] {
        showLoadedWindow(m_param, m_main.get(), [this] {
            auto *param = new FrmParam(m_state, m_services);
            param->setModeClasseImpose(m_classroomForced);
            connect(param, &FrmParam::modeClasseChanged, this, &ProgramWindows::applyClassroomMode);
            param->setLectureIndisponible(m_speaker ? m_speaker->unavailableReason()
                                                    : QStringLiteral("La lecture à voix haute n'est pas prévue ici."));
            connect(param, &FrmParam::lectureVoixHauteChanged, this, [this](bool on) {
                // The engine takes seconds to start: it starts while the teacher closes the box.
                if (on && m_speaker)
                    m_speaker->warmUp();
            });
            return param;
        });
    });
}

void ProgramWindows::openClasse()
{
    if (m_classe) {
        showLoadedWindow(m_classe, m_main.get(), [] { return nullptr; });
        return;
    }
    withTeacherCode(
        m_main.get(), m_services, m_attempts,
        QStringLiteral("La fenêtre Classe montre les résultats de tous les élèves."), [this] {
            // A reader of its own on the journal file: the writer of
            // the rows keeps its connection on its thread, and reads the
            // whole file at each start; reading it here again would hold
            // the window for most of a second on a journal of years.
            auto journal = std::make_unique<SqliteJournal>();
            const QString path = ClassJournal::pathFrom(m_services.settings);
            const SqliteJournal::Opening opening =
                journal->open(path, m_services.clock.now(), SqliteJournal::Scan::Later);
            if (!opening.ok) {
                m_services.prompts.inform(
                    QStringLiteral("Classe"),
                    QStringLiteral("Le journal de la classe ne peut pas être ouvert : %1").arg(opening.error),
                    Prompts::Icon::Warning);
                return;
            }
            showLoadedWindow(m_classe, m_main.get(), [this, &journal] {
                // Opened with the code, its exports need it no more; opened
                // without one, in classroom mode they stay shut.
                Services &services = TeacherCode::isSet(m_services.settings) ? m_given : m_services;
                return new FrmClasse(services, std::move(journal), m_attempts, m_main.get());
            });
            if (const std::optional<ServerAddress> server = ServerAddress::from(m_services.settings))
                readSchoolServer(*server);
        });
}

void ProgramWindows::readSchoolServer(const ServerAddress &server)
{
    FrmClasse *classe = m_classe;
    classe->setSource(
        QStringLiteral("Lignes de cet ordinateur ; lecture du serveur de l'école (%1)…").arg(server.shown()));
    classe->refuseCorrections(QStringLiteral("Le serveur de l'école n'a pas encore répondu : attendez qu'il montre les "
                                             "lignes de toute l'école pour corriger le journal."));
    // A server that does not answer keeps a connection waiting for seconds:
    // the first try is made beside the window, which shows this machine's
    // rows meanwhile. Only a server that has answered is read from here.
    inBackground(
        classe,
        [server] {
            PostgresJournal probe;
            return probe.open(server);
        },
        [this, classe, server](const PostgresJournal::Opening &probed) {
            auto journal = std::make_unique<PostgresJournal>();
            const PostgresJournal::Opening opening = probed.ok ? journal->open(server, 2) : probed;
            if (!opening.ok) {
                classe->setSource(QStringLiteral("Le serveur de l'école ne répond pas : seules les lignes de cet "
                                                 "ordinateur sont montrées. %1")
                                      .arg(opening.error));
                classe->refuseCorrections(
                    QStringLiteral("Le serveur de l'école ne répond pas : pour que les corrections touchent les "
                                   "lignes de toute l'école, faites-les quand il répond. %1")
                        .arg(opening.error));
                return;
            }
            // This machine's journal stays for the corrections, made on both.
            classe->readFrom(
                [&journal](std::unique_ptr<JournalStore> local) {
                    return std::make_unique<SchoolJournal>(std::move(journal), std::move(local));
                },
                QStringLiteral("Lignes de toute l'école, lues sur le serveur (%1).").arg(server.shown()));
            classe->refuseCorrections(QString());
        });
}

void ProgramWindows::openLibelles()
{
    showLoadedWindow(m_libelles, m_main.get(), [this] { return new FrmLibelles(m_services); });
}

void ProgramWindows::openApropos()
{
    showLoadedWindow(m_apropos, m_main.get(), [this] { return new FrmApropos(m_services, m_main.get()); });
}
