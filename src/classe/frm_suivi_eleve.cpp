// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "frm_suivi_eleve.h"

#include "classe_figures.h"
#include "look.h"
#include "marks_plot.h"
#include "safe_file.h"

#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Builds a read-only grid that selects whole rows, with one column per title and no rows yet. The
// caller sets the row count and fills each cell.
QTableWidget *table(QWidget *parent, const char *name, const QStringList &titles)
{
    auto *t = new QTableWidget(0, int(titles.size()), parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setHorizontalHeaderLabels(titles);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->verticalHeader()->setVisible(false);
    t->setWordWrap(false);
    return t;
}

// As typed, but without the blanks a pupil may have typed around or inside.
QString fullName(const PupilSummary &pupil)
{
    // simplified() trims both ends and folds each inner run of blanks into one space. Example: nom
    // " Dupont " and prenom "Jean  Luc" give "Dupont Jean Luc".
    return QString(pupil.nom + QLatin1Char(' ') + pupil.prenom).simplified();
}
}  // namespace

// Reads the pupil's events once, over the days given. The plot, the missed-word table and the
// history are all built from that one list, so they do not follow later changes to the journal
// while the window stays open.
FrmSuiviEleve::FrmSuiviEleve(Services &services, JournalStore &journal, const PupilSummary &pupil,
                             const DayRange &range, QWidget *parent)
    : QDialog(parent)
    , m_services(services)
    , m_journal(journal)
    , m_pupil(pupil)
{
    setObjectName(QStringLiteral("frmSuiviEleve"));
    // Qt deletes the window once it is closed, so a pointer kept to it elsewhere must be guarded,
    // as FrmClasse's QPointer is.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Suivi de %1").arg(fullName(pupil)));
    // The events are looked up by the pupil's keys, not by the names shown in the title.
    m_events = journal.eventsOfPupil(pupil.nomKey, pupil.prenomKey, range);

    auto *layout = new QVBoxLayout(this);
    auto *marksBox = new QGroupBox(QStringLiteral("Notes des séries (sur 20)"), this);
    auto *marksLayout = new QVBoxLayout(marksBox);
    m_plot = new MarksPlot(marksBox);
    QList<MarksPlot::Mark> marks;
    // Only mark events that carry a value become points, in the order of m_events. A moment that
    // is not ISO text gives an invalid QDateTime, whose date label prints empty.
    for (const JournalEvent &e : m_events)
        if (e.kind == HistoryEventKind::Mark && e.mark)
            marks << MarksPlot::Mark {QDateTime::fromString(e.moment, Qt::ISODate), *e.mark};
    m_plot->setMarks(marks);
    marksLayout->addWidget(m_plot);
    // The marks box takes 2 parts of the height and the lower row takes 3.
    layout->addWidget(marksBox, 2);

    auto *lower = new QHBoxLayout;
    auto *missedBox = new QGroupBox(QStringLiteral("Erreurs les plus fréquentes"), this);
    auto *missedLayout = new QVBoxLayout(missedBox);
    m_missed =
        table(missedBox, "motsManques", {QStringLiteral("Attendu"), QStringLiteral("Posé"), QStringLiteral("Fois")});
    // Gives one table row per block, in the order missedBlocks returns them.
    const QList<MissedBlock> missed = missedBlocks(m_events);
    m_missed->setRowCount(int(missed.size()));
    for (int i = 0; i < missed.size(); ++i) {
        const MissedBlock &m = missed.at(i);
        // This whole-sentence tooltip goes on every cell of the row, so hovering any column gives
        // the full reading.
        const QString said =
            QStringLiteral("attendu « %1 », posé « %2 » : %3 fois").arg(m.expectedWord, m.dropped).arg(m.count);
        const QStringList cells {QStringLiteral("« %1 »").arg(m.expectedWord), QStringLiteral("« %1 »").arg(m.dropped),
                                 QString::number(m.count)};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells.at(c));
            item->setToolTip(said);
            // Only the count, column 2, is right-aligned.
            if (c == 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_missed->setItem(i, c, item);
        }
    }
    // Each column is first fitted to its content; then the last column, the count, takes the width
    // that remains.
    m_missed->resizeColumnsToContents();
    m_missed->horizontalHeader()->setStretchLastSection(true);
    missedLayout->addWidget(m_missed);
    lower->addWidget(missedBox, 2);

    auto *historyBox = new QGroupBox(QStringLiteral("Historique complet (en rouge : les erreurs)"), this);
    auto *historyLayout = new QVBoxLayout(historyBox);
    m_history =
        table(historyBox, "historique",
              {QStringLiteral("Date"), QStringLiteral("Série"), QStringLiteral("Évènement"), QStringLiteral("Durée")});
    m_history->setRowCount(int(m_events.size()));
    for (int i = 0; i < m_events.size(); ++i) {
        const JournalEvent &e = m_events.at(i);
        // A series number of 0 or less shows as an empty cell.
        const QStringList cells {frenchMoment(e.moment), e.series > 0 ? QString::number(e.series) : QString(), e.text,
                                 e.duration};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells.at(c));
            // Every cell of a row not flagged normal is drawn in red. That red goes through
            // withContrast against the table's base colour, at the level the current look asks
            // for.
            if (!e.normal)
                item->setForeground(withContrast(QColor(0xc0, 0, 0), m_history->palette().color(QPalette::Base),
                                                 highContrastLook() ? HighContrast : NormalContrast));
            m_history->setItem(i, c, item);
        }
    }
    m_history->resizeColumnsToContents();
    // The event's text is what runs long; the other columns keep their width.
    m_history->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    historyLayout->addWidget(m_history);
    lower->addWidget(historyBox, 3);
    layout->addLayout(lower, 3);

    auto *buttons = new QHBoxLayout;
    auto *exporter = new QPushButton(QStringLiteral("&Exporter l'élève (CSV)..."), this);
    exporter->setObjectName(QStringLiteral("cmdExporter"));
    connect(exporter, &QPushButton::clicked, this, &FrmSuiviEleve::cmdExporter_Click);
    auto *fermer = new QPushButton(QStringLiteral("&Fermer"), this);
    fermer->setObjectName(QStringLiteral("cmdFermer"));
    // Closing through QDialog::close triggers the deletion set up by WA_DeleteOnClose.
    connect(fermer, &QPushButton::clicked, this, &QDialog::close);
    buttons->addWidget(exporter);
    buttons->addStretch();
    buttons->addWidget(fermer);
    layout->addLayout(buttons);
    resize(960, 640);
}

void FrmSuiviEleve::cmdExporter_Click()
{
    // The stamp comes from the services' clock rather than the system one, written yyyy-MM-dd.
    const QString stamp = m_services.clock.now().toString(QStringLiteral("yyyy-MM-dd"));
    // simplified() here works on the whole name. Example: nom "Le  Gall" and prenom "Anne" give
    // "Le Gall-Anne-" followed by the stamp and ".csv".
    QString base = QStringLiteral("%1-%2-%3.csv").arg(m_pupil.nom, m_pupil.prenom, stamp).simplified();
    // A name typed by a pupil is no path: no folder separators in the proposed file name.
    base.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    const QString path =
        m_services.prompts.askSaveFile(QStringLiteral("Exporter le suivi de l'élève"), QDir::home().filePath(base),
                                       QStringLiteral("Fichiers CSV (*.csv)"));
    // An empty path means the teacher gave up: nothing is written and no message is shown.
    if (path.isEmpty())
        return;
    // The file is built from the same m_events the window shows, so it covers the same days. On
    // failure, the write result's reason goes into the warning, with the path in native
    // separators.
    const FileWriteResult written = writeFileSafely(path, pupilCsv(m_events));
    if (!written)
        m_services.prompts.inform(QStringLiteral("Exporter le suivi de l'élève"),
                                  QStringLiteral("Le fichier %1 n'a pas pu être écrit : %2")
                                      .arg(QDir::toNativeSeparators(path), written.reason),
                                  Prompts::Icon::Warning);
}
