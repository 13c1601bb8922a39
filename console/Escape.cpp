#include "console/Escape.h"

#include <cstdint>
#include <cstdio>

namespace divan {
namespace {

bool isBidiControl(char32_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

void appendHex(std::string& out, const char* prefix, unsigned value, int digits) {
    char buffer[12];
    std::snprintf(buffer, sizeof buffer, "%s%0*X", prefix, digits, value);
    out += buffer;
}

// The length of the valid UTF-8 sequence at `s`, 0 when there is none, and
// its code point.
std::size_t decodeOne(std::string_view s, char32_t& c) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned first = b(0);
    std::size_t n;
    char32_t lowest;
    if (first < 0x80) {
        c = first;
        return 1;
    } else if (first >= 0xC2 && first <= 0xDF) {
        n = 2, c = first & 0x1F, lowest = 0x80;
    } else if (first >= 0xE0 && first <= 0xEF) {
        n = 3, c = first & 0x0F, lowest = 0x800;
    } else if (first >= 0xF0 && first <= 0xF4) {
        n = 4, c = first & 0x07, lowest = 0x10000;
    } else {
        return 0;
    }
    if (s.size() < n) return 0;
    for (std::size_t i = 1; i < n; ++i) {
        if ((b(i) & 0xC0) != 0x80) return 0;
        c = c << 6 | (b(i) & 0x3F);
    }
    if (c < lowest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return n;
}

std::string escape(std::string_view text, bool keepLineEnds) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = 0;
        const std::size_t n = decodeOne(text.substr(i), c);
        if (n == 0) {
            appendHex(out, "\\x", static_cast<unsigned char>(text[i]), 2);
            ++i;
            continue;
        }
        if (c == '\n' && keepLineEnds) {
            out += '\n';
        } else if (c < 0x20 || c == 0x7F) {
            appendHex(out, "\\x", unsigned(c), 2);
        } else if ((c >= 0x80 && c <= 0x9F) || isBidiControl(c)) {
            appendHex(out, "\\u", unsigned(c), 4);
        } else {
            out.append(text.substr(i, n));
        }
        i += n;
    }
    return out;
}

}  // namespace

std::string escapeControls(std::string_view text) { return escape(text, false); }

std::string escapeControlsInLines(std::string_view text) { return escape(text, true); }

}  // namespace divan
