// A small PNG writer: 8-bit truecolour, one IDAT, no filtering.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace divan {

// Encodes width x height pixels (0xAARRGGBB, row by row) as a PNG file image:
// RGBA when `alpha`, else RGB with the alpha byte dropped.
// Pre: width, height > 0 and pixels holds width * height values.
std::vector<std::uint8_t> encodePng(const std::uint32_t* pixels, int width, int height, bool alpha);

// Writes encodePng's image to `path`. False with a reason on failure.
bool writePng(const std::string& path, const std::uint32_t* pixels, int width, int height,
              bool alpha, std::string* error);

}  // namespace divan
