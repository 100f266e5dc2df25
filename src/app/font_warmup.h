// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// Reading the system's font configuration (some eighty files) takes a few
// milliseconds that the window's first text waits for. A second core reads
// it while the program starts, connects to the display and makes its
// application; the windows wait for it before their first text.
#pragma once

#include <thread>

class FontConfigWarmUp {
public:
    FontConfigWarmUp();
    ~FontConfigWarmUp();
    FontConfigWarmUp(const FontConfigWarmUp &) = delete;
    FontConfigWarmUp &operator=(const FontConfigWarmUp &) = delete;

    // Until the configuration is read. Qt must not start reading it too:
    // two readers each read it whole.
    void wait();

private:
    std::thread m_reader;
};
