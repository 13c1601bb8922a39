#include "console/Script.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "console/Dump.h"

namespace divan {
namespace {

TEST(Script, TokensGiveKeyTexts) {
    auto items = parseScript("Up Down\n\"aB \\\"\" idle:3 F1 F12 Space Esc # a comment\nEnter");
    std::vector<Text> keys;
    for (auto& i : items) keys.push_back(i.idle ? "idle" + std::to_string(i.idle) : i.key);
    EXPECT_EQ(keys, (std::vector<Text>{keys::up, keys::down, "a", "B", " ", "\"", "idle3",
                                       keys::function(1), keys::function(12), " ", keys::esc,
                                       keys::enter}));
    EXPECT_EQ(keys::function(12), (Text{'\0', char(134)}));
}

TEST(Script, StringsTypeUnicodeCharactersAsOneKeyEach) {
    auto items = parseScript("\"سa ۱\u200C\\\\😀\" Ctrl-C");
    std::vector<Text> keys;
    for (auto& i : items) keys.push_back(i.key);
    EXPECT_EQ(keys, (std::vector<Text>{"س", "a", " ", "۱", "\u200C", "\\", "😀", keys::ctrlC}));
}

TEST(Script, BadTokensNameLineAndToken) {
    struct Case {
        std::string script;
        const char* message;
    };
    for (Case k :
         {Case{"Up\nDwn", "line 2, token Dwn"},
          {"Up \"abc", "line 1, token \"abc"},
          {"idle:x", "idle needs a count of 1 to 9 digits"},
          {"idle:1234567890", "token idle:1234567890: idle needs a count of 1 to 9 digits"},
          // The token whole but for its controls, and at most 40 bytes of it.
          {"\"a\xD8\"", "line 1, token \"a\\xD8: malformed UTF-8"},
          {std::string("Up\0Down", 7), "line 1, token Up\\x00Down: unknown key name"},
          {"Up\x1b]0;x\a", "token Up\\x1B]0;x\\x07: unknown"},
          {std::string(100, 'x'), "token xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...: unknown"},
          {"\"\xC0\xAF\"", "malformed UTF-8"},
          {"\"a\tb\"", "a control character"},
          // A string ends with its line: the keyboard has no line feed.
          {"Up\n\"ab\nEnter \"", "line 2, token \"ab: unclosed"}}) {
        try {
            parseScript(k.script);
            ADD_FAILURE() << k.script;
        } catch (const ScriptError& e) {
            EXPECT_NE(std::string(e.what()).find(k.message), std::string::npos) << e.what();
        }
    }
}

TEST(Script, FrontEndHandsKeysToPollsAndEndsWhenUsedUp) {
    ScriptFrontEnd fe(parseScript("idle:2 Enter"));
    Console c(&fe);
    EXPECT_EQ(c.pollKey(), "");
    EXPECT_EQ(c.pollKey(), "");
    EXPECT_EQ(c.pollKey(), keys::enter);
    EXPECT_THROW(c.pollKey(), ScriptEnd);
}

TEST(Dump, JsonHoldsCellsCursorAndTones) {
    Console c;
    c.setColours(14, 2);
    c.moveCursor(2, 3);
    c.writeText(std::string{'A', char(219), char(242)});
    c.tone(440, 2);
    auto doc = nlohmann::json::parse(dumpJson(c, 0, false));
    EXPECT_EQ(doc["codes"][1][2], 'A');
    EXPECT_EQ(doc["codes"][1][3], 219);
    EXPECT_EQ(doc["fg"][1][2], 14);
    EXPECT_EQ(doc["bg"][1][2], 2);
    EXPECT_EQ(doc["text"][1].get<std::string>().substr(0, 2 + 1 + 3 + 3), "  A\u2588\uFEE1");
    EXPECT_EQ(doc["cursor"]["row"], 2);
    EXPECT_EQ(doc["cursor"]["col"], 6);
    EXPECT_EQ(doc["font"]["letter"], nullptr);
    EXPECT_EQ(doc["tones"][0][0], 440);
    EXPECT_EQ(doc["ended"], false);
    EXPECT_EQ(doc["text"].size(), 25u);

    // A write that fills row 2 leaves the cursor where the front ends show it.
    c.moveCursor(2, 71);
    c.writeText("0123456789");
    EXPECT_EQ(nlohmann::json::parse(dumpJson(c, 0, false))["cursor"]["col"], 80);
}

}  // namespace
}  // namespace divan
