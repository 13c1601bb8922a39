// The fixture poet imported by the program and read by the reader, by script,
// on the screens that show its poems and meters: each case's page must hold
// the lines and names the divan gave it (as stored: the encoded bytes, without
// what the justification adds).
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "resources/Encoder.h"
#include "tests/support/Command.h"
#include "tests/tools/import/ImportFixture.h"
#include "tools/import/Import.h"

namespace divan::import {
namespace {

using namespace divan::import::testing;

// The justification widens a line with blanks and kashidas (131).
std::string unjustified(std::string s) {
    s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\x83'; }),
            s.end());
    return s;
}

class ImportedScreens : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch_ = new ScratchFolder;
        const std::string command = std::string(DIVAN_BINARY_DIR) + "/divan-import --quiet '" +
                                    fixturePoet().string() + "' '" +
                                    (*scratch_ / "divan").string() + "' >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
        ImportOptions o;
        o.poetDir = fixturePoet();
        divan_ = new Divan(readDivan(o));
    }
    static void TearDownTestSuite() {
        delete divan_;
        delete scratch_;
    }

    // The shown page's rows, each as its cell codes, after the keys.
    static std::vector<std::string> rowsAfter(const std::string& keys) {
        const fs::path script = *scratch_ / "keys.txt";
        writeText(script, keys + "\n");
        const std::string command = std::string(DIVAN_BINARY_DIR) + "/divan --data '" +
                                    (*scratch_ / "divan").string() + "' --script '" +
                                    script.string() + "' --dump json 2>&1";
        const divan::testing::CommandRun run = divan::testing::runCommand(command);
        const std::string& out = run.output;
        EXPECT_TRUE(run.succeeded()) << keys << "\n" << out.substr(0, 300);
        std::vector<std::string> rows;
        try {
            const nlohmann::json dump = nlohmann::json::parse(out);
            for (const auto& row : dump.at("codes")) {
                std::string bytes;
                for (int code : row) bytes += char(code);
                rows.push_back(bytes);
            }
        } catch (const std::exception& e) {
            ADD_FAILURE() << keys << ": no dump (" << e.what() << ")";
        }
        return rows;
    }

    static bool shows(const std::vector<std::string>& rows, const std::string& utf8) {
        const std::string wanted = unjustified(encodeText(utf8));
        for (const auto& row : rows)
            if (unjustified(row).find(wanted) != std::string::npos) return true;
        return false;
    }

    struct Case {
        const char* name;
        const char* keys;
        std::vector<std::string> texts;  // UTF-8, as the divan holds them
    };

    static void check(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            const auto rows = rowsAfter(c.keys);
            for (const auto& text : c.texts)
                EXPECT_TRUE(shows(rows, text)) << c.name << ": " << text;
        }
    }

    static const ImportedPoem& poem(int form, int n) { return divan_->forms[form][n - 1]; }

    static ScratchFolder* scratch_;
    static Divan* divan_;
};

ScratchFolder* ImportedScreens::scratch_ = nullptr;
Divan* ImportedScreens::divan_ = nullptr;

TEST_F(ImportedScreens, EveryFormsPoemsByNumber) {
    check({
        {"a ghazal", R"(Enter Enter Enter "1" Enter)", {poem(1, 1).lines[0], poem(1, 1).lines[7]}},
        {"the long ghazal, first page", R"(Enter Enter Enter "2" Enter)", {poem(1, 2).lines[0]}},
        {"the long ghazal, second page",
         R"(Enter Enter Enter "2" Enter Left)",
         {poem(1, 2).lines[41]}},
        {"the stacked ghazal with the wide line",
         R"(Enter Enter Enter "4" Enter)",
         {poem(1, 4).lines[0], poem(1, 4).lines[1], poem(1, 4).lines[3]}},
        {"the ghazal without metre", R"(Enter Enter Enter "3" Enter)", {poem(1, 3).lines[0]}},
        {"the qasida and its title",
         R"(Down Enter Enter Enter "1" Enter)",
         {poem(2, 1).title, poem(2, 1).lines[5]}},
        {"the masnavi from the root folder",
         R"(Down Down Enter Enter Enter "1" Enter)",
         {poem(3, 1).lines[0]}},
        {"the qit'a", R"(Down Down Down Enter Enter Enter "1" Enter)", {poem(4, 1).lines[3]}},
        {"the second ruba'i",
         R"(Down Down Down Down Enter Enter Enter "2" Enter)",
         {poem(5, 2).lines[0]}},
    });
}

TEST_F(ImportedScreens, MetersOfTheGhazals) {
    check({
        {"the meter screen of ghazal 1",
         R"(Enter Down Enter Enter "1" Enter)",
         {divan_->meters[1].name, divan_->meters[1].feet}},
        {"the meter browser, first meter",
         R"(Enter Down Enter Down Down Enter)",
         {divan_->meters[0].name, divan_->meters[0].feet}},
    });
}

TEST_F(ImportedScreens, ListsAndSearch) {
    check({
        {"the first-line list",
         "Enter Enter Down Enter",
         {poem(1, 1).lines[0], poem(1, 2).lines[0], poem(1, 3).lines[0]}},
        {"the ghazals of the first meter",
         "Enter Down Enter Down Down Enter Enter",
         {poem(1, 2).lines[0]}},
        {"a word search for «دل»",
         R"(Enter Enter Down Down Down Enter "ng" Enter Enter)",
         {poem(1, 1).lines[3]}},
    });
}

TEST_F(ImportedScreens, ThePagesAboutTheCollection) {
    check({
        {"the page about the collection",
         "Down Down Down Down Down Enter Down Enter",
         {"ناظم شاعری ساختگی است", "دیوان او چند غزل"}},
        {"page 1 of the meter tables: the ghazals' couplets",
         "Down Down Down Down Down Enter Down Down Enter",
         {"30"}},
    });
}

}  // namespace
// A title too long for the title screen's columns beside the main menu is
// cut at its end (the left) with the mark; its start stays in view.
TEST(ImportedTitleScreen, ALongTitleIsCutBesideTheMainMenu) {
    ScratchFolder scratch;
    const std::string title = "دیوان آزمایشی شاعری ساختگی که برای آزمودن برنامه پدید آمده است";
    const std::string import = std::string(DIVAN_BINARY_DIR) + "/divan-import --quiet --title '" +
                               title + "' '" + fixturePoet().string() + "' '" +
                               (scratch / "divan").string() + "' >/dev/null";
    ASSERT_EQ(std::system(import.c_str()), 0);
    const std::string read = std::string(DIVAN_BINARY_DIR) + "/divan --data '" +
                             (scratch / "divan").string() + "' --script /dev/null --dump json";
    const nlohmann::json dump = nlohmann::json::parse(divan::testing::runCommand(read).output);
    std::string row;
    for (int code : dump.at("codes").at(3)) row += char(code);  // row 4
    const Text encoded = encodeText(title);
    ASSERT_GT(encoded.size(), 42u);
    EXPECT_EQ(row.substr(1, 42), char(17) + encoded.substr(encoded.size() - 41))
        << "row 4: " << row;
}

}  // namespace divan::import
