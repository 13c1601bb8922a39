#include "reading/Typeset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "console/Words.h"
#include "data/Tables.h"
#include "reading/Layout.h"
#include "resources/Encoder.h"
#include "screen/Typesetting.h"

namespace divan {
namespace {

// What a set line shows: its word spaces (blank cells between words, a
// tail cell not counted) and its elongations per word.
struct Measure {
    std::vector<int> spaces;
    std::vector<int> elongationPlaces, elongationCells;  // per word
    Text bare;                                           // the cells less blanks and elongations
};

Measure measure(const Text& out) {
    Measure m;
    const auto words = rowWords(out);
    for (std::size_t k = 0; k < words.size(); ++k) {
        if (k > 0) m.spaces.push_back(int(words[k].first - words[k - 1].last - 1));
        int places = 0, cells = 0;
        for (std::size_t i = words[k].first; i <= words[k].last; ++i)
            if (out[i] == char(131)) {
                ++cells;
                if (i == words[k].first || out[i - 1] != char(131)) ++places;
            }
        m.elongationPlaces.push_back(places);
        m.elongationCells.push_back(cells);
    }
    for (char c : out)
        if (c != ' ' && c != char(131)) m.bare += c;
    return m;
}

Text bareOf(const Text& line) {
    Text t;
    for (char c : line)
        if (c != ' ') t += c;
    return t;
}

TEST(SetBookLine, EveryBoundaryABlankEvenSpacesBoundedElongations) {
    struct Case {
        const char* line;
        int width;
        int elongationCells;  // in all
    };
    const Case cases[] = {
        {"که عشق آسان نمود اول ولی", 30, 0},  // spaces alone fill it
        {"ملک رنگ بست", 20, 3},               // spaces full, the rest elongated
        {"سحر", 8, 3},                        // one word: one place, three cells, centred
        {"من و تو", 12, 0},                   // no word long enough: wider spaces
        {"نسیم بهاری شکست دل", 19, 0},
        {"حافظ سخن گفت", 24, 8},
    };
    const auto& joins = builtInTables().joinsNext;
    for (const Case& k : cases) {
        const Text line = encodeText(k.line);
        const Text out = setBookLine("   " + line, k.width, joins);
        EXPECT_EQ(setBookLine("   " + line, k.width, joins), out)
            << k.line << ": the same every time";
        EXPECT_EQ(int(out.size()), k.width + 1) << k.line;
        const Measure m = measure(out);
        EXPECT_EQ(m.bare, bareOf(line)) << k.line;
        EXPECT_EQ(rowWords(out).size(), rowWords(line).size()) << k.line;
        if (!m.spaces.empty()) {
            const auto [low, high] = std::minmax_element(m.spaces.begin(), m.spaces.end());
            EXPECT_GE(*low, 1) << k.line << ": every boundary a blank";
            EXPECT_LE(*high - *low, 2) << k.line;
        }
        int cells = 0;
        for (std::size_t w = 0; w < m.elongationPlaces.size(); ++w) {
            EXPECT_LE(m.elongationPlaces[w], 1) << k.line << " word " << w;
            EXPECT_LE(m.elongationCells[w], kLongestElongation) << k.line << " word " << w;
            cells += m.elongationCells[w];
        }
        EXPECT_EQ(cells, k.elongationCells) << k.line;
        for (std::size_t i = 0; i < out.size(); ++i)
            if (out[i] == char(131) && (i == 0 || out[i - 1] != char(131))) {
                Text plain = out;
                std::size_t end = out.find_first_not_of(char(131), i);
                plain.erase(i, end - i);
                EXPECT_TRUE(elongationAllowed(plain, i, joins)) << k.line << " at " << i;
            }
    }
}

TEST(SetBookLine, ALineWithoutRoomKeepsWhatFits) {
    const Text line = encodeText("که عشق آسان نمود");
    const int width = int(line.size());  // room for one blank more
    const Text out = setBookLine(line, width, builtInTables().joinsNext);
    EXPECT_EQ(out.size(), line.size() + 1);
    EXPECT_EQ(bareOf(out), bareOf(line));
    // The first boundary in reading order (the rightmost) took it.
    const auto words = rowWords(out);
    EXPECT_EQ(words[words.size() - 1].first, words[words.size() - 2].last + 2);
    // A word that ends in a tail shows a gap in the terminal already: the
    // blank goes to the boundary after «که» first.
    const Text tail = encodeText("رنگ که دل");
    EXPECT_EQ(spaceWords(tail, tail.size() + 1), encodeText("دل") + " " + encodeText("رنگ که"));
    // Narrower than the line itself: the line as it stands.
    EXPECT_EQ(setBookLine(line, width - 5, builtInTables().joinsNext), line);
}

TEST(SpaceWords, OneBlankAtEveryBoundary) {
    const Text line = encodeText("که عشق آسان نمود اول ولی");
    const Text spaced = spaceWords("    " + line);
    EXPECT_EQ(spaced.size(), line.size() + 4) << "one of five boundaries stored its blank";
    EXPECT_EQ(spaceWords(encodeText("ما   دل")), encodeText("ما دل")) << "a run of blanks is one";
}

TEST(ElongationPlace, NeverInATwoLetterWordPreferringTheLastJoin) {
    const auto& joins = builtInTables().joinsNext;
    struct Case {
        const char* word;
        bool placed;
    };
    for (Case k : {Case{"من", false}, {"سحر", true}, {"ملک", true}, {"دل", false}, {"لا", false}}) {
        const Text w = encodeText(k.word);
        EXPECT_EQ(elongationPlace(w, 0, w.size() - 1, joins) != Text::npos, k.placed) << k.word;
    }
    // «نسیم»: the join into the final meem.
    const Text w = encodeText("نسیم");
    EXPECT_EQ(elongationPlace(w, 0, w.size() - 1, joins), 1u);
}

}  // namespace
}  // namespace divan

namespace divan {
namespace {

TEST(SpacedText, EveryBoundaryItsBlankWhereTheFieldHasRoom) {
    const Text words = encodeText("که عشق آسان نمود");  // three boundaries without a blank
    const Text record = Text(37 - words.size(), ' ') + words;
    struct Case {
        const char* name;
        Typesetting typesetting;
        Text line;
        std::size_t room;
        Text shown;
    };
    const Case cases[] = {
        {"classic leaves it", Typesetting::classic, record, 37, record},
        {"a record stays right-aligned in its field", Typesetting::book, record, 10,
         Text(37 - words.size() - 3, ' ') + spaceWords(words)},
        {"a nearly full record keeps what fits", Typesetting::book, Text(1, ' ') + words, 99,
         spaceWords(words, words.size() + 1)},
        {"a text without leading blanks grows to its room", Typesetting::book, words + "  ", 99,
         spaceWords(words) + "  "},
        {"and no further", Typesetting::book, words, words.size() + 1,
         spaceWords(words, words.size() + 1)},
    };
    for (const Case& k : cases) {
        const Text out = spacedText(k.typesetting, k.line, k.room);
        EXPECT_EQ(out, k.shown) << k.name;
        EXPECT_EQ(bareOf(out), bareOf(k.line)) << k.name;
    }
}

}  // namespace
}  // namespace divan
