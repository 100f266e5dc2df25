// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "frm_impression.h"

#include "printing.h"
#include "settings_keys.h"
#include "settings_store.h"
#include "window_placement.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {
const QString Title = QStringLiteral("Imprimer des chèques");

// Builds the labels each sheet carries: the order and town read through readLabel with their
// default keys, and the date from the injected clock. Both callers run it when a sheet is made, so
// a label changed while the dialog is open still shows.
WorksheetLabels labelsFrom(const SettingsStore &store, const Clock &clock)
{
    return {readLabel(store, Keys::Ordre, Keys::DefaultOrdre), readLabel(store, Keys::Ville, Keys::DefaultVille),
            clock.now().date()};
}
}  // namespace

FrmImpression::FrmImpression(ExerciseState &state, Services &services, QWidget *parent)
    : QWidget(parent, Qt::Dialog)
    , m_state(state)
    , m_services(services)
{
    setObjectName(QStringLiteral("frmImpression"));
    setWindowTitle(Title);
    // With this attribute, closing the dialog (Annuler, Escape, or a finished save or print) also
    // frees it.
    setAttribute(Qt::WA_DeleteOnClose);
    // Seeded from the time so that each opening draws different cheques; seedRandom can replace
    // this seed with a fixed one.
    m_random.seed(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()));

    auto *explanation =
        new QLabel(QStringLiteral("Des chèques vierges à remplir à la main, avec le montant en chiffres,\n"
                                  "puis, si vous le voulez, le corrigé avec chaque montant en lettres."),
                   this);
    m_nombre = new QSpinBox(this);
    m_nombre->setObjectName(QStringLiteral("saisieNombre"));
    m_nombre->setRange(1, WorksheetMaximum);
    // The exercise's series length is pulled into the spin box's range, so a stored count of 0
    // starts at 1, and one above WorksheetMaximum starts at the maximum.
    m_nombre->setValue(std::clamp(int(state.NbCheques), 1, WorksheetMaximum));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Nombre de chèques :"), m_nombre);
    // Checked each time: a teacher who hands out the sheets alone unchecks it for that once.
    m_corrige = new QCheckBox(QStringLiteral("Imprimer le &corrigé"), this);
    m_corrige->setObjectName(QStringLiteral("caseCorrige"));
    m_corrige->setChecked(true);
    form->addRow(m_corrige);

    auto *pdf = new QPushButton(QStringLiteral("&Enregistrer en PDF..."), this);
    pdf->setObjectName(QStringLiteral("Enregistrer"));
    // As the default button, "Enregistrer en PDF" takes Enter when no other auto-default button
    // has the focus.
    pdf->setDefault(true);
    auto *print = new QPushButton(QStringLiteral("&Imprimer..."), this);
    print->setObjectName(QStringLiteral("Imprimer"));
    auto *cancel = new QPushButton(QStringLiteral("&Annuler"), this);
    cancel->setObjectName(QStringLiteral("Annuler"));
    connect(pdf, &QPushButton::clicked, this, &FrmImpression::Enregistrer_Click);
    connect(print, &QPushButton::clicked, this, &FrmImpression::Imprimer_Click);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    // A plain window: its buttons take Enter when focused only when told so.
    for (QPushButton *button : {pdf, print, cancel})
        button->setAutoDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(pdf);
    buttons->addWidget(print);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // Must follow the whole layout: the size hint is only complete once every row and button is in
    // it.
    setFixedSize(sizeHint());
    centreOnPrimaryScreen(this);
}

void FrmImpression::keyPressEvent(QKeyEvent *event)
{
    // Escape gives up, as in the other dialogs that are not text forms.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Cheques are drawn at each save or print, not when the dialog opens, so they follow the teacher's
// current amount settings. The range is copied only for a range, and the list with its shuffle
// flag only for a list; otherwise only montantMax limits the draw.
std::vector<WorksheetCheque> FrmImpression::drawCheques()
{
    // The level and the way of writing of the exercise: the sheets practise what the class practises.
    WorksheetLevel level;
    level.montantMax = m_state.MontantMax;
    const MontantsEnseignant enseignant = storedMontantsEnseignant(m_services.settings);
    if (enseignant.sorte == MontantsEnseignant::Sorte::Plage)
        level.plage = enseignant.plage;
    if (enseignant.sorte == MontantsEnseignant::Sorte::Liste) {
        level.liste = enseignant.liste;
        level.melange = enseignant.melange;
    }
    return drawWorksheet(m_nombre->value(), level, storedStyle(m_services.settings), m_random);
}

AnswerKey FrmImpression::answerKey() const { return m_corrige->isChecked() ? AnswerKey::Included : AnswerKey::Omitted; }

void FrmImpression::Enregistrer_Click()
{
    // The proposed file sits in the user's documents folder and is named "cheques-" plus the
    // clock's date as yyyy-MM-dd.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString proposed = QDir(folder).filePath(
        QStringLiteral("cheques-%1.pdf").arg(m_services.clock.now().date().toString(QStringLiteral("yyyy-MM-dd"))));
    const QString path = m_services.prompts.askSaveFile(QStringLiteral("Enregistrer les chèques"), proposed,
                                                        QStringLiteral("Documents PDF (*.pdf)"));
    // An empty path means the file prompt was given up: nothing is drawn and nothing is written.
    if (path.isEmpty())
        return;
    const std::vector<WorksheetCheque> cheques = drawCheques();
    const FileWriteResult saved =
        writeWorksheetPdf(path, cheques, labelsFrom(m_services.settings, m_services.clock), answerKey());
    // On failure the dialog stays open, so the teacher can try another place or print instead; the
    // message gives the path with native separators and the writer's reason.
    if (!saved) {
        m_services.prompts.inform(Title,
                                  QStringLiteral("Impossible d'enregistrer les chèques dans le fichier\n%1.\n%2")
                                      .arg(QDir::toNativeSeparators(path), saved.reason),
                                  Prompts::Icon::Critical);
        return;
    }
    close();
}

void FrmImpression::Imprimer_Click()
{
    // The first callback lifts the print dialog above stay-on-top windows. The second draws the
    // cheques only when printThroughDialog asks for pages, and returns the page count that
    // paintWorksheet reports.
    const PrintOutcome outcome = printThroughDialog(
        this, QStringLiteral("Pecunette — chèques à remplir"),
        [](QDialog *dialog) { comeAboveStayOnTopWindows(dialog); },
        [this](QPagedPaintDevice &printer) {
            const std::vector<WorksheetCheque> cheques = drawCheques();
            return paintWorksheet(printer, cheques, labelsFrom(m_services.settings, m_services.clock), answerKey())
                .pages;
        });
    // Only a finished print closes the dialog. A cancel is silent, and the other outcomes leave
    // the dialog open with an error; when no printer is available, the message points to the PDF.
    switch (outcome.kind) {
    case PrintOutcome::Kind::Cancelled: return;
    case PrintOutcome::Kind::NothingPrinted:
        m_services.prompts.inform(Title, QStringLiteral("L'impression des chèques n'a pas pu commencer."),
                                  Prompts::Icon::Critical);
        return;
    case PrintOutcome::Kind::Unavailable:
        m_services.prompts.inform(
            Title, outcome.reason + QStringLiteral("\nLes chèques peuvent toujours être enregistrés en PDF."),
            Prompts::Icon::Critical);
        return;
    case PrintOutcome::Kind::Printed: close(); return;
    }
}
