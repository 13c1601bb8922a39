// The divan as the builder's source text, and the summary of an import.
#include <sstream>

#include "tools/import/Import.h"

namespace divan::import {

std::string sourceText(const Divan& d, std::vector<std::string>* origins) {
    std::string out;
    int lineNo = 0;
    auto emit = [&](const std::string& line, const std::string& origin) {
        out += line;
        out += '\n';
        ++lineNo;
        if (origins) {
            origins->resize(lineNo + 1);
            (*origins)[lineNo] = origin;
        }
    };
    emit("# Imported from the public poetry export", "");
    emit("@collection " + d.title, "the collection's title");
    emit("@poet " + d.poet, "the poet's name");
    for (std::size_t i = 0; i < d.about.size(); ++i)
        emit("@about " + d.about[i], "the poet's Description, paragraph " + std::to_string(i + 1));
    for (std::size_t k = 0; k < d.meters.size(); ++k)
        emit("@metre " + std::to_string(k + 1) + " " + d.meters[k].feet + " | " + d.meters[k].name,
             "meter " + std::to_string(k + 1));
    for (int form = 1; form <= kForms; ++form) {
        emit("@form " + std::to_string(form), std::string("form ") + std::to_string(form));
        int n = 0;
        for (const ImportedPoem& p : d.forms[form]) {
            const std::string at =
                p.file + ": poem " + std::to_string(++n) + " of form " + std::to_string(form);
            emit("@poem " + std::to_string(n), at);
            if (form == 1) emit("@meter " + std::to_string(p.meter), at + ", its metre");
            emit("@title " + p.title, at + ", its title");
            for (std::size_t i = 0; i < p.lines.size(); ++i)
                emit(p.lines[i], at + ", verse " + std::to_string(p.verses[i]));
        }
    }
    return out;
}

std::string summaryText(const Divan& d) {
    const Summary& s = d.summary;
    std::ostringstream o;
    o << "collection: " << d.title << " (" << d.poet << ")\n";
    for (int form = 1; form <= kForms; ++form) {
        o << "  form " << form << ", " << formName(form) << ": " << s.poems[form] << " poems, "
          << s.couplets[form] << " couplets";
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
    if (unknown) o << ", and the \"unknown metre\" row for " << unknown << " ghazals";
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
    o << "wide lines: " << s.wideLines << " lines over " << kWideCells << " cells in "
      << s.widePoems << " poems (stacked layout); the widest " << s.widest << " cells\n";
    o << "long poems: " << s.longPoems << " ghazals, qit'as or ruba'is over " << kSinglePageLines
      << " lines (paged)\n";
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
