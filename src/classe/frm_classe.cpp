// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "frm_classe.h"

#include "classe_figures.h"
#include "frm_suivi_eleve.h"
#include "safe_file.h"
#include "window_placement.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// As typed, but without the blanks a pupil may have typed around or inside.
QString fullName(const PupilSummary &pupil)
{
    return QString(pupil.nom + QLatin1Char(' ') + pupil.prenom).simplified();
}
// The two matching keys joined by a separator character, so that the marks of different pupils
// land under different hash keys.
QString keyOf(const QString &nomKey, const QString &prenomKey) { return nomKey + QChar(0x1f) + prenomKey; }

// Every cell is read-only and carries a separate value in SortRole, so sorting can use numbers or
// folded text rather than the displayed string.
QStandardItem *cell(const QString &text, const QVariant &sortKey, Qt::Alignment alignment = Qt::AlignLeft)
{
    auto *item = new QStandardItem(text);
    item->setData(sortKey, FrmClasse::SortRole);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    item->setEditable(false);
    return item;
}

QStandardItem *number(int value) { return cell(QString::number(value), value, Qt::AlignRight); }
QStandardItem *mark(const std::optional<double> &value)
{
    // A pupil without a mark sorts below every mark.
    return cell(value ? frenchMark(std::round(*value * 100) / 100) : QString(), value ? *value : -1.0, Qt::AlignRight);
}
}  // namespace

// The journal is owned here and can be swapped later by readFrom; services and attempts are
// borrowed and must outlive the window.
FrmClasse::FrmClasse(Services &services, std::unique_ptr<JournalStore> journal, TeacherAttempts &attempts,
                     QWidget *parent)
    : QDialog(parent)
    , m_services(services)
    , m_journal(std::move(journal))
    , m_attempts(attempts)
{
    setObjectName(QStringLiteral("frmClasse"));
    // The window frees itself when closed, so callers must not keep a plain pointer to it after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Classe"));
    auto *layout = new QVBoxLayout(this);

    auto *dates = new QHBoxLayout;
    auto dateEdit = [this](const char *name) {
        auto *d = new QDateEdit(this);
        d->setObjectName(QString::fromLatin1(name));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        // Some styles give the field inside less than a line of text.
        d->setMinimumHeight(d->fontMetrics().height() + 12);
        return d;
    };
    m_from = dateEdit("saisieDu");
    m_to = dateEdit("saisieAu");
    auto *du = new QLabel(QStringLiteral("Du :"), this);
    du->setBuddy(m_from);
    m_from->setAccessibleName(QStringLiteral("Du"));
    auto *au = new QLabel(QStringLiteral("Au :"), this);
    au->setBuddy(m_to);
    m_to->setAccessibleName(QStringLiteral("Au"));
    auto *toutes = new QPushButton(QStringLiteral("&Toutes les dates"), this);
    toutes->setObjectName(QStringLiteral("cmdToutes"));
    dates->addWidget(du);
    dates->addWidget(m_from);
    dates->addWidget(au);
    dates->addWidget(m_to);
    dates->addWidget(toutes);
    dates->addStretch();
    layout->addLayout(dates);
    m_source = new QLabel(QStringLiteral("Lignes du journal de cet ordinateur."), this);
    m_source->setObjectName(QStringLiteral("lblSource"));
    m_source->setWordWrap(true);
    layout->addWidget(m_source);

    // Column order of the headers must match the column constants used below, NameColumn and
    // TrendColumn among them.
    m_model = new QStandardItemModel(0, ColumnCount, this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("Élève"), QStringLiteral("Séries"), QStringLiteral("Chèques"),
                                        QStringLiteral("Erreurs"), QStringLiteral("Dernière note"),
                                        QStringLiteral("Moyenne"), QStringLiteral("Tendance"),
                                        QStringLiteral("Vu le")});
    m_model->horizontalHeaderItem(TrendColumn)
        ->setToolTip(QStringLiteral("La dernière note comparée à la moyenne des trois précédentes : ↗ un point ou plus "
                                    "au-dessus, ↘ un point ou plus en dessous, → entre les deux."));
    // The view sorts through this proxy on SortRole, so proxy row numbers differ from the model's;
    // pupilAt maps them back through the index kept in the name cell.
    m_proxy = new QSortFilterProxyModel(this);
    m_proxy->setSourceModel(m_model);
    m_proxy->setSortRole(SortRole);
    m_proxy->setSortCaseSensitivity(Qt::CaseInsensitive);
    m_proxy->setSortLocaleAware(true);
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("grilleClasse"));
    m_view->setModel(m_proxy);
    m_view->setSortingEnabled(true);
    m_view->sortByColumn(NameColumn, Qt::AscendingOrder);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->verticalHeader()->setVisible(false);
    m_view->horizontalHeader()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    layout->addWidget(m_view, 1);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblEtat"));
    m_status->setWordWrap(true);
    layout->addWidget(m_status);

    auto *buttons = new QHBoxLayout;
    // Auto-default is turned off so that Enter in the dialog does not click whichever of these
    // buttons has focus.
    auto button = [this, buttons](const char *name, const QString &text, void (FrmClasse::*slot)()) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
        return b;
    };
    button("cmdVoir", QStringLiteral("&Voir l'élève..."), &FrmClasse::cmdVoir_Click);
    button("cmdRenommer", QStringLiteral("&Renommer..."), &FrmClasse::cmdRenommer_Click);
    button("cmdFusionner", QStringLiteral("F&usionner..."), &FrmClasse::cmdFusionner_Click);
    button("cmdSupprimer", QStringLiteral("&Supprimer..."), &FrmClasse::cmdSupprimer_Click);
    button("cmdExporter", QStringLiteral("&Exporter la classe (CSV)..."), &FrmClasse::cmdExporter_Click);
    buttons->addStretch();
    auto *fermer = new QPushButton(QStringLiteral("&Fermer"), this);
    fermer->setObjectName(QStringLiteral("cmdFermer"));
    connect(fermer, &QPushButton::clicked, this, &QDialog::close);
    buttons->addWidget(fermer);
    layout->addLayout(buttons);

    // From the journal's first day to today.
    const QDate today = m_services.clock.now().date();
    // The first journal row, when there is one, gives the start date; an empty journal or a moment
    // that does not parse as an ISO date falls back to today.
    const QList<JournalEvent> first = m_journal->events(0, 1);
    const QDate start = first.isEmpty() ? today : QDateTime::fromString(first.first().moment, Qt::ISODate).date();
    m_from->setDate(start.isValid() ? start : today);
    m_to->setDate(today);
    // The date signals are connected only after both dates are set, so setting them above does not
    // refresh twice; the single refresh comes at the end.
    connect(m_from, &QDateEdit::dateChanged, this, &FrmClasse::refresh);
    connect(m_to, &QDateEdit::dateChanged, this, &FrmClasse::refresh);
    connect(toutes, &QPushButton::clicked, this, &FrmClasse::cmdToutes_Click);
    connect(m_view, &QTableView::doubleClicked, this, [this](const QModelIndex &index) { voir(index.row()); });
    resize(860, 480);
    refresh();
}

FrmClasse::~FrmClasse() = default;

DayRange FrmClasse::range() const { return {m_from->date(), m_to->date()}; }

void FrmClasse::refresh()
{
    // Model and pupil list are emptied together, because the name cells hold indexes into
    // m_pupils.
    m_model->removeRows(0, m_model->rowCount());
    m_pupils.clear();
    const DayRange days = range();
    // A reversed range leaves the table empty and skips the journal entirely.
    if (days.from > days.to) {
        m_status->setText(QStringLiteral("La date « Du » est après la date « Au » : aucune ligne à montrer."));
        return;
    }
    // Mark rows without any name key are skipped, since they cannot be matched to a pupil line.
    m_pupils = m_journal->classSummary(days);
    QHash<QString, QList<double>> marks;
    // The mark rows alone: cheaper than grouping every row into its series.
    for (const JournalEvent &e : m_journal->eventsOfKind(HistoryEventKind::Mark, days))
        if (e.mark && (!e.nomKey.isEmpty() || !e.prenomKey.isEmpty()))
            marks[keyOf(e.nomKey, e.prenomKey)] << *e.mark;
    // Sorting is off while filling, so that each line stays where it was put.
    m_view->setSortingEnabled(false);
    // Each pupil's trend is computed from the marks gathered under its keys, in the order
    // eventsOfKind returned them.
    for (int i = 0; i < m_pupils.size(); ++i) {
        const PupilSummary &p = m_pupils.at(i);
        const TrendReading trend = trendOf(marks.value(keyOf(p.nomKey, p.prenomKey)));
        QStandardItem *name = cell(fullName(p), fullName(p).toCaseFolded());
        // Index into m_pupils as it is now; valid until the next refresh rebuilds the list.
        name->setData(i, Qt::UserRole);  // the pupil's place in m_pupils
        // Sort keys put no trend (-2) below down (-1), flat (0) and up (1), so an ascending sort
        // on this column runs from no trend to rising.
        QStandardItem *arrow = cell(trend.arrow,
                                    int(trend.trend == Trend::None   ? -2
                                        : trend.trend == Trend::Down ? -1
                                        : trend.trend == Trend::Flat ? 0
                                                                     : 1),
                                    Qt::AlignHCenter);
        arrow->setToolTip(trend.explanation);
        m_model->appendRow({name, number(p.seriesDone), number(p.cheques), number(p.errors), mark(p.lastMark),
                            mark(p.meanMark), arrow, cell(frenchMoment(p.lastSeen), p.lastSeen)});
    }
    // Turning sorting back on sorts the filled model again by the column and order the view had.
    m_view->setSortingEnabled(true);
    m_view->resizeColumnsToContents();
    m_view->horizontalHeader()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    // A read error is shown only when no pupil came back; with some pupils the count message wins.
    if (!m_journal->lastError().isEmpty() && m_pupils.isEmpty())
        m_status->setText(QStringLiteral("Le journal n'a pas pu être lu : %1").arg(m_journal->lastError()));
    else
        m_status->setText(m_pupils.isEmpty() ? QStringLiteral("Aucun élève dans le journal sur cette période.")
                                             : QStringLiteral("%1 élève(s) sur cette période. Double-cliquez sur un "
                                                              "élève pour voir son suivi.")
                                                   .arg(m_pupils.size()));
}

void FrmClasse::cmdToutes_Click()
{
    const QList<JournalEvent> first = m_journal->events(0, 1);
    const QDate start = first.isEmpty() ? QDate() : QDateTime::fromString(first.first().moment, Qt::ISODate).date();
    // Both dates change without their signals, so there is one refresh after both instead of one
    // per date.
    const QSignalBlocker a(m_from);
    const QSignalBlocker b(m_to);
    // An empty journal widens the start to the earliest date the field accepts.
    m_from->setDate(start.isValid() ? start : m_from->minimumDate());
    m_to->setDate(m_services.clock.now().date());
    refresh();
}

// row is a row of the sorted view, not of the model; out of range rows, and an index that no
// longer fits m_pupils, give nullopt.
std::optional<PupilSummary> FrmClasse::pupilAt(int row) const
{
    if (row < 0 || row >= m_proxy->rowCount())
        return std::nullopt;
    const int at = m_proxy->index(row, NameColumn).data(Qt::UserRole).toInt();
    if (at < 0 || at >= m_pupils.size())
        return std::nullopt;
    return m_pupils.at(at);
}

int FrmClasse::currentRow() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// make receives the current journal and returns the one to read from next; the table and the
// source text follow it.
void FrmClasse::readFrom(const std::function<std::unique_ptr<JournalStore>(std::unique_ptr<JournalStore>)> &make,
                         const QString &source)
{
    // The follow-up reads through the journal given up here.
    if (m_suivi)
        delete m_suivi.data();
    // The follow-up window was deleted first because it holds a reference to the journal that is
    // handed over here.
    m_journal = make(std::move(m_journal));
    setSource(source);
    refresh();
}

void FrmClasse::setSource(const QString &text) { m_source->setText(text); }

// A non-empty m_refusal blocks every change to the journal: it is shown and the caller stops.
bool FrmClasse::refused(const QString &title)
{
    if (m_refusal.isEmpty())
        return false;
    m_services.prompts.inform(title, m_refusal, Prompts::Icon::Information);
    return true;
}

void FrmClasse::failed(const QString &title)
{
    m_services.prompts.inform(title, QStringLiteral("Le journal n'a pas été modifié : %1").arg(m_journal->lastError()),
                              Prompts::Icon::Warning);
}

void FrmClasse::cmdVoir_Click() { voir(currentRow()); }

// Only one follow-up window at a time: the previous one is closed before a new one opens on the
// same journal and current date range.
void FrmClasse::voir(int row)
{
    const std::optional<PupilSummary> pupil = pupilAt(row);
    if (!pupil)
        return;
    if (m_suivi)
        m_suivi->close();
    m_suivi = new FrmSuiviEleve(m_services, *m_journal, *pupil, range(), this);
    fitWithinScreen(m_suivi);
    m_suivi->show();
}

// The dialog is opened without blocking; the change itself runs only from the accepted handler,
// behind the teacher code.
void FrmClasse::cmdRenommer_Click()
{
    if (refused(QStringLiteral("Renommer un élève")))
        return;
    const int row = currentRow();
    const std::optional<PupilSummary> pupil = pupilAt(row);
    if (!pupil)
        return;
    auto *box = new QDialog(this);
    box->setObjectName(QStringLiteral("frmRenommer"));
    box->setWindowTitle(QStringLiteral("Renommer un élève"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    auto *form = new QFormLayout(box);
    auto *nom = new QLineEdit(pupil->nom, box);
    nom->setObjectName(QStringLiteral("saisieNom"));
    auto *prenom = new QLineEdit(pupil->prenom, box);
    prenom->setObjectName(QStringLiteral("saisiePrenom"));
    form->addRow(QStringLiteral("&Nom :"), nom);
    form->addRow(QStringLiteral("&Prénom :"), prenom);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, box);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, box, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, box, &QDialog::reject);
    // The row is the one selected when the dialog was opened; renommer checks it again before
    // changing anything.
    connect(box, &QDialog::accepted, this, [this, row, nom, prenom] {
        const QString n = nom->text();
        const QString p = prenom->text();
        withTeacherCode(this, m_services, m_attempts, QStringLiteral("Renommer un élève change le journal."),
                        [this, row, n, p] { renommer(row, n, p); });
    });
    box->open();
}

bool FrmClasse::renommer(int row, const QString &nom, const QString &prenom)
{
    const std::optional<PupilSummary> pupil = pupilAt(row);
    if (!pupil)
        return false;
    const QString title = QStringLiteral("Renommer un élève");
    // Checked again here because time passes between the click and the teacher code.
    if (refused(title))
        return false;
    // One of the two may be empty, not both.
    if (nom.trimmed().isEmpty() && prenom.trimmed().isEmpty()) {
        m_services.prompts.inform(title, QStringLiteral("Le nom et le prénom ne peuvent pas être vides tous les deux."),
                                  Prompts::Icon::Information);
        return false;
    }
    const QString newName = QString(nom.trimmed() + QLatin1Char(' ') + prenom.trimmed()).trimmed();
    // Same keys means only how the name is written changes, so no other pupil can be joined and no
    // warning is needed.
    const bool sameKeys = matchingKey(nom) == pupil->nomKey && matchingKey(prenom) == pupil->prenomKey;
    const auto other = std::find_if(m_pupils.cbegin(), m_pupils.cend(), [&](const PupilSummary &p) {
        return p.nomKey == matchingKey(nom) && p.prenomKey == matchingKey(prenom);
    });
    // Another pupil of that name already: renaming joins their rows for good.
    if (!sameKeys && other != m_pupils.cend() &&
        m_services.prompts.askOkCancel(title,
                                       QStringLiteral("Un élève s'appelle déjà « %1 ». Les lignes de « %2 » lui seront "
                                                      "ajoutées et les deux élèves n'en feront plus qu'un. Continuer ?")
                                           .arg(fullName(*other), fullName(*pupil)),
                                       Prompts::Icon::Warning) != Prompts::Answer::Ok)
        return false;
    // A negative count means the journal refused the change; the status then stays as it was.
    const qint64 changed = m_journal->renamePupil(pupil->nomKey, pupil->prenomKey, nom, prenom);
    if (changed < 0) {
        failed(title);
        return false;
    }
    m_status->setText(QStringLiteral("« %1 » s'appelle maintenant « %2 » (%3 ligne(s)).")
                          .arg(fullName(*pupil), newName)
                          .arg(changed));
    // refresh rewrites the status line, so the rename message is kept and put back after it.
    const QString status = m_status->text();
    refresh();
    m_status->setText(status);
    return true;
}

void FrmClasse::cmdFusionner_Click()
{
    if (refused(QStringLiteral("Fusionner deux élèves")))
        return;
    const int row = currentRow();
    const std::optional<PupilSummary> pupil = pupilAt(row);
    // Merging needs a selected pupil and at least one other line to merge into.
    if (!pupil || m_proxy->rowCount() < 2)
        return;
    auto *box = new QDialog(this);
    box->setObjectName(QStringLiteral("frmFusionner"));
    box->setWindowTitle(QStringLiteral("Fusionner deux élèves"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(box);
    auto *text = new QLabel(
        QStringLiteral("Les lignes de « %1 » iront à l'élève choisi ci-dessous :").arg(fullName(*pupil)), box);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto *list = new QComboBox(box);
    list->setObjectName(QStringLiteral("listeEleves"));
    // Each choice stores its view row, which fusionner turns back into a pupil through pupilAt.
    for (int r = 0; r < m_proxy->rowCount(); ++r)
        if (r != row)
            list->addItem(fullName(*pupilAt(r)), r);
    layout->addWidget(list);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, box);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, box, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, box, &QDialog::reject);
    connect(box, &QDialog::accepted, this, [this, row, list] {
        const int into = list->currentData().toInt();
        withTeacherCode(this, m_services, m_attempts, QStringLiteral("Fusionner deux élèves change le journal."),
                        [this, row, into] { fusionner(row, into); });
    });
    box->open();
}

bool FrmClasse::fusionner(int row, int intoRow)
{
    const std::optional<PupilSummary> from = pupilAt(row);
    const std::optional<PupilSummary> into = pupilAt(intoRow);
    if (!from || !into || row == intoRow)
        return false;
    const QString title = QStringLiteral("Fusionner deux élèves");
    if (refused(title))
        return false;
    // Rows are counted before asking so the warning can say how many will move; a negative count
    // is a read failure.
    const qint64 rows = m_journal->rowsOfPupil(from->nomKey, from->prenomKey);
    if (rows < 0) {
        failed(title);
        return false;
    }
    if (m_services.prompts.askOkCancel(title,
                                       QStringLiteral("Les %1 ligne(s) de « %2 » deviendront celles de « %3 ». "
                                                      "Cela ne peut pas être annulé. Continuer ?")
                                           .arg(rows)
                                           .arg(fullName(*from), fullName(*into)),
                                       Prompts::Icon::Warning) != Prompts::Answer::Ok)
        return false;
    const qint64 changed = m_journal->mergePupils(from->nomKey, from->prenomKey, into->nomKey, into->prenomKey);
    if (changed < 0) {
        failed(title);
        return false;
    }
    // refresh comes first because it overwrites the status line that reports the merge.
    refresh();
    m_status->setText(QStringLiteral("%1 ligne(s) de « %2 » ajoutée(s) à « %3 ».")
                          .arg(changed)
                          .arg(fullName(*from), fullName(*into)));
    return true;
}

void FrmClasse::cmdSupprimer_Click()
{
    if (refused(QStringLiteral("Supprimer un élève")))
        return;
    const int row = currentRow();
    if (!pupilAt(row))
        return;
    // The check for a selected pupil happens before the teacher code is asked, and supprimer
    // checks everything again afterwards.
    withTeacherCode(this, m_services, m_attempts, QStringLiteral("Supprimer un élève efface ses lignes du journal."),
                    [this, row] { supprimer(row); });
}

bool FrmClasse::supprimer(int row)
{
    const std::optional<PupilSummary> pupil = pupilAt(row);
    if (!pupil)
        return false;
    const QString title = QStringLiteral("Supprimer un élève");
    if (refused(title))
        return false;
    const qint64 rows = m_journal->rowsOfPupil(pupil->nomKey, pupil->prenomKey);
    if (rows < 0) {
        failed(title);
        return false;
    }
    // The warning says all dates, not only the range shown, since deletion goes by the pupil's
    // keys.
    if (m_services.prompts.askOkCancel(title,
                                       QStringLiteral("Supprimer « %1 » et ses %2 ligne(s) du journal, toutes dates "
                                                      "confondues ? Cela ne peut pas être annulé.")
                                           .arg(fullName(*pupil))
                                           .arg(rows),
                                       Prompts::Icon::Warning) != Prompts::Answer::Ok)
        return false;
    const qint64 deleted = m_journal->deletePupil(pupil->nomKey, pupil->prenomKey);
    if (deleted < 0) {
        failed(title);
        return false;
    }
    refresh();
    m_status->setText(QStringLiteral("« %1 » supprimé : %2 ligne(s) effacée(s).").arg(fullName(*pupil)).arg(deleted));
    return true;
}

void FrmClasse::cmdExporter_Click()
{
    // Default name carries today's date, for instance classe-2026-12-09.csv, in the home folder.
    const QString name =
        QStringLiteral("classe-%1.csv").arg(m_services.clock.now().toString(QStringLiteral("yyyy-MM-dd")));
    const QString path = m_services.prompts.askSaveFile(
        QStringLiteral("Exporter la classe"), QDir::home().filePath(name), QStringLiteral("Fichiers CSV (*.csv)"));
    // An empty path means the teacher gave up the save dialog.
    if (!path.isEmpty())
        exporterClasse(path);
}

bool FrmClasse::exporterClasse(const QString &path)
{
    // Only the series inside the current date range are exported, one CSV line each.
    const FileWriteResult written = writeFileSafely(path, classCsv(m_journal->seriesOfClass(range())));
    if (!written) {
        m_services.prompts.inform(QStringLiteral("Exporter la classe"),
                                  QStringLiteral("Le fichier %1 n'a pas pu être écrit : %2")
                                      .arg(QDir::toNativeSeparators(path), written.reason),
                                  Prompts::Icon::Warning);
        return false;
    }
    m_status->setText(QStringLiteral("Classe exportée dans %1.").arg(QDir::toNativeSeparators(path)));
    return true;
}
