#include "console/Png.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <random>

#include "console/Raster.h"

namespace divan {
namespace {

std::uint32_t big32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

struct Decoded {
    int width = 0;
    int height = 0;
    bool alpha = false;
    std::vector<std::uint32_t> pixels;
};

// Reads back the subset of PNG the writer produces, checking every field and
// CRC on the way. Fails the test (and returns what it has) on a fault.
Decoded decode(const std::vector<std::uint8_t>& png) {
    Decoded out;
    const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(png.size() >= 8 && std::memcmp(png.data(), signature, 8) == 0) << "signature";
    std::vector<std::uint8_t> packed;
    std::vector<std::string> order;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        std::uint32_t length = big32(&png[at]);
        EXPECT_LE(at + 12 + length, png.size()) << "chunk runs past the end";
        if (at + 12 + length > png.size()) return out;
        std::string type(reinterpret_cast<const char*>(&png[at + 4]), 4);
        const std::uint8_t* data = &png[at + 8];
        uLong crc = crc32(crc32(0L, Z_NULL, 0), &png[at + 4], uInt(4 + length));
        EXPECT_EQ(big32(data + length), crc) << "CRC of " << type;
        order.push_back(type);
        if (type == "IHDR") {
            EXPECT_EQ(length, 13u);
            out.width = int(big32(data));
            out.height = int(big32(data + 4));
            EXPECT_EQ(data[8], 8) << "bit depth";
            EXPECT_TRUE(data[9] == 2 || data[9] == 6) << "colour type " << int(data[9]);
            out.alpha = data[9] == 6;
            EXPECT_EQ(data[10] | data[11] | data[12], 0) << "method, filter, interlace";
        } else if (type == "IDAT") {
            packed.insert(packed.end(), data, data + length);
        }
        at += 12 + length;
    }
    EXPECT_EQ(order, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));

    const int channels = out.alpha ? 4 : 3;
    const std::size_t rowBytes = 1 + std::size_t(out.width) * channels;
    std::vector<std::uint8_t> raw(rowBytes * out.height);
    uLongf rawSize = uLongf(raw.size());
    EXPECT_EQ(uncompress(raw.data(), &rawSize, packed.data(), uLong(packed.size())), Z_OK);
    EXPECT_EQ(rawSize, raw.size());
    for (int y = 0; y < out.height; ++y) {
        const std::uint8_t* row = &raw[y * rowBytes];
        EXPECT_EQ(row[0], 0) << "filter of line " << y;
        for (int x = 0; x < out.width; ++x) {
            const std::uint8_t* p = row + 1 + x * channels;
            std::uint32_t a = out.alpha ? p[3] : 0xFF;
            out.pixels.push_back(a << 24 | std::uint32_t(p[0]) << 16 | p[1] << 8 | p[2]);
        }
    }
    return out;
}

std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string tempPath(const char* name) {
    return testing::TempDir() + name + std::to_string(::getpid()) + ".png";
}

TEST(Png, EncodesPixelsThatDecodeBackExactly) {
    struct Case {
        int width;
        int height;
        bool alpha;
    };
    const Case cases[] = {
        {1, 1, false}, {1, 1, true}, {7, 3, true}, {5, 9, false}, {640, 400, false}};
    std::mt19937 random(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " alpha " << c.alpha);
        std::vector<std::uint32_t> pixels(std::size_t(c.width) * c.height);
        for (auto& p : pixels) p = random();
        Decoded back = decode(encodePng(pixels.data(), c.width, c.height, c.alpha));
        EXPECT_EQ(back.width, c.width);
        EXPECT_EQ(back.height, c.height);
        EXPECT_EQ(back.alpha, c.alpha);
        if (!c.alpha)
            for (auto& p : pixels) p |= 0xFF000000u;  // RGB keeps no alpha
        EXPECT_TRUE(back.pixels == pixels) << "pixels differ";
    }
}

TEST(Png, WriteFailureNamesThePath) {
    std::uint32_t pixel = 0;
    std::string error;
    std::string path = "/nonexistent-directory/shot.png";
    EXPECT_FALSE(writePng(path, &pixel, 1, 1, false, &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
}

TEST(Png, ScreenshotIsTheShownPageWithBlinkingTextVisible) {
    Console console;
    console.selectPage(2);
    console.setColours(14 + 16, 4);  // blinking yellow on red
    console.clearPage();
    console.moveCursor(12, 30);
    console.writeText("blink");
    std::string path = tempPath("screenshot");
    std::string error;
    ASSERT_TRUE(writeScreenshot(console, path, &error)) << error;
    Decoded back = decode(readFile(path));
    std::remove(path.c_str());
    EXPECT_EQ(back.width, kPictureWidth);
    EXPECT_EQ(back.height, kPictureHeight);
    EXPECT_FALSE(back.alpha);
    EXPECT_TRUE(back.pixels == renderPage(console, 2, true, true));
    EXPECT_FALSE(back.pixels == renderPage(console, 2, false, true)) << "blinking text hidden";
}

}  // namespace
}  // namespace divan
