// The divan as the builder's source text, and the summary of an import.
#include <sstream>

#include "tools/import/Import.h"

namespace divan::import {

std::string sourceText(const Divan& d, std::vector<SourcePlace>* places) {
    std::string out;
    if (places) places->assign(1, SourcePlace{});
    auto emit = [&](const std::string& line, SourcePlace place) {
        out += line;
        out += '\n';
        if (places) places->push_back(place);
    };
    emit("# Imported from the public poetry export", {});
    emit("@collection " + d.title, {0, 0, 0, "the collection's title"});
    emit("@poet " + d.poet, {0, 0, 0, "the poet's name"});
    for (const std::string& paragraph : d.about)
        emit("@about " + paragraph, {0, 0, 0, "the poet's Description"});
    for (std::size_t k = 0; k < d.meters.size(); ++k)
        emit("@metre " + std::to_string(k + 1) + " " + d.meters[k].feet + " | " + d.meters[k].name,
             {0, 0, 0, "a meter"});
    for (int form = 1; form <= kForms; ++form) {
        emit("@form " + std::to_string(form), {form, 0, 0, ""});
        int n = 0;
        for (const ImportedPoem& p : d.forms[form]) {
            ++n;
            emit("@poem " + std::to_string(n), {form, n, 0, ""});
            if (form == 1) emit("@meter " + std::to_string(p.meter), {form, n, 0, "its metre"});
            emit("@title " + p.title, {form, n, 0, "its title"});
            for (std::size_t i = 0; i < p.lines.size(); ++i)
                emit(p.lines[i], {form, n, p.verses[i], ""});
        }
    }
    return out;
}

std::string describePlace(const Divan& d, const SourcePlace& place) {
    if (place.form == 0 || place.poem == 0) {
        std::string s = place.what;
        if (place.form) s = std::string("form ") + std::to_string(place.form);
        return s;
    }
    const ImportedPoem& p = d.forms[place.form][place.poem - 1];
    std::string s = p.file + ": poem " + std::to_string(place.poem) + " of form " +
                    std::to_string(place.form);
    if (place.verse) s += ", verse " + std::to_string(place.verse);
    if (*place.what) s += std::string(", ") + place.what;
    return s;
}

namespace {

// "1 poem", "2 poems"
std::string count(long long n, const char* noun) {
    return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

}  // namespace

std::string summaryText(const Divan& d) {
    const Summary& s = d.summary;
    std::ostringstream o;
    o << "collection: " << d.title << " (" << d.poet << ")\n";
    for (int form = 1; form <= kForms; ++form) {
        o << "  form " << form << ", " << formName(form) << ": " << count(s.poems[form], "poem")
          << ", " << count(s.couplets[form], "couplet");
        if (!s.sources[form].empty()) {
            o << " (from";
            for (const auto& path : s.sources[form]) o << " " << path;
            o << ")";
        }
        o << "\n";
    }
    int unknown = 0;
    for (const Meter& m : d.meters) unknown += m.unknown ? m.ghazals : 0;
    o << "meters: " << (d.meters.size() - (unknown > 0)) << " among the ghazals";
    if (unknown) o << ", and the \"unknown metre\" row for " << count(unknown, "ghazal");
    o << "\n";
    int without = 0;
    for (int form = 1; form <= kForms; ++form) without += s.withoutMetre[form];
    o << "poems without metre: " << without;
    if (without) {
        const char* sep = " (";
        for (int form = 1; form <= kForms; ++form)
            if (s.withoutMetre[form]) {
                o << sep << formName(form) << " " << s.withoutMetre[form];
                sep = ", ";
            }
        o << ")";
    }
    o << "\n";
    o << "wide lines: " << count(s.wideLines, "line") << " over " << kWideCells << " cells in "
      << count(s.widePoems, "poem") << " (stacked layout); the widest " << s.widest << " cells\n";
    o << "long poems: " << count(s.longPoems, "poem") << " of the single-page forms over "
      << kSinglePageLines << " lines (paged)\n";
    if (s.titlesCut)
        o << "titles cut: " << count(s.titlesCut, "title") << " wider than the poem page's 76 cells, "
          << "cut at their end and marked\n";
    long long skipped = 0;
    for (const auto& [position, n] : s.skippedVerses) skipped += n;
    o << "verses skipped: " << skipped + s.unpairedLines;
    if (skipped + s.unpairedLines) {
        const char* sep = " (";
        for (const auto& [position, n] : s.skippedVerses) {
            o << sep << position << " " << n;
            sep = ", ";
        }
        if (s.unpairedLines) o << sep << "Right or Left without its pair " << s.unpairedLines;
        o << ")";
    }
    o << "\n";
    if (s.emptyCouplets) o << "couplets skipped with an empty line: " << s.emptyCouplets << "\n";
    o << "characters dropped:";
    const char* sep = " ";
    for (int k = 0; k < kDroppedKinds; ++k)
        if (s.text.dropped[k]) {
            o << sep << droppedName(Dropped(k)) << " " << s.text.dropped[k];
            sep = ", ";
        }
    if (*sep == ' ') o << " none";
    o << "\n";
    o << "characters changed: no-break spaces to blanks " << s.text.noBreakSpaces
      << ", lam with hamza or madda alef to the lam-alef ligature " << s.text.lamAlefs << "\n";
    for (const auto& p : s.poemsLeftOut) o << "poem left out: " << p << "\n";
    if (!s.categoriesLeftOut.empty()) {
        o << "not imported (--form N=PATH takes them):";
        for (const auto& c : s.categoriesLeftOut) o << "\n  " << c;
        o << "\n";
    }
    for (const auto& w : s.warnings) o << "warning: " << w << "\n";
    return o.str();
}

}  // namespace divan::import
