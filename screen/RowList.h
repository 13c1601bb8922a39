// The list of a full-screen table: entries 0..count-1 on rows of the page,
// a window of as many as fit, and a bar on the chosen entry that Up, Down,
// PgUp, PgDn, Home and End move, the window following it.
#pragma once

#include <functional>

#include "console/Text.h"

namespace divan {

class RowList {
public:
    // `paint(row, entry, bar)` writes entry's row; entry -1 blanks a row the
    // list does not fill.
    using Painter = std::function<void(int row, int entry, bool bar)>;

    RowList(int firstRow, int rows, int count, Painter paint)
        : firstRow_(firstRow), rows_(rows), count_(count), paint_(std::move(paint)) {}

    // Every row of the window, the bar on the chosen entry.
    void draw();
    // Moves the bar for Up, Down, PgUp, PgDn, Home and End and repaints what
    // changed; returns false for any other key.
    bool move(const Text& key);
    // Chooses `entry` (kept within the list) and shows it.
    void choose(int entry);
    // Chooses `entry` (kept within the list), the window showing it, and
    // draws nothing: for a list whose page is not drawn yet.
    void place(int entry);
    // The list now has `count` entries; the chosen one and the window stay
    // where they were as far as the new count allows. Draws nothing.
    void reset(int count);

    int chosen() const { return chosen_; }
    int count() const { return count_; }

private:
    int firstRow_, rows_, count_;
    Painter paint_;
    int top_ = 0;
    int chosen_ = 0;
};

}  // namespace divan
