// The manual pages in docs/man name exactly the options each program's
// --help lists, and the reader's page every key its --help names.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "tests/support/Command.h"

namespace {

std::string run(const std::string& command) { return divan::testing::runCommand(command).output; }

std::set<std::string> longOptions(const std::string& text) {
    std::set<std::string> found;
    const std::regex option("--[a-z][a-z0-9-]*");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
         it != std::sregex_iterator(); ++it)
        found.insert(it->str());
    return found;
}

std::string manualOptions(const std::string& path) {
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // roff writes a hyphen as \-
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '-') continue;
        plain += text[i];
    }
    return plain;
}

TEST(Manual, EachProgramsPageNamesTheOptionsOfItsHelp) {
    struct Program {
        const char* name;
        const char* binary;
    };
    for (const Program p : {Program{"divan", "/divan"}, Program{"divan-import", "/divan-import"}}) {
        const std::string binary = std::string(DIVAN_BINARY_DIR) + p.binary;
        if (!std::filesystem::exists(binary)) continue;  // a program this build does not make
        const std::set<std::string> help = longOptions(run(binary + " --help"));
        ASSERT_FALSE(help.empty()) << p.name;
        const std::set<std::string> manual = longOptions(
            manualOptions(std::string(DIVAN_SOURCE_DIR) + "/docs/man/" + p.name + ".1"));
        for (const std::string& o : help)
            EXPECT_TRUE(manual.count(o)) << p.name << ".1 lacks " << o;
        for (const std::string& o : manual)
            EXPECT_TRUE(help.count(o)) << p.name << " --help lacks " << o;
    }
}

// The key names in a text: arrows, function keys, chords.
std::set<std::string> keyNames(const std::string& text) {
    std::set<std::string> found;
    const std::regex key(
        "\\b(Up|Down|Left|Right|PgUp|PgDn|Home|End|Ins|Del|Enter|Esc|Tab|Backspace|Space|F[0-9]{1,2}|"
        "(Alt|Ctrl|Shift)[-+][A-Za-z]+)\\b");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), key);
         it != std::sregex_iterator(); ++it)
        found.insert(it->str());
    return found;
}

// The part of a text from `from` up to `to` (or its end).
std::string section(const std::string& text, const std::string& from, const std::string& to) {
    std::size_t begin = text.find(from);
    if (begin == std::string::npos) return {};
    std::size_t end = text.find(to, begin + from.size());
    return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

TEST(Manual, TheReadersPageNamesEveryKeyOfItsHelp) {
    const std::string help =
        section(run(std::string(DIVAN_BINARY_DIR) + "/divan --help"), "Keys:", "Exit codes:");
    const std::set<std::string> helpKeys = keyNames(help);
    // Enter, Esc, the arrows' Left and Right, the page keys, F5, F6, Alt+Enter, Ctrl-C
    ASSERT_GE(helpKeys.size(), 8u) << help;
    const std::string manual = manualOptions(std::string(DIVAN_SOURCE_DIR) + "/docs/man/divan.1");
    const std::set<std::string> manualKeys = keyNames(section(manual, ".SH KEYS", ".SH "));
    for (const std::string& k : helpKeys)
        EXPECT_TRUE(manualKeys.count(k)) << "divan.1's KEYS lacks " << k;
}

}  // namespace
