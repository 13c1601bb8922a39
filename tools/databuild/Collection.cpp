// The collection source format (see the README, "Collection source format"):
//   # comment            blank lines and comments are skipped
//   @form T              T = 1..5, each once, in order
//   @poem N              N = 1.. within the form, in order
//   @meter M             ghazals only, exactly once, M = 1..37
//   @title TEXT          form 2 only, exactly once, TEXT may be empty
//   any other line       one line (hemistich) of the current poem
#include "Collection.h"

#include <fstream>
#include <sstream>

#include "data/DataFiles.h"
#include "data/Tables.h"
#include "resources/Encoder.h"

namespace divan::databuild {
namespace {

constexpr int kRecordWidth = kLineRecordLength;  // W + 1 at most
constexpr int kSinglePageLines = 39;
constexpr int kMaxFirstRecord = 32767;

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

    void finishPoem(int form, const SourcePoem& p) const {
        if (p.lines.empty()) fail(p.sourceLine, "the poem has no lines", "whole couplets");
        if (p.lines.size() % 2 != 0)
            fail(p.lines.back().sourceLine,
                 "the poem has an odd number of lines (" + std::to_string(p.lines.size()) + ")",
                 "whole couplets");
        if ((form == 1 || form == 4 || form == 5) && p.lines.size() > kSinglePageLines)
            fail(p.lines[kSinglePageLines].sourceLine,
                 "a poem of form " + std::to_string(form) + " has more than " +
                     std::to_string(kSinglePageLines) + " lines",
                 "single-page length");
        if (form == 1 && p.meter == 0) fail(p.sourceLine, "the ghazal has no @meter", "ghazal meter");
        if (form == 2 && !p.hasTitle) fail(p.sourceLine, "the poem has no @title", "form-two title");
    }

    void finishForm(int form, const Collection& c, int line) const {
        if (form == 0) return;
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

int SourcePoem::width() const {
    std::size_t widest = 0;
    for (const auto& l : lines) widest = std::max(widest, l.bytes.size());
    return int(widest) - 1;
}

Collection parseCollection(const std::string& sourceName, const std::string& text) {
    Reader r(sourceName);
    Collection c;
    c.sourceName = sourceName;
    int form = 0;
    SourcePoem* poem = nullptr;
    std::istringstream in(text);
    std::string raw;
    int n = 0;
    int records = 0;
    while (std::getline(in, raw)) {
        ++n;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::string line = trimmed(raw);
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '@') {
            std::size_t space = line.find(' ');
            std::string word = line.substr(0, space);
            std::string rest = space == std::string::npos ? "" : trimmed(line.substr(space + 1));
            if (word == "@form") {
                int t = r.number(n, rest, "@form", "forms in order");
                if (t != form + 1)
                    r.fail(n, "@form " + std::to_string(t) + " where form " +
                                  std::to_string(form + 1) + " is due",
                           "forms in order");
                if (poem) r.finishPoem(form, *poem);
                r.finishForm(form, c, n);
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
                if (due > kFormPoemCount[form])
                    r.fail(n, "form " + std::to_string(form) + " has more than " +
                                  std::to_string(kFormPoemCount[form]) + " poems",
                           "poem count");
                if (poem) r.finishPoem(form, *poem);
                c.forms[form].push_back({});
                poem = &c.forms[form].back();
                poem->sourceLine = n;
            } else if (word == "@meter") {
                if (!poem || form != 1) r.fail(n, "@meter outside a ghazal", "ghazal meter");
                if (poem->meter != 0) r.fail(n, "a second @meter for the ghazal", "ghazal meter");
                if (!poem->lines.empty()) r.fail(n, "@meter after the poem's lines", "ghazal meter");
                int m = r.number(n, rest, "@meter", "ghazal meter");
                if (m < 1 || m > kMeterCount)
                    r.fail(n, "meter " + std::to_string(m) + " lies outside 1 to 37", "ghazal meter");
                poem->meter = m;
            } else if (word == "@title") {
                if (!poem || form != 2) r.fail(n, "@title outside a poem of form 2", "form-two title");
                if (poem->hasTitle) r.fail(n, "a second @title for the poem", "form-two title");
                if (!poem->lines.empty()) r.fail(n, "@title after the poem's lines", "form-two title");
                try {
                    (void)encodeText(rest);
                } catch (const EncodeError& e) {
                    r.fail(n, e.what(), "encodable text");
                }
                poem->hasTitle = true;
                poem->title = rest;
            } else {
                r.fail(n, "unknown directive " + word, "directives");
            }
            continue;
        }
        if (!poem) r.fail(n, "a line outside a poem", "lines in poems");
        SourceLine l{n, line, {}};
        try {
            l.bytes = encodeText(line);
        } catch (const EncodeError& e) {
            r.fail(n, e.what(), "encodable text");
        }
        if (l.bytes.empty()) r.fail(n, "the line encodes to nothing", "line width");
        if (l.bytes.front() == ' ' || l.bytes.back() == ' ')
            r.fail(n, "the encoded line begins or ends with a blank", "line width");
        if (int(l.bytes.size()) > kRecordWidth)
            r.fail(n, "the line encodes to " + std::to_string(l.bytes.size()) +
                          " bytes, more than " + std::to_string(kRecordWidth) + " (W at most 36)",
                   "line width");
        if (++records > kMaxFirstRecord)
            r.fail(n, "more than " + std::to_string(kMaxFirstRecord) + " lines in all",
                   "record numbers");
        poem->lines.push_back(std::move(l));
    }
    ++n;
    if (poem) r.finishPoem(form, *poem);
    if (form != 5)
        r.fail(n, "the source ends before form " + std::to_string(form + 1), "forms in order");
    r.finishForm(form, c, n);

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
