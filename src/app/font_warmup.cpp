// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "font_warmup.h"

#include <fontconfig/fontconfig.h>

#include <dlfcn.h>

#include <future>
#include <system_error>

namespace {

using FcInitFunction = FcBool (*)();

// fontconfig's own FcInit, behind the one below.
FcInitFunction fontconfigInit()
{
    static const auto real = reinterpret_cast<FcInitFunction>(dlsym(RTLD_NEXT, "FcInit"));
    return real;
}

// Set once, by the main thread, before any other thread exists.
std::shared_future<void> reading;

}  // namespace

// Qt's font database calls FcInit first thing, whenever the first text is
// measured. The program's definition stands in front of fontconfig's: it
// waits for the reading already under way instead of starting a second one.
extern "C" FcBool FcInit()
{
    if (reading.valid())
        reading.wait();
    const FcInitFunction real = fontconfigInit();
    return real ? real() : FcConfigGetCurrent() != nullptr;
}

FontConfigWarmUp::FontConfigWarmUp()
{
    // Without the stand-in (a build that links fontconfig statically), Qt
    // would read the configuration a second time beside the thread.
    if (!fontconfigInit() || dlsym(RTLD_DEFAULT, "FcInit") != reinterpret_cast<void *>(&FcInit))
        return;
    try {
        reading = std::async(std::launch::async, [] { fontconfigInit()(); }).share();
    } catch (const std::system_error &) {
        // No thread to be had: Qt reads it itself, as it always could.
    }
}

FontConfigWarmUp::~FontConfigWarmUp() { wait(); }

void FontConfigWarmUp::wait()
{
    if (reading.valid())
        reading.wait();
}
