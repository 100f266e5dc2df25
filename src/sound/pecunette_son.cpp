// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// `pecunette-son`: the sound server, an executable of its own so that the
// window's process never maps Qt Multimedia and its twenty-odd libraries.
#include "sound_server.h"

int main(int argc, char **argv) { return runSoundServer(argc, argv); }
