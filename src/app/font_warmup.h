// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// Reading the system's font configuration (some eighty files) takes a few
// milliseconds that the window's first text waits for. A second core reads
// it while the program connects to the display and makes its windows. Qt's font database, the one reader of
// that configuration, waits for the reading under way when it gets there
// (the program's FcInit stands in front of fontconfig's) rather than start
// a second one.
#pragma once

class FontConfigWarmUp {
public:
    FontConfigWarmUp();
    ~FontConfigWarmUp();
    FontConfigWarmUp(const FontConfigWarmUp &) = delete;
    FontConfigWarmUp &operator=(const FontConfigWarmUp &) = delete;

    // Until the configuration is read.
    void wait();
};
