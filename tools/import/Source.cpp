// The divan as the builder's source text, and the summary of an import.
#include <functional>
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
            for (std::size_t i = 0; i < p.lines.size(); ++i) {
                const bool centred = i < p.centred.size() && p.centred[i];
                const std::string& text = p.lines[i];
                emit(centred ? (text.empty() ? "@centred" : "@centred " + text) : text,
                     {form, n, p.verses[i], ""});
            }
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
    std::string s =
        p.file + ": poem " + std::to_string(place.poem) + " of form " + std::to_string(place.form);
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
    o << "wide lines: " << count(s.wideLines, "line") << " over " << kWidestLine << " cells in "
      << count(s.widePoems, "poem") << " (stacked layout); the widest " << s.widest << " cells\n";
    o << "long poems: " << count(s.longPoems, "poem") << " of the single-page forms over "
      << kSinglePageLines << " lines (paged)\n";
    if (s.titlesCut)
        o << "titles cut: " << count(s.titlesCut, "title")
          << " wider than the poem page's 76 cells, "
          << "cut at their end and marked\n";
    o << "centred verses: " << count(s.centredCouplets, "couplet") << " and "
      << count(s.loneCentred, "lone line") << " in " << count(s.centredPoems, "poem")
      << " (centred on the poem page)\n";
    long long leftOut = 0;
    for (const auto& [why, n] : s.leftOutVerses) leftOut += n;
    o << "verses left out: " << leftOut;
    if (leftOut) {
        const char* sep = " (";
        for (const auto& [why, n] : s.leftOutVerses) {
            o << sep << why << " " << n;
            sep = ", ";
        }
        o << ") in " << count(s.leftOutPoems, "poem") << " imported";
        if (!s.poemsLeftOut.empty()) o << " and the poems left out";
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
      << ", lam with hamza or madda alef to the lam-alef ligature " << s.text.lamAlefs
      << ", dashes to hyphens " << s.text.dashes << "\n";
    for (const auto& p : s.poemsLeftOut) o << "poem left out: " << p << "\n";
    if (!s.categoriesLeftOut.empty()) {
        o << "not imported (--form N=PATH takes them):";
        for (const auto& c : s.categoriesLeftOut) o << "\n  " << c;
        o << "\n";
    }
    for (const auto& w : s.warnings) o << "warning: " << w << "\n";
    o << "poem by poem: " << kReportFile << " in the collection's folder\n";
    return o.str();
}

std::string reportText(const Divan& d) {
    const Summary& s = d.summary;
    std::ostringstream o;
    o << "divan-import: " << d.title << " (" << d.poet << ")\n";
    // Every poem with something to tell, by form and number, with its file.
    struct Part {
        const char* heading;
        std::function<std::string(const ImportedPoem&)> what;
    };
    const Part parts[] = {
        {"poems with centred verses (centred on the poem page)",
         [](const ImportedPoem& p) {
             std::string t;
             if (p.centredCouplets) t = count(p.centredCouplets, "centred couplet");
             if (p.loneCentred)
                 t += (t.empty() ? "" : ", ") + count(p.loneCentred, "lone centred line");
             return t;
         }},
        {"verses left out of poems that were imported",
         [](const ImportedPoem& p) {
             std::string t;
             for (const std::string& v : p.leftOut) t += (t.empty() ? "" : ", ") + v;
             return t;
         }},
        {"titles cut at the poem page's width",
         [](const ImportedPoem& p) { return p.titleCut ? "\"" + p.title + "\"" : std::string(); }},
    };
    for (const Part& part : parts) {
        std::ostringstream lines;
        int poems = 0;
        for (int form = 1; form <= kForms; ++form)
            for (std::size_t i = 0; i < d.forms[form].size(); ++i) {
                const ImportedPoem& p = d.forms[form][i];
                const std::string what = part.what(p);
                if (what.empty()) continue;
                ++poems;
                lines << "  form " << form << " (" << formName(form) << "), poem " << i + 1 << ", "
                      << p.file << ": " << what << "\n";
            }
        o << "\n" << part.heading << ": " << poems << "\n" << lines.str();
    }
    o << "\npoems left out: " << s.poemsLeftOut.size() << "\n";
    for (const auto& p : s.poemsLeftOut) o << "  " << p << "\n";
    o << "\ncategories not imported (--form N=PATH takes them): " << s.categoriesLeftOut.size()
      << "\n";
    for (const auto& c : s.categoriesLeftOut) o << "  " << c << "\n";
    return o.str();
}

}  // namespace divan::import
