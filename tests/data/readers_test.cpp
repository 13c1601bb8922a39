// The record readers: index fields, record boundaries, meter lists, the
// first lines and the data directory.
#include <gtest/gtest.h>

#include <limits>

#include "tests/support/DataImages.h"

namespace divan {
namespace {

using testing::lineRecord;
using testing::scratchDirectory;
using testing::validImages;
using testing::writeImages;

TEST(IndexFieldTest, ReadsDecimalTextWithBlanksIgnored) {
    constexpr int most = std::numeric_limits<int>::max();
    struct Case {
        const char* field;
        int value;
    };
    const Case cases[] = {
        {"   12", 12},
        {"12   ", 12},
        {"  ", 0},
        {"", 0},
        {"00007", 7},
        {" 1 2 ", 12},
        {"  x", 0},
        {"9x1", 9},
        {"32767", 32767},
        {" -3", -3},
        // A fraction rounds to the nearest whole number, a half to the even one.
        {"12.5", 12},
        {"13.5", 14},
        {" 2 .7", 3},
        {"-2.5", -2},
        {"7.49", 7},
        // Long fields: held at the largest int of their sign.
        {"2147483647", most},
        {"2147483648", most},
        {"123456789012345", most},
        {"1 2345678901234 56", most},
        {"123456789012345.5", most},
        {"-12345678901234567", -most},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readIndexField(c.field), c.value) << '"' << c.field << '"';
}

TEST(IndexFieldTest, SplitsTheRecordIntoItsFourFields) {
    struct Case {
        const char* record;
        PoemIndexRecord expected;
    };
    const Case cases[] = {
        {"    1 18 3220", {1, 18, 32, 20}},
        {"   12  2  5  ", {12, 2, 5, 0}},
        {"9282  8 36 7", {9282, 8, 36, 7}},  // 12 bytes: the last byte missing
        {"", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        PoemIndexRecord r = parsePoemIndex(c.record);
        EXPECT_EQ(r.firstRecord, c.expected.firstRecord) << c.record;
        EXPECT_EQ(r.lineCount, c.expected.lineCount) << c.record;
        EXPECT_EQ(r.lineWidth, c.expected.lineWidth) << c.record;
        EXPECT_EQ(r.meterNo, c.expected.meterNo) << c.record;
    }
}

TEST(RecordTest, ReadsByRecordNumberAndBlanksWhatLiesOutside) {
    auto dir = scratchDirectory("records");
    DataImages d = validImages();
    d.tables.replace(0, 3, "one");
    d.tables.replace(138 * kTableRecordLength, 4, "last");
    writeImages(d, dir);
    DataFiles files(dir);
    const std::string blank37(kLineRecordLength, ' ');
    struct Case {
        int record;
        std::string expected;
    };
    const Case lines[] = {{1, lineRecord("L1")}, {2, lineRecord("L2")}, {1156, lineRecord("L1156")},
                          {1157, blank37},       {0, blank37},          {-5, blank37}};
    for (const Case& c : lines) EXPECT_EQ(files.readLineRecord(c.record), c.expected) << c.record;
    EXPECT_EQ(files.lineBuffer(), blank37);

    EXPECT_EQ(files.readTableLine(1).substr(0, 4), "one ");
    EXPECT_EQ(files.readTableLine(139).substr(0, 5), "last ");
    EXPECT_EQ(files.readTableLine(140), std::string(kTableRecordLength, ' '));
    EXPECT_EQ(files.readTableLine(1).size(), std::size_t(kTableRecordLength));

    PoemIndexRecord r = files.readPoemIndex(503);
    EXPECT_EQ(r.firstRecord, 1005);
    EXPECT_EQ(r.lineCount, 2);
    EXPECT_EQ(files.readPoemIndex(579).firstRecord, 0);  // no such record
    EXPECT_EQ(files.meterMembers().size(), std::size_t(kMeterRecordLength));
    EXPECT_EQ(files.meterMembers().substr(0, 4), "A001");
}

TEST(RecordTest, ShortMeterFileIsPaddedAndMissingFilesAreNamed) {
    auto dir = scratchDirectory("short");
    DataImages d = validImages();
    d.meters = "A001f";
    writeImages(d, dir);
    {
        DataFiles files(dir);
        EXPECT_EQ(files.meterMembers(), "A001f" + std::string(kMeterRecordLength - 5, ' '));
    }
    for (const char* name : {kVerseFile, kIndexFile, kMeterFile, kTableFile}) {
        writeImages(d, dir);
        std::filesystem::remove(dir / name);
        try {
            DataFiles files(dir);
            ADD_FAILURE() << name << " missing, no error";
        } catch (const DataError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(std::string(name) + ": missing", 0), 0u)
                << e.what();
        }
    }
}

TEST(FirstLinesTest, HoldsTheWholeFirstRecordOfEveryPoem) {
    auto dir = scratchDirectory("first");
    DataImages d = validImages();
    // Poem 2 starts at record 1 as well; poem 3's first line fills the record.
    testing::replaceIndex(d, 2, "    1  2  5  ");
    d.verse.replace(4 * kLineRecordLength, kLineRecordLength, std::string(kLineRecordLength, 'x'));
    writeImages(d, dir);
    DataFiles files(dir);
    files.loadFirstLines();
    const auto& first = files.firstLines();
    ASSERT_EQ(first.size(), std::size_t(kPoemCount + 1));
    EXPECT_EQ(first[0], "");
    struct Case {
        int poem;
        std::string line;
    };
    const Case cases[] = {{1, lineRecord("L1")},
                          {2, lineRecord("L1")},
                          {3, std::string(kLineRecordLength, 'x')},
                          {503, lineRecord("L1005")},
                          {578, lineRecord("L1155")}};
    for (const Case& c : cases) EXPECT_EQ(first[c.poem], c.line) << "poem " << c.poem;
}

TEST(MeterListTest, CutsTheTextBetweenTheMarkers) {
    struct Case {
        std::string members;
        int meter;
        std::string list;
    };
    const Case cases[] = {
        {"A001002B003Cf", 1, "001002"},
        {"A001002B003Cf", 2, "003"},
        {"A001002B003Cf", 3, ""},         // no marker D
        {"B003A001C", 1, ""},             // the next marker stands before
        {"A001B002B009C", 2, "002B009"},  // the first occurrences count
        {"", 1, ""},
        {"A001B", 0, ""},
        {"A001B", 38, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(meterList(c.members, c.meter), c.list) << c.members << " meter " << c.meter;
    Text full = validImages().meters;
    int total = 0;
    for (int m = 1; m <= kMeterCount; ++m) {
        EXPECT_EQ(int(meterList(full, m).size()), 3 * kGhazalCount[m]) << "meter " << m;
        total += int(meterList(full, m).size()) / 3;
    }
    EXPECT_EQ(total, kGhazalTotal);
    EXPECT_EQ(meterList(full, 37).substr(0, 3), "492");
}

}  // namespace
}  // namespace divan
