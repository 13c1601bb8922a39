// What the result lists and the both-words scan share about the hit tables.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace divan {

namespace detail {

// The places at..at+width-1 of `t` where the bytes under the word's first
// and last letters agree with them, as a mask of `bitsPerPlace` bits per
// place (the lowest for the first place). Reads t[at] to t[at+width-1+m-1].

// Eight places in one 64-bit word: the high bit of each byte that agrees.
struct EightPlaces {
    static constexpr std::size_t width = 8, bitsPerPlace = 8;
    std::uint64_t first, end;
    EightPlaces(char a, char z)
        : first(0x0101010101010101ULL * std::uint8_t(a)),
          end(0x0101010101010101ULL * std::uint8_t(z)) {}
    static std::uint64_t load(const char* p) {
        std::uint64_t x;
        std::memcpy(&x, p, sizeof x);
        return x;
    }
    // The high bit of every byte of x that is 0, and no other bit.
    static std::uint64_t zeroBytes(std::uint64_t x) {
        constexpr std::uint64_t low = 0x7F7F7F7F7F7F7F7FULL;
        return ~(((x & low) + low) | x | low);
    }
    std::uint64_t agree(const char* t, std::size_t at, std::size_t m) const {
        return zeroBytes(load(t + at) ^ first) & zeroBytes(load(t + at + m - 1) ^ end);
    }
};

#if defined(__SSE2__)
// Sixteen places in one SSE2 register: one bit per place.
struct SixteenPlaces {
    static constexpr std::size_t width = 16, bitsPerPlace = 1;
    __m128i first, end;
    SixteenPlaces(char a, char z) : first(_mm_set1_epi8(a)), end(_mm_set1_epi8(z)) {}
    std::uint64_t agree(const char* t, std::size_t at, std::size_t m) const {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + at));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + at + m - 1));
        return std::uint64_t(unsigned(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(x, first), _mm_cmpeq_epi8(y, end)))));
    }
};
#endif

// A word to find, `Places::width` places at a time: only the places where
// the first and last letters agree have their middle compared, in order, so
// the first place found is the first place of a match. The last places are
// tried from the end of the text back, skipping those tried already, so no
// byte past the text is read. A text too short for one try goes bytewise.
template <class Places>
class WordFinderBy {
public:
    explicit WordFinderBy(std::string_view word)
        : word_(word),
          places_(word.empty() ? ' ' : word.front(), word.empty() ? ' ' : word.back()) {}

    // The 1-based place where the word first occurs in `text`, 0 when it
    // does not occur or is empty.
    int position(std::string_view text) const {
        const std::size_t m = word_.size();
        if (m == 0 || m > text.size()) return 0;
        const char* t = text.data();
        const char* w = word_.data();
        const std::size_t last = text.size() - m;  // the last place the word fits
        constexpr std::size_t W = Places::width;
        if (last + 1 < W) {
            for (std::size_t i = 0; i <= last; ++i)
                if (t[i] == w[0] && std::memcmp(t + i + 1, w + 1, m - 1) == 0) return int(i) + 1;
            return 0;
        }
        auto firstMatch = [&](std::size_t at, std::uint64_t hits) -> int {
            for (; hits; hits &= hits - 1) {
                const std::size_t p =
                    at + std::size_t(std::countr_zero(hits)) / Places::bitsPerPlace;
                if (m <= 2 || std::memcmp(t + p + 1, w + 1, m - 2) == 0) return int(p) + 1;
            }
            return 0;
        };
        std::size_t i = 0;
        for (; i + W - 1 <= last; i += W)
            if (const int p = firstMatch(i, places_.agree(t, i, m))) return p;
        if (i > last) return 0;
        const std::size_t from = last - (W - 1);  // i - from places tried already, 1 to W - 1
        return firstMatch(from, places_.agree(t, from, m) &
                                    (~std::uint64_t(0) << (Places::bitsPerPlace * (i - from))));
    }

private:
    std::string_view word_;
    Places places_;
};

// Bytewise, for machines of neither kind.
class PlainWordFinder {
public:
    explicit PlainWordFinder(std::string_view word) : word_(word) {}
    int position(std::string_view text) const {
        const std::size_t at = word_.empty() ? std::string_view::npos : text.find(word_);
        return at == std::string_view::npos ? 0 : int(at) + 1;
    }

private:
    std::string_view word_;
};

}  // namespace detail

// A word to find in many texts (a scan's lines): `position(text)` is
// wordPosition(text, word). Pre: the word's bytes outlive the finder.
#if defined(__SSE2__)
using WordFinder = detail::WordFinderBy<detail::SixteenPlaces>;
#else
using WordFinder =
    std::conditional_t<std::endian::native == std::endian::little,
                       detail::WordFinderBy<detail::EightPlaces>, detail::PlainWordFinder>;
#endif

// The 1-based place where `word` first occurs in `text`, 0 when it does not
// occur or is empty. Bytewise, nothing folded.
inline int wordPosition(std::string_view text, std::string_view word) {
    return WordFinder(word).position(text);
}

}  // namespace divan
