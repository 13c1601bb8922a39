#include "resources/encoding/Letters.h"

#include <cstdint>
#include <utility>

namespace divan::letters {
namespace {

// Keyboard map entries for the typed codes 32 to 96.
constexpr std::array<int, 65> kTypedCodes = {
    32,  128, 129, 35,  36,  132, 135, 238,  // 32-39
    40,  41,  130, 43,  246, 131, 46,  136, 48,  49,  50,  51,  52,
    53,  54,  55,  56,  57,  58,  237, 143, 61,  142, 134, 129,       // 58-64
    171, 164, 166, 253, 153, 147, 241, 139, 250, 151, 245, 243, 145,  // A-M
    163, 162, 159, 175, 236, 169, 234, 229, 165, 173, 224, 233, 225,  // N-Z
    155, 167, 157, 133, 95,  149};                                    // 91-96

constexpr std::array<int, 29> kJoiningCodes = {145, 147, 149, 151, 153, 155, 157, 159, 162, 169,
                                               171, 173, 175, 224, 225, 228, 229, 232, 233, 234,
                                               236, 237, 238, 241, 243, 245, 249, 250, 253};

constexpr std::array<int, 18> kDeltaOneCodes = {147, 149, 151, 153, 155, 157, 159, 162, 169,
                                                171, 173, 175, 228, 232, 236, 243, 245, 249};

constexpr CodeTable makeKeyboardMap() {
    CodeTable t{};
    for (std::size_t i = 0; i < kTypedCodes.size(); ++i) t[32 + i] = kTypedCodes[i];
    t[104] = 137;
    return t;
}

constexpr CodeTable makeJoinsNext() {
    CodeTable t{};
    for (int code : kJoiningCodes) t[code] = 1;
    return t;
}

constexpr CodeTable makeFinalFormDelta() {
    CodeTable t{};
    for (int code : kDeltaOneCodes) t[code] = 1;
    for (int code : {229, 233, 250}) t[code] = 3;
    for (int code : {241, 253}) t[code] = 2;
    return t;
}

struct LetterCodes {
    char32_t letter;
    int key;    // the code its key gives
    int first;  // the range of codes that are its shapes
    int last;
};

// Every letter with its key code and its shapes. Alef with hamza above and
// waw with hamza have no key; they keep the one code the page gives them.
constexpr std::array<LetterCodes, 37> kLetters = {{
    {U'\u0621', 136, 136, 136},  // hamza
    {U'\u0622', 137, 137, 137},  // alef with madda
    {U'\u0623', 138, 138, 138},  // alef with hamza above
    {U'\u0627', 139, 139, 140},  // alef
    {U'\u0624', 141, 141, 141},  // waw with hamza
    {U'\u0626', 145, 145, 145},  // yeh with hamza
    {U'\u0628', 147, 146, 147},  // beh
    {U'\u067E', 149, 148, 149},  // peh
    {U'\u062A', 151, 150, 151},  // teh
    {U'\u062B', 153, 152, 153},  // theh
    {U'\u062C', 155, 154, 155},  // jeem
    {U'\u0686', 157, 156, 157},  // tcheh
    {U'\u062D', 159, 158, 159},  // hah
    {U'\u062E', 162, 161, 162},  // khah
    {U'\u062F', 163, 163, 163},  // dal
    {U'\u0630', 164, 164, 164},  // thal
    {U'\u0631', 165, 165, 165},  // reh
    {U'\u0632', 166, 166, 166},  // zain
    {U'\u0698', 167, 167, 167},  // jeh
    {U'\u0633', 169, 168, 169},  // seen
    {U'\u0634', 171, 170, 171},  // sheen
    {U'\u0635', 173, 172, 173},  // sad
    {U'\u0636', 175, 174, 175},  // dad
    {U'\u0637', 224, 224, 224},  // tah
    {U'\u0638', 225, 225, 225},  // zah
    {U'\u0639', 229, 226, 229},  // ain
    {U'\u063A', 233, 230, 233},  // ghain
    {U'\u0641', 234, 234, 234},  // feh
    {U'\u0642', 236, 235, 236},  // qaf
    {U'\u06A9', 237, 237, 237},  // keheh
    {U'\u06AF', 238, 238, 238},  // gaf
    {U'\u0644', 241, 239, 241},  // lam (240, the ligature, lies inside its range)
    {U'\u0645', 243, 242, 243},  // meem
    {U'\u0646', 245, 244, 245},  // noon
    {U'\u0648', 246, 246, 246},  // waw
    {U'\u0647', 250, 247, 250},  // heh
    {U'\u06CC', 253, 251, 253},  // Farsi yeh
}};

}  // namespace

const CodeTable keyboardMap = makeKeyboardMap();
const CodeTable joinsNext = makeJoinsNext();
const CodeTable finalFormDelta = makeFinalFormDelta();

bool hasFinalShape(int code) {
    if (code < 0 || code > 255) return false;
    return finalFormDelta[code] != 0 || code == 234 || code == 237 || code == 238;
}

int tailAfter(int code) {
    if ((code >= 147 && code <= 153) || code == 234 || code == 237 || code == 238) return kWideTail;
    if (code >= 168 && code <= 175) return kToothTail;
    return 0;
}

namespace {

// The key codes of the Arabic block, U+0600 to U+06FF, where every letter
// lies: one lookup per character.
constexpr char32_t kBlockFirst = 0x0600;
constexpr std::array<std::uint8_t, 256> makeBlockKeys() {
    std::array<std::uint8_t, 256> t{};
    for (const auto& l : kLetters) t[l.letter - kBlockFirst] = std::uint8_t(l.key);
    return t;
}
constexpr std::array<std::uint8_t, 256> kBlockKeys = makeBlockKeys();

}  // namespace

int keyCodeOf(char32_t c) {
    const char32_t at = c - kBlockFirst;  // wraps below the block
    return at < kBlockKeys.size() ? kBlockKeys[at] : 0;
}

char32_t baseLetterOf(int code) {
    if (code == kLamAlef) return 0;
    for (const auto& l : kLetters)
        if (code >= l.first && code <= l.last) return l.letter;
    return 0;
}

bool isLetterCode(int code) { return code == kLamAlef || baseLetterOf(code) != 0; }

}  // namespace divan::letters
