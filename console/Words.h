// The words of a row of display codes: where one word ends and the next
// begins, also where no blank is stored between them (a word that ends in a
// final shape is followed directly by the next word's letters). The poem
// page's typesetting and the front ends that draw type over the cells read
// the words from here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace divan {

// A cell that shows nothing between words: the blank, code 0 and the
// no-break space.
bool isBlankCode(std::uint8_t code);

// A letter of the code page in any shape, the lam-alef ligature included;
// not tails, kashida or punctuation.
bool isLetterShape(std::uint8_t code);

// A shape that only stands at a word's end: the final and isolated shapes
// and the tails 144 and 160 (which stand left of their letter).
bool isWordEndShape(std::uint8_t code);

// True when a word boundary with no blank stored lies between cells i - 1
// and i (screen order): cell i begins a word's end (a tail, or a final shape
// without its own tail on its left) and cell i - 1 is a letter, a digit, the
// kashida or the guillemet that opens a quotation (»): the next word's first
// letter in reading order. Pre: 0 < i < count.
bool hiddenBoundaryBefore(const std::uint8_t* codes, std::size_t count, std::size_t i);

// A run of cells first..last (screen order, inclusive) between boundaries.
struct WordSpan {
    std::size_t first;
    std::size_t last;
    bool operator==(const WordSpan&) const = default;
};

// The words of a row, left to right: runs of cells that are not blank,
// parted also at the hidden boundaries. Tails and kashidas belong to their
// word; so does punctuation that stands against it.
std::vector<WordSpan> rowWords(const std::uint8_t* codes, std::size_t count);
std::vector<WordSpan> rowWords(std::string_view codes);

// A line taken apart into its words and the blanks between them.
struct SpacedWords {
    std::string text;             // the line without its leading blanks
    std::vector<WordSpan> words;  // in `text`, left to right
    std::vector<int> gaps;        // blanks after words[k], k < words.size() - 1
    std::size_t width() const;    // the cells of the words and the gaps
};

// The words of `line` with one blank at every boundary (a run of blanks is
// one); when `room` cells cannot hold every blank, the boundaries the line
// stored a blank at keep it and the others get theirs while they fit: first
// those after a word that does not end in a tail (where a terminal shows no
// gap), then the rest, each in reading order (from the right).
SpacedWords spacedWords(std::string_view line, std::size_t room);

// spacedWords as a text: `line` without its leading blanks, a run of blanks
// one blank, and a blank at every word boundary that `room` leaves space for.
std::string spaceWords(std::string_view line, std::size_t room = std::string::npos);

}  // namespace divan
