#include "resources/encoding/Fold.h"

#include <array>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include "console/CodePage.h"
#include "resources/encoding/Letters.h"

namespace divan::fold {
namespace {

bool isDiacritic(char32_t c) {
    return (c >= 0x064B && c <= 0x065F)     // harakat, hamza above and below
           || c == 0x0670                   // superscript alef
           || (c >= 0x0610 && c <= 0x061A)  // honorific signs
           || (c >= 0x06D6 && c <= 0x06DC) || (c >= 0x06DF && c <= 0x06E4) || c == 0x06E7 ||
           c == 0x06E8 || (c >= 0x06EA && c <= 0x06ED) || c == 0x200D  // zero-width joiner
           || c == 0xFEFF;                                              // byte order mark
}

// Presentation forms of the code page's letters back to the letters.
char32_t letterOfForm(char32_t c) {
    if (c < 0xFB50 || c > 0xFEFC) return 0;
    for (int code = 128; code < 256; ++code) {
        if (code >= 176 && code < 224) continue;
        if (unicodeOf(std::uint8_t(code), false) == c) return letters::baseLetterOf(code);
    }
    // The final pairs of feh, keheh and gaf and other forms the page writes
    // with a neighbouring code.
    switch (c) {
        case 0xFED1: case 0xFED2: case 0xFED4: return U'\u0641';
        case 0xFB8E: case 0xFB8F: case 0xFB91: return U'\u06A9';
        case 0xFB92: case 0xFB93: case 0xFB95: return U'\u06AF';
        case 0xFE82: return U'\u0622';
        case 0xFE84: return U'\u0623';
        case 0xFE86: return U'\u0624';
        case 0xFE89: case 0xFE8A: case 0xFE8C: return U'\u0626';
        case 0xFE80: return U'\u0621';
        case 0xFEAA: return U'\u062F';
        case 0xFEAC: return U'\u0630';
        case 0xFEAE: return U'\u0631';
        case 0xFEB0: return U'\u0632';
        case 0xFB8B: return U'\u0698';
        case 0xFEC4: case 0xFEC1: case 0xFEC2: return U'\u0637';
        case 0xFEC8: case 0xFEC5: case 0xFEC6: return U'\u0638';
        case 0xFEEE: return U'\u0648';
        case 0xFBFF: return U'\u06CC';
        case 0xFEEF: case 0xFEF0: case 0xFEF1: case 0xFEF2: case 0xFEF3: case 0xFEF4:
            return U'\u06CC';
        case 0xFED9: case 0xFEDA: case 0xFEDB: case 0xFEDC: return U'\u06A9';
        case 0xFEE0: case 0xFEDE: return U'\u0644';
        case 0xFE93: case 0xFE94: return U'\u0647';
        default: break;
    }
    // Remaining initial, medial and final forms of the dual-joining letters
    // (each letter has four consecutive forms from FE8F to FEF4).
    if (c >= 0xFE8F && c <= 0xFEF4) {
        for (char32_t first : {0xFE8Fu, 0xFE95u, 0xFE99u, 0xFE9Du, 0xFEA1u, 0xFEA5u, 0xFEB1u,
                               0xFEB5u, 0xFEB9u, 0xFEBDu, 0xFEC9u, 0xFECDu, 0xFED5u, 0xFEE1u,
                               0xFEE5u, 0xFEE9u})
            if (c >= first && c < first + 4) return letterOfForm(first);
    }
    if (c >= 0xFB56 && c <= 0xFB59) return U'\u067E';
    if (c >= 0xFB7A && c <= 0xFB7D) return U'\u0686';
    if (c >= 0xFBFC && c <= 0xFBFF) return U'\u06CC';
    return 0;
}

}  // namespace

std::vector<char32_t> decodeUtf8(std::string_view s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2
                                 : (b & 0xF8) == 0xF0 ? 3 : -1;
        if (extra < 0 || i + extra >= s.size())
            throw std::invalid_argument("invalid UTF-8 at byte " + std::to_string(i));
        char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        for (int k = 1; k <= extra; ++k) {
            const auto cont = static_cast<unsigned char>(s[i + k]);
            if ((cont & 0xC0) != 0x80)
                throw std::invalid_argument("invalid UTF-8 at byte " + std::to_string(i));
            c = (c << 6) | (cont & 0x3F);
        }
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (c < kMin[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            throw std::invalid_argument("invalid UTF-8 at byte " + std::to_string(i));
        out.push_back(c);
        i += extra + 1;
    }
    return out;
}

char32_t fold(char32_t c) {
    if (isDiacritic(c)) return 0;
    switch (c) {
        case U'\u064A': case U'\u0649': case U'\u06D0': return U'\u06CC';  // Arabic yeh, alef maksura
        case U'\u0643': return U'\u06A9';                                 // Arabic kaf
        case U'\u0629': case U'\u06C0': case U'\u06C1': case U'\u06C2': return U'\u0647';
        case U'\u0625': case U'\u0671': case U'\u0672': case U'\u0673': return U'\u0627';
        case U'\u06D3': return U'\u0626';
        case U'\u0676': return U'\u0624';
        case U'\u066B': return U'/';  // the decimal separator as the reader shows it
        default: break;
    }
    if (c >= 0x06F0 && c <= 0x06F9) return U'0' + (c - 0x06F0);
    if (c >= 0x0660 && c <= 0x0669) return U'0' + (c - 0x0660);
    if (char32_t letter = letterOfForm(c)) return letter;
    return c;
}

bool isLamAlefForm(char32_t c) { return c >= 0xFEF5 && c <= 0xFEFC; }

bool isBidiControl(char32_t c) {
    return c == 0x200E || c == 0x200F || c == 0x061C || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

int codeOf(char32_t c, bool rightToLeft) {
    if (c == U'!') return rightToLeft ? 128 : '!';
    if (c >= 32 && c < 127) return int(c);
    switch (c) {
        case U'\u061B': return 129;
        case U'\u066D': return 130;
        case U'\u066A': return 132;
        case U'\u00D7': return 133;
        case U'\u061F': return 134;
        case U'\u060C': return 135;
        case U'\u00BB': return 142;
        case U'\u00AB': return 143;
        case U'\u25A0': return 254;
        case U'\u00A0': return 255;
        default: break;
    }
    for (int code = 1; code < 256; ++code) {
        if (code == 32) code = 127;
        if (code == 128) code = 176;
        if (code == 224) break;
        if (cp437Of(std::uint8_t(code)) == c) return code;
    }
    return -1;
}

std::string describe(char32_t c) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", unsigned(c));
    std::string out = buffer;
    if (c >= 32 && c != 127) {
        out += " '";
        appendUtf8(out, c);
        out += "'";
    }
    return out;
}

}  // namespace divan::fold
