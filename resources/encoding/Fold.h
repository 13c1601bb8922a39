// The source side of the encoder: UTF-8 to code points, letter variants
// folded to the letters of the code page, and the codes of the other
// characters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace divan::fold {

inline constexpr char32_t kZwnj = U'\u200C';
inline constexpr char32_t kTatweel = U'\u0640';

// Pre: valid UTF-8; throws std::invalid_argument naming the byte offset.
std::vector<char32_t> decodeUtf8(std::string_view utf8);

// The letter or character `c` stands for in the code page: Arabic yeh and
// kaf become the Persian letters, teh marbuta and heh with hamza heh, alef
// with hamza below and wasla alef, presentation forms their letters,
// Persian and Arabic-Indic digits ASCII digits. 0 for a character that is
// dropped (diacritics, joiners' marks, byte order mark). A character the page
// cannot show is returned unchanged; `codeOf` then reports it.
// It looks the Arabic block and the presentation forms up in tables made
// once from foldDirect, which works each character out.
char32_t fold(char32_t c);
char32_t foldDirect(char32_t c);

// Presentation forms that stand for two letters (the lam-alef ligatures).
bool isLamAlefForm(char32_t c);

// Bidirectional controls: they steer the screen order and store nothing.
bool isBidiControl(char32_t c);

// The code of a character that is not a letter (ASCII, punctuation, the
// PC's graphic and box shapes), or -1 when the code page has none. The
// exclamation mark inside right-to-left text is the letter font's 128.
int codeOf(char32_t c, bool rightToLeft);

std::string describe(char32_t c);  // "U+00E9 'é'"

}  // namespace divan::fold
