// The start-up checks: each damage of a valid fixture stops the reader with a
// message naming the file, the record and the fault.
#include <gtest/gtest.h>

#include <functional>

#include "data/CheckSteps.h"
#include "tests/support/DataImages.h"

namespace divan {
namespace {

using testing::field;
using testing::lineRecord;
using testing::replaceIndex;
using testing::validImages;

struct Damage {
    const char* name;
    std::function<void(DataImages&)> apply;
    const char* message;  // the whole message
};

void setIndexField(DataImages& d, int poem, std::size_t offset, const std::string& text) {
    d.index.replace(std::size_t(poem - 1) * kIndexRecordLength + offset, text.size(), text);
}

// The meters record with `from` replaced by `to` once.
void editMeters(DataImages& d, const std::string& from, const std::string& to) {
    std::size_t at = d.meters.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    d.meters.replace(at, from.size(), to);
    d.meters.resize(kMeterRecordLength, ' ');
}

TEST(CheckTest, ValidFixturePasses) { EXPECT_NO_THROW(checkDataImages(validImages())); }

TEST(CheckTest, EachDamageIsNamed) {
    const Damage damages[] = {
        {"index short", [](DataImages& d) { d.index.resize(d.index.size() - 1); },
         "GHCODE.DAT: cut short: 7513 bytes, 578 records need 7514 bytes (1 byte missing)"},
        {"index longer is fine", [](DataImages& d) { d.index += "xxxxxxxxxxxxx"; }, ""},
        {"firstRecord blank", [](DataImages& d) { setIndexField(d, 7, 0, "     "); },
         "GHCODE.DAT, record 7: the field firstRecord holds no number"},
        {"lineCount letters", [](DataImages& d) { setIndexField(d, 500, 5, " 2a"); },
         "GHCODE.DAT, record 500: the field lineCount holds no number"},
        {"lineWidth blank", [](DataImages& d) { setIndexField(d, 578, 8, "   "); },
         "GHCODE.DAT, record 578: the field lineWidth holds no number"},
        {"meterNo blank in a ghazal", [](DataImages& d) { setIndexField(d, 495, 11, "  "); },
         "GHCODE.DAT, record 495: the field meterNo holds no number"},
        {"meterNo not read after the ghazals",
         [](DataImages& d) { setIndexField(d, 496, 11, "zz"); }, ""},
        {"firstRecord zero", [](DataImages& d) { setIndexField(d, 3, 0, "    0"); },
         "GHCODE.DAT, record 3: firstRecord 0 lies outside 1 to 32767"},
        {"firstRecord above 16 bits", [](DataImages& d) { setIndexField(d, 3, 0, "40000"); },
         "GHCODE.DAT, record 3: firstRecord 40000 lies outside 1 to 32767"},
        {"no lines", [](DataImages& d) { setIndexField(d, 9, 5, "  0"); },
         "GHCODE.DAT, record 9: the poem has no lines"},
        {"lines past the end", [](DataImages& d) { setIndexField(d, 578, 5, "  3"); },
         "VERSE.DAT: cut short: 42772 bytes, the lines of poem 578 (GHCODE.DAT, record 578) end at "
         "record 1157 and need 42809 bytes (37 bytes missing)"},
        {"lines of a poem before the last run past the end",
         [](DataImages& d) { setIndexField(d, 9, 0, " 1150"), setIndexField(d, 9, 5, " 10"); },
         "GHCODE.DAT, record 9: the poem's lines 1150 to 1159 run past the end of VERSE.DAT "
         "(1156 records)"},
        {"the last poem starts past the end",
         [](DataImages& d) { setIndexField(d, 578, 0, " 1157"); },
         "GHCODE.DAT, record 578: the poem's lines 1157 to 1158 run past the end of VERSE.DAT "
         "(1156 records)"},
        {"partial last line record", [](DataImages& d) { d.verse.resize(d.verse.size() - 1); },
         "VERSE.DAT: cut short: 42771 bytes, the lines of poem 578 (GHCODE.DAT, record 578) end at "
         "record 1156 and need 42772 bytes (1 byte missing)"},
        {"W above 36", [](DataImages& d) { setIndexField(d, 40, 8, " 37"); },
         "GHCODE.DAT, record 40: lineWidth 37 is above 36"},
        {"line wider than W + 1",
         [](DataImages& d) {
             d.verse.replace(2 * kLineRecordLength, kLineRecordLength, lineRecord("1234567"));
         },
         "VERSE.DAT, record 3: line 1 of poem 2 is 7 cells wide, more than lineWidth + 1 = 6"},
        {"form 1 with 40 lines", [](DataImages& d) { setIndexField(d, 1, 5, " 40"); },
         "GHCODE.DAT, record 1: a poem of form 1 has 40 lines, more than 39"},
        {"form 5 with 40 lines",
         [](DataImages& d) { setIndexField(d, 537, 0, "    1"), setIndexField(d, 537, 5, " 40"); },
         "GHCODE.DAT, record 537: a poem of form 5 has 40 lines, more than 39"},
        {"form 2 may be long",
         [](DataImages& d) { setIndexField(d, 496, 0, "    1"), setIndexField(d, 496, 5, "200"); },
         ""},
        {"meter 0", [](DataImages& d) { setIndexField(d, 10, 11, " 0"); },
         "GHCODE.DAT, record 10: meterNo 0 lies outside 1 to 37"},
        {"meter 38", [](DataImages& d) { setIndexField(d, 10, 11, "38"); },
         "GHCODE.DAT, record 10: meterNo 38 lies outside 1 to 37"},
        {"meters short", [](DataImages& d) { d.meters.resize(1534); },
         "AROOZ.DAT: cut short: 1534 bytes, its record needs 1535 bytes (1 byte missing)"},
        {"marker missing", [](DataImages& d) { editMeters(d, "C", ""); },
         "AROOZ.DAT, record 1: the marker \"C\" is missing"},
        {"closing marker missing", [](DataImages& d) { editMeters(d, "f", " "); },
         "AROOZ.DAT, record 1: the marker \"f\" is missing"},
        {"a stray byte in a list", [](DataImages& d) { editMeters(d, "B", "B-"); },
         "AROOZ.DAT, record 1: byte 15: \"-\" stands where the marker \"C\" or a digit should"},
        {"markers swapped",
         [](DataImages& d) {
             editMeters(d, "C", "#"), editMeters(d, "D", "C"), editMeters(d, "#", "D");
         },
         "AROOZ.DAT, record 1: byte 72: \"D\" stands where the marker \"C\" or a digit should"},
        {"entry cut short", [](DataImages& d) { editMeters(d, "A001", "A01"); },
         "AROOZ.DAT, record 1: the list of meter 1 has 11 digits, not a multiple of 3"},
        {"list longer than ghazalCount", [](DataImages& d) { editMeters(d, "A", "A001"); },
         "AROOZ.DAT, record 1: the list of meter 1 has 5 ghazals, ghazalCount is 4"},
        {"entry of another meter", [](DataImages& d) { editMeters(d, "A001", "A024"); },
         "AROOZ.DAT, record 1: the list of meter 1 names ghazal 24, whose meterNo is 3"},
        {"entry not a ghazal", [](DataImages& d) { editMeters(d, "A001", "A496"); },
         "AROOZ.DAT, record 1: the list of meter 1 names ghazal 496, not a ghazal"},
        {"entry listed twice", [](DataImages& d) { editMeters(d, "A001002", "A001001"); },
         "AROOZ.DAT, record 1: the list of meter 1 names ghazal 1, listed already under meter 1"},
        {"meterNo disagrees with the list", [](DataImages& d) { setIndexField(d, 5, 11, " 1"); },
         "AROOZ.DAT, record 1: the list of meter 2 names ghazal 5, whose meterNo is 1"},
        {"anything after the closing marker",
         [](DataImages& d) { d.meters.replace(1530, 5, "A?B?f"); }, ""},
        {"tables short", [](DataImages& d) { d.tables.resize(139 * kTableRecordLength - 1); },
         "MTD.DAT: cut short: 10563 bytes, 139 records need 10564 bytes (1 byte missing)"},
    };
    for (const Damage& damage : damages) {
        DataImages d = validImages();
        damage.apply(d);
        std::string message;
        try {
            checkDataImages(d);
        } catch (const DataError& e) {
            message = e.what();
        }
        EXPECT_EQ(message, damage.message) << damage.name;
    }
}

TEST(CheckTest, MissingFileIsNamed) {
    auto dir = testing::scratchDirectory("missing");
    for (const char* name : {kVerseFile, kIndexFile, kMeterFile, kTableFile}) {
        testing::writeImages(validImages(), dir);
        std::filesystem::remove(dir / name);
        try {
            checkDataFiles(dir);
            ADD_FAILURE() << name;
        } catch (const DataError& e) {
            EXPECT_EQ(std::string(e.what()), std::string(name) + ": missing in " + dir.string());
        }
    }
    testing::writeImages(validImages(), dir);
    EXPECT_NO_THROW(checkDataFiles(dir));
}

// The width check without counting widths says what counting says, at
// every width and wherever the first letter stands.
TEST(Checks, WiderThanAgreesWithTheCountedWidth) {
    for (std::size_t length : {0u, 1u, 7u, 8u, 9u, 37u, 45u, 80u}) {
        for (std::size_t start = 0; start <= length; ++start) {
            std::string line(length, ' ');
            if (start < length) line[start] = 'x';
            if (start + 1 < length) line.back() = 'y';
            for (long width = -1; width <= long(length) + 1; ++width)
                ASSERT_EQ(checks::widerThan(line, width), checks::textWidth(line) > width)
                    << "length " << length << ", letter at " << start << ", width " << width;
        }
    }
}

}  // namespace
}  // namespace divan
