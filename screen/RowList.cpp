#include "screen/RowList.h"

#include <algorithm>
#include <cstdlib>

namespace divan {

void RowList::draw() {
    for (int r = 0; r < rows_; ++r) {
        const int entry = top_ + r;
        paint_(firstRow_ + r, entry < count_ ? entry : -1, entry == chosen_);
    }
}

void RowList::choose(int entry) {
    if (count_ == 0) return;
    entry = std::clamp(entry, 0, count_ - 1);
    const int before = chosen_;
    chosen_ = entry;
    if (entry >= top_ && entry < top_ + rows_) {
        paint_(firstRow_ + before - top_, before, false);
        paint_(firstRow_ + entry - top_, entry, true);
        return;
    }
    // A page away keeps the bar on its row; otherwise the window moves as
    // little as shows the entry.
    const int row = before - top_;
    if (std::abs(entry - before) == rows_) {
        top_ = entry - row;
    } else {
        top_ = entry < top_ ? entry : entry - rows_ + 1;
    }
    top_ = std::clamp(top_, 0, std::max(0, count_ - rows_));
    draw();
}

void RowList::place(int entry) {
    if (count_ == 0) return;
    chosen_ = std::clamp(entry, 0, count_ - 1);
    if (chosen_ < top_) top_ = chosen_;
    if (chosen_ >= top_ + rows_) top_ = chosen_ - rows_ + 1;
    top_ = std::clamp(top_, 0, std::max(0, count_ - rows_));
}

void RowList::reset(int count) {
    count_ = count;
    chosen_ = std::clamp(chosen_, 0, std::max(0, count_ - 1));
    top_ = std::clamp(top_, 0, std::max(0, count_ - rows_));
    top_ = std::min(top_, chosen_);
}

bool RowList::move(const Text& key) {
    if (key == keys::up) {
        choose(chosen_ - 1);
    } else if (key == keys::down) {
        choose(chosen_ + 1);
    } else if (key == keys::pgUp) {
        choose(std::max(0, chosen_ - rows_));
    } else if (key == keys::pgDn) {
        choose(std::min(count_ - 1, chosen_ + rows_));
    } else if (key == keys::home) {
        choose(0);
    } else if (key == keys::end) {
        choose(count_ - 1);
    } else {
        return false;
    }
    return true;
}

}  // namespace divan
