#include "console/CodePage.h"

#include <array>

namespace divan {
namespace {

// Codes 0-31 as the PC draws them; code 0, a key the keyboard map does not
// cover, is a small hollow box, so that it shows.
constexpr std::array<char32_t, 32> kLow = {
    U'\u25AB', U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};

// Codes 176-223: shades, box drawing and blocks.
constexpr std::array<char32_t, 48> kBox = {
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580'};

// Codes 128-175 of the letter font.
constexpr std::array<char32_t, 48> kLetters1 = {
    U'!',      U'\u061B', U'\u066D', U'\u0640', U'\u066A', U'\u00D7', U'\u061F', U'\u060C',
    U'\u0621', U'\uFE81', U'\uFE83', U'\uFE8D', U'\uFE8E', U'\uFE85', U'\u00BB', U'\u00AB',
    U' ',      U'\uFE8B', U'\uFE8F', U'\uFE91', U'\uFB56', U'\uFB58', U'\uFE95', U'\uFE97',
    U'\uFE99', U'\uFE9B', U'\uFE9D', U'\uFE9F', U'\uFB7A', U'\uFB7C', U'\uFEA1', U'\uFEA3',
    U' ',      U'\uFEA5', U'\uFEA7', U'\uFEA9', U'\uFEAB', U'\uFEAD', U'\uFEAF', U'\uFB8A',
    U'\uFEB1', U'\uFEB3', U'\uFEB5', U'\uFEB7', U'\uFEB9', U'\uFEBB', U'\uFEBD', U'\uFEBF'};

// Codes 224-255.
constexpr std::array<char32_t, 32> kLetters2 = {
    U'\uFEC3', U'\uFEC7', U'\uFEC9', U'\uFECA', U'\uFECC', U'\uFECB', U'\uFECD', U'\uFECE',
    U'\uFED0', U'\uFECF', U'\uFED3', U'\uFED5', U'\uFED7', U'\uFB90', U'\uFB94', U'\uFEDD',
    U'\uFEFB', U'\uFEDF', U'\uFEE1', U'\uFEE3', U'\uFEE5', U'\uFEE7', U'\uFEED', U'\uFEE9',
    U'\uFEEA', U'\uFEEC', U'\uFEEB', U'\uFBFC', U'\uFBFD', U'\uFBFE', U'\u25A0', U'\u00A0'};

// The final shapes that take a tail, with the letter's Unicode final forms.
struct WideFinal {
    std::uint8_t code;
    std::uint8_t tail;
    char32_t isolated;  // the letter before does not join
    char32_t joined;
};
constexpr WideFinal kWideFinals[] = {
    {146, 144, U'\uFE8F', U'\uFE90'}, {148, 144, U'\uFB56', U'\uFB57'},
    {150, 144, U'\uFE95', U'\uFE96'}, {152, 144, U'\uFE99', U'\uFE9A'},
    {234, 144, U'\uFED1', U'\uFED2'}, {237, 144, U'\uFB8E', U'\uFB8F'},
    {238, 144, U'\uFB92', U'\uFB93'}, {168, 160, U'\uFEB1', U'\uFEB2'},
    {170, 160, U'\uFEB5', U'\uFEB6'}, {172, 160, U'\uFEB9', U'\uFEBA'},
    {174, 160, U'\uFEBD', U'\uFEBE'},
};

// The codes after which a following letter is joined: the joining forms,
// and the kashida, which only ever stretches a join.
bool joinsLetterAfter(std::uint8_t code) {
    static const auto joining = [] {
        std::array<bool, 256> t{};
        for (int c : {131, 145, 147, 149, 151, 153, 155, 157, 159, 162, 169, 171, 173, 175, 224,
                      225, 228, 229, 232, 233, 234, 236, 237, 238, 241, 243, 245, 249, 250, 253})
            t[c] = true;
        return t;
    }();
    return joining[code];
}

}  // namespace

const std::array<char32_t, 256>& unicodeTable(bool persianDigits) {
    static const auto tables = [] {
        std::array<std::array<char32_t, 256>, 2> t{};
        for (int code = 0; code < 256; ++code) {
            t[0][code] = unicodeOf(std::uint8_t(code), false);
            t[1][code] = unicodeOf(std::uint8_t(code), true);
        }
        return t;
    }();
    return tables[persianDigits ? 1 : 0];
}

void rowUnicode(const std::uint8_t* codes, std::size_t count, bool persianDigits, char32_t* out) {
    const auto& table = unicodeTable(persianDigits);
    for (std::size_t i = 0; i < count; ++i) out[i] = table[codes[i]];
    // Screen order: the tail stands left of the letter, the letter before it
    // (in reading order) right of the letter.
    for (std::size_t i = 0; i + 1 < count; ++i) {
        if (codes[i] != 144 && codes[i] != 160) continue;
        if (char32_t form = widePairForm(codes[i], codes[i + 1], i + 2 < count ? codes[i + 2] : 32))
            out[i + 1] = form;
    }
}

char32_t widePairForm(std::uint8_t tail, std::uint8_t letter, std::uint8_t before) {
    for (const WideFinal& w : kWideFinals)
        if (w.code == letter && w.tail == tail)
            return joinsLetterAfter(before) ? w.joined : w.isolated;
    return 0;
}

char32_t cp437Of(std::uint8_t code) {
    if (code < 32) return kLow[code];
    if (code == 127) return U'\u2302';
    if (code >= 176 && code <= 223) return kBox[code - 176];
    return code < 128 ? char32_t(code) : U'?';
}

char32_t unicodeOf(std::uint8_t code, bool persianDigits) {
    if (code < 32 || code == 127 || (code >= 176 && code <= 223)) return cp437Of(code);
    if (code < 128) {
        if (persianDigits && code >= '0' && code <= '9') return U'\u06F0' + (code - '0');
        return code;
    }
    if (code < 176) return kLetters1[code - 128];
    return kLetters2[code - 224];
}

std::size_t utf8LengthOfLead(unsigned char lead) {
    return lead >= 0xC2 && lead <= 0xDF   ? 2
           : lead >= 0xE0 && lead <= 0xEF ? 3
           : lead >= 0xF0 && lead <= 0xF4 ? 4
                                          : 0;
}

bool utf8ByteFits(unsigned char lead, std::size_t index, unsigned char byte) {
    unsigned char low = 0x80, high = 0xBF;
    if (index == 1) {
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    }
    return byte >= low && byte <= high;
}

std::size_t utf8CharacterLength(std::string_view s) {
    if (s.empty()) return 0;
    const unsigned char lead = s[0];
    const std::size_t length = utf8LengthOfLead(lead);
    if (length == 0 || s.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i)
        if (!utf8ByteFits(lead, i, static_cast<unsigned char>(s[i]))) return 0;
    return length;
}

std::vector<std::string> typedCharacters(std::string_view text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = text[i];
        if (std::size_t n = utf8CharacterLength(text.substr(i))) {
            out.emplace_back(text.substr(i, n));
            i += n;
            continue;
        }
        if (c >= 32 && c < 127) out.emplace_back(1, char(c));
        ++i;
    }
    return out;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

}  // namespace divan
