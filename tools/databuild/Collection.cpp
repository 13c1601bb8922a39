// The collection source format (see the README, "Collection source format"):
//   # comment            blank lines and comments are skipped
//   @collection TITLE    header directives, before the first @form:
//   @poet NAME             they make the collection a described one (with
//   @sample                @collection or @metre), whose counts, meters,
//   @about TEXT            widths and lengths are free and which gets a
//   @metre K FEET | NAME   description file
//   @form T              T = 1..5, in order (each once; a described collection may leave some out)
//   @poem N              N = 1.. within the form, in order
//   @meter M             ghazals, exactly once: M = 1..37, or 1..K of the @metre lines
//   @title TEXT          at most once per poem (classic: form 2 only, exactly once)
//   @centred TEXT        described only: a line of the current poem that stands
//                        centred; both lines of a couplet are centred or neither,
//                        and a lone centred line is followed by an empty "@centred"
//   any other line       one line (hemistich) of the current poem
#include "Collection.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "data/DataFiles.h"
#include "data/Tables.h"
#include "resources/Encoder.h"

namespace divan::databuild {
namespace {

constexpr int kRecordWidth = kLineRecordLength;  // W + 1 at most

class Reader {
public:
    explicit Reader(std::string name) : name_(std::move(name)) {}

    [[noreturn]] void fail(int line, const std::string& what, const char* rule) const {
        throw SourceError(name_ + ":" + std::to_string(line) + ": " + what + " (rule: " + rule + ")");
    }

    // A whole number after a directive; nothing else on the line.
    int number(int line, const std::string& rest, const char* directive, const char* rule) const {
        std::size_t used = 0;
        int value = 0;
        try {
            value = std::stoi(rest, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (used == 0 || rest.find_first_not_of(' ', used) != std::string::npos)
            fail(line, std::string(directive) + " needs one whole number, not \"" + rest + "\"", rule);
        return value;
    }

    void checkEncodable(int line, const std::string& text) const {
        try {
            (void)encodeText(text);
        } catch (const EncodeError& e) {
            fail(line, e.what(), "encodable text");
        }
    }

    void finishPoem(const Collection& c, int form, const SourcePoem& p) const {
        if (p.lines.empty()) fail(p.sourceLine, "the poem has no lines", "whole couplets");
        if (p.lines.size() % 2 != 0)
            fail(p.lines.back().sourceLine,
                 "the poem has an odd number of lines (" + std::to_string(p.lines.size()) + ")",
                 "whole couplets");
        if (!c.described && (form == 1 || form == 4 || form == 5) &&
            p.lines.size() > kSinglePageLines)
            fail(p.lines[kSinglePageLines].sourceLine,
                 "a poem of form " + std::to_string(form) + " has more than " +
                     std::to_string(kSinglePageLines) + " lines",
                 "single-page length");
        if (form == 1 && p.meter == 0) fail(p.sourceLine, "the ghazal has no @meter", "ghazal meter");
        if (!c.described && form == 2 && !p.hasTitle)
            fail(p.sourceLine, "the poem has no @title", "form-two title");
    }

    void finishForm(const Collection& c, int form, int line) const {
        if (form == 0 || c.described) return;
        int have = int(c.forms[form].size());
        if (have != kFormPoemCount[form])
            fail(line, "form " + std::to_string(form) + " has " + std::to_string(have) +
                           " poems, " + std::to_string(kFormPoemCount[form]) + " wanted",
                 "poem count");
    }

private:
    std::string name_;
};

std::string trimmed(const std::string& s) {
    std::size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    std::size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

}  // namespace

std::vector<int> SourcePoem::centredCouplets() const {
    std::vector<int> out;
    for (std::size_t i = 0; i < lines.size(); i += 2)
        if (lines[i].centred) out.push_back(int(i / 2) + 1);
    return out;
}

const SourceLine& SourcePoem::rhymeLine() const {
    for (std::size_t i = 1; i < lines.size(); i += 2)
        if (!lines[i].bytes.empty()) return lines[i];
    return lines.at(1);
}

int SourcePoem::width() const {
    std::size_t widest = 0;
    for (const auto& l : lines) widest = std::max(widest, l.bytes.size());
    return int(widest) - 1;
}

// A described divan without ghazals and without meters of its own has none;
// one without a description has the built-in table's.
int Collection::meterCount() const {
    if (!metres.empty()) return int(metres.size());
    return described && forms[1].empty() ? 0 : kMeterCount;
}

int Collection::poemCount() const {
    int n = 0;
    for (int form = 1; form <= 5; ++form) n += int(forms[form].size());
    return n;
}

int Collection::widestLine() const {
    int widest = 0;
    for (int form = 1; form <= 5; ++form)
        for (const SourcePoem& p : forms[form]) widest = std::max(widest, p.width() + 1);
    return widest;
}

Collection parseCollection(const std::string& sourceName, const std::string& text) {
    Reader r(sourceName);
    Collection c;
    c.sourceName = sourceName;
    int form = 0;
    bool header = true;  // before the first @form
    SourcePoem* poem = nullptr;
    std::istringstream in(text);
    std::string raw;
    int n = 0;
    int records = 0;
    bool sawCollection = false, sawPoet = false, sawSample = false;
    while (std::getline(in, raw)) {
        ++n;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::string line = trimmed(raw);
        if (line.empty() || line[0] == '#') continue;
        bool centred = false;
        if (line[0] == '@') {
            std::size_t space = line.find(' ');
            std::string word = line.substr(0, space);
            std::string rest = space == std::string::npos ? "" : trimmed(line.substr(space + 1));
            bool headerWord = word == "@collection" || word == "@poet" || word == "@sample" ||
                              word == "@about" || word == "@metre";
            if (headerWord && !header)
                r.fail(n, word + " after the first @form", "header first");
            if (word == "@collection") {
                if (sawCollection) r.fail(n, "a second @collection", "header first");
                r.checkEncodable(n, rest);
                sawCollection = true;
                c.described = true;
                c.title = rest;
            } else if (word == "@poet") {
                if (sawPoet) r.fail(n, "a second @poet", "header first");
                r.checkEncodable(n, rest);
                sawPoet = true;
                c.poet = rest;
            } else if (word == "@sample") {
                if (sawSample || !rest.empty()) r.fail(n, "@sample takes nothing and stands once", "header first");
                sawSample = true;
                c.sample = true;
            } else if (word == "@about") {
                r.checkEncodable(n, rest == "." ? "" : rest);
                c.about.push_back(rest == "." ? "" : rest);
            } else if (word == "@metre") {
                std::size_t blank = rest.find(' ');
                std::string k = rest.substr(0, blank);
                std::string body = blank == std::string::npos ? "" : rest.substr(blank + 1);
                int due = int(c.metres.size()) + 1;
                int value = r.number(n, k, "@metre", "meter names");
                if (value != due)
                    r.fail(n, "@metre " + std::to_string(value) + " where meter " +
                                  std::to_string(due) + " is due",
                           "meter names");
                if (due > kDescribedMeters)
                    r.fail(n, "more than " + std::to_string(kDescribedMeters) + " meters",
                           "meter names");
                std::string padded = " " + body + " ";
                std::size_t bar = padded.find(" | ");
                if (bar == std::string::npos)
                    r.fail(n, "@metre " + k + " needs FEET | NAME", "meter names");
                SourceMeter m{trimmed(padded.substr(0, bar)), trimmed(padded.substr(bar + 3))};
                r.checkEncodable(n, m.feet);
                r.checkEncodable(n, m.name);
                c.metres.push_back(m);
                c.described = true;
            } else if (word == "@form") {
                int t = r.number(n, rest, "@form", "forms in order");
                bool inOrder = c.described ? (t > form && t <= 5) : t == form + 1;
                if (!inOrder)
                    r.fail(n, "@form " + std::to_string(t) +
                                  (c.described ? " where a form after " + std::to_string(form) +
                                                     " (up to 5) is due"
                                               : " where form " + std::to_string(form + 1) +
                                                     " is due"),
                           "forms in order");
                if (poem) r.finishPoem(c, form, *poem);
                r.finishForm(c, form, n);
                if (header && c.described && !sawCollection)
                    r.fail(n, "a described collection (one with @metre) needs @collection",
                           "header first");
                header = false;
                form = t;
                poem = nullptr;
            } else if (word == "@poem") {
                if (form == 0) r.fail(n, "@poem before the first @form", "forms in order");
                int k = r.number(n, rest, "@poem", "poems in order");
                int due = int(c.forms[form].size()) + 1;
                if (k != due)
                    r.fail(n, "@poem " + std::to_string(k) + " where poem " + std::to_string(due) +
                                  " of form " + std::to_string(form) + " is due",
                           "poems in order");
                int most = c.described ? kDescribedFormPoems : kFormPoemCount[form];
                if (due > most)
                    r.fail(n, "form " + std::to_string(form) + " has more than " +
                                  std::to_string(most) + " poems",
                           "poem count");
                if (poem) r.finishPoem(c, form, *poem);
                c.forms[form].push_back({});
                poem = &c.forms[form].back();
                poem->sourceLine = n;
            } else if (word == "@meter") {
                bool elsewhere = poem && form != 1;
                if (!poem || (form != 1 && !c.described))
                    r.fail(n, "@meter outside a ghazal", "ghazal meter");
                int m = r.number(n, rest, "@meter", "ghazal meter");
                if (elsewhere) continue;  // accepted and not used outside the ghazals
                if (poem->meter != 0) r.fail(n, "a second @meter for the ghazal", "ghazal meter");
                if (!poem->lines.empty()) r.fail(n, "@meter after the poem's lines", "ghazal meter");
                if (m < 1 || m > c.meterCount())
                    r.fail(n, "meter " + std::to_string(m) + " lies outside 1 to " +
                                  std::to_string(c.meterCount()),
                           "ghazal meter");
                poem->meter = m;
            } else if (word == "@title") {
                if (!poem || (form != 2 && !c.described))
                    r.fail(n, c.described ? "@title outside a poem" : "@title outside a poem of form 2",
                           c.described ? "titles" : "form-two title");
                const char* rule = c.described ? "titles" : "form-two title";
                if (poem->hasTitle) r.fail(n, "a second @title for the poem", rule);
                if (!poem->lines.empty()) r.fail(n, "@title after the poem's lines", rule);
                r.checkEncodable(n, rest);
                poem->hasTitle = true;
                poem->title = rest;
            } else if (word == "@centred") {
                if (!c.described)
                    r.fail(n, "@centred belongs to a described collection (with @collection)",
                           "centred couplets");
                centred = true;
                line = rest;
            } else {
                r.fail(n, "unknown directive " + word, "directives");
            }
            if (!centred) continue;
        }
        if (!poem) r.fail(n, "a line outside a poem", "lines in poems");
        SourceLine l{n, line, {}, centred};
        try {
            l.bytes = encodeText(line);
        } catch (const EncodeError& e) {
            r.fail(n, e.what(), "encodable text");
        }
        // Both lines of a couplet stand centred or neither does; a lone
        // centred line has an empty second line.
        const bool second = poem->lines.size() % 2 == 1;
        if (second && poem->lines.back().centred != centred)
            r.fail(n, centred ? "a centred line after a first line that is not centred"
                              : "a line that is not centred after a centred first line (a lone "
                                "centred line is followed by an empty @centred)",
                   "centred couplets");
        if (l.bytes.empty() && !(centred && second))
            r.fail(n, "the line encodes to nothing", "line width");
        if (!l.bytes.empty() && (l.bytes.front() == ' ' || l.bytes.back() == ' '))
            r.fail(n, "the encoded line begins or ends with a blank", "line width");
        if (c.described) {
            if (int(l.bytes.size()) > kDescribedLineBytes)
                r.fail(n, "the line encodes to " + std::to_string(l.bytes.size()) +
                              " bytes, more than " + std::to_string(kDescribedLineBytes),
                       "line width");
            if (int(poem->lines.size()) >= kDescribedPoemLines)
                r.fail(n, "the poem has more than " + std::to_string(kDescribedPoemLines) + " lines",
                       "poem length");
        } else if (int(l.bytes.size()) > kRecordWidth) {
            r.fail(n, "the line encodes to " + std::to_string(l.bytes.size()) +
                          " bytes, more than " + std::to_string(kRecordWidth) + " (W at most " +
                          std::to_string(kWidestLine) + ")",
                   "line width");
        }
        int mostRecords = c.described ? kDescribedRecords : kMaxFirstRecord;
        if (++records > mostRecords)
            r.fail(n, "more than " + std::to_string(mostRecords) + " lines in all",
                   "record numbers");
        poem->lines.push_back(std::move(l));
    }
    ++n;
    if (poem) r.finishPoem(c, form, *poem);
    if (c.described) {
        if (header && !sawCollection)
            r.fail(n, "a described collection (one with @metre) needs @collection", "header first");
        if (c.poemCount() == 0) r.fail(n, "the collection has no poem", "poem count");
        return c;
    }
    if (sawPoet || sawSample || !c.about.empty())
        r.fail(n, "@poet, @sample and @about belong to a described collection (with @collection)",
               "header first");
    if (form != 5)
        r.fail(n, "the source ends before form " + std::to_string(form + 1), "forms in order");
    r.finishForm(c, form, n);

    std::array<int, kMeterCount + 1> count{};
    for (const auto& p : c.forms[1]) ++count[p.meter];
    for (int m = 1; m <= kMeterCount; ++m)
        if (count[m] != kGhazalCount[m]) {
            int last = 0;
            for (const auto& p : c.forms[1])
                if (p.meter == m) last = p.sourceLine;
            r.fail(last ? last : c.forms[1].front().sourceLine,
                   "meter " + std::to_string(m) + " has " + std::to_string(count[m]) +
                       " ghazals, ghazalCount is " + std::to_string(kGhazalCount[m]),
                   "meter counts");
        }
    return c;
}

Collection readCollection(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SourceError(path + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return parseCollection(path, text.str());
}

}  // namespace divan::databuild
