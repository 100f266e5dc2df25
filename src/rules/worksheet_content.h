// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// What a printed worksheet holds: which amounts, their wordings, the labels of
// the cheques. How it looks on paper is the exercise window's business.
#pragma once

#include "montant_en_lettres.h"
#include "niveau_montants.h"

#include <QDate>
#include <QString>

#include <vector>

class QRandomGenerator;

struct WorksheetCheque {
    long long amount = 0;  // in whole units, the cents left out
    QString somme;  // "4521 Frs", "4521 €" or "4 521,30 €", as the cheque shows it
    QString wording;  // what the pupil should write
};

struct WorksheetLabels {
    QString ordre;  // payee
    QString ville;  // city of issue
    QDate date;
};

constexpr int WorksheetMaximum = 20;

// The amounts a worksheet is drawn from, as the exercise's cheques are.
struct WorksheetLevel {
    double montantMax = MontantMaximum;  // whole amounts from 1 to this
    std::optional<PlageMontants> plage;  // or the teacher's range
    std::vector<Centimes> liste;  // or, when not empty, her list, from its first amount
    bool melange = false;  // the list shuffled
};

// `count` cheques (1 to 20) with amounts drawn like the exercise's, from 1 to montantMax.
std::vector<WorksheetCheque> drawWorksheet(int count, double montantMax, Monnaie monnaie, QRandomGenerator &random);

// `count` cheques (1 to 20) of `level`, written in `style`: with cents when
// the style has them, and for an amount of the list that has some.
std::vector<WorksheetCheque> drawWorksheet(int count, const WorksheetLevel &level, const NumberStyle &style,
                                           QRandomGenerator &random);
