// The description of a collection: read from its description file, or made
// from the built-in tables for a collection without one.
#include "data/Description.h"

#include "data/DataFiles.h"
#include "data/FileRead.h"
#include "resources/Resources.h"

namespace divan {
namespace {

// One line of the description file at a time, with the faults named by line.
class DescriptionReader {
public:
    explicit DescriptionReader(std::string_view bytes) : bytes_(bytes) {}

    [[noreturn]] void fail(const std::string& what) const {
        throw DataError(std::string(kDescriptionFile) + ", line " + std::to_string(line_) + ": " +
                        what);
    }

    // The next line, which must begin with `key` and a blank (or be `key`);
    // returns what follows the blank.
    std::string_view take(const std::string& key) {
        if (at_ >= bytes_.size()) {
            ++line_;
            fail("the file ends where \"" + key + "\" is due");
        }
        std::size_t end = bytes_.find('\n', at_);
        if (end == std::string_view::npos) {
            ++line_;
            fail("the last line is not ended");
        }
        std::string_view l = bytes_.substr(at_, end - at_);
        at_ = end + 1;
        ++line_;
        if (l.find('\r') != std::string_view::npos) fail("a line holds a carriage return");
        if (l == key) return {};
        if (l.substr(0, key.size()) != key || l.size() <= key.size() || l[key.size()] != ' ')
            fail("\"" + key + "\" is due, not \"" + printable(l.substr(0, 20)) + "\"");
        return l.substr(key.size() + 1);
    }

    bool next(const std::string& key) const {
        std::string_view rest = bytes_.substr(at_);
        return rest.substr(0, key.size() + 1) == key + " ";
    }

    bool atEnd() const { return at_ >= bytes_.size(); }

    // A whole number from `field`, within low..high.
    long number(std::string_view field, const char* what, long low, long high) const {
        if (field.empty() || field.size() > 9) fail(std::string(what) + " is not a number");
        long value = 0;
        for (char c : field) {
            if (c < '0' || c > '9') fail(std::string(what) + " is not a number");
            value = value * 10 + (c - '0');
        }
        if (value < low || value > high)
            fail(std::string(what) + " " + std::to_string(value) + " lies outside " +
                 std::to_string(low) + " to " + std::to_string(high));
        return value;
    }

    // Splits off the first blank-separated field of `rest`.
    std::string_view field(std::string_view& rest, const char* what) const {
        std::size_t blank = rest.find(' ');
        std::string_view f = rest.substr(0, blank);
        if (f.empty()) fail(std::string(what) + " is missing");
        rest = blank == std::string_view::npos ? std::string_view{} : rest.substr(blank + 1);
        return f;
    }

    // A text of at most `width` bytes, codes 32..255.
    Text text(std::string_view t, const char* what, std::size_t width) const {
        for (char c : t)
            if ((unsigned char)c < 32)
                fail(std::string(what) + " holds the control code " +
                     std::to_string((unsigned char)c));
        if (t.size() > width)
            fail(std::string(what) + " is " + std::to_string(t.size()) + " bytes, more than " +
                 std::to_string(width));
        return Text(t);
    }

private:
    static std::string printable(std::string_view s) {
        std::string out;
        for (char c : s) out += (c >= 32 && c < 127) ? c : '?';
        return out;
    }
    std::string_view bytes_;
    std::size_t at_ = 0;
    int line_ = 0;
};

constexpr std::size_t kTextWidth = 76;
constexpr long kMostPoems = long(kDescribedFormPoems) * kForms;
constexpr long kMostCouplets = kDescribedPoemLines / 2;

}  // namespace

int Description::formOf(int poemNo) const {
    for (int t = 1; t <= 5; ++t)
        if (poemNo >= forms[t].firstPoem && poemNo < forms[t].firstPoem + forms[t].poemCount)
            return t;
    return 0;
}

const Text& Description::titleOf(int poemNo) const {
    static const Text none;
    const auto it = poemTitles.find(poemNo);
    return it == poemTitles.end() ? none : it->second;
}

const std::vector<int>& Description::centredOf(int poemNo) const {
    static const std::vector<int> none;
    const auto it = centred.find(poemNo);
    return it == centred.end() ? none : it->second;
}

Description builtInDescription(const Tables& tables) {
    Description d;
    d.described = false;
    d.screen = {letterText(texts::titleScreen::title), letterText(texts::titleScreen::subtitle),
                letterText(texts::titleScreen::credit)};
    d.title = d.screen[0];
    d.phrase = letterTexts(texts::showMeterScreen::listSentence)[2];
    for (int t = 1; t <= 5; ++t) {
        const PoemType& p = tables.poemTypes[std::size_t(t)];
        d.forms[std::size_t(t)] = {p.typeName, p.firstPoem, p.poemCount, t == 2 || t == 3, t == 2};
    }
    d.meters.assign(1, MeterInfo{});
    d.meterOrder.assign(1, 0);
    for (int m = 1; m <= kMeterCount; ++m) {
        const MeterEntry& e = tables.meters[std::size_t(m)];
        d.meters.push_back({e.ghazalCount, e.meterName, e.meterFeet});
        d.meterOrder.push_back(tables.meterOrder[std::size_t(m)]);
    }
    for (int n = 1; n <= 5; ++n)
        d.poemTitles[kFormFirstPoem[2] - 1 + n] = tables.formTwoTitles[std::size_t(n)];
    return d;
}

Description parseDescription(std::string_view bytes) {
    DescriptionReader r(bytes);
    Description d;
    d.described = true;
    if (r.take("DIVAN") != "1") r.fail("the format version is not 1");
    d.title = r.text(r.take("title"), "the title", kTextWidth);
    d.poet = r.text(r.take("poet"), "the poet", kTextWidth);
    d.sample = r.number(r.take("sample"), "sample", 0, 1) == 1;
    // A wider record would put a stacked page's lines over its frame.
    d.verseRecord = int(r.number(r.take("verse"), "the VERSE.DAT record length", 37, 76));
    {
        std::string_view rest = r.take("index");
        d.index.first =
            int(r.number(r.field(rest, "firstRecord's width"), "firstRecord's width", 5, 9));
        d.index.lines =
            int(r.number(r.field(rest, "lineCount's width"), "lineCount's width", 3, 3));
        d.index.width =
            int(r.number(r.field(rest, "lineWidth's width"), "lineWidth's width", 3, 3));
        d.index.meter = int(r.number(r.field(rest, "meterNo's width"), "meterNo's width", 2, 2));
        if (!rest.empty()) r.fail("the index line has more than four fields");
    }
    d.poemTotal = int(r.number(r.take("poems"), "the number of poems", 1, kMostPoems));
    int first = 1;
    for (int t = 1; t <= 5; ++t) {
        std::string_view rest = r.take("form");
        FormInfo& f = d.forms[std::size_t(t)];
        if (r.number(r.field(rest, "the form"), "the form", 1, 5) != t)
            r.fail("form " + std::to_string(t) + " is due");
        f.firstPoem = int(r.number(r.field(rest, "firstPoem"), "firstPoem", 1, kMostPoems + 1));
        f.poemCount = int(r.number(r.field(rest, "poemCount"), "poemCount", 0, kMostPoems));
        if (f.firstPoem != first)
            r.fail("form " + std::to_string(t) + " begins with poem " +
                   std::to_string(f.firstPoem) + ", not " + std::to_string(first));
        first += f.poemCount;
        std::string_view layout = r.field(rest, "the layout");
        if (layout != "single" && layout != "paged")
            r.fail("the layout is neither single nor paged");
        f.paged = layout == "paged";
        f.titled = r.number(r.field(rest, "titled"), "titled", 0, 1) == 1;
        f.name = r.text(rest, "the form's name", 20);
        if (f.name.empty()) r.fail("the form's name is empty");
    }
    if (first - 1 != d.poemTotal)
        r.fail("the forms hold " + std::to_string(first - 1) + " poems, not " +
               std::to_string(d.poemTotal));
    // A divan without ghazals has no meters to show.
    const int meters = int(r.number(r.take("meters"), "the number of meters",
                                    d.forms[1].poemCount == 0 ? 0 : 1, kDescribedMeters));
    d.meters.assign(std::size_t(meters) + 1, MeterInfo{});
    long ghazals = 0;
    for (int m = 1; m <= meters; ++m) {
        std::string_view rest = r.take("meter");
        if (r.number(r.field(rest, "the meter"), "the meter", 1, meters) != m)
            r.fail("meter " + std::to_string(m) + " is due");
        long count = r.number(rest, "ghazalCount", 0, kMostPoems);
        d.meters[std::size_t(m)].ghazalCount = int(count);
        ghazals += count;
    }
    if (ghazals != d.forms[1].poemCount)
        r.fail("the meters count " + std::to_string(ghazals) + " ghazals, form 1 has " +
               std::to_string(d.forms[1].poemCount));
    for (const char* key : {"feet", "name"})
        for (int m = 1; m <= meters; ++m) {
            std::string_view rest = r.take(key);
            if (r.number(r.field(rest, "the meter"), "the meter", 1, meters) != m)
                r.fail("meter " + std::to_string(m) + " is due");
            Text t = r.text(rest, key, kTextWidth);
            (key[0] == 'f' ? d.meters[std::size_t(m)].meterFeet
                           : d.meters[std::size_t(m)].meterName) = t;
        }
    {
        std::string_view rest = r.take("order");
        d.meterOrder.assign(1, 0);
        std::vector<bool> seen(std::size_t(meters) + 1);
        for (int k = 1; k <= meters; ++k) {
            int m = int(r.number(r.field(rest, "an entry of the order"), "an entry of the order", 1,
                                 meters));
            if (seen[std::size_t(m)])
                r.fail("the order names meter " + std::to_string(m) + " twice");
            seen[std::size_t(m)] = true;
            d.meterOrder.push_back(m);
        }
        if (!rest.empty())
            r.fail("the order names more than " + std::to_string(meters) + " meters");
    }
    d.memberDigits = int(r.number(r.take("members"), "the entry width", 3, 9));
    d.meterRecord = 0;
    {
        std::string_view rest = r.take("tables");
        const char* names[4] = {"table 1's records", "table 2's records", "table 3's records",
                                "the text's lines"};
        const long lowest[4] = {1, 1, 1, 1};
        for (int i = 0; i < 4; ++i)
            d.tableRecords[std::size_t(i)] =
                int(r.number(r.field(rest, names[i]), names[i], lowest[i], 9999));
        if (!rest.empty()) r.fail("the tables line has more than four fields");
    }
    for (Text& s : d.screen) s = r.text(r.take("screen"), "a title screen line", kTextWidth);
    d.phrase = r.text(r.take("phrase"), "the phrase", 40);
    while (r.next("about")) d.about.push_back(r.text(r.take("about"), "an about line", 75));
    d.poemTitles.clear();
    int previous = 0;
    while (r.next("titled")) {
        std::string_view rest = r.take("titled");
        int n = int(r.number(r.field(rest, "the poem"), "the poem", 1, d.poemTotal));
        if (n <= previous) r.fail("the titles are not in ascending order of their poems");
        previous = n;
        d.poemTitles[n] = r.text(rest, "a title", kTextWidth);
    }
    previous = 0;
    while (r.next("centred")) {
        std::string_view rest = r.take("centred");
        int n = int(r.number(r.field(rest, "the poem"), "the poem", 1, d.poemTotal));
        if (n <= previous) r.fail("the centred couplets are not in ascending order of their poems");
        previous = n;
        std::vector<int>& couplets = d.centred[n];
        while (!rest.empty()) {
            int k = int(r.number(r.field(rest, "a couplet"), "a couplet", 1, kMostCouplets));
            if (!couplets.empty() && k <= couplets.back())
                r.fail("the centred couplets of poem " + std::to_string(n) + " are not ascending");
            couplets.push_back(k);
        }
        if (couplets.empty()) r.fail("poem " + std::to_string(n) + " names no centred couplet");
    }
    r.take("end");
    if (!r.atEnd()) r.fail("something follows \"end\"");
    return d;
}

Tables describedTables(Tables t, const Description& d) {
    if (!d.described) return t;
    for (int f = 1; f <= 5; ++f) {
        const FormInfo& form = d.forms[std::size_t(f)];
        t.poemTypes[std::size_t(f)] = {form.name, form.firstPoem, form.poemCount};
    }
    t.meters.assign(1, MeterEntry{});
    t.meterOrder.assign(1, 0);
    for (int m = 1; m <= d.meterCount(); ++m) {
        const MeterInfo& x = d.meters[std::size_t(m)];
        t.meters.push_back({x.ghazalCount, x.meterName, x.meterFeet});
        t.meterOrder.push_back(d.meterOrder[std::size_t(m)]);
    }
    return t;
}

bool hasDescription(const std::filesystem::path& directory) {
    // The entry itself: a link that leads nowhere or in a loop is a damaged
    // description, named when it is opened, not the sign of a classic collection.
    std::error_code error;
    return std::filesystem::exists(
        std::filesystem::symlink_status(directory / kDescriptionFile, error));
}

Description readDescription(const std::filesystem::path& directory, const Tables& tables) {
    if (!hasDescription(directory)) return builtInDescription(tables);
    // Opened and bounded as the data files are: no FIFO blocks the start-up.
    constexpr std::size_t kDescriptionLimit = std::size_t(64) << 20;
    return parseDescription(
        CollectionFile(directory, kDescriptionFile).readWhole(kDescriptionLimit));
}

}  // namespace divan
