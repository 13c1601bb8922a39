#include "resources/encoding/Fold.h"

#include <cstdio>
#include <stdexcept>

#include "console/CodePage.h"

namespace divan::fold {
namespace {

bool isDiacritic(char32_t c) {
    return (c >= 0x064B && c <= 0x065F)     // harakat, hamza above and below
           || c == 0x0670                   // superscript alef
           || (c >= 0x0610 && c <= 0x061A)  // honorific signs
           || (c >= 0x06D6 && c <= 0x06DC) || (c >= 0x06DF && c <= 0x06E4) || c == 0x06E7 ||
           c == 0x06E8 || (c >= 0x06EA && c <= 0x06ED) || c == 0x200D  // zero-width joiner
           || c == 0xFEFF;                                             // byte order mark
}

struct FormRange {
    char32_t first, last, letter;
};

// The presentation forms of the letters (isolated, final, initial, medial).
constexpr FormRange kForms[] = {
    {0xFE80, 0xFE80, U'\u0621'}, {0xFE81, 0xFE82, U'\u0622'}, {0xFE83, 0xFE84, U'\u0623'},
    {0xFE85, 0xFE86, U'\u0624'}, {0xFE87, 0xFE88, U'\u0627'}, {0xFE89, 0xFE8C, U'\u0626'},
    {0xFE8D, 0xFE8E, U'\u0627'}, {0xFE8F, 0xFE92, U'\u0628'}, {0xFE93, 0xFE94, U'\u0647'},
    {0xFE95, 0xFE98, U'\u062A'}, {0xFE99, 0xFE9C, U'\u062B'}, {0xFE9D, 0xFEA0, U'\u062C'},
    {0xFEA1, 0xFEA4, U'\u062D'}, {0xFEA5, 0xFEA8, U'\u062E'}, {0xFEA9, 0xFEAA, U'\u062F'},
    {0xFEAB, 0xFEAC, U'\u0630'}, {0xFEAD, 0xFEAE, U'\u0631'}, {0xFEAF, 0xFEB0, U'\u0632'},
    {0xFEB1, 0xFEB4, U'\u0633'}, {0xFEB5, 0xFEB8, U'\u0634'}, {0xFEB9, 0xFEBC, U'\u0635'},
    {0xFEBD, 0xFEC0, U'\u0636'}, {0xFEC1, 0xFEC4, U'\u0637'}, {0xFEC5, 0xFEC8, U'\u0638'},
    {0xFEC9, 0xFECC, U'\u0639'}, {0xFECD, 0xFED0, U'\u063A'}, {0xFED1, 0xFED4, U'\u0641'},
    {0xFED5, 0xFED8, U'\u0642'}, {0xFED9, 0xFEDC, U'\u06A9'}, {0xFEDD, 0xFEE0, U'\u0644'},
    {0xFEE1, 0xFEE4, U'\u0645'}, {0xFEE5, 0xFEE8, U'\u0646'}, {0xFEE9, 0xFEEC, U'\u0647'},
    {0xFEED, 0xFEEE, U'\u0648'}, {0xFEEF, 0xFEF4, U'\u06CC'}, {0xFB56, 0xFB59, U'\u067E'},
    {0xFB7A, 0xFB7D, U'\u0686'}, {0xFB8A, 0xFB8B, U'\u0698'}, {0xFB8E, 0xFB91, U'\u06A9'},
    {0xFB92, 0xFB95, U'\u06AF'}, {0xFBFC, 0xFBFF, U'\u06CC'},
};

char32_t letterOfForm(char32_t c) {
    for (const FormRange& r : kForms)
        if (c >= r.first && c <= r.last) return r.letter;
    return 0;
}

}  // namespace

std::vector<char32_t> decodeUtf8(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());  // never more characters than bytes
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80             ? 0
                    : (b & 0xE0) == 0xC0 ? 1
                    : (b & 0xF0) == 0xE0 ? 2
                    : (b & 0xF8) == 0xF0 ? 3
                                         : -1;
        if (extra < 0 || i + extra >= s.size())
            throw std::invalid_argument("invalid UTF-8 at byte " + std::to_string(i));
        char32_t c = extra == 0   ? b
                     : extra == 1 ? (b & 0x1F)
                     : extra == 2 ? (b & 0x0F)
                                  : (b & 0x07);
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

char32_t foldDirect(char32_t c) {
    if (isDiacritic(c)) return 0;
    switch (c) {
        case U'\u064A':
        case U'\u0649':
        case U'\u06D0':
            return U'\u06CC';  // Arabic yeh, alef maksura
        case U'\u0643':
            return U'\u06A9';  // Arabic kaf
        case U'\u0629':
        case U'\u06C0':
        case U'\u06C1':
        case U'\u06C2':
            return U'\u0647';
        case U'\u0625':
        case U'\u0671':
        case U'\u0672':
        case U'\u0673':
            return U'\u0627';
        case U'\u06D3':
            return U'\u0626';
        case U'\u0676':
            return U'\u0624';
        case U'\u066B':
            return U'/';  // the decimal separator as the reader shows it
        default:
            break;
    }
    if (c >= 0x06F0 && c <= 0x06F9) return U'0' + (c - 0x06F0);
    if (c >= 0x0660 && c <= 0x0669) return U'0' + (c - 0x0660);
    if (char32_t letter = letterOfForm(c)) return letter;
    return c;
}

namespace {

// foldDirect over the two blocks where it changes anything but the joiner,
// worked out once: the Arabic block and the presentation forms.
struct FoldTable {
    static constexpr char32_t kArabic = 0x0600, kForms = 0xFB50, kFormsEnd = 0xFF00;
    char32_t arabic[0x100];
    char32_t forms[kFormsEnd - kForms];
    FoldTable() {
        for (char32_t c = 0; c < 0x100; ++c) arabic[c] = foldDirect(kArabic + c);
        for (char32_t c = 0; c < kFormsEnd - kForms; ++c) forms[c] = foldDirect(kForms + c);
    }
};

const FoldTable& foldTable() {
    static const FoldTable table;
    return table;
}

}  // namespace

char32_t fold(char32_t c) {
    if (c < FoldTable::kArabic) return c;  // nothing below the block folds
    const FoldTable& t = foldTable();
    if (c < FoldTable::kArabic + 0x100) return t.arabic[c - FoldTable::kArabic];
    if (c >= FoldTable::kForms && c < FoldTable::kFormsEnd) return t.forms[c - FoldTable::kForms];
    return foldDirect(c);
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
        case U'\u061B':
            return 129;
        case U'\u066D':
            return 130;
        case U'\u066A':
            return 132;
        case U'\u00D7':
            return 133;
        case U'\u061F':
            return 134;
        case U'\u060C':
            return 135;
        case U'\u00BB':
            return 142;
        case U'\u00AB':
            return 143;
        case U'\u25A0':
            return 254;
        case U'\u00A0':
            return 255;
        default:
            break;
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
