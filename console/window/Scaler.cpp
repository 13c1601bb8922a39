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

// A row mixed from two rows, byte by byte (alpha included: it stays 0xFF);
// equal bytes come out unchanged, so it needs no branch and the compiler
// can do many bytes at once.
void mixRows(const std::uint32_t* upper, const std::uint32_t* lower, std::uint32_t* out, int n,
             std::uint32_t share) {
    const auto* a = reinterpret_cast<const std::uint8_t*>(upper);
    const auto* b = reinterpret_cast<const std::uint8_t*>(lower);
    auto* o = reinterpret_cast<std::uint8_t*>(out);
    const std::uint16_t s = std::uint16_t(share), r = std::uint16_t(256 - share);
    for (int i = 0; i < 4 * n; ++i) o[i] = std::uint8_t((a[i] * s + b[i] * r) >> 8);
}

// The same with a share per byte (`shares`, 4 per pixel).
void mixRowsByShares(const std::uint32_t* upper, const std::uint32_t* lower, std::uint32_t* out,
                     int n, const std::uint16_t* shares) {
    const auto* a = reinterpret_cast<const std::uint8_t*>(upper);
    const auto* b = reinterpret_cast<const std::uint8_t*>(lower);
    auto* o = reinterpret_cast<std::uint8_t*>(out);
    for (int i = 0; i < 4 * n; ++i)
        o[i] = std::uint8_t((a[i] * shares[i] + b[i] * std::uint16_t(256 - shares[i])) >> 8);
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
        if (right >= 0)
            regions.push_back({left, band * kCellHeight, right - left + 1, kCellHeight});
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
    single = std::all_of(share.begin(), share.end(), [](int s) { return s == 256; });
    second.resize(n);
    byteShare.resize(4 * std::size_t(n));
    for (int i = 0; i < n; ++i) {
        second[i] = std::min(first[i] + 1, size - 1);
        for (int k = 0; k < 4; ++k) byteShare[4 * std::size_t(i) + k] = std::uint16_t(share[i]);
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
    for (auto& row : gathered_) row.assign(std::size_t(picture.width), 0);
    rowLine_[0] = rowLine_[1] = -1;
}

const std::uint32_t* PictureScaler::columnsOfLine(const std::uint32_t* source, int line, int x0,
                                                  int x1, int slot) {
    std::uint32_t* out = rows_[slot].data();
    const std::uint32_t* in = source + std::size_t(line) * kPictureWidth;
    const int* first = columns_.first.data();
    if (columns_.single) {
        for (int x = x0; x < x1; ++x) out[x] = in[first[x]];
    } else {
        // Each output pixel's two source pixels side by side, then mixed by
        // their shares, byte by byte.
        const int* second = columns_.second.data();
        std::uint32_t* left = gathered_[0].data();
        std::uint32_t* right = gathered_[1].data();
        for (int x = x0; x < x1; ++x) {
            left[x] = in[first[x]];
            right[x] = in[second[x]];
        }
        mixRowsByShares(left + x0, right + x0, out + x0, x1 - x0,
                        columns_.byteShare.data() + 4 * x0);
    }
    rowLine_[slot] = line;
    return out;
}

PixelRect PictureScaler::draw(const std::uint32_t* source, PixelRect changed, std::uint32_t* target,
                              int targetPitch) {
    // Plain variables, not structured bindings: the lambdas below capture them.
    const std::pair<int, int> columns =
        columns_.outputRange(changed.x, changed.x + changed.width - 1);
    const std::pair<int, int> lines = lines_.outputRange(changed.y, changed.y + changed.height - 1);
    const int x0 = columns.first, x1 = columns.second;
    const int y0 = lines.first, y1 = lines.second;
    if (x0 >= x1 || y0 >= y1) return {};
    const std::size_t rowBytes = std::size_t(x1 - x0) * sizeof(std::uint32_t);
    rowLine_[0] = rowLine_[1] = -1;  // the resampled lines are for this column range only
    // The source columns that the output columns show, to tell equal lines.
    const int c0 = columns_.first[x0];
    const int c1 = std::min(kPictureWidth, columns_.first[x1 - 1] + 2);
    auto sameLines = [&](int a, int b) {
        return std::memcmp(source + std::size_t(a) * kPictureWidth + c0,
                           source + std::size_t(b) * kPictureWidth + c0,
                           std::size_t(c1 - c0) * sizeof(std::uint32_t)) == 0;
    };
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
        // A glyph's scan lines often repeat: a line like the other one kept
        // is copied, not resampled again.
        auto resampled = [&](int l) {
            for (int slot = 0; slot < 2; ++slot)
                if (rowLine_[slot] == l) return rows_[slot].data();
            int slot = rowLine_[0] == line || rowLine_[0] == line + 1 ? 1 : 0;
            int other = rowLine_[1 - slot];
            if (other >= 0 && sameLines(l, other)) {
                std::memcpy(rows_[slot].data() + x0, rows_[1 - slot].data() + x0, rowBytes);
                rowLine_[slot] = l;
                return rows_[slot].data();
            }
            return const_cast<std::uint32_t*>(columnsOfLine(source, l, x0, x1, slot));
        };
        const std::uint32_t* upper = resampled(line);
        if (s == 256 || sameLines(line, line + 1)) {
            std::memcpy(out + x0, upper + x0, rowBytes);
        } else {
            const std::uint32_t* lower = resampled(line + 1);
            mixRows(upper + x0, lower + x0, out + x0, x1 - x0, s);
        }
        previous = out;
    }
    return {picture_.x + x0, picture_.y + y0, x1 - x0, y1 - y0};
}

}  // namespace divan
