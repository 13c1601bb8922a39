// The hit tables: the PC's limit of 3000 kept where it holds, and a table of
// a described collection that keeps every hit without growing in between.
#include <gtest/gtest.h>

#include <limits>

#include "screen/System.h"

namespace divan {
namespace {

TEST(HitTable, KeepsItsFirstHitsUpToThePcLimit) {
    HitTable t{kLineHitLimit, {}, {}, 0};
    t.clear();
    EXPECT_EQ(t.poem.size(), 3001u);
    for (int i = 1; i <= 3000; ++i) EXPECT_TRUE(t.add(i, 2 * i));
    EXPECT_FALSE(t.add(9, 9));
    EXPECT_EQ(t.count, 3000);
    EXPECT_EQ(t.poem.size(), 3001u);
    EXPECT_EQ(t.line[3000], 6000);
}

TEST(HitTable, KeepsEveryHitOfADescribedCollection) {
    HitTable t{std::numeric_limits<int>::max() - 1, {}, {}, 0};
    // Clearing again and again (one search after another) costs no memory.
    for (int search = 0; search < 64; ++search) t.clear();
    EXPECT_EQ(t.poem.size(), 3001u);
    for (int i = 1; i <= 20000; ++i) ASSERT_TRUE(t.add(i, i + 1));
    EXPECT_EQ(t.count, 20000);
    EXPECT_EQ(t.poem[20000], 20000);
    EXPECT_EQ(t.line[20000], 20001);
    EXPECT_EQ(t.poem[1], 1);
    EXPECT_LE(t.poem.size(), 2u * 20001);
    t.clear();
    EXPECT_EQ(t.count, 0);
}

}  // namespace
}  // namespace divan
