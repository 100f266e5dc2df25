// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "worksheet_content.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

// Only the ceiling and the currency are set; every other level and style field keeps its default.
std::vector<WorksheetCheque> drawWorksheet(int count, double montantMax, Monnaie monnaie, QRandomGenerator &random)
{
    WorksheetLevel level;
    level.montantMax = montantMax;
    return drawWorksheet(count, level, NumberStyle {.monnaie = monnaie}, random);
}

std::vector<WorksheetCheque> drawWorksheet(int count, const WorksheetLevel &level, const NumberStyle &style,
                                           QRandomGenerator &random)
{
    std::vector<WorksheetCheque> cheques;
    // A count of 0 or less still gives one cheque.
    count = std::clamp(count, 1, WorksheetMaximum);
    // Without a range the ceiling is montantMax cut to a whole number between 1 and UnitesMaximum:
    // 250.7 gives 250.
    const auto largest = level.plage ? level.plage->maximum
                                     : static_cast<long long>(std::clamp(level.montantMax, 1.0, double(UnitesMaximum)));
    // One walk for the whole sheet, so a list of 3 amounts on 5 cheques gives all three before any
    // comes again.
    ParcoursListe parcours;
    for (int i = 0; i < count; ++i) {
        Centimes amount = 0;
        NumberStyle written = style;
        if (!level.liste.empty()) {
            amount = level.liste.at(
                IndiceSuivant(parcours, level.liste.size(), level.melange,
                              [&random](std::uint64_t below) { return random.bounded(quint64(below)); }));
            // An amount of the list with cents is written with them even when the style has none:
            // 452130 shows "4 521,30".
            written.centimes = style.centimes || amount % 100 != 0;
        } else {
            long long whole = 0;
            if (level.plage) {
                whole = TirageDansPlage(*level.plage, random.generate64());
            } else if (largest <= MontantMaximum) {
                // As the exercise has always drawn: a single-precision fraction, 24 random bits.
                const float r = static_cast<float>(random.generate() >> 8) / 16777216.0F;
                // r lies in [0, 1), so whole runs from 1 to largest: with largest 100 and r 0.5,
                // floor(50) + 1 gives 51.
                whole = static_cast<long long>(std::floor(static_cast<double>(r) * static_cast<double>(largest))) + 1;
            } else {
                // bounded gives 0..largest-1, so adding 1 covers 1..largest.
                whole = static_cast<long long>(random.bounded(static_cast<quint64>(largest))) + 1;
            }
            amount = whole * 100;
            // The level's largest amount is its ceiling, cents included.
            if (style.centimes && whole < largest)
                amount += random.bounded(100);
        }
        // The first field is the whole amount, any cents dropped.
        cheques.push_back({amount / 100, QString::fromStdString(TexteSomme(amount, written)),
                           QString::fromStdString(MontantEnLettres(amount, written))});
    }
    return cheques;
}
