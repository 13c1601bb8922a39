#include "console/window/Scaler.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>

#include "console/Raster.h"

namespace divan {

// Found by argument lookup, so it stays in the rectangle's namespace.
static std::ostream& operator<<(std::ostream& out, const PixelRect& r) {
    return out << "{" << r.x << "," << r.y << " " << r.width << "x" << r.height << "}";
}

namespace {

TEST(Scaler, PictureIsTheLargestWholeScaleOf640x480ThatFitsCentred) {
    struct Case {
        int width;
        int height;
        PixelRect picture;
    };
    const Case cases[] = {
        {640, 480, {0, 0, 640, 480}},
        {1280, 960, {0, 0, 1280, 960}},
        {1920, 1080, {320, 60, 1280, 960}},
        {1300, 1000, {10, 20, 1280, 960}},
        {800, 480, {80, 0, 640, 480}},
        {1279, 2000, {319, 760, 640, 480}},
        {3200, 2400, {0, 0, 3200, 2400}},
        {3840, 2160, {640, 120, 2560, 1920}},
        // Below 640 x 480 the picture is the largest 4:3 that fits.
        {320, 240, {0, 0, 320, 240}},
        {400, 100, {133, 0, 133, 100}},
        {100, 400, {0, 162, 100, 75}},
        {1, 1, {0, 0, 1, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fitPicture(c.width, c.height), c.picture) << c.width << "x" << c.height;
}

TEST(Scaler, FilledPictureIsTheLargest4To3ThatFitsCentred) {
    struct Case {
        int width;
        int height;
        PixelRect picture;
    };
    const Case cases[] = {
        {1366, 768, {171, 0, 1024, 768}}, {1920, 1080, {240, 0, 1440, 1080}},
        {640, 480, {0, 0, 640, 480}},     {1280, 1024, {0, 32, 1280, 960}},
        {800, 480, {80, 0, 640, 480}},    {959, 720, {0, 0, 959, 719}},
        {320, 240, {0, 0, 320, 240}},     {1, 1, {0, 0, 1, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fillPicture(c.width, c.height), c.picture) << c.width << "x" << c.height;
}

// Area sampling keeps every source pixel's exact share: the output pixels
// that show it add up to its width (or height) in the output, each pixel
// mixes at most two neighbours, and at most one output pixel lies across
// each source boundary, so an edge is never smeared over more than a pixel.
TEST(Scaler, AreaSamplingGivesEachSourcePixelItsShareWithOneMixedPixelPerEdge) {
    const PixelRect pictures[] = {{0, 0, 1024, 768},
                                  {0, 0, 1440, 1080},
                                  {0, 0, 1280, 960},
                                  {0, 0, 1920, 1440},
                                  {0, 0, 700, 525}};
    for (const PixelRect& picture : pictures) {
        SCOPED_TRACE(testing::Message() << "picture " << picture);
        PictureScaler scaler;
        scaler.setPicture(picture, Sampling::area);
        struct AxisCase {
            int outputs, sources;
            std::function<int(int)> first, share;
        };
        const AxisCase axes[] = {
            {picture.width, kPictureWidth, [&](int x) { return scaler.columnAt(x); },
             [&](int x) { return scaler.columnShare(x); }},
            {picture.height, kPictureHeight, [&](int y) { return scaler.lineAt(y); },
             [&](int y) { return scaler.lineShare(y); }},
        };
        for (const AxisCase& axis : axes) {
            std::vector<double> area(axis.sources, 0);
            std::vector<int> mixedAcross(axis.sources, 0);
            int previous = 0;
            for (int i = 0; i < axis.outputs; ++i) {
                int f = axis.first(i), s = axis.share(i);
                ASSERT_TRUE(f == previous || f == previous + 1) << "position " << i;
                ASSERT_TRUE(s >= 1 && s <= 256) << "position " << i;
                area[f] += s / 256.0;
                if (s < 256) {
                    ASSERT_LT(f + 1, axis.sources) << "position " << i;
                    area[f + 1] += (256 - s) / 256.0;
                    ++mixedAcross[f];
                }
                previous = f;
            }
            const double ideal = double(axis.outputs) / axis.sources;
            for (int k = 0; k < axis.sources; ++k) {
                ASSERT_NEAR(area[k], ideal, 1.0 / 128) << "source pixel " << k;
                ASSERT_LE(mixedAcross[k], 1) << "boundary after source pixel " << k;
            }
        }
    }
}

// Whatever shortcuts the drawing takes (runs, copied lines, rows mixed byte
// by byte), each output pixel is the plain mix its shares define: across the
// columns of its two lines, then between the lines, channel by channel.
TEST(Scaler, AreaSampledPixelsAreTheMixesTheirSharesDefine) {
    auto mix = [](std::uint32_t a, std::uint32_t b, int share) {
        std::uint32_t out = 0;
        for (int shift : {0, 8, 16, 24}) {
            std::uint32_t x = (a >> shift) & 0xFF, y = (b >> shift) & 0xFF;
            out |= ((x * share + y * (256 - share)) >> 8) << shift;
        }
        return out;
    };
    std::mt19937 random(11);
    // A picture with runs, repeated lines and single odd pixels, as glyphs make.
    std::vector<std::uint32_t> source(kPictureWidth * kPictureHeight);
    const std::uint32_t colours[] = {0xFF0000AA, 0xFFFFFF55, 0xFF000000, 0xFFAA5500};
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x)
            source[y * kPictureWidth + x] =
                y % 16 > 12 ? colours[0] : colours[(random() % 7 == 0) + 2 * ((x / 8 + y / 3) % 2)];
    for (const PixelRect& picture : {PixelRect{0, 0, 1024, 768}, PixelRect{0, 0, 1440, 1080},
                                     PixelRect{2, 3, 1000, 750}, PixelRect{0, 0, 1280, 1200}}) {
        SCOPED_TRACE(testing::Message() << "picture " << picture);
        PictureScaler scaler;
        scaler.setPicture(picture, Sampling::area);
        const int pitch = picture.x + picture.width;
        std::vector<std::uint32_t> out(std::size_t(pitch) * (picture.y + picture.height), 0);
        scaler.draw(source.data(), {0, 0, kPictureWidth, kPictureHeight}, out.data(), pitch);
        auto at = [&](int column, int line) {
            column = std::min(column, kPictureWidth - 1);
            line = std::min(line, kPictureHeight - 1);
            return source[line * kPictureWidth + column];
        };
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                int c = scaler.columnAt(x), l = scaler.lineAt(y);
                int sx = scaler.columnShare(x), sy = scaler.lineShare(y);
                std::uint32_t want = mix(mix(at(c, l), at(c + 1, l), sx),
                                         mix(at(c, l + 1), at(c + 1, l + 1), sx), sy);
                ASSERT_EQ(out[std::size_t(picture.y + y) * pitch + picture.x + x], want)
                    << "pixel " << x << "," << y;
            }
        }
    }
}

TEST(Scaler, AreaSamplingAtAWholeFactorOnlyReplicates) {
    PictureScaler scaler;
    scaler.setPicture({0, 0, 1280, 1200}, Sampling::area);  // 2 x 3
    for (int x = 0; x < 1280; ++x) {
        ASSERT_EQ(scaler.columnAt(x), x / 2);
        ASSERT_EQ(scaler.columnShare(x), 256);
    }
    for (int y = 0; y < 1200; ++y) {
        ASSERT_EQ(scaler.lineAt(y), y / 3);
        ASSERT_EQ(scaler.lineShare(y), 256);
    }
}

TEST(Scaler, ColumnsAreWholeMultiplesAndScanLinesEvenlySpread) {
    for (int s = 1; s <= 6; ++s) {
        SCOPED_TRACE(testing::Message() << "scale " << s);
        PictureScaler scaler;
        scaler.setPicture({0, 0, 640 * s, 480 * s});
        std::map<int, int> columnWidth, lineHeight;
        for (int x = 0; x < 640 * s; ++x) ++columnWidth[scaler.columnAt(x)];
        for (int y = 0; y < 480 * s; ++y) ++lineHeight[scaler.lineAt(y)];
        ASSERT_EQ(columnWidth.size(), 640u);
        for (auto [column, width] : columnWidth) ASSERT_EQ(width, s) << "column " << column;
        ASSERT_EQ(lineHeight.size(), 400u);
        // 1.2s lines each: the floor or the ceiling, and never two short or
        // two tall ones more than one line apart from the ideal in a row.
        int shortest = 12 * s / 10, tallest = (12 * s + 9) / 10;
        int total = 0;
        for (auto [line, height] : lineHeight) {
            ASSERT_TRUE(height == shortest || height == tallest)
                << "line " << line << ": " << height;
            total += height;
            double ideal = 1.2 * s * (line + 1);
            ASSERT_LT(std::abs(total - ideal), 1.0) << "line " << line;
        }
    }
}

TEST(Scaler, RedrawingAChangedPartMatchesAFullRedraw) {
    struct Case {
        PixelRect picture;
        PixelRect changed;  // console pixels
        Sampling sampling;
    };
    const Case cases[] = {
        {{0, 0, 640, 480}, {0, 0, 640, 400}, Sampling::nearest},
        {{10, 20, 1280, 960}, {8, 224, 8, 2}, Sampling::nearest},
        {{0, 0, 1920, 1440}, {632, 384, 8, 16}, Sampling::nearest},
        {{133, 0, 133, 100}, {0, 0, 8, 16}, Sampling::nearest},
        {{5, 7, 2560, 1920}, {100, 33, 1, 1}, Sampling::nearest},
        {{171, 0, 1024, 768}, {8, 224, 8, 2}, Sampling::area},
        {{240, 0, 1440, 1080}, {632, 384, 8, 16}, Sampling::area},
        {{240, 0, 1440, 1080}, {0, 0, 640, 400}, Sampling::area},
        {{3, 1, 1000, 750}, {101, 33, 1, 1}, Sampling::area},
        {{0, 0, 400, 300}, {40, 32, 80, 16}, Sampling::area},  // below 1x: nearest
    };
    std::mt19937 random(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "picture " << c.picture << " changed " << c.changed
                                        << (c.sampling == Sampling::area ? " area" : " nearest"));
        const int pitch = c.picture.x + c.picture.width + 3;
        const std::size_t size = std::size_t(pitch) * (c.picture.y + c.picture.height);
        std::vector<std::uint32_t> before(kPictureWidth * kPictureHeight), after;
        for (auto& p : before) p = random();
        after = before;
        for (int y = c.changed.y; y < c.changed.y + c.changed.height; ++y)
            for (int x = c.changed.x; x < c.changed.x + c.changed.width; ++x)
                after[y * kPictureWidth + x] = ~after[y * kPictureWidth + x];

        PictureScaler scaler;
        scaler.setPicture(c.picture, c.sampling);
        const PixelRect all{0, 0, kPictureWidth, kPictureHeight};
        std::vector<std::uint32_t> old(size, 0), full(size, 0);
        EXPECT_EQ(scaler.draw(before.data(), all, old.data(), pitch), c.picture);
        scaler.draw(after.data(), all, full.data(), pitch);
        std::vector<std::uint32_t> partial = old;
        PixelRect drawn = scaler.draw(after.data(), c.changed, partial.data(), pitch);
        EXPECT_TRUE(partial == full) << "drawn " << drawn;
        // The rectangle reported holds every output pixel that changed.
        for (std::size_t i = 0; i < size; ++i) {
            int x = int(i % pitch), y = int(i / pitch);
            if (old[i] == full[i]) continue;
            ASSERT_TRUE(x >= drawn.x && x < drawn.x + drawn.width && y >= drawn.y &&
                        y < drawn.y + drawn.height)
                << "changed output pixel " << x << "," << y << " outside " << drawn;
        }
    }
}

TEST(Scaler, ChangedRegionsAreTheChangedSpansOfEachCellRow) {
    struct Case {
        std::vector<std::pair<int, int>> changedPixels;  // x, y
        std::vector<PixelRect> regions;
    };
    const Case cases[] = {
        {{}, {}},
        {{{0, 0}}, {{0, 0, 1, 16}}},
        {{{639, 399}}, {{639, 384, 1, 16}}},
        {{{10, 15}, {3, 2}}, {{3, 0, 8, 16}}},
        {{{10, 15}, {3, 16}}, {{10, 0, 1, 16}, {3, 16, 1, 16}}},
        {{{100, 40}, {500, 390}, {0, 47}}, {{0, 32, 101, 16}, {500, 384, 1, 16}}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> a(kPictureWidth * kPictureHeight, 0x11), b = a;
        for (auto [x, y] : c.changedPixels) b[y * kPictureWidth + x] = 0x22;
        auto got = changedRegions(a.data(), b.data());
        testing::Message shown;
        for (const auto& r : got) shown << r << " ";
        EXPECT_TRUE(got == c.regions)
            << "got " << shown << "for " << c.changedPixels.size() << " pixels";
    }
}

}  // namespace
}  // namespace divan
