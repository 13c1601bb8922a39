// MTD.DAT: three tables of statistics computed from the collection, and the
// table-file text. Every record is 76 bytes of finished display text; the
// body lines fit the frames the meter-table screen draws from column 4.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

#include "Output.h"
#include "data/DataFiles.h"
#include "data/Tables.h"
#include "resources/Encoder.h"

namespace divan::databuild {
namespace {

constexpr unsigned char kDoubleVertical = 186, kSingleVertical = 179;
constexpr unsigned char kSeparatorLeft = 199, kSeparatorRule = 196, kSeparatorCross = 197,
                        kSeparatorRight = 182;
constexpr unsigned char kBarCell = 219;
constexpr int kBodyRecords[3] = {0, 19, 19};  // table 3: meterTableRecords
constexpr int kTextRecords = kTableTextLines;

// Columns left to right. Pages 2 and 3: forms 5, 3, 4, 2, 1, all, label.
const std::vector<int> kFormColumns{9, 9, 9, 9, 9, 9, 11};
constexpr int kFormOrder[5] = {5, 3, 4, 2, 1};
// Page 4: share, couplets, bar, ghazals, label.
const std::vector<int> kMeterColumns{5, 20, 29, 8, 5};

// A letter text of the tables; a text without codes is a fault of the build.
Text label(const std::string& utf8) {
    try {
        return encodeText(utf8);
    } catch (const EncodeError& e) {
        throw SourceError(std::string("MTD.DAT: ") + e.what() + " (rule: encodable text)");
    }
}

std::string number(long n) { return std::to_string(n); }

// A share with two decimals and "/" as the decimal separator, trimmed.
std::string share(double part, double whole) {
    if (whole > 0 && part >= whole) return "100";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", whole > 0 ? part * 100.0 / whole : 0.0);
    std::string s = buffer;
    std::replace(s.begin(), s.end(), '.', '/');
    return s;
}

class TableWriter {
public:
    TableWriter(int table, std::vector<int> widths) : table_(table), widths_(std::move(widths)) {}

    // Pre: one cell per column. Cells are centred as the frames' titles are,
    // the odd blank to the right.
    void row(const std::vector<Text>& cells) {
        Text line(1, char(kDoubleVertical));
        for (std::size_t i = 0; i < widths_.size(); ++i) {
            int w = widths_[i];
            const Text& cell = cells[i];
            if (int(cell.size()) > w)
                throw SourceError("MTD.DAT table " + std::to_string(table_) + ", body row " +
                                  std::to_string(lines_.size() + 1) + ": a cell of " +
                                  std::to_string(cell.size()) + " bytes in a column of " +
                                  std::to_string(w) + " (rule: table cells fit)");
            int left = (w - int(cell.size())) / 2;
            line += Text(left, ' ') + cell + Text(w - int(cell.size()) - left, ' ');
            line += char(i + 1 < widths_.size() ? kSingleVertical : kDoubleVertical);
        }
        add(line);
    }

    void separator() {
        Text line(1, char(kSeparatorLeft));
        for (std::size_t i = 0; i < widths_.size(); ++i) {
            line += Text(widths_[i], char(kSeparatorRule));
            line += char(i + 1 < widths_.size() ? kSeparatorCross : kSeparatorRight);
        }
        add(line);
    }

    // Pre: exactly `count` rows were written.
    Text finish(int count) const {
        if (int(lines_.size()) != count)
            throw SourceError("MTD.DAT table " + std::to_string(table_) + ": " +
                              std::to_string(lines_.size()) + " body rows, " +
                              std::to_string(count) + " wanted");
        Text all;
        for (const Text& l : lines_) all += l;
        return all;
    }

private:
    void add(Text line) {
        line.resize(kTableRecordLength, ' ');
        lines_.push_back(std::move(line));
    }
    int table_;
    std::vector<int> widths_;
    std::vector<Text> lines_;
};

// A bar of up to `width` - 2 cells for `value` of `largest`, growing from
// the right (the reading side) with one blank at each end; a nonzero value
// has one cell at least.
Text bar(long value, long largest, int width) {
    int cells = largest > 0 ? int(std::lround(double(value) * (width - 2) / double(largest))) : 0;
    if (value > 0 && cells == 0) cells = 1;
    return Text(width - 1 - cells, ' ') + Text(cells, char(kBarCell)) + " ";
}

// One row of a per-form table: the cells of forms 5, 3, 4, 2, 1, all, label.
std::vector<Text> formRow(const std::array<long, 6>& byForm, const Text& rowLabel) {
    std::vector<Text> cells;
    long all = 0;
    for (int form : kFormOrder) cells.push_back(number(byForm[form]));
    for (int form = 1; form <= 5; ++form) all += byForm[form];
    cells.push_back(number(all));
    cells.push_back(rowLabel);
    return cells;
}

// Table 1: poems by their number of couplets.
Text couplets(const Collection& c, const Text& total) {
    struct Band {
        int low, high;  // high 0: no upper bound
    };
    std::vector<Band> bands;
    for (int k = 1; k <= 14; ++k) bands.push_back({k, k});
    bands.push_back({15, 19});
    bands.push_back({20, 39});
    bands.push_back({40, 0});
    TableWriter t(1, kFormColumns);
    std::array<long, 6> sum{};
    for (const Band& b : bands) {
        std::array<long, 6> byForm{};
        int longest = 0;
        for (int form = 1; form <= 5; ++form)
            for (const auto& p : c.forms[form]) {
                int k = p.couplets();
                if (k >= b.low && (b.high == 0 || k <= b.high)) {
                    ++byForm[form];
                    longest = std::max(longest, k);
                }
            }
        int high = b.high ? b.high : longest;
        std::string name = high > b.low ? number(b.low) + "-" + number(high) : number(b.low);
        t.row(formRow(byForm, name));
        for (int form = 1; form <= 5; ++form) sum[form] += byForm[form];
    }
    t.separator();
    t.row(formRow(sum, total));
    return t.finish(kBodyRecords[1]);
}

// Table 2: poems by the last letter of their second line.
Text rhymes(const Collection& c, const Text& total, const Text& others) {
    std::map<std::string, std::array<long, 6>> byLetter;
    for (int form = 1; form <= 5; ++form)
        for (const auto& p : c.forms[form]) ++byLetter[rhymeLetter(p.rhymeLine().utf8)][form];
    auto sumOf = [](const std::array<long, 6>& a) { return a[1] + a[2] + a[3] + a[4] + a[5]; };
    std::vector<std::string> letters;
    for (const auto& [letter, counts] : byLetter)
        if (!letter.empty()) letters.push_back(letter);
    std::stable_sort(letters.begin(), letters.end(), [&](const auto& a, const auto& b) {
        long ca = sumOf(byLetter[a]), cb = sumOf(byLetter[b]);
        return ca != cb ? ca > cb : alphabetPlace(a) < alphabetPlace(b);
    });
    constexpr std::size_t kShown = 16;
    std::vector<std::string> shown(letters.begin(),
                                   letters.begin() + std::min(kShown, letters.size()));
    // Fewer letters than rows: the first letters of the alphabet that end no
    // poem fill the table, with zero counts.
    for (const std::string& letter : alphabetLetters())
        if (shown.size() < kShown && std::find(shown.begin(), shown.end(), letter) == shown.end())
            shown.push_back(letter);
    std::sort(shown.begin(), shown.end(),
              [](const auto& a, const auto& b) { return alphabetPlace(a) < alphabetPlace(b); });
    TableWriter t(2, kFormColumns);
    std::array<long, 6> rest{}, sum{};
    for (const auto& [letter, counts] : byLetter)
        if (std::find(shown.begin(), shown.end(), letter) == shown.end())
            for (int form = 1; form <= 5; ++form) rest[form] += counts[form];
    for (const std::string& letter : shown) {
        t.row(formRow(byLetter[letter], label(letter)));
    }
    t.row(formRow(rest, others));
    for (int form = 1; form <= 5; ++form) sum[form] = long(c.forms[form].size());
    t.separator();
    t.row(formRow(sum, total));
    return t.finish(kBodyRecords[2]);
}

// Table 3: the ghazals by meter, then by their number of couplets.
Text meters(const Collection& c, const Text& total) {
    const auto& ghazals = c.forms[1];
    const int meterCount = c.meterCount();
    std::vector<long> count(std::size_t(meterCount) + 1), coupletsOf(std::size_t(meterCount) + 1);
    long allCouplets = 0;
    for (const auto& p : ghazals) {
        ++count[p.meter];
        coupletsOf[p.meter] += p.couplets();
        allCouplets += p.couplets();
    }
    const double all = double(ghazals.size());
    TableWriter t(3, kMeterColumns);
    long largest = *std::max_element(count.begin(), count.end());
    for (int m = 1; m <= meterCount; ++m)
        t.row({share(count[m], all), number(coupletsOf[m]), bar(count[m], largest, 29),
               number(count[m]), number(m)});
    t.separator();
    t.row({share(all, all), number(allCouplets), "", number(long(all)), total});
    t.separator();

    int shortest = 1 << 30, longest = 0;
    for (const auto& p : ghazals) {
        shortest = std::min(shortest, p.couplets());
        longest = std::max(longest, p.couplets());
    }
    struct Band {
        int low, high;
    };
    const Band bands[8] = {
        {std::min(shortest, 6), 6}, {7, 7}, {8, 8}, {9, 9}, {10, 10}, {11, 11}, {12, 12},
        {13, std::max(longest, 13)}};
    std::array<long, 8> inBand{}, coupletsIn{};
    for (const auto& p : ghazals)
        for (int b = 0; b < 8; ++b)
            if (p.couplets() >= bands[b].low && p.couplets() <= bands[b].high) {
                ++inBand[b];
                coupletsIn[b] += p.couplets();
            }
    long largestBand = *std::max_element(inBand.begin(), inBand.end());
    for (int b = 0; b < 8; ++b) {
        const Band& band = bands[b];
        std::string name =
            band.high > band.low ? number(band.low) + "-" + number(band.high) : number(band.low);
        // The last band of a divan with a ghazal of 100 couplets or more: "13+".
        if (int(name.size()) > kMeterColumns.back()) name = number(band.low) + "+";
        t.row({share(inBand[b], all), number(coupletsIn[b]), bar(inBand[b], largestBand, 29),
               number(inBand[b]), name});
    }
    return t.finish(meterTableRecords(c));
}

std::map<std::string, std::string> figures(const Collection& c) {
    long poems = 0, couplets = 0;
    int narrowest = 99, widest = 0;
    for (int form = 1; form <= 5; ++form)
        for (const auto& p : c.forms[form]) {
            ++poems;
            couplets += p.couplets();
            narrowest = std::min(narrowest, p.width());
            widest = std::max(widest, p.width());
        }
    std::vector<long> count(std::size_t(c.meterCount()) + 1);
    for (const auto& p : c.forms[1]) ++count[std::size_t(p.meter)];
    // With no meters there is no top meter: 0, with no ghazals.
    const int top = count.size() > 1
                        ? int(std::max_element(count.begin() + 1, count.end()) - count.begin())
                        : 0;
    std::map<std::string, std::string> f{
        {"poems", number(poems)},
        {"couplets", number(couplets)},
        {"lines", number(couplets * 2)},
        {"ghazals", number(long(c.forms[1].size()))},
        {"meters", number(c.meterCount())},
        {"narrowest", number(narrowest)},
        {"widest", number(widest)},
        {"topMeter", number(top)},
        {"topMeterCount", number(count[top])},
        {"records", number(kBodyRecords[1] + kBodyRecords[2] + meterTableRecords(c))}};
    for (int form = 1; form <= 5; ++form) {
        long k = 0;
        for (const auto& p : c.forms[form]) k += p.couplets();
        f["couplets" + number(form)] = number(k);
        f["poems" + number(form)] = number(long(c.forms[form].size()));
    }
    return f;
}

std::string substitute(const std::string& text, const std::map<std::string, std::string>& f) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t close = text[i] == '{' ? text.find('}', i) : std::string::npos;
        if (close != std::string::npos) {
            auto it = f.find(text.substr(i + 1, close - i - 1));
            if (it == f.end())
                throw SourceError("table-file text: unknown figure " +
                                  text.substr(i, close - i + 1));
            out += it->second;
            i = close + 1;
        } else {
            out += text[i++];
        }
    }
    return out;
}

// The blanks that keep a visible gap after `word`: a blank after a letter
// with a final shape only closes the word and is not stored, so it takes two.
std::string gapAfter(const std::string& word) {
    return label(word + " ").size() == label(word).size() ? "  " : " ";
}

// Paragraphs broken into lines of at most `width` encoded bytes, right-aligned
// (Persian is read from the right), with a visible gap between words; a
// paragraph starting with "=" is a centred heading; an empty paragraph is
// one blank line.
std::vector<Text> textLines(const std::vector<std::string>& about,
                            const std::map<std::string, std::string>& f, int width) {
    std::vector<Text> lines;
    for (const std::string& raw : about) {
        std::string paragraph = substitute(raw, f);
        bool heading = !paragraph.empty() && paragraph[0] == '=';
        if (heading) paragraph.erase(0, 1);
        std::istringstream words(paragraph);
        std::vector<std::string> list;
        for (std::string w; words >> w;) list.push_back(w);
        std::string current, previous;
        Text currentBytes;
        auto flush = [&] {
            int free = width - int(currentBytes.size());
            int left = heading ? free - free / 2 : free;
            lines.push_back(Text(left, ' ') + currentBytes + Text(free - left, ' '));
            current.clear();
            currentBytes.clear();
        };
        for (const std::string& w : list) {
            std::string candidate = current.empty() ? w : current + gapAfter(previous) + w;
            Text bytes = label(candidate);
            if (int(bytes.size()) > width) {
                if (current.empty())
                    throw SourceError("table-file text: the word " + w + " is wider than a line");
                flush();
                candidate = w;
                bytes = label(candidate);
            }
            current = candidate;
            currentBytes = bytes;
            previous = w;
        }
        if (!current.empty() || list.empty()) flush();
    }
    return lines;
}

}  // namespace

int meterTableRecords(const Collection& c) { return c.meterCount() + 11; }

std::vector<Text> wrapParagraphs(const Collection& c, const std::vector<std::string>& paragraphs,
                                 int width) {
    return textLines(paragraphs, figures(c), width);
}

Text buildTableFile(const Collection& c, const std::vector<std::string>& about) {
    Text total = label("جمع"), others = label("دیگر");
    Text file = couplets(c, total) + rhymes(c, total, others) + meters(c, total);
    file += Text(kTableRecordLength, ' ');  // record 87
    std::vector<Text> lines = textLines(about, figures(c), kTableRecordLength);
    if (int(lines.size()) > kTextRecords)
        throw SourceError("table-file text: " + std::to_string(lines.size()) + " lines, at most " +
                          std::to_string(kTextRecords));
    lines.resize(kTextRecords, Text(kTableRecordLength, ' '));
    for (const Text& l : lines) file += l;
    return file;
}

}  // namespace divan::databuild
