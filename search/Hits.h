// What the result lists and the both-words scan share about the hit tables.
#pragma once

#include <string_view>

namespace divan {

// The 1-based place where `word` first occurs in `text`, 0 when it does not
// occur or is empty. Bytewise, nothing folded.
inline int wordPosition(std::string_view text, std::string_view word) {
    if (word.empty()) return 0;
    std::size_t at = text.find(word);
    return at == std::string_view::npos ? 0 : int(at) + 1;
}

}  // namespace divan
