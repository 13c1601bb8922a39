// A poem as Unicode text: what Ctrl+C copies and --print writes.
#include <gtest/gtest.h>

#include <sstream>

#include "reading/PoemText.h"
#include "reading/Reading.h"
#include "resources/Encoder.h"
#include "tests/support/Codes.h"
#include "tests/support/Fixture.h"

namespace divan {
namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

Text trimmed(const Text& record) {
    const std::size_t start = record.find_first_not_of(' ');
    if (start == Text::npos) return {};
    return record.substr(start, record.find_last_not_of(' ') + 1 - start);
}

// Every poem of the bundled collection, printed and encoded again, gives the
// bytes of its line records back, one printed line per record, after the
// title and an empty line where the poem page shows the title.
TEST(PoemText, EveryPoemOfTheCollectionEncodesToItsRecordsAgain) {
    DataFiles files(testing::dataDir());
    const Description& d = files.description();
    int lines = 0, titles = 0;
    for (int poemNo = 1; poemNo <= d.poemTotal; ++poemNo) {
        const std::string text = poemUnicode(files, poemNo);
        ASSERT_FALSE(text.empty()) << poemNo;
        ASSERT_EQ(text.back(), '\n') << poemNo;
        std::vector<std::string> printed = linesOf(text);
        if (d.forms[std::size_t(d.formOf(poemNo))].titled && !d.titleOf(poemNo).empty()) {
            ASSERT_GE(printed.size(), 2u);
            EXPECT_EQ(test::hex(encodeText(printed[0])), test::hex(d.titleOf(poemNo))) << poemNo;
            EXPECT_EQ(printed[1], "") << poemNo;
            printed.erase(printed.begin(), printed.begin() + 2);
            ++titles;
        }
        const PoemIndexRecord index = files.readPoemIndex(poemNo);
        ASSERT_EQ(printed.size(), std::size_t(index.lineCount)) << "poem " << poemNo;
        for (std::size_t q = 0; q < printed.size(); ++q, ++lines) {
            const Text record = trimmed(files.readLineRecord(index.firstRecord + int(q)));
            EXPECT_EQ(test::hex(encodeText(printed[q])), test::hex(record))
                << "poem " << poemNo << " line " << q + 1 << ": " << printed[q];
        }
    }
    EXPECT_GT(lines, 1000);
    EXPECT_EQ(titles, 4);  // form 2's first four poems; the fifth has none
}

// Ghazal 12 of the bundled collection begins with these two lines: the word
// gaps that no cell stores come back as blanks.
TEST(PoemText, GhazalTwelveReadsInLogicalOrder) {
    DataFiles files(testing::dataDir());
    const std::vector<std::string> printed = linesOf(poemUnicode(files, 12));
    ASSERT_GE(printed.size(), 2u);
    EXPECT_EQ(printed[0], "ز آشوب می بی وفا طبیب بر مهر گریان یار");
    EXPECT_EQ(printed[1], "عشق خانه زلف غمگین از نامه بهار");
}

TEST(PoemPage, CtrlCCopiesThePoemShown) {
    struct Case {
        const char* name;
        int form;
        int index;
        std::string keys;
        int poemNo;  // what the copy holds
    };
    const Case cases[] = {
        {"a ghazal", 1, 12, "Ctrl-C Esc", 12},
        {"after stepping down", 1, 12, "Down Ctrl-C Esc", 13},
        {"a paged form", 2, 1, "Left Ctrl-C Esc", 496},
    };
    for (const Case& k : cases) {
        testing::Session s(k.keys);
        SharedState& st = s.state();
        st.list.currentType = k.form;
        st.menu.menuLevel = 3;
        st.list.listTop = k.index;
        st.list.listRow = 1;
        st.list.poemIndex = k.index;
        s.console.selectPage(3);
        const auto before = s.console.copyCount();
        ASSERT_EQ(s.run(showPoem), testing::Outcome::returned) << k.name;
        EXPECT_EQ(s.console.copyCount(), before + 1) << k.name;
        EXPECT_EQ(s.console.copiedText(), poemUnicode(s.files, k.poemNo)) << k.name;
    }
}

// A front end that asks where the reader is finds the poem the page waits
// on, with its names and its copy; once the page is left, nowhere.
TEST(PoemPage, TellsWhereTheReaderIsWhileItWaits) {
    struct Case {
        const char* name;
        std::string keys;
        bool poem;
        int number;
    };
    const Case cases[] = {
        {"waiting on the poem", "", true, 12},
        {"after stepping down", "Down", true, 13},
        {"after a key the page ignores", "Left F5", true, 12},
        {"after a copy and a mark", "Ctrl-C Ins", true, 12},
        {"left with Esc", "Esc", false, 0},
    };
    for (const Case& k : cases) {
        testing::Session s(k.keys);
        s.console.wantPlaces();
        SharedState& st = s.state();
        st.list.currentType = 1;
        st.menu.menuLevel = 3;
        st.list.listTop = 12;
        st.list.listRow = 1;
        st.list.poemIndex = 12;
        s.console.selectPage(3);
        s.run(showPoem);
        const ReaderPlace& place = s.console.place();
        EXPECT_EQ(place.poem, k.poem) << k.name;
        if (!k.poem) continue;
        EXPECT_EQ(place.form, 1) << k.name;
        EXPECT_EQ(place.number, k.number) << k.name;
        EXPECT_EQ(place.text, poemUnicode(s.files, k.number)) << k.name;
        EXPECT_EQ(place.formName, decodeText(s.tables.poemTypes[1].typeName)) << k.name;
        EXPECT_EQ(place.collectionTitle, decodeText(s.files.description().title)) << k.name;
        EXPECT_FALSE(place.formName.empty() || place.collectionTitle.empty()) << k.name;
    }
}

}  // namespace
}  // namespace divan
