// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "niveau_montants.h"

#include <algorithm>
#include <numeric>

namespace {

// A whole amount: LireMontant's reading, cents refused.
std::optional<long long> unitesLues(std::string_view text, std::string &raison)
{
    // LireMontant counts in centimes, so a whole amount is a multiple of 100: "1 000" reads as
    // 100000 and gives 1000, while "12,50" reads as 1250 and is refused.
    const MontantLu lu = LireMontant(text);
    if (!lu.centimes) {
        raison = lu.raison;
        return std::nullopt;
    }
    if (*lu.centimes % 100 != 0) {
        raison = "une plage va d'un montant entier à un autre, sans centimes";
        return std::nullopt;
    }
    return *lu.centimes / 100;
}

// True for the empty line too, since all_of over nothing holds; tabs and carriage returns count as
// blanks.
bool blank(std::string_view line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}

}  // namespace

// Both ends share one `raison`, and the smaller end is checked first, so when both are wrong only
// the smaller is named. Equal ends are accepted and make a range of one amount.
PlageLue LirePlage(std::string_view minimum, std::string_view maximum)
{
    std::string raison;
    const std::optional<long long> de = unitesLues(minimum, raison);
    if (!de)
        return {std::nullopt, "Le plus petit montant est refusé : " + raison + "."};
    const std::optional<long long> a = unitesLues(maximum, raison);
    if (!a)
        return {std::nullopt, "Le plus grand montant est refusé : " + raison + "."};
    if (*de > *a)
        return {std::nullopt, "Le plus petit montant dépasse le plus grand : échangez-les."};
    return {PlageMontants {*de, *a}, {}};
}

ListeLue LireListe(std::string_view text)
{
    ListeLue lue;
    // Counts every line, blank ones included, so that a refused line's number is the one the
    // teacher sees.
    int numero = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // On the last line find gives npos, substr keeps the rest and the text empties, ending the
        // loop; a final "\n" adds no empty line.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++numero;
        // Lines ended by "\r\n" lose their "\r" here.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (blank(line))
            continue;
        // Unlike LirePlage, a list keeps amounts with cents.
        const MontantLu lu = LireMontant(line);
        if (lu.centimes)
            lue.montants.push_back(*lu.centimes);
        else
            lue.refusees.push_back({numero, std::string(line), lu.raison});
    }
    return lue;
}

std::string MessageLignesRefusees(const std::vector<LigneRefusee> &refusees, std::size_t shown)
{
    if (refusees.empty())
        return {};
    std::string message = refusees.size() == 1 ? "Une ligne n'est pas un montant :"
                                               : std::to_string(refusees.size()) + " lignes ne sont pas des montants :";
    for (std::size_t i = 0; i < refusees.size() && i < shown; ++i) {
        const LigneRefusee &l = refusees[i];
        // A pasted line can be long: enough of it to find it.
        std::string texte = l.texte.size() > 30 ? l.texte.substr(0, 27) + "..." : l.texte;
        message += "\nligne " + std::to_string(l.numero) + " « " + texte + " » : " + l.raison + ".";
    }
    // With 6 refused lines and `shown` 4, four lines are named, then "et 2 autres lignes."
    if (refusees.size() > shown) {
        const std::size_t more = refusees.size() - shown;
        message += more == 1 ? "\net une autre ligne." : "\net " + std::to_string(more) + " autres lignes.";
    }
    return message;
}

long long TirageDansPlage(const PlageMontants &plage, std::uint64_t hasard)
{
    // Widened to unsigned before adding 1: for 10 to 20 the span is 11, hasard % 11 lies in 0..10
    // and the draw in 10..20.
    const auto span = static_cast<std::uint64_t>(plage.maximum - plage.minimum) + 1;
    return plage.minimum + static_cast<long long>(hasard % span);
}

std::size_t IndiceSuivant(ParcoursListe &parcours, std::size_t taille, bool melange,
                          const std::function<std::uint64_t(std::uint64_t)> &hasard)
{
    // A list that changed size since the last round starts a new one.
    if (parcours.ordre.size() != taille || parcours.position >= taille) {
        parcours.ordre.resize(taille);
        std::iota(parcours.ordre.begin(), parcours.ordre.end(), std::size_t {0});
        if (melange) {
            // Fisher–Yates, each place taking any of the places not yet fixed.
            for (std::size_t i = taille; i > 1; --i)
                std::swap(parcours.ordre[i - 1], parcours.ordre[static_cast<std::size_t>(hasard(i))]);
        }
        parcours.position = 0;
    }
    // Once the last index is given, position reaches taille and the next call starts a new round,
    // reshuffled when `melange` is set; taille must be above 0.
    return parcours.ordre[parcours.position++];
}
