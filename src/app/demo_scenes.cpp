// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "demo_scenes.h"

#include "cheque_rules.h"
#include "exercise_state.h"
#include "frm_main.h"
#include "regle_enfreinte.h"

#include <memory>

#include <QTimer>

namespace {
// The block of the window showing `caption`: the blocks follow the way of writing.
int indexOf(const FrmMain &window, const std::string &caption)
{
    for (int i = 0; i < FrmMain::BlockCount; ++i)
        if (window.Nombre(i)->isVisibleTo(&window) && window.Nombre(i)->text().toStdString() == caption)
            return i;
    for (const WordBlock &block : WordBlocks)
        if (caption == block.caption)
            return block.index;
    return -1;
}

// Drops the right block `count` times (all the way when count < 0).
void dropRightWords(FrmMain &window, ExerciseState &state, int count)
{
    for (int i = 0; count < 0 || i < count; ++i) {
        const std::string next = NextHintWord(state.PhraseATrouver.toStdString(),
                                              window.TexteResultat()->text().toStdString(), window.style());
        if (next.empty())
            return;
        window.TexteResultat_DragDrop(indexOf(window, next));
        if (count < 0 || i + 1 < count)
            window.Timer_Timer(0);
    }
}
// A wrong drop whose rule the clerk names: the cheque is written word by
// word until some block on show would break a rule there, and that one is
// dropped. False when no cheque of a few gives the chance.
bool dropBreakingARule(FrmMain &window, ExerciseState &state)
{
    for (int cheque = 0; cheque < 20; ++cheque) {
        window.Nouveau_Click();
        while (state.ChequeEnCours) {
            const std::string expected = state.PhraseATrouver.toStdString();
            const std::string wording = window.TexteResultat()->text().toStdString();
            for (int i = 0; i < FrmMain::BlockCount; ++i) {
                const std::string word = window.Nombre(i)->text().trimmed().toStdString();
                if (window.Nombre(i)->isVisibleTo(&window) &&
                    RegleEnfreintePar(expected, wording, word, window.style()) != RegleEnfreinte::Aucune) {
                    window.TexteResultat_DragDrop(i);
                    return true;
                }
            }
            dropRightWords(window, state, 1);
            window.Timer_Timer(0);
        }
    }
    return false;
}
}  // namespace

QStringList sceneNames()
{
    return {QStringLiteral("demarrage"), QStringLiteral("cheque"), QStringLiteral("note"), QStringLiteral("regle")};
}

bool playScene(const QString &scene, FrmMain &window, ExerciseState &state, bool followLevel)
{
    if (scene == QStringLiteral("demarrage"))
        return true;
    window.seedRandom(4521);
    if (!followLevel)
        state.MontantMax = 99999;
    if (scene == QStringLiteral("cheque")) {
        window.Nouveau_Click();
        for (int tick = 0; tick < 4; ++tick)  // the default delay: the fourth tick shows the hint
            window.Timer_Timer(2);
        dropRightWords(window, state, 1);  // the hinted block stays blue until the one-second check
        return true;
    }
    if (scene == QStringLiteral("regle")) {
        // Without the chance, the cheque written so far is shown all the same.
        dropBreakingARule(window, state);
        return true;
    }
    if (scene == QStringLiteral("note")) {
        const int errors[] = {1, 0, 2, 0, 1};
        for (int wrong : errors) {
            window.Nouveau_Click();
            for (int i = 0; i < wrong; ++i) {
                window.TexteResultat_DragDrop(indexOf(window, "milliard"));
                window.Timer_Timer(1);
            }
            dropRightWords(window, state, -1);
        }
        return true;
    }
    return false;
}

void playScriptedSteps(FrmMain &window, ExerciseState &state, int steps)
{
    auto *timer = new QTimer(&window);
    timer->setInterval(0);
    auto done = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, &window, [&window, &state, timer, done, steps] {
        if (++*done > steps) {
            timer->stop();
            return;
        }
        if (!state.ChequeEnCours) {
            window.Nouveau_Click();
            return;
        }
        if (*done % 7 == 0) {
            window.TexteResultat_DragDrop(indexOf(window, "milliard"));
            window.Timer_Timer(1);
            return;
        }
        dropRightWords(window, state, 1);
        window.Timer_Timer(0);
    });
    timer->start();
}
