// The letters of the display code page: the code each letter's key gives,
// its forms, and the classes the typing rules use. The keyboard map and the
// two letter tables are kept here too, so the encoder and the text entry
// model work from one copy without waiting for the start-up tables.
#pragma once

#include <array>
#include <cstdint>

namespace divan::letters {

using CodeTable = std::array<int, 256>;

// The display code the text entry line stores for each typed code.
extern const CodeTable keyboardMap;
// 1 for the 29 codes after which a following letter takes its joined shape.
extern const CodeTable joinsNext;
// What to subtract from a code to get its word-final shape.
extern const CodeTable finalFormDelta;

inline constexpr std::uint8_t kBlank = 32;
inline constexpr std::uint8_t kKashida = 131;
inline constexpr std::uint8_t kAlef = 139;
inline constexpr std::uint8_t kAlefJoined = 140;
inline constexpr std::uint8_t kLam = 241;
inline constexpr std::uint8_t kLamFinal = 239;
inline constexpr std::uint8_t kLamAlef = 240;
inline constexpr std::uint8_t kYeh = 253;
inline constexpr std::uint8_t kYehIsolated = 251;
inline constexpr std::uint8_t kYehFinal = 252;
inline constexpr std::uint8_t kWideTail = 144;   // beh, peh, teh, theh, feh, keheh, gaf
inline constexpr std::uint8_t kToothTail = 160;  // seen, sheen, sad, dad

constexpr bool isTail(int code) { return code == kWideTail || code == kToothTail; }

// 229, 233, 250: the word-initial shapes whose joined shape is one lower.
constexpr bool isInitialShape(int code) { return code == 229 || code == 233 || code == 250; }
constexpr bool isMedialShape(int code) { return code == 228 || code == 232 || code == 249; }

// A letter whose word end the typed blank writes as a final shape (rule of
// the entry line: `finalFormDelta` not 0, or feh, keheh, gaf).
bool hasFinalShape(int code);

// The tail a word-final wide letter gains on its left, or 0.
int tailAfter(int code);

// The code typing gives for a base letter (Persian letters after folding),
// or 0 when `c` is not a letter of the code page.
int keyCodeOf(char32_t c);

// The base letter of a letter code (every form, ligature excluded), or 0.
char32_t baseLetterOf(int code);

// Any shape of a letter, the lam-alef ligature included; not tails, kashida
// or punctuation.
bool isLetterCode(int code);

}  // namespace divan::letters
