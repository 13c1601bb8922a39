#include "screen/Fonts.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "console/PcFont.h"
#include "data/DataFiles.h"

namespace divan {
namespace {

namespace fs = std::filesystem;

// A scratch data directory of its own for each test.
class FontDir : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("divan-fonts-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    void write(const std::string& name, const std::string& image) {
        std::ofstream(dir / name, std::ios::binary) << image;
    }
    // Glyph rows that differ from every PC shape: byte i of the data is fill + i.
    static std::vector<std::uint8_t> rows(std::size_t n, std::uint8_t fill) {
        std::vector<std::uint8_t> v(n);
        for (std::size_t i = 0; i < n; ++i) v[i] = std::uint8_t(fill + i);
        return v;
    }
    std::vector<std::uint8_t> glyphRows(const Console& c, int code) {
        auto* g = &c.glyphs()[std::size_t(code) * kGlyphBytes];
        return {g, g + kGlyphBytes};
    }
    fs::path dir;
};

std::string withHeader(std::uint8_t mark, int announced, const std::vector<std::uint8_t>& data) {
    std::string image = fontImage(data);
    image[0] = char(mark);
    image[5] = char(announced & 0xFF);
    image[6] = char(announced >> 8);
    return image;
}

TEST(FontSetNames, SelectionSLoadsSetSPlusOne) {
    struct Case {
        int selection;
        FontSetNames names;
    };
    for (const Case& k : {Case{0, {"BAH1", "NUM0"}},
                          {1, {"BAH2", "NUM1"}},
                          {8, {"BAH9", "NUM8"}},
                          {9, {"BAH10", "NUM9"}}})
        EXPECT_EQ(fontSetNames(k.selection), k.names) << "selection " << k.selection;
}

TEST_F(FontDir, DamagedFilesStopWithTheFileAndTheFault) {
    const std::string goodLetters = fontImage(rows(2048, 1));
    const std::string goodDigits = fontImage(rows(160, 7));
    struct Case {
        const char* what;
        std::optional<std::string> letters, digits;  // nullopt: no such file
        std::vector<std::string> message;            // every piece must appear
    };
    const Case cases[] = {
        {"letter file missing", std::nullopt, goodDigits, {"BAH1.FNT", "missing"}},
        {"digit file missing", goodLetters, std::nullopt, {"NUM0.FNT", "missing"}},
        {"wrong mark",
         withHeader(0xFE, 2048, rows(2048, 1)),
         goodDigits,
         {"BAH1.FNT", "not a font file", "0xFE"}},
        {"empty file", std::string(), goodDigits, {"BAH1.FNT", "shorter than the 7-byte header"}},
        {"short letter data",
         withHeader(0xFD, 2048, rows(2000, 1)),
         goodDigits,
         {"BAH1.FNT", "announces 2048", "holds 2000"}},
        {"short digit data",
         goodLetters,
         withHeader(0xFD, 160, rows(159, 1)),
         {"NUM0.FNT", "announces 160", "holds 159"}},
        {"letter header beyond the buffer",
         withHeader(0xFD, 2050, rows(2050, 1)),
         goodDigits,
         {"BAH1.FNT", "announces 2050", "2048 its buffer holds"}},
        {"digit header beyond the buffer",
         goodLetters,
         withHeader(0xFD, 322, rows(322, 1)),
         {"NUM0.FNT", "announces 322", "320 its buffer holds"}},
    };
    for (const Case& k : cases) {
        fs::remove(dir / "BAH1.FNT");
        fs::remove(dir / "NUM0.FNT");
        if (k.letters) write("BAH1.FNT", *k.letters);
        if (k.digits) write("NUM0.FNT", *k.digits);
        Console c;
        GlyphTable before = c.glyphs();
        try {
            loadFontSet(c, dir, "BAH1", "NUM0");
            ADD_FAILURE() << k.what << ": loaded";
        } catch (const DataError& e) {
            for (const std::string& piece : k.message)
                EXPECT_NE(std::string(e.what()).find(piece), std::string::npos)
                    << k.what << ": \"" << e.what() << "\" lacks \"" << piece << "\"";
        }
        EXPECT_EQ(c.glyphs(), before) << k.what << ": nothing is uploaded from a damaged set";
        EXPECT_EQ(c.letterFontName(), "") << k.what;
    }
}

TEST_F(FontDir, LettersLandOnCodes128To255AndDigitsOnlyOn48To57) {
    auto letters = rows(2048, 3), digits = rows(160, 101);
    write("BAH4.FNT", fontImage(letters));
    write("NUM3.FNT", fontImage(digits));
    Console c;
    GlyphTable before = c.glyphs();
    loadFontSet(c, dir, "BAH4", "NUM3");
    for (int code = 0; code < 256; ++code) {
        std::vector<std::uint8_t> want;
        auto* old = &before[std::size_t(code) * kGlyphBytes];
        if (code >= 128)
            want.assign(&letters[std::size_t(code - 128) * 16],
                        &letters[std::size_t(code - 127) * 16]);
        else if (code >= 48 && code <= 57)
            want.assign(&digits[std::size_t(code - 48) * 16], &digits[std::size_t(code - 47) * 16]);
        else
            want.assign(old, old + kGlyphBytes);
        EXPECT_EQ(glyphRows(c, code), want) << "code " << code;
    }
    EXPECT_EQ(c.letterFontName(), "BAH4");
    EXPECT_EQ(c.digitFontName(), "NUM3");
}

TEST_F(FontDir, ShortFilesCoverOnlyTheirOwnScanLines) {
    // 2 whole letter glyphs and 5 rows of the third; 3 digit glyphs and 8 rows.
    auto letters = rows(16 * 2 + 5, 9), digits = rows(16 * 3 + 8, 200);
    write("BAH2.FNT", fontImage(letters));
    write("NUM1.FNT", fontImage(digits));
    Console c;
    GlyphTable before = c.glyphs();
    loadFontSet(c, dir, "BAH2", "NUM1");
    struct Case {
        int first;
        const std::vector<std::uint8_t>& data;
        int end;
    };
    for (const Case& k : {Case{128, letters, 256}, Case{48, digits, 58}}) {
        for (std::size_t i = 0; i < std::size_t(k.end - k.first) * 16; ++i) {
            std::size_t at = std::size_t(k.first) * 16 + i;
            std::uint8_t want = i < k.data.size() ? k.data[i] : before[at];
            ASSERT_EQ(c.glyphs()[at], want)
                << "code " << k.first + int(i / 16) << " row " << i % 16;
        }
    }
    EXPECT_EQ(glyphRows(c, 58), std::vector<std::uint8_t>(&before[58 * 16], &before[59 * 16]));
}

TEST_F(FontDir, FilesOfOtherOriginLoad) {
    // Segment and offset set, 320 digit bytes, bytes after the announced data.
    auto letters = rows(2048, 5), digits = rows(320, 60);
    std::string l = fontImage(letters), d = fontImage(digits);
    l[1] = char(0x00), l[2] = char(0xA0), l[3] = char(0x34), l[4] = char(0x12);
    d[1] = char(0x55), d[3] = char(0x66);
    write("BAH10.FNT", l + std::string(128, '\x1A'));
    write("NUM9.FNT", d + "trailing");
    Console c;
    GlyphTable before = c.glyphs();
    loadFontSet(c, dir, "BAH10", "NUM9");
    EXPECT_EQ(glyphRows(c, 255), std::vector<std::uint8_t>(letters.end() - 16, letters.end()));
    EXPECT_EQ(glyphRows(c, 57), std::vector<std::uint8_t>(&digits[144], &digits[160]));
    EXPECT_EQ(glyphRows(c, 58), std::vector<std::uint8_t>(&before[58 * 16], &before[59 * 16]))
        << "digit bytes past the tenth glyph are not uploaded";
}

// A header that announces no data is a valid file: it changes no glyph.
TEST_F(FontDir, AFileOfNoDataLoadsAndChangesNothing) {
    const std::string empty("\xFD\0\0\0\0\0\0", 7);
    write("BAH3.FNT", empty);
    write("NUM2.FNT", empty);
    Console c;
    GlyphTable before = c.glyphs();
    ASSERT_NO_THROW(loadFontSet(c, dir, "BAH3", "NUM2"));
    EXPECT_EQ(c.glyphs(), before);
    EXPECT_EQ(c.letterFontName(), "BAH3");
}

// What is no regular file is refused by name without blocking; a file of
// any length is read no further than the header and its buffer.
TEST_F(FontDir, FilesThatNeverEndOrNeverOpen) {
    const std::string goodDigits = fontImage(rows(160, 7));
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        std::string message;  // empty: loads
    };
    const Case cases[] = {
        {"a directory", [](const fs::path& p) { fs::create_directory(p); },
         "BAH1.FNT: not a regular file but a directory"},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         "BAH1.FNT: not a regular file but a character device"},
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "BAH1.FNT: not a regular file but a FIFO"},
        {"a gigabyte of which 2055 bytes are used",
         [](const fs::path& p) {
             std::ofstream(p, std::ios::binary) << fontImage(rows(2048, 1));
             fs::resize_file(p, std::size_t(1) << 30);
         },
         ""},
    };
    write("NUM0.FNT", goodDigits);
    for (const Case& k : cases) {
        fs::remove_all(dir / "BAH1.FNT");
        k.make(dir / "BAH1.FNT");
        Console c;
        std::string message;
        try {
            loadFontSet(c, dir, "BAH1", "NUM0");
        } catch (const DataError& e) {
            message = e.what();
        }
        EXPECT_EQ(message, k.message) << k.what;
    }
}

// Every one of the twenty files is checked, each named when it is damaged.
TEST(FontFiles, EachOfTheTwentyIsCheckedByName) {
    const fs::path built = DIVAN_BUILD_DATA_DIR;
    const fs::path dir =
        fs::temp_directory_path() / ("divan-fonts-twenty-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<std::string> names;
    for (int s = 0; s < kFontSetCount; ++s) {
        names.push_back(fontSetNames(s).letter + ".FNT");
        names.push_back(fontSetNames(s).digit + ".FNT");
    }
    for (const std::string& name : names) fs::copy_file(built / name, dir / name);
    EXPECT_NO_THROW(checkFontFiles(dir));
    // The set kept for the start-up's upload is the one the loader reads.
    for (int keep : {0, 3, 9}) {
        const auto kept = checkFontFiles(dir, keep);
        ASSERT_TRUE(kept.has_value()) << keep;
        const FontSetNames n = fontSetNames(keep);
        const FontSetData read = readFontSet(dir, n.letter, n.digit);
        EXPECT_EQ(kept->letterName, n.letter);
        EXPECT_EQ(kept->letters, read.letters) << keep;
        EXPECT_EQ(kept->digits, read.digits) << keep;
    }
    EXPECT_FALSE(checkFontFiles(dir, 10).has_value());
    for (const std::string& name : names) {
        fs::resize_file(dir / name, 100);
        std::string message;
        try {
            checkFontFiles(dir);
        } catch (const DataError& e) {
            message = e.what();
        }
        EXPECT_EQ(message.rfind(name + ": damaged font file: header announces ", 0), 0u) << message;
        EXPECT_NE(message.find("the file holds 93: cut short by"), std::string::npos) << message;
        fs::copy_file(built / name, dir / name, fs::copy_options::overwrite_existing);
    }
    fs::remove_all(dir);
}

TEST(FontData, HeaderFieldsAndImageRoundTrip) {
    std::vector<std::uint8_t> data(300);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = std::uint8_t(i * 7);
    std::string image = fontImage(data);
    ASSERT_EQ(image.size(), 307u);
    EXPECT_EQ(std::uint8_t(image[0]), 0xFD);
    EXPECT_EQ(std::uint8_t(image[5]) | std::uint8_t(image[6]) << 8, 300);
    EXPECT_EQ(fontData(image, "X.FNT", kDigitDataLimit), data);
}

}  // namespace
}  // namespace divan
