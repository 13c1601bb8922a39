// The readers of the export's files: what they take from each, and the
// message for each kind of fault, naming the file and the field.
#include "tools/import/Export.h"

#include <gtest/gtest.h>

namespace divan::import {
namespace {

TEST(ExportPoem, VersesInVOrderAndTheMetre) {
    const Poem p =
        parsePoem(R"J({"Id": 4, "Title": "غزل", "Metre": {"Id": 2, "Rhythm": "فعلن (خفیف)"},
        "Verses": [{"VOrder": 2, "Position": "Left", "Text": "دوم"},
                   {"VOrder": 1, "Position": "Right", "Text": "یکم"}]})J",
                  "sh1.json");
    EXPECT_EQ(p.id, 4);
    EXPECT_EQ(p.title, "غزل");
    ASSERT_TRUE(p.rhythm);
    EXPECT_EQ(*p.rhythm, "فعلن (خفیف)");
    ASSERT_EQ(p.verses.size(), 2u);
    EXPECT_EQ(p.verses[0].text, "یکم");
    EXPECT_EQ(p.verses[1].position, "Left");
}

TEST(ExportPoem, AMissingOrNullMetreIsNoMetre) {
    for (const char* metre : {"", R"("Metre": null,)", R"("Metre": {"Id": 3, "Rhythm": null},)",
                              R"("Metre": {"Id": 3, "Rhythm": ""},)"}) {
        const std::string json = std::string("{") + metre + R"("Verses": []})";
        EXPECT_FALSE(parsePoem(json, "p.json").rhythm) << json;
    }
}

TEST(ExportCategory, ChildrenAndPoemsInOrder) {
    const Category c = parseCategory(R"({"Id": 9, "Title": "غزلیات", "FullUrl": "/poet/ghazal",
        "ChildCats": [{"Id": 10, "Title": "x", "FullUrl": "/poet/ghazal/x"}],
        "Poems": [{"Id": 1, "Title": "a", "FullUrl": "/poet/ghazal/sh1"},
                  {"Id": 2, "Title": "b", "FullUrl": "/poet/ghazal/sh2"}]})",
                                     "_cat.json");
    EXPECT_EQ(c.title, "غزلیات");
    ASSERT_EQ(c.childCats.size(), 1u);
    ASSERT_EQ(c.poems.size(), 2u);
    EXPECT_EQ(c.poems[1].fullUrl, "/poet/ghazal/sh2");
    EXPECT_TRUE(parseCategory(R"({"Poems": null})", "_cat.json").poems.empty());
}

TEST(ExportPoet, NameNicknameAndDescription) {
    const Poet p =
        parsePoet(R"({"Name": "نام", "Nickname": "لقب", "Description": null})", "poet.json");
    EXPECT_EQ(p.nickname, "لقب");
    EXPECT_EQ(p.description, "");
}

struct Fault {
    const char* file;
    const char* json;
    const char* message;  // the whole message
};

const Fault kFaults[] = {
    {"poem", R"({"Verses": [)", "p.json: not valid JSON ("},
    {"poem", R"([1, 2])", "p.json: an object expected at the top, not array"},
    {"poem", R"({"Title": "t"})", "p.json: field Verses: missing, a list of verses expected"},
    {"poem", R"({"Verses": {}})", "p.json: field Verses: a list expected, not object"},
    {"poem", R"({"Verses": [3]})", "p.json: field Verses[0]: an object expected, not number"},
    {"poem", R"({"Verses": [{"Position": "Right", "Text": "a"}]})",
     "p.json: field Verses[0].VOrder: missing, a whole number expected"},
    {"poem", R"({"Verses": [{"VOrder": 1, "Text": "a"}]})",
     "p.json: field Verses[0].Position: missing, a text expected"},
    {"poem", R"({"Verses": [{"VOrder": 1, "Position": "Right", "Text": 5}]})",
     "p.json: field Verses[0].Text: a text expected, not number"},
    {"poem", R"({"Verses": [{"VOrder": "1", "Position": "Right", "Text": "a"}]})",
     "p.json: field Verses[0].VOrder: a whole number expected, not string"},
    {"poem", R"({"Title": ["t"], "Verses": []})",
     "p.json: field Title: a text expected, not array"},
    {"poem", R"({"Metre": "هزج", "Verses": []})",
     "p.json: field Metre: an object or null expected, not string"},
    {"poem", R"({"Metre": {"Rhythm": 1}, "Verses": []})",
     "p.json: field Metre.Rhythm: a text expected, not number"},
    {"category", R"({"Poems": [{"Id": 1, "Title": "a"}]})",
     "p.json: field Poems[0].FullUrl: missing, a text expected"},
    {"category", R"({"ChildCats": "x"})", "p.json: field ChildCats: a list expected, not string"},
    {"poet", R"({"Description": "d"})", "p.json: field Nickname: missing, a name expected"},
    {"poet", "", "p.json: not valid JSON ("},
};

TEST(ExportFaults, NameTheFileTheFieldAndWhatWasExpected) {
    for (const Fault& f : kFaults) {
        const std::string kind = f.file;
        try {
            if (kind == "poem")
                (void)parsePoem(f.json, "p.json");
            else if (kind == "category")
                (void)parseCategory(f.json, "p.json");
            else
                (void)parsePoet(f.json, "p.json");
            ADD_FAILURE() << "no error for " << f.json;
        } catch (const ExportError& e) {
            const std::string what = e.what();
            EXPECT_EQ(what.substr(0, std::string(f.message).size()), f.message) << f.json;
        }
    }
}

TEST(ExportUrls, TheLastSegmentNamesTheFile) {
    EXPECT_EQ(lastSegment("/poet/ghazal/sh12", "f", "x"), "sh12");
    EXPECT_EQ(lastSegment("/poet/ghazal/", "f", "x"), "ghazal");
    for (const char* bad : {"", "/", "/poet/..", "/poet/.", "/poet/a\\b"})
        EXPECT_THROW(lastSegment(bad, "f", "x"), ExportError) << bad;
}

}  // namespace
}  // namespace divan::import
