// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// The clerk's sentences as a speech synthesiser is to read them.
#pragma once

#include <string>
#include <string_view>

// `phrase` as espeak-ng (through speech-dispatcher) says it right: on one
// line, a mark "17/20" read "17 sur 20" rather than "17 20", and
// "quatre-vingt" before another number written "quatre-vin", because the
// synthesiser sounds the t of "quatre-vingt-deux", "quatre-vingt-onze" (it
// is silent in every one of them). "quatre-vingts" and everything else it
// already says right stays as it is: 71, 81, 91 in figures, "vingt et un",
// "soixante et onze", the millions and milliards.
std::string TexteAPrononcer(std::string_view phrase);
