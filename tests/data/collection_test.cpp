// The bundled collection as the build made it: it passes every start-up check
// and has the forms, counts, widths and tables the reader expects.
#include <gtest/gtest.h>

#include <set>

#include "data/DataFiles.h"
#include "data/Tables.h"

namespace divan {
namespace {

const std::filesystem::path kBuilt = DIVAN_BUILD_DATA_DIR;

TEST(CollectionTest, PassesEveryCheck) { EXPECT_NO_THROW(checkDataFiles(kBuilt)); }

TEST(CollectionTest, FormsHaveTheirPoemsCoupletsAndWidths) {
    DataFiles files(kBuilt);
    const int couplets[6] = {0, 4175, 162, 87, 137, 84};
    std::set<int> widths;
    int expectedFirst = 1;
    for (int form = 1; form <= 5; ++form) {
        int lines = 0;
        for (int k = 0; k < kFormPoemCount[form]; ++k) {
            int poem = kFormFirstPoem[form] + k;
            PoemIndexRecord r = files.readPoemIndex(poem);
            EXPECT_EQ(r.firstRecord, expectedFirst) << "poem " << poem;
            EXPECT_EQ(r.lineCount % 2, 0) << "poem " << poem;
            expectedFirst += r.lineCount;
            lines += r.lineCount;
            widths.insert(r.lineWidth);
            int widest = 0;
            for (int i = 0; i < r.lineCount; ++i) {
                const Text& line = files.readLineRecord(r.firstRecord + i);
                EXPECT_NE(line.back(), ' ') << "poem " << poem << " line " << i + 1;
                widest = std::max(widest, int(line.size() - line.find_first_not_of(' ')));
            }
            EXPECT_EQ(widest, r.lineWidth + 1) << "poem " << poem << ": W is the widest line - 1";
            if (form == 1) {
                EXPECT_GE(r.lineCount, 10) << "poem " << poem;
                EXPECT_LE(r.lineCount, 30) << "poem " << poem;
            }
        }
        EXPECT_EQ(lines, 2 * couplets[form]) << "form " << form;
    }
    EXPECT_EQ(*widths.begin(), 24);
    EXPECT_EQ(*widths.rbegin(), 36);
}

TEST(CollectionTest, MeterListsFollowTheGhazals) {
    DataFiles files(kBuilt);
    for (int m = 1; m <= kMeterCount; ++m) {
        Text list = meterList(files.meterMembers(), m);
        ASSERT_EQ(int(list.size()), 3 * kGhazalCount[m]) << "meter " << m;
        for (std::size_t e = 0; e < list.size(); e += 3) {
            int g = std::stoi(list.substr(e, 3));
            EXPECT_EQ(files.readPoemIndex(g).meterNo, m) << "ghazal " << g;
        }
    }
}

// Body lines of the tables fit the frames: double lines at both ends of
// the 73 columns, single lines between the cells, blanks after.
TEST(CollectionTest, TableLinesFitTheFrames) {
    DataFiles files(kBuilt);
    struct Table {
        int first, last;
        std::vector<int> widths;
    };
    const Table tables[] = {{1, 19, {9, 9, 9, 9, 9, 9, 11}},
                            {20, 38, {9, 9, 9, 9, 9, 9, 11}},
                            {39, 86, {5, 20, 29, 8, 5}}};
    for (const Table& t : tables)
        for (int n = t.first; n <= t.last; ++n) {
            const Text& line = files.readTableLine(n);
            unsigned char left = line[0];
            bool separator = left == 199;
            EXPECT_TRUE(left == 186 || separator) << "record " << n;
            std::size_t at = 0;
            for (std::size_t c = 0; c < t.widths.size(); ++c) {
                at += t.widths[c] + 1;
                unsigned char edge = line[at];
                unsigned char expected =
                    c + 1 == t.widths.size() ? (separator ? 182 : 186) : (separator ? 197 : 179);
                EXPECT_EQ(edge, expected) << "record " << n << " column " << c + 1;
            }
            EXPECT_EQ(at, 72u);
            EXPECT_EQ(line.substr(73), "   ") << "record " << n;
        }
    EXPECT_EQ(files.readTableLine(87), Text(kTableRecordLength, ' '));
    // The last body row of tables 1 and 2 holds the totals: 578 poems.
    for (int n : {19, 38}) EXPECT_NE(files.readTableLine(n).find(" 578 "), Text::npos) << n;
    EXPECT_NE(files.readTableLine(77).find(" 495 "), Text::npos);  // table 3's totals
    EXPECT_NE(files.readTableLine(77).find(" 4175 "), Text::npos);
}

}  // namespace
}  // namespace divan
