#include "type/WindowType.h"

#include <algorithm>
#include <cstring>

#include "resources/encoding/Letters.h"

namespace divan::type {
namespace {

// The runs of one row and whether each is set.
std::vector<std::pair<Run, bool>> rowOf(const std::vector<Run>& runs, const std::vector<bool>& set,
                                        int row) {
    std::vector<std::pair<Run, bool>> out;
    for (std::size_t r = 0; r < runs.size(); ++r)
        if (runs[r].row == row) out.emplace_back(runs[r], set[r]);
    return out;
}

}  // namespace

TypeSetter* WindowType::setter(int face) {
    const std::size_t i = std::size_t(face - 1);
    if (!setters_[i] && !unreadable_[i]) {
        setters_[i] = TypeSetter::open(std::string(kTypefaces[i].file), nullptr);
        unreadable_[i] = !setters_[i];
    }
    return setters_[i].get();
}

bool WindowType::prepare(const Console& console, const PictureScaler& scaler,
                         std::array<bool, kRows>& rows) {
    int face = console.typeface();
    if (face == Console::kTypefaceDefault) face = 1;
    if (face < 1 || face > kTypefaceCount || !setter(face)) {
        face_ = 0;
        return false;
    }
    current_ = setter(face);
    const Page& page = console.page(console.shownPage());
    std::array<std::uint8_t, kGlyphBytes> alef;
    std::memcpy(alef.data(), &console.glyphs()[std::size_t(letters::kAlef) * kGlyphBytes],
                kGlyphBytes);
    // Another typeface, size or alef: every row's type changes.
    const bool relaid = face != face_ || !(scaler.picture() == picture_) || alef != alef_;
    std::vector<Run> runs = findRuns(page);
    std::vector<bool> set = current_->prepare(page, console.glyphs(), runs, scaler);
    for (int row = 0; row < kRows; ++row)
        if (relaid || rowOf(runs, set, row) != rowOf(runs_, set_, row))
            rows[std::size_t(row)] = true;
    face_ = face;
    picture_ = scaler.picture();
    alef_ = alef;
    runs_ = std::move(runs);
    set_ = std::move(set);
    blanked_ = blankedRuns(page, runs_, set_);
    return true;
}

void WindowType::draw(const Console& console, bool blinkOn, PictureScaler& scaler,
                      const std::array<bool, kRows>& rows, const std::uint32_t* source,
                      std::uint32_t* target, int pitch) {
    if (!current_) return;
    current_->drawGlyphs(console.page(console.shownPage()), console.palette(), blinkOn, runs_,
                         scaler, rows.data(), target, pitch);
    const Cursor& cursor = console.cursor();
    if (blinkOn && cursor.row >= 1 && cursor.row <= kRows && rows[std::size_t(cursor.row - 1)])
        redrawCursor(console, runs_, set_, scaler, source, target, pitch);
}

}  // namespace divan::type
