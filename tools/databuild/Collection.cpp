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

// Turns the text of a collection source into a checked Collection, stopping at the first fault
// with a SourceError. Parser goes through the source line by line, sends each directive to its
// handler and other lines to addLine, which encodes them and appends them to the current poem.
// Reader words the faults and holds the checks of a completed poem or form; these run when the
// next @poem or @form arrives, or in finish() at the end of the source. What makes a collection
// described must stand before the first @form, so one set of limits holds for all its poems.
constexpr int kRecordWidth = kLineRecordLength;  // W + 1 at most

// Carries the source's name into each message and keeps no parsing state, so its checks get the
// collection, form and poem as arguments.
class Reader {
public:
    explicit Reader(std::string name) : name_(std::move(name)) {}

    [[noreturn]] void fail(int line, const std::string& what, const char* rule) const {
        throw SourceError(name_ + ":" + std::to_string(line) + ": " + what + " (rule: " + rule +
                          ")");
    }

    // A whole number after a directive; nothing else on the line.
    int number(int line, const std::string& rest, const char* directive, const char* rule) const {
        std::size_t used = 0;
        int value = 0;
        try {
            // stoi stops at the first character that cannot belong to the number and leaves the
            // count of characters read in `used`: "12 a" gives 12 with used = 2, and the search
            // from there then finds the "a".
            value = std::stoi(rest, &used);
        } catch (const std::exception&) {
            // Text without a number and a number too large for int both throw; used = 0 sends both
            // to the message below.
            used = 0;
        }
        if (used == 0 || rest.find_first_not_of(' ', used) != std::string::npos)
            fail(line, std::string(directive) + " needs one whole number, not \"" + rest + "\"",
                 rule);
        return value;
    }

    // Tries the encoding and drops the result, so that a bad header text or title is reported at
    // its own source line. The Collection keeps these texts in UTF-8.
    void checkEncodable(int line, const std::string& text) const {
        try {
            (void)encodeText(text);
        } catch (const EncodeError& e) {
            fail(line, e.what(), "encodable text");
        }
    }

    // Runs when the next @poem, the next @form or the end of the source closes the poem. Other
    // code leans on it: couplets() halves the number of lines and rhymeLine() falls back on the
    // second line, so a poem needs at least two lines and an even number of them.
    void finishPoem(const Collection& c, int form, const SourcePoem& p) const {
        if (p.lines.empty()) fail(p.sourceLine, "the poem has no lines", "whole couplets");
        if (p.lines.size() % 2 != 0)
            fail(p.lines.back().sourceLine,
                 "the poem has an odd number of lines (" + std::to_string(p.lines.size()) + ")",
                 "whole couplets");
        // Lines are indexed from 0, so lines[kSinglePageLines] is the first one too many, and the
        // fault points there.
        if (!c.described && (form == 1 || form == 4 || form == 5) &&
            p.lines.size() > kSinglePageLines)
            fail(p.lines[kSinglePageLines].sourceLine,
                 "a poem of form " + std::to_string(form) + " has more than " +
                     std::to_string(kSinglePageLines) + " lines",
                 "single-page length");
        // Holds for described collections too. Meter 0 means that no @meter was read, and the
        // counts per meter use the number as an index.
        if (form == 1 && p.meter == 0)
            fail(p.sourceLine, "the ghazal has no @meter", "ghazal meter");
        if (!c.described && form == 2 && !p.hasTitle)
            fail(p.sourceLine, "the poem has no @title", "form-two title");
    }

    // Form 0 is the state before the first @form and has nothing to count. What is caught here is
    // a form that is too short; poemStart refuses the poem that would make it too long.
    void finishForm(const Collection& c, int form, int line) const {
        if (form == 0 || c.described) return;
        int have = int(c.forms[form].size());
        if (have != kFormPoemCount[form])
            fail(line,
                 "form " + std::to_string(form) + " has " + std::to_string(have) + " poems, " +
                     std::to_string(kFormPoemCount[form]) + " wanted",
                 "poem count");
    }

private:
    std::string name_;
};

// Strips blanks and tabs at both ends and leaves those inside alone; a string of nothing else
// comes back empty.
std::string trimmed(const std::string& s) {
    std::size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    std::size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

}  // namespace

// Looks at the first line of each couplet only, because addLine refuses a couplet whose two lines
// differ in this. Line index 4 starts the third couplet: 4 / 2 + 1 = 3.
std::vector<int> SourcePoem::centredCouplets() const {
    std::vector<int> out;
    for (std::size_t i = 0; i < lines.size(); i += 2)
        if (lines[i].centred) out.push_back(int(i / 2) + 1);
    return out;
}

// Second lines have the odd indexes. If each of them is empty, as in a poem of lone centred lines,
// the result is the second line with no bytes, so a caller must allow for an empty rhyme line.
const SourceLine& SourcePoem::rhymeLine() const {
    for (std::size_t i = 1; i < lines.size(); i += 2)
        if (!lines[i].bytes.empty()) return lines[i];
    return lines.at(1);
}

// Counts encoded bytes, not UTF-8 ones: a widest line of 30 bytes gives 29. A poem without lines
// would give -1, but finishPoem lets none through.
int SourcePoem::width() const {
    std::size_t widest = 0;
    for (const auto& l : lines) widest = std::max(widest, l.bytes.size());
    return int(widest) - 1;
}

// A described divan without ghazals and without meters of its own has none;
// one without a description has the built-in table's.
int Collection::meterCount() const {
    // Meters named in the source replace the built-in table as a whole. While a ghazal is being
    // read it already stands in forms[1], so in a described collection without @metre the @meter
    // check sees the built-in count and not 0.
    if (!metres.empty()) return int(metres.size());
    return described && forms[1].empty() ? 0 : kMeterCount;
}

// Slot 0 of `forms` stays unused so that a form's number is its index.
int Collection::poemCount() const {
    int n = 0;
    for (int form = 1; form <= 5; ++form) n += int(forms[form].size());
    return n;
}

// Adds back the one that width() takes off, so the result is a full line length in bytes; without
// poems it is 0.
int Collection::widestLine() const {
    int widest = 0;
    for (int form = 1; form <= 5; ++form)
        for (const SourcePoem& p : forms[form]) widest = std::max(widest, p.width() + 1);
    return widest;
}

namespace {

// The source read line by line: one method per directive, the state between
// them in the members.
class Parser {
public:
    Parser(const std::string& sourceName, const KnownEncodings& known)
        : r_(sourceName), known_(known) {
        c_.sourceName = sourceName;
    }

    // Skipped lines are counted too, so that n_ matches the line numbers an editor shows. The
    // parser's state is not reset here, so one Parser serves for one source.
    Collection parse(const std::string& text) {
        std::istringstream in(text);
        std::string raw;
        while (std::getline(in, raw)) {
            ++n_;
            // A file with CRLF line ends leaves the '\r' on the line, and trimmed() does not
            // remove it.
            if (!raw.empty() && raw.back() == '\r') raw.pop_back();
            std::string line = trimmed(raw);
            if (line.empty() || line[0] == '#') continue;
            if (line[0] != '@') {
                addLine(line, false);
                continue;
            }
            // The first blank ends the directive's name: "@meter 12" gives "@meter" and "12".
            // Without a blank the whole line is the name and the rest is empty, which is how a
            // bare "@centred" arrives.
            std::size_t space = line.find(' ');
            std::string word = line.substr(0, space);
            std::string rest = space == std::string::npos ? "" : trimmed(line.substr(space + 1));
            directive(word, rest);
        }
        // Faults of the source as a whole are reported one past its last line.
        ++n_;
        return finish();
    }

private:
    // Finds the handler by the exact word. The header rule is tested here for the whole table, so
    // the handlers need not repeat it; a new directive needs a row with the right flag.
    void directive(const std::string& word, const std::string& rest) {
        struct Directive {
            const char* word;
            void (Parser::*read)(const std::string& rest);
            bool header;  // stands before the first @form
        };
        static const Directive kDirectives[] = {
            {"@collection", &Parser::collection, true}, {"@poet", &Parser::poet, true},
            {"@sample", &Parser::sample, true},         {"@about", &Parser::about, true},
            {"@metre", &Parser::metre, true},           {"@form", &Parser::formStart, false},
            {"@poem", &Parser::poemStart, false},       {"@meter", &Parser::meter, false},
            {"@title", &Parser::title, false},          {"@centred", &Parser::centredLine, false},
        };
        for (const Directive& d : kDirectives) {
            if (word != d.word) continue;
            // d.header says where the directive belongs, header_ whether the first @form is still
            // to come.
            if (d.header && !header_) r_.fail(n_, word + " after the first @form", "header first");
            (this->*d.read)(rest);
            return;
        }
        r_.fail(n_, "unknown directive " + word, "directives");
    }

    void centredLine(const std::string& rest) {
        if (!c_.described)
            r_.fail(n_, "@centred belongs to a described collection (with @collection)",
                    "centred couplets");
        // An empty rest is passed on as well, since it may be the second line of a lone centred
        // line; addLine decides whether it may stand there.
        addLine(rest, true);
    }

    void collection(const std::string& rest) {
        if (sawCollection_) r_.fail(n_, "a second @collection", "header first");
        r_.checkEncodable(n_, rest);
        sawCollection_ = true;
        c_.described = true;
        c_.title = rest;
    }

    // Accepted without asking for @collection, which may still follow; finish() refuses it if the
    // collection turns out not to be described.
    void poet(const std::string& rest) {
        if (sawPoet_) r_.fail(n_, "a second @poet", "header first");
        r_.checkEncodable(n_, rest);
        sawPoet_ = true;
        c_.poet = rest;
    }

    void sample(const std::string& rest) {
        if (sawSample_ || !rest.empty())
            r_.fail(n_, "@sample takes nothing and stands once", "header first");
        sawSample_ = true;
        c_.sample = true;
    }

    // Each @about adds one entry, and "." stands for an empty one.
    void about(const std::string& rest) {
        r_.checkEncodable(n_, rest == "." ? "" : rest);
        c_.about.push_back(rest == "." ? "" : rest);
    }

    // Meters must come numbered 1, 2, 3 without gaps, because meter K is stored at index K - 1 and
    // has no number of its own.
    void metre(const std::string& rest) {
        std::size_t blank = rest.find(' ');
        std::string k = rest.substr(0, blank);
        std::string body = blank == std::string::npos ? "" : rest.substr(blank + 1);
        int due = int(c_.metres.size()) + 1;
        int value = r_.number(n_, k, "@metre", "meter names");
        if (value != due)
            r_.fail(n_,
                    "@metre " + std::to_string(value) + " where meter " + std::to_string(due) +
                        " is due",
                    "meter names");
        if (due > kDescribedMeters)
            r_.fail(n_, "more than " + std::to_string(kDescribedMeters) + " meters", "meter names");
        // The added blanks let " | " be found even when one side is empty: "| NAME" becomes " |
        // NAME ", which gives empty feet and the name NAME. Only the first such bar divides, so a
        // later one stays in the name.
        std::string padded = " " + body + " ";
        std::size_t bar = padded.find(" | ");
        if (bar == std::string::npos)
            r_.fail(n_, "@metre " + k + " needs FEET | NAME", "meter names");
        SourceMeter m{trimmed(padded.substr(0, bar)), trimmed(padded.substr(bar + 3))};
        r_.checkEncodable(n_, m.feet);
        r_.checkEncodable(n_, m.name);
        c_.metres.push_back(m);
        // This alone makes the collection described, but a missing @collection is still a fault,
        // found at the first @form or in finish().
        c_.described = true;
    }

    void formStart(const std::string& rest) {
        int next = r_.number(n_, rest, "@form", "forms in order");
        // A described collection may leave forms out but not go back: after form 2 it may go on
        // with 3, 4 or 5.
        bool inOrder = c_.described ? (next > form_ && next <= kForms) : next == form_ + 1;
        if (!inOrder)
            r_.fail(n_,
                    "@form " + std::to_string(next) +
                        (c_.described
                             ? " where a form after " + std::to_string(form_) + " (up to 5) is due"
                             : " where form " + std::to_string(form_ + 1) + " is due"),
                    "forms in order");
        // The open poem and form are checked under the old number, so this must come before form_
        // changes.
        if (poem_) r_.finishPoem(c_, form_, *poem_);
        r_.finishForm(c_, form_, n_);
        // header_ is still true only at the first @form, so this is tested once, when the header
        // is complete.
        if (header_ && c_.described && !sawCollection_)
            r_.fail(n_, "a described collection (one with @metre) needs @collection",
                    "header first");
        header_ = false;
        form_ = next;
        // Until the next @poem there is no current poem, so a line, @meter or @title here is
        // refused instead of joining the last poem of the form before.
        poem_ = nullptr;
    }

    void poemStart(const std::string& rest) {
        if (form_ == 0) r_.fail(n_, "@poem before the first @form", "forms in order");
        int k = r_.number(n_, rest, "@poem", "poems in order");
        int due = int(c_.forms[form_].size()) + 1;
        if (k != due)
            r_.fail(n_,
                    "@poem " + std::to_string(k) + " where poem " + std::to_string(due) +
                        " of form " + std::to_string(form_) + " is due",
                    "poems in order");
        int most = c_.described ? kDescribedFormPoems : kFormPoemCount[form_];
        if (due > most)
            r_.fail(n_,
                    "form " + std::to_string(form_) + " has more than " + std::to_string(most) +
                        " poems",
                    "poem count");
        // Must come before push_back, which may move the form's poems in memory and leave poem_
        // pointing at the old place. The pointer is taken anew right after.
        if (poem_) r_.finishPoem(c_, form_, *poem_);
        c_.forms[form_].push_back({});
        poem_ = &c_.forms[form_].back();
        poem_->sourceLine = n_;
    }

    // In a described collection @meter may also stand in poems of other forms; there it must still
    // be a whole number, but its range is not checked and it is not stored.
    void meter(const std::string& rest) {
        bool elsewhere = poem_ && form_ != 1;
        if (!poem_ || (form_ != 1 && !c_.described))
            r_.fail(n_, "@meter outside a ghazal", "ghazal meter");
        int m = r_.number(n_, rest, "@meter", "ghazal meter");
        if (elsewhere) return;  // accepted and not used outside the ghazals
        // 0 can serve as "none yet" because the range check below lets nothing under 1 through.
        if (poem_->meter != 0) r_.fail(n_, "a second @meter for the ghazal", "ghazal meter");
        if (!poem_->lines.empty()) r_.fail(n_, "@meter after the poem's lines", "ghazal meter");
        if (m < 1 || m > c_.meterCount())
            r_.fail(n_,
                    "meter " + std::to_string(m) + " lies outside 1 to " +
                        std::to_string(c_.meterCount()),
                    "ghazal meter");
        poem_->meter = m;
    }

    void title(const std::string& rest) {
        if (!poem_ || (form_ != 2 && !c_.described))
            r_.fail(n_, c_.described ? "@title outside a poem" : "@title outside a poem of form 2",
                    c_.described ? "titles" : "form-two title");
        const char* rule = c_.described ? "titles" : "form-two title";
        if (poem_->hasTitle) r_.fail(n_, "a second @title for the poem", rule);
        if (!poem_->lines.empty()) r_.fail(n_, "@title after the poem's lines", rule);
        r_.checkEncodable(n_, rest);
        // Kept apart from the text because "@title" with nothing after it also counts as a title,
        // and a second one must still be refused.
        poem_->hasTitle = true;
        poem_->title = rest;
    }

    // A line of the current poem (`centred`: after @centred).
    void addLine(const std::string& line, bool centred) {
        if (!poem_) r_.fail(n_, "a line outside a poem", "lines in poems");
        SourceLine l{n_, line, {}, centred};
        // `known_` may be an empty function, which must not be called; a null result means that
        // this line has to be encoded here.
        if (const Text* done = known_ ? known_(line) : nullptr) {
            l.bytes = *done;
        } else {
            try {
                l.bytes = encodeText(line);
            } catch (const EncodeError& e) {
                r_.fail(n_, e.what(), "encodable text");
            }
        }
        // Both lines of a couplet stand centred or neither does; a lone
        // centred line has an empty second line.
        const bool second = poem_->lines.size() % 2 == 1;
        if (second && poem_->lines.back().centred != centred)
            r_.fail(n_,
                    centred ? "a centred line after a first line that is not centred"
                            : "a line that is not centred after a centred first line (a lone "
                              "centred line is followed by an empty @centred)",
                    "centred couplets");
        // The one line that may be empty is the second of a centred couplet; an empty first line
        // is refused even after @centred.
        if (l.bytes.empty() && !(centred && second))
            r_.fail(n_, "the line encodes to nothing", "line width");
        // The source line was trimmed before it was encoded; this looks at the encoded bytes,
        // including those a caller supplied.
        if (!l.bytes.empty() && (l.bytes.front() == ' ' || l.bytes.back() == ' '))
            r_.fail(n_, "the encoded line begins or ends with a blank", "line width");
        if (c_.described) {
            if (int(l.bytes.size()) > kDescribedLineBytes)
                r_.fail(n_,
                        "the line encodes to " + std::to_string(l.bytes.size()) +
                            " bytes, more than " + std::to_string(kDescribedLineBytes),
                        "line width");
            // The new line is not in the poem yet, so >= still admits exactly kDescribedPoemLines
            // lines.
            if (int(poem_->lines.size()) >= kDescribedPoemLines)
                r_.fail(n_,
                        "the poem has more than " + std::to_string(kDescribedPoemLines) + " lines",
                        "poem length");
        } else if (int(l.bytes.size()) > kRecordWidth) {
            r_.fail(n_,
                    "the line encodes to " + std::to_string(l.bytes.size()) + " bytes, more than " +
                        std::to_string(kRecordWidth) + " (W at most " +
                        std::to_string(kWidestLine) + ")",
                    "line width");
        }
        int mostRecords = c_.described ? kDescribedRecords : kMaxFirstRecord;
        // Counts over all forms and poems, and the empty line of a lone centred couplet counts as
        // well.
        if (++records_ > mostRecords)
            r_.fail(n_, "more than " + std::to_string(mostRecords) + " lines in all",
                    "record numbers");
        poem_->lines.push_back(std::move(l));
    }

    // The checks of the whole source, at the line after its last.
    Collection finish() {
        // No directive follows the last poem, so it is closed here.
        if (poem_) r_.finishPoem(c_, form_, *poem_);
        if (c_.described) {
            if (header_ && !sawCollection_)
                r_.fail(n_, "a described collection (one with @metre) needs @collection",
                        "header first");
            if (c_.poemCount() == 0) r_.fail(n_, "the collection has no poem", "poem count");
            // c_ is a member, so without std::move the whole collection would be copied.
            return std::move(c_);
        }
        if (sawPoet_ || sawSample_ || !c_.about.empty())
            r_.fail(n_,
                    "@poet, @sample and @about belong to a described collection (with @collection)",
                    "header first");
        if (form_ != kForms)
            r_.fail(n_, "the source ends before form " + std::to_string(form_ + 1),
                    "forms in order");
        // The last form has no later @form to trigger its count.
        r_.finishForm(c_, form_, n_);

        std::array<int, kMeterCount + 1> count{};
        // Slot 0 stays at zero, since finishPoem refuses a ghazal without a meter.
        for (const auto& p : c_.forms[1]) ++count[p.meter];
        for (int m = 1; m <= kMeterCount; ++m)
            if (count[m] != kGhazalCount[m]) {
                // The fault points to the last ghazal in the meter; if the meter has none, `last`
                // stays 0 and the first ghazal's line is used.
                int last = 0;
                for (const auto& p : c_.forms[1])
                    if (p.meter == m) last = p.sourceLine;
                r_.fail(last ? last : c_.forms[1].front().sourceLine,
                        "meter " + std::to_string(m) + " has " + std::to_string(count[m]) +
                            " ghazals, ghazalCount is " + std::to_string(kGhazalCount[m]),
                        "meter counts");
            }
        return std::move(c_);
    }

    Reader r_;
    // Held by reference, so the caller's function must outlive the parser; parseCollection creates
    // and uses the parser within one statement.
    const KnownEncodings& known_;
    Collection c_;
    int n_ = 0;           // the source line being read
    int form_ = 0;        // the current form (0 before the first @form)
    bool header_ = true;  // before the first @form
    // Points into c_.forms[form_] and owns nothing; null until the form's first @poem.
    SourcePoem* poem_ = nullptr;
    int records_ = 0;  // lines so far
    bool sawCollection_ = false, sawPoet_ = false, sawSample_ = false;
};

}  // namespace

Collection parseCollection(const std::string& sourceName, const std::string& text,
                           const KnownEncodings& known) {
    return Parser(sourceName, known).parse(text);
}

Collection readCollection(const std::string& path) {
    // Binary mode hands the bytes over unchanged; parse() deals with CRLF itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SourceError(path + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return parseCollection(path, text.str());
}

}  // namespace divan::databuild
