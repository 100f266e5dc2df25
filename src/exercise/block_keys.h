// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// The grid of word blocks as one stop of the Tab key, walked with the arrows.
#pragma once

#include <QObject>

#include <vector>

class WordBlockLabel;

// Tab reaches the grid once, on the block last chosen; inside it the arrows
// go from block to block, Home and End to the first and the last. Thirty
// Tab stops cost a pupil dozens of presses for each word.
class BlockKeyboard : public QObject {
    Q_OBJECT
public:
    // The blocks in any order: they are walked by their place on screen.
    BlockKeyboard(const std::vector<WordBlockLabel *> &blocks, QObject *parent = nullptr);

    // The block Tab stops on: the last one chosen, or the first one shown.
    WordBlockLabel *stop() const { return m_stop; }
    // The first block shown becomes the stop, as on a fresh cheque.
    void reset();
    // The block `key` leads to from `from`, among those shown: Left and Right
    // go along the rows, from the end of one to the start of the next and
    // round from the last to the first; Up and Down go to the nearest block
    // of the row above or below, round from top to bottom; Home and End go
    // to the first and the last. `from` itself when nothing else is shown.
    WordBlockLabel *target(WordBlockLabel *from, int key) const;
    // Moves the focus as `key` asks, from the block of index `from`.
    void move(int from, int key);
    // The block of index `index` becomes the stop.
    void choose(int index);

private:
    std::vector<WordBlockLabel *> shown() const;
    WordBlockLabel *byIndex(int index) const;
    void setStop(WordBlockLabel *block);

    std::vector<WordBlockLabel *> m_blocks;  // row by row, left to right
    WordBlockLabel *m_stop = nullptr;
};
