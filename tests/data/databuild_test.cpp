// The data builder on small sources: a valid source gives files that pass
// the checks; each broken rule is reported with the source line and rule.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>
#include <sstream>

#include "resources/Encoder.h"
#include "tests/support/Command.h"
#include "tests/support/DataImages.h"

namespace divan {
namespace {

const std::string kTool = DIVAN_BINARY_DIR "/tools/databuild/divan_databuild";

// Poem k of every form has two ASCII lines; ghazals take the meters in order.
// Line numbers: 1 "@form 1", then 5 lines per ghazal ("@poem", "@meter",
// two lines, a blank), so ghazal k starts on line 5k - 3; form 2 starts on
// line 2477, form 3 on 2503, form 4 on 2512 and form 5 on 2649.
std::string validSource() {
    std::ostringstream s;
    int m = 1, inMeter = 0;
    for (int form = 1; form <= 5; ++form) {
        s << "@form " << form << "\n";
        for (int k = 1; k <= kFormPoemCount[form]; ++k) {
            s << "@poem " << k << "\n";
            if (form == 1) {
                if (inMeter == kGhazalCount[m]) ++m, inMeter = 0;
                ++inMeter;
                s << "@meter " << m << "\n";
            }
            if (form == 2) s << "@title title " << k << "\n";
            s << "line one of " << form << "." << k << "\nline two\n\n";
        }
    }
    return s.str();
}

struct ToolRun {
    int status;
    std::string output;
};

// `about`: the table-file text, none when empty.
ToolRun build(const std::string& source, const std::filesystem::path& dir,
              const std::string& about = "") {
    std::ofstream(dir / "source.txt", std::ios::binary) << source;
    std::string command =
        kTool + " " + (dir / "source.txt").string() + " " + (dir / "out").string();
    if (!about.empty()) {
        std::ofstream(dir / "about.txt", std::ios::binary) << about;
        command += " " + (dir / "about.txt").string();
    }
    command += " 2>&1";
    testing::CommandRun run = testing::runCommand(command);
    return {run.status, std::move(run.output)};
}

std::string replaced(std::string s, const std::string& from, const std::string& to) {
    std::size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

TEST(DataBuildTest, ValidSourceGivesCheckedFiles) {
    auto dir = testing::scratchDirectory("build-valid");
    ToolRun run = build(validSource(), dir);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NO_THROW(checkDataFiles(dir / "out"));
    DataFiles files(dir / "out");
    PoemIndexRecord r = files.readPoemIndex(1);
    EXPECT_EQ(r.lineWidth, 14);  // "line one of 1.1" is 15 bytes
    EXPECT_EQ(files.readLineRecord(2), testing::lineRecord("line two"));
    EXPECT_EQ(files.readPoemIndex(496).meterNo, 0);
    EXPECT_EQ(files.meterMembers().substr(0, 5), "A0010");
    EXPECT_EQ(std::filesystem::file_size(dir / "out" / kMeterFile), 1535u);
    EXPECT_EQ(std::filesystem::file_size(dir / "out" / kTableFile), 139u * 76);
}

// The table-file text is shown as stored: every word stands apart from the
// next, also after a letter whose final shape swallows a typed blank.
TEST(DataBuildTest, TableFileTextKeepsAGapBetweenWords) {
    auto dir = testing::scratchDirectory("build-about");
    const std::vector<std::string> words{"صفحه‌ی", "سوم", "دلا", "خطاب", "است."};
    std::string paragraph;
    Text expected;
    for (const std::string& w : words) {
        paragraph += (paragraph.empty() ? "" : " ") + w;
        expected = encodeText(w) + (expected.empty() ? "" : " ") + expected;
    }
    ToolRun run = build(validSource(), dir, paragraph + "\n");
    ASSERT_EQ(run.status, 0) << run.output;
    DataFiles files(dir / "out");
    EXPECT_EQ(files.readTableLine(88), Text(kTableRecordLength - expected.size(), ' ') + expected);
}

TEST(DataBuildTest, EachBrokenRuleNamesLineAndRule) {
    auto dir = testing::scratchDirectory("build-broken");
    const std::string ok = validSource();
    const std::string line37(37, 'w');
    struct Case {
        const char* name;
        std::function<std::string()> source;
        const char* message;  // after "divan_databuild: <path>:"
    };
    const Case cases[] = {
        {"line too wide", [&] { return replaced(ok, "line one of 1.2\n", line37 + "w\n"); },
         "9: the line encodes to 38 bytes, more than 37 (W at most 36) (rule: line width)"},
        {"37 bytes fit", [&] { return replaced(ok, "line one of 1.2\n", line37 + "\n"); }, ""},
        {"odd line count", [&] { return replaced(ok, "line two\n\n@poem 2", "\n@poem 2"); },
         "4: the poem has an odd number of lines (1) (rule: whole couplets)"},
        {"empty poem", [&] { return replaced(ok, "line one of 1.1\nline two\n", ""); },
         "2: the poem has no lines (rule: whole couplets)"},
        {"ghazal of 40 lines",
         [&] {
             std::string lines;
             for (int i = 0; i < 19; ++i) lines += "a\nb\n";
             return replaced(ok, "line one of 1.3\n", lines + "line one of 1.3\n");
         },
         "53: a poem of form 1 has more than 39 lines (rule: single-page length)"},
        {"form 2 may be long",
         [&] {
             std::string lines;
             for (int i = 0; i < 30; ++i) lines += "a\nb\n";
             return replaced(ok, "line one of 2.1\n", lines + "line one of 2.1\n");
         },
         ""},
        {"meter missing", [&] { return replaced(ok, "@poem 1\n@meter 1\n", "@poem 1\n"); },
         "2: the ghazal has no @meter (rule: ghazal meter)"},
        {"meter out of range", [&] { return replaced(ok, "@meter 1\n", "@meter 38\n"); },
         "3: meter 38 lies outside 1 to 37 (rule: ghazal meter)"},
        {"meter counts", [&] { return replaced(ok, "@poem 5\n@meter 2\n", "@poem 5\n@meter 1\n"); },
         "22: meter 1 has 5 ghazals, ghazalCount is 4 (rule: meter counts)"},
        {"meter outside a ghazal", [&] { return replaced(ok, "@title title 1\n", "@meter 3\n"); },
         "2479: @meter outside a ghazal (rule: ghazal meter)"},
        {"title missing", [&] { return replaced(ok, "@title title 3\n", ""); },
         "2488: the poem has no @title (rule: form-two title)"},
        {"title outside form 2", [&] { return replaced(ok, "line one of 3.1", "@title x"); },
         "2505: @title outside a poem of form 2 (rule: form-two title)"},
        {"poem skipped", [&] { return replaced(ok, "@poem 7\n", "@poem 8\n"); },
         "32: @poem 8 where poem 7 of form 1 is due (rule: poems in order)"},
        {"form skipped", [&] { return replaced(ok, "@form 3\n", "@form 4\n"); },
         "2503: @form 4 where form 3 is due (rule: forms in order)"},
        {"a poem too few",
         [&] { return replaced(ok, "@poem 5\n@title title 5\nline one of 2.5\nline two\n\n", ""); },
         "2498: form 2 has 4 poems, 5 wanted (rule: poem count)"},
        {"a poem too many", [&] { return ok + "@poem 43\na\nb\n"; },
         "2818: form 5 has more than 42 poems (rule: poem count)"},
        {"source ends early", [&] { return ok.substr(0, ok.find("@form 5")); },
         "2649: the source ends before form 5 (rule: forms in order)"},
        {"unknown directive", [&] { return replaced(ok, "@poem 3\n", "@pome 3\n"); },
         "12: unknown directive @pome (rule: directives)"},
        {"line before any poem", [&] { return "stray\n" + ok; },
         "1: a line outside a poem (rule: lines in poems)"},
    };
    for (const Case& c : cases) {
        ToolRun run = build(c.source(), dir);
        std::string expected = *c.message ? "divan_databuild: " + (dir / "source.txt").string() +
                                                ":" + c.message + "\n"
                                          : "";
        EXPECT_EQ(run.output, expected) << c.name;
        EXPECT_EQ(run.status != 0, *c.message != 0) << c.name;
    }
}

}  // namespace
}  // namespace divan
