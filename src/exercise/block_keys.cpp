// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "block_keys.h"

#include "cheque_widgets.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

BlockKeyboard::BlockKeyboard(const std::vector<WordBlockLabel *> &blocks, QObject *parent)
    : QObject(parent)
    , m_blocks(blocks)
{
    // Sorts by (y, x): rows from top to bottom, and left to right within a row. stable_sort keeps
    // blocks at the same place in the order they were given.
    std::stable_sort(m_blocks.begin(), m_blocks.end(), [](const WordBlockLabel *a, const WordBlockLabel *b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    for (WordBlockLabel *block : m_blocks) {
        // Every block starts with click focus only; reset then gives exactly one of them
        // StrongFocus, so Tab stops on the grid once.
        block->setFocusPolicy(Qt::ClickFocus);
        connect(block, &WordBlockLabel::moveRequested, this, &BlockKeyboard::move);
        connect(block, &WordBlockLabel::focused, this, &BlockKeyboard::choose);
    }
    // reset falls back on m_blocks.front(), so the list given must hold at least one block.
    reset();
}

std::vector<WordBlockLabel *> BlockKeyboard::shown() const
{
    // Asked of the window's own state, so that it holds before the window is on screen.
    std::vector<WordBlockLabel *> list;
    std::copy_if(m_blocks.begin(), m_blocks.end(), std::back_inserter(list),
                 [](const WordBlockLabel *block) { return !block->isHidden(); });
    return list;
}

WordBlockLabel *BlockKeyboard::byIndex(int index) const
{
    const auto found = std::find_if(m_blocks.begin(), m_blocks.end(),
                                    [index](const WordBlockLabel *block) { return block->index() == index; });
    // Returns nullptr when no block has that index, and setStop ignores a null block.
    return found == m_blocks.end() ? nullptr : *found;
}

void BlockKeyboard::setStop(WordBlockLabel *block)
{
    // Choosing the current stop again changes nothing.
    if (block == nullptr || block == m_stop)
        return;
    // Only the stop takes Tab; the others still take a click.
    if (m_stop != nullptr)
        m_stop->setFocusPolicy(Qt::ClickFocus);
    m_stop = block;
    m_stop->setFocusPolicy(Qt::StrongFocus);
}

void BlockKeyboard::reset()
{
    const std::vector<WordBlockLabel *> list = shown();
    // When every block is hidden, the first block in screen order becomes the stop anyway.
    setStop(list.empty() ? m_blocks.front() : list.front());
}

void BlockKeyboard::choose(int index) { setStop(byIndex(index)); }

WordBlockLabel *BlockKeyboard::target(WordBlockLabel *from, int key) const
{
    const std::vector<WordBlockLabel *> list = shown();
    const auto here = std::find(list.begin(), list.end(), from);
    // A hidden block, absent from the shown list, stays where it is for any key.
    if (list.empty() || here == list.end())
        return from;
    const auto count = static_cast<std::ptrdiff_t>(list.size());
    const std::ptrdiff_t at = here - list.begin();
    switch (key) {
    case Qt::Key_Home: return list.front();
    case Qt::Key_End: return list.back();
    // Example with 5 blocks shown: Right from at = 4 gives (4 + 1) % 5 = 0, and Left from 0 gives
    // (0 + 4) % 5 = 4, so both wrap round.
    case Qt::Key_Right: return list.at(static_cast<size_t>((at + 1) % count));
    case Qt::Key_Left: return list.at(static_cast<size_t>((at + count - 1) % count));
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // The rows of the blocks shown, top to bottom.
        std::vector<int> rows;
        // The list is sorted by y, so equal rows are adjacent. Comparing each block with the last
        // row pushed is enough to list each row once.
        for (const WordBlockLabel *block : list)
            if (rows.empty() || rows.back() != block->y())
                rows.push_back(block->y());
        const auto row = static_cast<std::ptrdiff_t>(std::find(rows.begin(), rows.end(), from->y()) - rows.begin());
        const auto rowCount = static_cast<std::ptrdiff_t>(rows.size());
        // Adding rowCount − 1 is one step back, modulo rowCount. Example: with 3 rows, Up from row
        // 0 reaches row 2.
        const std::ptrdiff_t step = key == Qt::Key_Down ? 1 : rowCount - 1;
        const int wanted = rows.at(static_cast<size_t>((row + step) % rowCount));
        WordBlockLabel *nearest = nullptr;
        // The nearest block is found by horizontal distance. The comparison is strict, so on a tie
        // the leftmost block wins. With a single row, Up and Down give `from` itself.
        for (WordBlockLabel *block : list)
            if (block->y() == wanted &&
                (nearest == nullptr || std::abs(block->x() - from->x()) < std::abs(nearest->x() - from->x())))
                nearest = block;
        return nearest;
    }
    default: return from;
    }
}

void BlockKeyboard::move(int from, int key)
{
    WordBlockLabel *block = byIndex(from);
    if (block == nullptr)
        return;
    WordBlockLabel *to = target(block, key);
    // Makes the target the Tab stop before it takes the focus, so that Tab later returns to it.
    setStop(to);
    // The keyboard's own move: the frame follows it.
    to->setFocus(Qt::TabFocusReason);
}
