#include "console/window/Picture.h"

#include <algorithm>

namespace divan {
namespace {

// Clean cells up to this many between two dirty ones are drawn with them:
// one rectangle costs more than a few cells.
constexpr int kJoinGap = 4;

}  // namespace

WindowPicture::WindowPicture() : source_(std::size_t(kPictureWidth) * kPictureHeight, 0) {}

void WindowPicture::setOutput(int width, int height, Sampling sampling, bool wholeMultiples) {
    width_ = width;
    height_ = height;
    scaler_.setPicture(wholeMultiples ? fitPicture(width, height) : fillPicture(width, height),
                       sampling);
    changes_.invalidate();
}

std::vector<PixelRect> WindowPicture::update(const Console& console, bool blinkOn,
                                             std::uint32_t* target, int pitch) {
    std::vector<PixelRect> drawn;
    if (width_ <= 0 || height_ <= 0) return drawn;
    std::array<bool, kRows> typeRows{};
    const bool typeOn = type_ && type_->prepare(console, scaler_, typeRows);
    if (typeOn != typeShown_) changes_.invalidate();
    typeShown_ = typeOn;
    const bool full = !changes_.valid();
    bool changed = changes_.find(console, blinkOn, dirty_);
    if (typeOn) {
        // Type is laid out by whole runs: a row with any change is drawn whole.
        for (int row = 0; row < kRows; ++row) {
            bool* d = &dirty_[std::size_t(row) * kColumns];
            typeRows[std::size_t(row)] =
                typeRows[std::size_t(row)] || std::find(d, d + kColumns, true) != d + kColumns;
            if (typeRows[std::size_t(row)]) std::fill_n(d, kColumns, true);
            changed = changed || typeRows[std::size_t(row)];
        }
    }
    if (!changed) {
        changes_.sameIn(blinkOn);
        return drawn;
    }
    const Cursor shown = shownCursor(console);
    renderCellsOf(typeOn ? type_->cells() : console.page(console.shownPage()), console.palette(),
                  console.glyphs(), blinkOn, blinkOn ? &shown : nullptr, dirty_.data(),
                  source_.data());

    changes_.drawn(console, blinkOn);

    if (full) {
        for (int y = 0; y < height_; ++y)
            std::fill_n(target + std::size_t(y) * pitch, width_, 0xFF000000u);
        scaler_.draw(source_.data(), {0, 0, kPictureWidth, kPictureHeight}, target, pitch);
        if (typeOn) type_->draw(console, blinkOn, scaler_, typeRows, source_.data(), target, pitch);
        drawn.push_back({0, 0, width_, height_});
        return drawn;
    }

    // The dirty cells as rectangles: runs within each row (close runs
    // joined), and a run that continues one of the row above with the same
    // columns grows that rectangle instead.
    std::vector<PixelRect> parts;
    std::vector<std::size_t> open, nextOpen;  // rectangles that reach the row above
    for (int row = 0; row < kRows; ++row) {
        nextOpen.clear();
        const bool* d = &dirty_[std::size_t(row) * kColumns];
        int column = 0;
        while (column < kColumns) {
            if (!d[column]) {
                ++column;
                continue;
            }
            int first = column, last = column;
            for (int c = column + 1; c < kColumns && c <= last + kJoinGap + 1; ++c)
                if (d[c]) last = c;
            column = last + 1;
            PixelRect part{first * kCellWidth, row * kCellHeight, (last - first + 1) * kCellWidth,
                           kCellHeight};
            auto above = std::find_if(open.begin(), open.end(), [&](std::size_t k) {
                return parts[k].x == part.x && parts[k].width == part.width;
            });
            if (above != open.end()) {
                parts[*above].height += kCellHeight;
                nextOpen.push_back(*above);
                open.erase(above);
            } else {
                parts.push_back(part);
                nextOpen.push_back(parts.size() - 1);
            }
        }
        std::swap(open, nextOpen);
    }
    for (const PixelRect& part : parts) {
        PixelRect out = scaler_.draw(source_.data(), part, target, pitch);
        if (out.width > 0) drawn.push_back(out);
    }
    if (typeOn) type_->draw(console, blinkOn, scaler_, typeRows, source_.data(), target, pitch);
    std::sort(drawn.begin(), drawn.end(),
              [](const PixelRect& a, const PixelRect& b) { return a.y < b.y; });
    return drawn;
}

}  // namespace divan
