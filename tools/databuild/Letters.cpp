// Rhyme letters: the last letter of a line in logical order, folded to the
// letter of the alphabet it is filed under.
#include "Output.h"

namespace divan::databuild {
namespace {

// The 32 letters of the Persian alphabet in order.
constexpr char32_t kAlphabet[] = {0x627, 0x628, 0x67E, 0x62A, 0x62B, 0x62C, 0x686, 0x62D,
                                  0x62E, 0x62F, 0x630, 0x631, 0x632, 0x698, 0x633, 0x634,
                                  0x635, 0x636, 0x637, 0x638, 0x639, 0x63A, 0x641, 0x642,
                                  0x6A9, 0x6AF, 0x644, 0x645, 0x646, 0x648, 0x647, 0x6CC};

char32_t fold(char32_t c) {
    switch (c) {
        case 0x622:
        case 0x623:
        case 0x625:
            return 0x627;  // alef forms
        case 0x64A:
        case 0x649:
        case 0x626:
            return 0x6CC;  // yeh forms
        case 0x643:
            return 0x6A9;  // Arabic kaf
        case 0x629:
        case 0x6C0:
            return 0x647;  // teh marbuta, heh with hamza
        case 0x624:
            return 0x648;  // waw with hamza
        default:
            return c;
    }
}

std::vector<char32_t> decode(const std::string& s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char b = s[i];
        int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < s.size(); ++k) c = (c << 6) | (s[i + k] & 0x3F);
        out.push_back(c);
        i += extra + 1;
    }
    return out;
}

std::string encode(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        s += char(0xC0 | (c >> 6));
        s += char(0x80 | (c & 0x3F));
    } else {
        s += char(0xE0 | (c >> 12));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
    return s;
}

int placeOf(char32_t c) {
    for (int i = 0; i < 32; ++i)
        if (kAlphabet[i] == c) return i;
    if (c < 0x80 && ((c | 0x20) >= 'a' && (c | 0x20) <= 'z')) return 32 + int((c | 0x20) - 'a');
    return -1;
}

}  // namespace

std::string rhymeLetter(const std::string& utf8) {
    auto text = decode(utf8);
    for (auto it = text.rbegin(); it != text.rend(); ++it) {
        char32_t c = fold(*it);
        if (c < 0x80) c = char32_t(c | 0x20) >= 'a' && char32_t(c | 0x20) <= 'z' ? (c | 0x20) : c;
        if (placeOf(c) >= 0) return encode(c);
    }
    return {};
}

std::vector<std::string> alphabetLetters() {
    std::vector<std::string> letters;
    for (char32_t c : kAlphabet) letters.push_back(encode(c));
    return letters;
}

int alphabetPlace(const std::string& letter) {
    auto text = decode(letter);
    return text.empty() ? 99 : placeOf(text.front());
}

}  // namespace divan::databuild
