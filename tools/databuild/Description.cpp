// The description file of a described collection: every figure and text the
// reader needs besides the four data files, already in the display code page.
#include "data/Description.h"

#include <algorithm>
#include <numeric>

#include "Output.h"
#include "resources/Encoder.h"
#include "resources/Resources.h"

namespace divan::databuild {
namespace {

// Writes a parsed Collection as the text of its description file, one keyed line per figure or
// text, from "DIVAN 1" to "end". Texts taken from the source are encoded and most are measured
// against a fixed width; one that does not fit throws a SourceError. Meter counts are gathered
// first because both the "meter" lines and the "order" line need them. Poems are numbered from 1
// straight through the five forms, and the "form", "titled" and "centred" lines share that
// numbering.
constexpr int kScreenTextWidth = 76;  // inside the frame
constexpr int kAboutWidth = 75;       // the information pages' prose lines
constexpr int kMeterTextWidth = 76;

// Turns an encoding failure into a SourceError that names the text by `what`, as no source line is
// at hand here.
Text encoded(const std::string& utf8, const std::string& what) {
    try {
        return encodeText(utf8);
    } catch (const EncodeError& e) {
        throw SourceError(std::string(kDescriptionFile) + ": " + what + ": " + e.what() +
                          " (rule: encodable text)");
    }
}

// Must be given encoded text, since the width is counted in bytes of the display code page. Too
// long a text is refused, not cut.
Text fitting(Text text, int width, const std::string& what) {
    if (int(text.size()) > width)
        throw SourceError(std::string(kDescriptionFile) + ": " + what + " is " +
                          std::to_string(text.size()) + " bytes, more than " +
                          std::to_string(width) + " (rule: texts fit)");
    return text;
}

// The blank after the key is written even when the field is empty.
std::string line(const std::string& key, const std::string& fields) {
    return key + " " + fields + "\n";
}

}  // namespace

std::string describeCollection(const Collection& c) {
    const int meters = c.meterCount();
    // One slot more than there are meters, so that a meter's number is its index. A collection
    // without ghazals may have 0 meters, and the vector then has just the unused slot 0.
    std::vector<long> count(std::size_t(meters) + 1);
    for (const SourcePoem& p : c.forms[1]) ++count[std::size_t(p.meter)];

    std::string d = "DIVAN 1\n";
    d += line("title", fitting(encoded(c.title, "the title"), kScreenTextWidth, "the title"));
    d += line("poet", fitting(encoded(c.poet, "the poet"), kScreenTextWidth, "the poet"));
    d += line("sample", c.sample ? "1" : "0");
    d += line("verse", std::to_string(recordLength(c)));
    const IndexLayout& x = kDescribedIndex;
    d += line("index", std::to_string(x.first) + " " + std::to_string(x.lines) + " " +
                           std::to_string(x.width) + " " + std::to_string(x.meter));
    d += line("poems", std::to_string(c.poemCount()));
    const auto& names = letterTexts("poemTypes.typeName");
    // Number of the form's first poem. With 10, 0 and 5 poems in the first three forms it is 1, 11
    // and 11: an empty form still gets its line, with a count of 0.
    int first = 1;
    for (int form = 1; form <= 5; ++form) {
        int n = int(c.forms[form].size());
        bool paged = form == 2 || form == 3;
        d += line("form", std::to_string(form) + " " + std::to_string(first) + " " +
                              std::to_string(n) + (paged ? " paged 1 " : " single 0 ") +
                              names[std::size_t(form - 1)]);
        first += n;
    }
    d += line("meters", std::to_string(meters));
    for (int m = 1; m <= meters; ++m)
        d += line("meter", std::to_string(m) + " " + std::to_string(count[std::size_t(m)]));
    // Gives a meter's feet or name, from the built-in texts if the source names no meters. Only
    // texts from the source are encoded and measured.
    auto meterText = [&](int m, bool feet) {
        if (c.metres.empty())
            return Text(
                letterTexts(feet ? "meters.meterFeet" : "meters.meterName")[std::size_t(m - 1)]);
        const SourceMeter& s = c.metres[std::size_t(m - 1)];
        std::string what = "meter " + std::to_string(m) + (feet ? " feet" : " name");
        return fitting(encoded(feet ? s.feet : s.name, what), kMeterTextWidth, what);
    };
    for (int m = 1; m <= meters; ++m)
        d += line("feet", std::to_string(m) + " " + meterText(m, true));
    for (int m = 1; m <= meters; ++m)
        d += line("name", std::to_string(m) + " " + meterText(m, false));
    std::vector<int> order(static_cast<std::size_t>(meters));
    std::iota(order.begin(), order.end(), 1);
    // Sorts meter numbers by falling count, and the stable sort keeps equal ones in number order:
    // counts 5, 9, 5 for meters 1 to 3 give "2 1 3".
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return count[std::size_t(a)] > count[std::size_t(b)]; });
    std::string orderText;
    for (int m : order) orderText += (orderText.empty() ? "" : " ") + std::to_string(m);
    d += line("order", orderText);
    // The number of digits in the ghazal count, but at least 3: 42 ghazals give 3, 1200 give 4.
    d +=
        line("members", std::to_string(std::max(3, int(std::to_string(c.forms[1].size()).size()))));
    d += line("tables", "19 19 " + std::to_string(meterTableRecords(c)) + " " +
                            std::to_string(kTableTextLines));
    d += line("screen", fitting(encoded(c.title, "the title"), kScreenTextWidth, "the title"));
    d += line("screen", fitting(encoded(c.poet, "the poet"), kScreenTextWidth, "the poet"));
    d += line("screen", c.sample ? letterText("titleScreen.credit") : Text());
    d += line("phrase", c.sample ? letterTexts("showMeterScreen.listSentence")[2]
                                 : encoded("در این دیوان", "the phrase"));
    for (const Text& l : wrapParagraphs(c, c.about, kAboutWidth)) d += line("about", l);
    int poemNo = 0;
    for (int form = 1; form <= 5; ++form)
        for (const SourcePoem& p : c.forms[form]) {
            ++poemNo;
            // Covers poems without @title and those whose @title is empty. The number is raised
            // before the skip, so later poems keep their place.
            if (p.title.empty()) continue;
            std::string what = "the title of poem " + std::to_string(poemNo);
            d += line("titled", std::to_string(poemNo) + " " +
                                    fitting(encoded(p.title, what), kScreenTextWidth, what));
        }
    poemNo = 0;
    for (int form = 1; form <= 5; ++form)
        for (const SourcePoem& p : c.forms[form]) {
            ++poemNo;
            std::string couplets;
            // Each number brings its own leading blank: couplets 1 and 3 of poem 12 give "centred
            // 12 1 3". A poem without centred couplets gets no line.
            for (int k : p.centredCouplets()) couplets += " " + std::to_string(k);
            if (!couplets.empty()) d += "centred " + std::to_string(poemNo) + couplets + "\n";
        }
    d += "end\n";
    return d;
}

}  // namespace divan::databuild
