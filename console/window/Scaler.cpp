#include "console/window/Scaler.h"

#include <algorithm>
#include <cstring>

#include "console/Raster.h"

namespace divan {
namespace {

// share / 256 of a and the rest of b, channel by channel.
inline std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::uint32_t share) {
    if (a == b || share == 256) return a;
    const std::uint32_t rest = 256 - share;
    std::uint32_t redBlue = (((a & 0xFF00FFu) * share + (b & 0xFF00FFu) * rest) >> 8) & 0xFF00FFu;
    std::uint32_t green = (((a & 0x00FF00u) * share + (b & 0x00FF00u) * rest) >> 8) & 0x00FF00u;
    return 0xFF000000u | redBlue | green;
}

PixelRect centred(int outputWidth, int outputHeight, int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    return {(outputWidth - width) / 2, (outputHeight - height) / 2, width, height};
}

constexpr int kAspectWidth = kPictureWidth;           // 640
constexpr int kAspectHeight = kPictureWidth * 3 / 4;  // 480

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

PixelRect fillPicture(int outputWidth, int outputHeight) {
    if (outputWidth * 3 <= outputHeight * 4)
        return centred(outputWidth, outputHeight, outputWidth, outputWidth * 3 / 4);
    return centred(outputWidth, outputHeight, outputHeight * 4 / 3, outputHeight);
}

PixelRect fitPicture(int outputWidth, int outputHeight) {
    int scale = std::min(outputWidth / kAspectWidth, outputHeight / kAspectHeight);
    if (scale < 1) return fillPicture(outputWidth, outputHeight);
    return centred(outputWidth, outputHeight, kAspectWidth * scale, kAspectHeight * scale);
}

void PictureScaler::Axis::build(int n, int size, Sampling sampling) {
    first.assign(n, 0);
    share.assign(n, 256);
    for (int i = 0; i < n; ++i) {
        if (sampling == Sampling::nearest || n < size) {
            // The source position under the centre of output position i.
            first[i] = int((2LL * i + 1) * size / (2LL * n));
            continue;
        }
        // Output position i covers source [i * size / n, (i + 1) * size / n),
        // at most two positions since n >= size; measured in 1/n units.
        long long left = 1LL * i * size, right = left + size;
        int a = int(left / n);
        long long boundary = (a + 1LL) * n;
        int s = right <= boundary ? 256 : int(((boundary - left) * 256 + size / 2) / size);
        if (s <= 0) {
            a += 1;
            s = 256;
        }
        first[i] = a;
        share[i] = std::min(s, 256);
    }
}

std::pair<int, int> PictureScaler::Axis::outputRange(int low, int high) const {
    // first[] never decreases, and position i reaches first[i] + 1 when it
    // mixes: the range begins at the first position whose last source
    // position is low or more.
    int lo = 0, hi = int(first.size());
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        int last = first[mid] + (share[mid] < 256 ? 1 : 0);
        if (last < low) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    auto end = std::upper_bound(first.begin(), first.end(), high);
    return {lo, int(end - first.begin())};
}

void PictureScaler::setPicture(PixelRect picture, Sampling sampling) {
    picture_ = picture;
    columns_.build(picture.width, kPictureWidth, sampling);
    lines_.build(picture.height, kPictureHeight, sampling);
    for (auto& row : rows_) row.assign(std::size_t(picture.width), 0);
    rowLine_[0] = rowLine_[1] = -1;
}

const std::uint32_t* PictureScaler::columnsOfLine(const std::uint32_t* source, int line, int x0,
                                                  int x1, int slot) {
    std::uint32_t* out = rows_[slot].data();
    const std::uint32_t* in = source + std::size_t(line) * kPictureWidth;
    for (int x = x0; x < x1; ++x) {
        int a = columns_.first[x];
        std::uint32_t s = std::uint32_t(columns_.share[x]);
        out[x] = s == 256 ? in[a] : mix(in[a], in[a + 1], s);
    }
    rowLine_[slot] = line;
    return out;
}

PixelRect PictureScaler::draw(const std::uint32_t* source, PixelRect changed,
                              std::uint32_t* target, int targetPitch) {
    auto [x0, x1] = columns_.outputRange(changed.x, changed.x + changed.width - 1);
    auto [y0, y1] = lines_.outputRange(changed.y, changed.y + changed.height - 1);
    if (x0 >= x1 || y0 >= y1) return {};
    const std::size_t rowBytes = std::size_t(x1 - x0) * sizeof(std::uint32_t);
    rowLine_[0] = rowLine_[1] = -1;  // the resampled lines are for this column range only
    std::uint32_t* previous = nullptr;
    for (int y = y0; y < y1; ++y) {
        std::uint32_t* out = target + std::size_t(picture_.y + y) * targetPitch + picture_.x;
        const int line = lines_.first[y];
        const std::uint32_t s = std::uint32_t(lines_.share[y]);
        if (previous && line == lines_.first[y - 1] && s == 256 &&
            std::uint32_t(lines_.share[y - 1]) == 256) {
            std::memcpy(out + x0, previous + x0, rowBytes);
            previous = out;
            continue;
        }
        // Keep the resampled line that this row shares with the last one.
        auto resampled = [&](int l) {
            for (int slot = 0; slot < 2; ++slot)
                if (rowLine_[slot] == l) return rows_[slot].data();
            int slot = rowLine_[0] == line || rowLine_[0] == line + 1 ? 1 : 0;
            return const_cast<std::uint32_t*>(columnsOfLine(source, l, x0, x1, slot));
        };
        const std::uint32_t* upper = resampled(line);
        if (s == 256) {
            std::memcpy(out + x0, upper + x0, rowBytes);
        } else {
            const std::uint32_t* lower = resampled(line + 1);
            for (int x = x0; x < x1; ++x) out[x] = mix(upper[x], lower[x], s);
        }
        previous = out;
    }
    return {picture_.x + x0, picture_.y + y0, x1 - x0, y1 - y0};
}

}  // namespace divan
