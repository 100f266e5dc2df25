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
#include "sqlite_journal.h"
#include "window_placement.h"

ProgramWindows::ProgramWindows(ExerciseState &state, Services &services)
    : m_state(state)
    , m_services(services)
    , m_progression(std::make_unique<FrmProgression>(state, services))
    , m_main(std::make_unique<FrmMain>(state, services, *m_progression))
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
        showLoadedWindow(m_param, m_main.get(), [this] { return new FrmParam(m_state, m_services); });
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
            // the rows keeps its connection on its thread.
            auto journal = std::make_unique<SqliteJournal>();
            const QString path = ClassJournal::pathFrom(m_services.settings);
            const SqliteJournal::Opening opening = journal->open(path, m_services.clock.now());
            if (!opening.ok) {
                m_services.prompts.inform(
                    QStringLiteral("Classe"),
                    QStringLiteral("Le journal de la classe ne peut pas être ouvert : %1").arg(opening.error),
                    Prompts::Icon::Warning);
                return;
            }
            showLoadedWindow(m_classe, m_main.get(), [this, &journal] {
                return new FrmClasse(m_services, std::move(journal), m_attempts, m_main.get());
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
