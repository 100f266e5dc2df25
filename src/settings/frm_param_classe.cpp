// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// The parameters for a class: classroom mode and reading aloud.
#include "frm_param.h"

#include "settings_keys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// Height of the classroom box; the dialog and its buttons grow by this plus a 4-pixel gap, 104
// pixels in all.
constexpr int BoxHeight = 100;

// Only a stored value that reads exactly "1" once trimmed counts as on; a missing key falls back
// to the empty default and reads as off, as does any other text.
bool storedOn(const SettingsStore &settings, const QString &key)
{
    return settings.Read(Keys::AppPecunette, Keys::SectionDemarrage, key, QString()).trimmed() == QStringLiteral("1");
}
}  // namespace

void FrmParam::buildClasseBox()
{
    // Frame1 must already be laid out, since the new box sits 4 pixels below its bottom edge and
    // takes its x and width.
    const int top = Frame1->geometry().bottom() + 4;
    FrameClasse = new QGroupBox(QStringLiteral("En classe"), this);
    FrameClasse->setObjectName(QStringLiteral("FrameClasse"));
    FrameClasse->setGeometry(Frame1->x(), top, Frame1->width(), BoxHeight);
    saisieModeClasse =
        new QCheckBox(QStringLiteral("&Mode classe : plein écran, sortie protégée par le code"), FrameClasse);
    saisieModeClasse->setObjectName(QStringLiteral("saisieModeClasse"));
    saisieModeClasse->setGeometry(10, 18, FrameClasse->width() - 16, 20);
    saisieLecture = new QCheckBox(QStringLiteral("&Lecture à voix haute des phrases du guichetier"), FrameClasse);
    saisieLecture->setObjectName(QStringLiteral("saisieLecture"));
    saisieLecture->setGeometry(10, 40, FrameClasse->width() - 16, 20);
    LabelLecture = new QLabel(FrameClasse);
    LabelLecture->setObjectName(QStringLiteral("LabelLecture"));
    LabelLecture->setWordWrap(true);
    LabelLecture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Indented under the checkbox text, 38 pixels high (BoxHeight minus 62), so a wrapped reason
    // fits below the reading-aloud box.
    LabelLecture->setGeometry(28, 60, FrameClasse->width() - 34, BoxHeight - 62);

    {
        // The stored state is shown without a toggled signal, so loading writes nothing back and
        // emits nothing.
        const QSignalBlocker quiet(saisieModeClasse);
        saisieModeClasse->setChecked(storedOn(m_services.settings, Keys::ModeClasse));
    }
    {
        const QSignalBlocker quiet(saisieLecture);
        saisieLecture->setChecked(storedOn(m_services.settings, Keys::LectureVoixHaute));
    }
    connect(saisieModeClasse, &QCheckBox::toggled, this, &FrmParam::saisieModeClasse_Click);
    connect(saisieLecture, &QCheckBox::toggled, this, &FrmParam::saisieLecture_Click);

    // The buttons go below the new box.
    const int grow = BoxHeight + 4;
    // cmdOK and cmdCode must be built before this runs; both move down by the same amount.
    for (QPushButton *button : {cmdOK, cmdCode})
        button->move(button->x(), button->y() + grow);
    // The size stays fixed; for example, a 400-pixel-high dialog becomes 504.
    setFixedSize(width(), height() + grow);
    // After the teacher's own amounts, before the buttons.
    setTabOrder(saisieListe, saisieModeClasse);
    setTabOrder(saisieModeClasse, saisieLecture);
    setTabOrder(saisieLecture, cmdOK);
}

void FrmParam::saisieModeClasse_Click()
{
    // Written as "1" or "0", the only forms storedOn reads back.
    m_services.settings.Write(Keys::AppPecunette, Keys::SectionDemarrage, Keys::ModeClasse,
                              saisieModeClasse->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    Q_EMIT modeClasseChanged(saisieModeClasse->isChecked());
}

void FrmParam::saisieLecture_Click()
{
    m_services.settings.Write(Keys::AppPecunette, Keys::SectionDemarrage, Keys::LectureVoixHaute,
                              saisieLecture->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    Q_EMIT lectureVoixHauteChanged(saisieLecture->isChecked());
}

void FrmParam::setModeClasseImpose(bool byCommandLine)
{
    // False leaves the box as loaded and free to change.
    if (!byCommandLine)
        return;
    // The forced check neither writes to the store nor emits modeClasseChanged, so the stored
    // choice survives this run.
    const QSignalBlocker quiet(saisieModeClasse);
    saisieModeClasse->setChecked(true);
    saisieModeClasse->setEnabled(false);
    saisieModeClasse->setToolTip(
        QStringLiteral("Pecunette a été lancé avec --classe : le mode classe reste actif jusqu'à sa fermeture."));
}

void FrmParam::setLectureIndisponible(const QString &reason)
{
    // An empty reason enables the box and clears its tooltip and label; the check state is left as
    // it is either way.
    saisieLecture->setEnabled(reason.isEmpty());
    saisieLecture->setToolTip(reason);
    LabelLecture->setText(reason);
}
