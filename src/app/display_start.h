// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// Making the application at the size its windows are to be drawn.
#pragma once

#include <QApplication>

#include <memory>

class SettingsStore;

// The application, drawn at "Taille de l'affichage" times the desktop's text
// zoom, lowered until the main window fits the primary screen. Qt takes its
// scale before the application exists: when the size first tried is not the
// right one (a large desktop font, a small screen), that first application
// is dropped and a second one made at the right size. A scale given by
// whoever starts the program (QT_SCALE_FACTOR) is left alone.
std::unique_ptr<QApplication> startApplication(int &argc, char **argv, const SettingsStore &settings);
