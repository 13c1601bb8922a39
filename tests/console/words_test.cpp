#include "console/Words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/Encoder.h"

namespace divan {
namespace {

// The words of an encoded line in reading order, each decoded on its own.
std::vector<std::string> wordsOf(const std::string& logical) {
    const Text cells = encodeText(logical);
    std::vector<std::string> words;
    for (const WordSpan& w : rowWords(cells))
        words.insert(words.begin(), decodeText(cells.substr(w.first, w.last - w.first + 1)));
    return words;
}

TEST(RowWords, PartsWordsAlsoWhereNoBlankIsStored) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"که عشق آسان نمود", {"که", "عشق", "آسان", "نمود"}},      // final shapes only
        {"ملک رنگ بست", {"ملک", "رنگ", "بست"}},                   // tails stay with their letter
        {"دل را برد", {"دل", "را", "برد"}},                       // a stored blank after alef
        {"حافظ و ساقی", {"حافظ", "و", "ساقی"}},                   // tah keeps its joining code
        {"چنین که «حافظ» گفت", {"چنین", "که", "«حافظ»", "گفت"}},  // quotation marks stay
        {"است؟ آری،", {"است؟", "آری،"}},                          // and so does punctuation
        {"سبب", {"سبب"}},
    };
    for (const Case& k : cases) EXPECT_EQ(wordsOf(k.line), k.words) << k.line;
}

TEST(RowWords, BlanksAndEdges) {
    EXPECT_TRUE(rowWords(Text("    ")).empty());
    const Text row = "  " + encodeText("دل ما") + "   ";
    const auto words = rowWords(row);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words.front().first, 2u);
    EXPECT_EQ(words.back().last, row.size() - 4);
    // A letter's own tail is no boundary; the cell right of the tail's letter is.
    const Text rang = encodeText("رنگ");
    for (std::size_t i = 1; i < rang.size(); ++i)
        EXPECT_FALSE(hiddenBoundaryBefore(reinterpret_cast<const std::uint8_t*>(rang.data()),
                                          rang.size(), i));
}

}  // namespace
}  // namespace divan
