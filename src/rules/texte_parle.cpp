// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "texte_parle.h"

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// substr stops at the end of the text, so a word running past it just compares unequal.
bool startsAt(std::string_view text, size_t at, std::string_view word) { return text.substr(at, word.size()) == word; }
}  // namespace

std::string TexteAPrononcer(std::string_view phrase)
{
    static constexpr std::string_view QuatreVingt = "quatre-vingt";
    std::string spoken;
    spoken.reserve(phrase.size() + 8);
    for (size_t i = 0; i < phrase.size();) {
        const char c = phrase[i];
        // Blanks at the start are dropped because `spoken` is still empty.
        if (isBlank(c)) {
            // A line break reads as the blank it stands for; blanks never pile up.
            if (!spoken.empty() && spoken.back() != ' ')
                spoken += ' ';
            ++i;
        } else if (c == '/' && !spoken.empty() && isDigit(spoken.back()) && i + 1 < phrase.size() &&
                   isDigit(phrase[i + 1])) {
            spoken += " sur ";
            ++i;
        } else if (startsAt(phrase, i, QuatreVingt) &&
                   (i + QuatreVingt.size() == phrase.size() || phrase[i + QuatreVingt.size()] != 's')) {
            spoken += "quatre-vin";
            i += QuatreVingt.size();
        } else {
            spoken += c;
            ++i;
        }
    }
    // Removes the one blank a trailing space or line break leaves.
    while (!spoken.empty() && spoken.back() == ' ')
        spoken.pop_back();
    return spoken;
}
