// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// The amounts a teacher chooses beyond the levels: a range of whole amounts,
// or a list of her own amounts, drawn in order or shuffled. Plain C++: the
// parameters dialog checks what she types with it, the exercise draws with it.
#pragma once

#include "montant_en_lettres.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A range of whole amounts, both ends drawn: 1 ≤ minimum ≤ maximum ≤ 999 999 999 999.
struct PlageMontants {
    long long minimum = 1;
    long long maximum = 1;
    friend bool operator==(const PlageMontants &, const PlageMontants &) = default;
};

struct PlageLue {
    std::optional<PlageMontants> plage;  // nothing when refused
    std::string raison;  // why, in French, naming the end at fault; empty when read
};

// The two ends as typed ("1 000", " 250 "): whole amounts, blanks between
// groups of three digits accepted as in LireMontant.
PlageLue LirePlage(std::string_view minimum, std::string_view maximum);

// A line of a list the teacher typed that is not an amount.
struct LigneRefusee {
    int numero = 0;  // from 1, as the teacher counts the lines she sees
    std::string texte;  // the line as typed, without its end
    std::string raison;  // LireMontant's reason
};

struct ListeLue {
    std::vector<Centimes> montants;  // the amounts of the good lines, in their order
    std::vector<LigneRefusee> refusees;  // every bad line, in their order
};

// One amount a line: "4521", "4521,30", "4521.30", "4 521,30". Blank lines
// separate nothing and are skipped; every other line is an amount or refused.
ListeLue LireListe(std::string_view text);

// What the teacher reads under the list when lines are refused: each line
// named by its number and text (the first `shown` of them, then how many
// more), with why. Empty when no line is refused.
std::string MessageLignesRefusees(const std::vector<LigneRefusee> &refusees, std::size_t shown = 4);

// A whole amount of the range from a random 64-bit value, every amount of it
// as likely as any other (the bias of the remainder is below 1e-7).
long long TirageDansPlage(const PlageMontants &plage, std::uint64_t hasard);

// How a list is gone through: its own order, or a new shuffle each time round,
// so that every amount comes once before any comes again.
struct ParcoursListe {
    std::vector<std::size_t> ordre;  // indices of the list for this round
    std::size_t position = 0;  // next place in `ordre`
};

// The index of the next amount of a list of `taille` amounts (taille > 0).
// In order it goes round again after the last. Shuffled, `hasard(n)` gives a
// number below n to shuffle each new round with.
std::size_t IndiceSuivant(ParcoursListe &parcours, std::size_t taille, bool melange,
                          const std::function<std::uint64_t(std::uint64_t)> &hasard);
