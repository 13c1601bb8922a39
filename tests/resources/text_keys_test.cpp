// The generated key constants and tables: every key names its own texts,
// the names are found again, and an unknown name or a list read as one text
// is refused.
#include <gtest/gtest.h>

#include <stdexcept>

#include "resources/Resources.h"

namespace divan {
namespace {

TEST(TextKeys, EveryKeyNamesItsTexts) {
    ASSERT_GT(kTextKeyCount, 100);
    for (int i = 0; i < kTextKeyCount; ++i) {
        const TextKey key{std::uint16_t(i)};
        const std::string_view name = textKeyName(key);
        SCOPED_TRACE(std::string(name));
        const LetterTexts byKey = letterTexts(key);
        const LetterTexts byName = letterTexts(name);
        ASSERT_FALSE(byKey.empty());
        EXPECT_EQ(byKey.data(), byName.data());
        EXPECT_EQ(byKey.size(), byName.size());
        if (i > 0) {
            EXPECT_LT(textKeyName(TextKey{std::uint16_t(i - 1)}), name) << "names in order";
        }
    }
}

TEST(TextKeys, ConstantsAndNamesAgree) {
    EXPECT_EQ(textKeyName(texts::mainMenu::name), "mainMenu.name");
    EXPECT_EQ(letterTexts(texts::mainMenu::items).size(), 7u);
    EXPECT_EQ(textKeyName(texts::showInfoPages::page4::row24), "showInfoPages.page4.row24");
    EXPECT_EQ(letterText(texts::startup::notice), letterText("startup.notice"));
}

TEST(TextKeys, UnknownNamesAndListsAreRefused) {
    EXPECT_THROW(letterText("mainMenu.nmae"), std::out_of_range);
    EXPECT_THROW(letterTexts("mainMenu"), std::out_of_range);
    EXPECT_THROW(letterText(texts::mainMenu::items), std::out_of_range);
    EXPECT_THROW(letterTexts(TextKey{std::uint16_t(kTextKeyCount)}), std::out_of_range);
}

// A letter text reads as a Text where one is wanted.
TEST(TextKeys, LetterTextsJoinLikeTexts) {
    const LetterText notice = letterText(texts::startup::notice);
    const Text whole(notice);
    EXPECT_EQ(Text("<") + notice + ">", "<" + whole + ">");
    EXPECT_EQ(notice + ' ', whole + ' ');
    EXPECT_TRUE(notice == whole);
    const std::vector<Text> items = letterTexts(texts::mainMenu::items);
    EXPECT_EQ(items.size(), 7u);
}

}  // namespace
}  // namespace divan
