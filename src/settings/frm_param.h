// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// The parameters dialog: hint delay, level of the amounts, cheques per series,
// sound, currency, how numbers are written and display size.
#pragma once

#include "exercise_state.h"
#include "services.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class FrmParam : public QDialog {
    Q_OBJECT
public:
    // Loading: centres the dialog on the screen, fills the four lists and
    // selects the stored entries, which stores them again and applies them.
    // Modeless and without owner; it deletes itself when closed.
    FrmParam(ExerciseState &state, Services &services);

    // The entries of each list, index 0 first: the index is what the store keeps.
    static const QStringList &niveaux();
    static const QStringList &hasards();
    static const QStringList &exercices();
    static const QStringList &sons();
    static const QStringList &monnaies();
    static const QStringList &echelles();
    static const QStringList &contrastes();
    static const QStringList &orthographes();
    static const QStringList &pays();
    static const QStringList &centimes();
    static const QStringList &ordres();  // of the teacher's list
    // The display size stored under "Echelle" as Qt's scale factor: 1, 1.5 or 2.
    static double scaleFactor(const SettingsStore &settings);

    // Classroom mode asked for on the command line: the box shows it, and
    // cannot put it aside for this run.
    void setModeClasseImpose(bool byCommandLine);
    // Reading aloud cannot work here, for `reason` (empty: it can).
    void setLectureIndisponible(const QString &reason);
    QCheckBox *modeClasse() const { return saisieModeClasse; }
    QCheckBox *lectureVoixHaute() const { return saisieLecture; }
    QLabel *lectureRaison() const { return LabelLecture; }

Q_SIGNALS:
    void modeClasseChanged(bool on);
    void lectureVoixHauteChanged(bool on);

public Q_SLOTS:
    void saisieNiveau_Click();
    void saisieHasard_Click();
    void saisieExercice_Click();
    void saisieSon_Click();
    void saisieMonnaie_Click();  // applies from the next cheque
    void saisieEchelle_Click();  // applies at the next start
    void saisieContraste_Click();  // applies at once
    void saisieOrthographe_Click();  // these three apply from the next cheque
    void saisiePays_Click();
    void saisieCentimes_Click();
    // The teacher's range and list: stored as typed, so nothing she wrote is
    // lost, and checked as typed, each refused line named under the list.
    void saisiePlage_Change();
    void saisieListe_Change();
    void saisieOrdre_Click();
    // Closes the dialog, unless the range or the list chosen does not read:
    // then it says why and stays, as Escape and the close box do (reject).
    void cmdOK_Click();
    // Opens the box that sets, changes or removes the teacher's code.
    void cmdCode_Click();
    void saisieModeClasse_Click();  // applies at once
    void saisieLecture_Click();  // from the clerk's next sentence

    void reject() override;

    // Why the range or list chosen cannot be drawn from, in French; empty when it can, or when neither is chosen.
    QString refusal() const;

private:
    void Form_Load();
    void showRefusal();
    bool refuseToClose();
    void applyLevel();
    // The classroom box below the lists: the dialog grows by its height.
    void buildClasseBox();
    void fill(QComboBox *list, const QStringList &entries, int selected);
    void store(const QString &key, const QComboBox *list);

    ExerciseState &m_state;
    Services &m_services;

    QGroupBox *Frame1 = nullptr;
    QLabel *Label1 = nullptr;
    QComboBox *saisieNiveau = nullptr;
    QLabel *Label2 = nullptr;
    QComboBox *saisieHasard = nullptr;
    QLabel *Label3 = nullptr;
    QComboBox *saisieExercice = nullptr;
    QLabel *Label4 = nullptr;
    QComboBox *saisieSon = nullptr;
    QLabel *Label5 = nullptr;
    QComboBox *saisieMonnaie = nullptr;
    QLabel *Label6 = nullptr;
    QComboBox *saisieEchelle = nullptr;
    QLabel *Label7 = nullptr;  // when the display size applies
    QLabel *Label8 = nullptr;
    QComboBox *saisieOrthographe = nullptr;
    QLabel *Label9 = nullptr;
    QComboBox *saisiePays = nullptr;
    QLabel *Label10 = nullptr;
    QComboBox *saisieCentimes = nullptr;
    QGroupBox *Frame2 = nullptr;  // the teacher's own amounts
    QLabel *Label11 = nullptr;
    QLineEdit *saisiePlageMin = nullptr;
    QLabel *Label12 = nullptr;
    QLineEdit *saisiePlageMax = nullptr;
    QLabel *Label13 = nullptr;
    QComboBox *saisieOrdre = nullptr;
    QLabel *Label14 = nullptr;
    QPlainTextEdit *saisieListe = nullptr;
    QLabel *LabelRefus = nullptr;
    QLabel *LabelContraste = nullptr;
    QComboBox *saisieContraste = nullptr;
    QGroupBox *FrameClasse = nullptr;
    QCheckBox *saisieModeClasse = nullptr;
    QCheckBox *saisieLecture = nullptr;
    QLabel *LabelLecture = nullptr;  // why reading aloud is greyed
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCode = nullptr;
};
