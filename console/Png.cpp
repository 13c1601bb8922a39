#include "console/Png.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "console/OnDemand.h"

namespace divan {
namespace {

// zlib, loaded the first time a picture is written.
struct Zlib {
    decltype(&::crc32) crc32;
    decltype(&::compressBound) compressBound;
    decltype(&::compress2) compress2;
};

const Zlib& zlib() {
    static const Zlib library = [] {
        const OnDemandLibrary lib("libz.so.1");
        return Zlib{lib.function<decltype(&::crc32)>("crc32"),
                    lib.function<decltype(&::compressBound)>("compressBound"),
                    lib.function<decltype(&::compress2)>("compress2")};
    }();
    return library;
}

void putBig32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(v >> shift));
}

// A chunk: length, type, data, and the CRC of type and data.
void putChunk(std::vector<std::uint8_t>& out, const char type[4],
              const std::vector<std::uint8_t>& data) {
    putBig32(out, std::uint32_t(data.size()));
    std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = zlib().crc32(0L, Z_NULL, 0);
    crc = zlib().crc32(crc, out.data() + typeAt, uInt(out.size() - typeAt));
    putBig32(out, std::uint32_t(crc));
}

}  // namespace

std::vector<std::uint8_t> encodePng(const std::uint32_t* pixels, int width, int height,
                                    bool alpha) {
    const int channels = alpha ? 4 : 3;
    // Each scan line starts with its filter type, 0 (none).
    std::vector<std::uint8_t> raw;
    raw.reserve(std::size_t(height) * (1 + std::size_t(width) * channels));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < width; ++x) {
            std::uint32_t p = pixels[std::size_t(y) * width + x];
            raw.push_back(std::uint8_t(p >> 16));
            raw.push_back(std::uint8_t(p >> 8));
            raw.push_back(std::uint8_t(p));
            if (alpha) raw.push_back(std::uint8_t(p >> 24));
        }
    }
    uLongf packedSize = zlib().compressBound(uLong(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (zlib().compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 6) != Z_OK)
        throw std::runtime_error("PNG compression failed");
    packed.resize(packedSize);

    std::vector<std::uint8_t> header;
    putBig32(header, std::uint32_t(width));
    putBig32(header, std::uint32_t(height));
    // Bit depth 8, colour type 6 (RGBA) or 2 (RGB), deflate, no filter set, no interlace.
    header.insert(header.end(), {8, std::uint8_t(alpha ? 6 : 2), 0, 0, 0});

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", packed);
    putChunk(png, "IEND", {});
    return png;
}

bool writePng(const std::string& path, const std::uint32_t* pixels, int width, int height,
              bool alpha, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = path + ": " + why;
        return false;
    };
    std::vector<std::uint8_t> png;
    try {
        png = encodePng(pixels, width, height, alpha);
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return fail(std::strerror(errno));
    file.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    file.close();
    if (!file) return fail("could not write the file");
    return true;
}

}  // namespace divan
