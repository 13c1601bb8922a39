#include "console/window/Scaler.h"

#include <algorithm>
#include <cstring>

#include "console/Raster.h"

namespace divan {
namespace {

// Output position i of n shows source position floor((i + 1/2) * size / n):
// the source pixel under the centre of the output pixel.
std::vector<int> nearestMap(int n, int size) {
    std::vector<int> map(n);
    for (int i = 0; i < n; ++i) map[i] = int((2LL * i + 1) * size / (2LL * n));
    return map;
}

// The output range [first, last) whose map values lie in [low, high].
std::pair<int, int> outputRange(const std::vector<int>& map, int low, int high) {
    auto first = std::lower_bound(map.begin(), map.end(), low);
    auto last = std::upper_bound(map.begin(), map.end(), high);
    return {int(first - map.begin()), int(last - map.begin())};
}

}  // namespace

std::vector<PixelRect> changedRegions(const std::uint32_t* a, const std::uint32_t* b) {
    std::vector<PixelRect> regions;
    for (int band = 0; band < kPictureHeight / kCellHeight; ++band) {
        int left = kPictureWidth, right = -1;
        for (int y = band * kCellHeight; y < (band + 1) * kCellHeight; ++y) {
            const std::uint32_t* ra = a + std::size_t(y) * kPictureWidth;
            const std::uint32_t* rb = b + std::size_t(y) * kPictureWidth;
            if (std::memcmp(ra, rb, kPictureWidth * sizeof *ra) == 0) continue;
            int x = 0;
            while (ra[x] == rb[x]) ++x;
            left = std::min(left, x);
            x = kPictureWidth - 1;
            while (ra[x] == rb[x]) --x;
            right = std::max(right, x);
        }
        if (right >= 0) regions.push_back({left, band * kCellHeight, right - left + 1, kCellHeight});
    }
    return regions;
}

PixelRect fitPicture(int outputWidth, int outputHeight) {
    constexpr int kAspectWidth = kPictureWidth;             // 640
    constexpr int kAspectHeight = kPictureWidth * 3 / 4;    // 480
    int width;
    int height;
    int scale = std::min(outputWidth / kAspectWidth, outputHeight / kAspectHeight);
    if (scale >= 1) {
        width = kAspectWidth * scale;
        height = kAspectHeight * scale;
    } else if (outputWidth * 3 <= outputHeight * 4) {
        width = outputWidth;
        height = outputWidth * 3 / 4;
    } else {
        height = outputHeight;
        width = outputHeight * 4 / 3;
    }
    width = std::max(width, 1);
    height = std::max(height, 1);
    return {(outputWidth - width) / 2, (outputHeight - height) / 2, width, height};
}

void PictureScaler::setPicture(PixelRect picture) {
    picture_ = picture;
    columnOf_ = nearestMap(picture.width, kPictureWidth);
    lineOf_ = nearestMap(picture.height, kPictureHeight);
}

PixelRect PictureScaler::draw(const std::uint32_t* source, PixelRect changed,
                              std::uint32_t* target, int targetPitch) const {
    auto [x0, x1] = outputRange(columnOf_, changed.x, changed.x + changed.width - 1);
    auto [y0, y1] = outputRange(lineOf_, changed.y, changed.y + changed.height - 1);
    if (x0 >= x1 || y0 >= y1) return {};
    const std::size_t rowBytes = std::size_t(x1 - x0) * sizeof(std::uint32_t);
    std::uint32_t* previous = nullptr;
    for (int y = y0; y < y1; ++y) {
        std::uint32_t* out = target + std::size_t(picture_.y + y) * targetPitch + picture_.x;
        if (previous && lineOf_[y] == lineOf_[y - 1]) {
            std::memcpy(out + x0, previous + x0, rowBytes);
        } else {
            const std::uint32_t* in = source + std::size_t(lineOf_[y]) * kPictureWidth;
            for (int x = x0; x < x1; ++x) out[x] = in[columnOf_[x]];
        }
        previous = out;
    }
    return {picture_.x + x0, picture_.y + y0, x1 - x0, y1 - y0};
}

}  // namespace divan
