// Described collections: the builder on sources with free counts, meters of
// their own and long lines; the description file it writes; the start-up
// checks of the description file and of the files against it.
#include <gtest/gtest.h>

#include <functional>

#include "data/CollectionChecks.h"
#include "data/Description.h"
#include "resources/Encoder.h"
#include "tests/support/Command.h"
#include "tests/support/DataImages.h"

namespace divan {
namespace {

// DIVAN_BINARY_DIR and DIVAN_SOURCE_DIR must expand to string literals, since each path is formed
// by placing two literals side by side.
const std::string kTool = DIVAN_BINARY_DIR "/tools/databuild/divan_databuild";
const std::filesystem::path kFixtures = DIVAN_SOURCE_DIR "/tests/data/collections";

// Returns an empty string for exit status 0, whatever the tool printed. Otherwise it returns the
// output, with standard error folded in by 2>&1, so that a test can compare the message. A failure
// without output becomes "failed", because an empty string would read as success.
std::string runTool(const std::filesystem::path& source, const std::filesystem::path& out) {
    std::string command = kTool + " " + source.string() + " " + out.string() + " 2>&1";
    const testing::CommandRun run = testing::runCommand(command);
    return run.status == 0 ? "" : run.output.empty() ? "failed" : run.output;
}

// Writes the source into `dir` and builds it into `dir`/out. The stream is a temporary that dies
// at the end of its statement, so the file is flushed and closed before the tool opens it. A
// second call overwrites source.txt, which lets the loop over broken sources reuse one directory.
std::string buildSource(const std::string& source, const std::filesystem::path& dir) {
    std::ofstream(dir / "source.txt", std::ios::binary) << source;
    return runTool(dir / "source.txt", dir / "out");
}

// `s` with the first `from` replaced by `to`; the case fails when it is missing.
std::string replaced(std::string s, const std::string& from, const std::string& to) {
    // Because the first match is the one changed, callers add neighbouring text to pick a later
    // one: "@poem 1" alone would hit the first ghazal, while "@poem 1" followed by "q1" hits the
    // quatrain. The check is an EXPECT because gtest's ASSERT macros need a function that returns
    // void.
    std::size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

// A file that cannot be opened gives an empty string, the same as an empty file, so a missing file
// shows up as a failed comparison and not as an exception.
std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Two ghazals in two meters of their own, no form 2 to 4, one quatrain.
const std::string kSmall =
    "@collection a small divan\n@poet someone\n"
    "@about first paragraph\n"
    "@metre 1 feet one | name one\n@metre 2 feet two | name two\n"
    "@form 1\n"
    "@poem 1\n@meter 2\n@title first title\nline one\nline two\n"
    "@poem 2\n@meter 2\nanother line\nand its pair\n"
    "@form 5\n@poem 1\nq1\nq2\nq3\nq4\n";

TEST(DescribedBuild, SmallSourceGivesItsDescription) {
    auto dir = testing::scratchDirectory("described-small");
    // ASSERT rather than EXPECT: what follows reads the built files and would mean nothing after a
    // failed build.
    ASSERT_EQ(buildSource(kSmall, dir), "");
    Description d = checkCollection(dir / "out", fillTables());
    EXPECT_TRUE(d.described);
    EXPECT_EQ(d.title, encodeText("a small divan"));
    EXPECT_EQ(d.poet, encodeText("someone"));
    EXPECT_FALSE(d.sample);
    EXPECT_EQ(d.poemTotal, 3);
    // Indexed by form, with element 0 as filler. Form 1 holds poems 1 and 2. The empty forms 2 to
    // 4 still get a first poem, the number at which the next poem will stand, here 3, and form 5
    // then begins at that same 3.
    const int first[6] = {0, 1, 3, 3, 3, 3}, count[6] = {0, 2, 0, 0, 0, 1};
    for (int t = 1; t <= 5; ++t) {
        EXPECT_EQ(d.forms[t].firstPoem, first[t]) << t;
        EXPECT_EQ(d.forms[t].poemCount, count[t]) << t;
        EXPECT_EQ(d.forms[t].name, fillTables().poemTypes[t].typeName) << t;
    }
    ASSERT_EQ(d.meterCount(), 2);
    // A meter that is declared but used by no ghazal keeps its row with a count of 0; it is not
    // dropped from the numbering.
    EXPECT_EQ(d.meters[1].ghazalCount, 0);
    EXPECT_EQ(d.meters[2].ghazalCount, 2);
    EXPECT_EQ(d.meters[2].meterFeet, encodeText("feet two"));
    EXPECT_EQ(d.meters[2].meterName, encodeText("name two"));
    // Entry 0 is filler, as the meters are numbered from 1.
    EXPECT_EQ(d.meterOrder, (std::vector<int>{0, 2, 1}));  // by count, largest first
    EXPECT_EQ(d.titleOf(1), encodeText("first title"));
    EXPECT_EQ(d.titleOf(2), Text());
    ASSERT_EQ(d.about.size(), 1u);
    // The paragraph has 15 bytes and is set flush right in a line of 75, hence 60 blanks before
    // it.
    EXPECT_EQ(d.about[0], Text(75 - 15, ' ') + encodeText("first paragraph"));
    EXPECT_EQ(d.screen[0], d.title);
    EXPECT_EQ(d.tableRecords[2], 2 + 11);  // one row per meter and 11
    // GHCODE.DAT records of 15 bytes with a 7-digit firstRecord; the meter
    // list has the two ghazals of meter 2.
    EXPECT_EQ(slurp(dir / "out" / kIndexFile).substr(0, 15), "      1  2  7 2");
    // Each meter's list stands between its own letter and the next one, and a ghazal takes three
    // digits. Nothing lies between A and B, so meter 1 is empty; 001 and 002 between B and C are
    // the ghazals of meter 2; C closes the last list.
    EXPECT_EQ(slurp(dir / "out" / kMeterFile), "AB001002C");
}

// A divan of quatrains only has no meters: none of the built-in table's
// thirty-seven empty rows.
TEST(DescribedBuild, ADivanWithoutGhazalsHasNoMeters) {
    auto dir = testing::scratchDirectory("described-no-ghazals");
    ASSERT_EQ(buildSource("@collection quatrains only\n@form 5\n@poem 1\nq1\nq2\nq3\nq4\n", dir),
              "");
    Description d = checkCollection(dir / "out", fillTables());
    EXPECT_EQ(d.ghazalCount(), 0);
    EXPECT_EQ(d.meterCount(), 0);
    // The same sum as for the small source, with no meter rows: 0 + 11.
    EXPECT_EQ(d.tableRecords[2], 11);  // the totals and the eight length rows only
    // With no meters, the opening letter is also the closing one.
    EXPECT_EQ(slurp(dir / "out" / kMeterFile), "A");
}

TEST(DescribedBuild, RecordsAreAsLongAsTheWidestLine) {
    auto dir = testing::scratchDirectory("described-wide");
    // Lines of 8 bytes still give records of 37, as the damaged descriptions below show, so the
    // test line has to be longer than 37 to move the length.
    std::string wide(44, 'w');
    ASSERT_EQ(buildSource(replaced(kSmall, "line one\n", wide + "\n"), dir), "");
    Description d = checkCollection(dir / "out", fillTables());
    EXPECT_EQ(d.verseRecord, 44);
    // The wide line replaces the first line of poem 1, so it is record 1, and at 44 bytes it fills
    // the record with no blanks to its left.
    EXPECT_EQ(slurp(dir / "out" / kVerseFile).substr(0, 44), wide);
    // Two ghazals of two lines and a quatrain of four make 8 records, each padded to the length of
    // the widest.
    EXPECT_EQ(std::filesystem::file_size(dir / "out" / kVerseFile), 8u * 44);
}

TEST(DescribedBuild, ClassicSourceWritesNoDescription) {
    auto dir = testing::scratchDirectory("described-classic");
    // An ofstream creates no directories, so out has to exist before the stale file can be written
    // into it.
    std::filesystem::create_directories(dir / "out");
    std::ofstream(dir / "out" / kDescriptionFile) << "stale";
    // A described build then a classic one into the same directory.
    ASSERT_EQ(runTool(kFixtures / "one-form.txt", dir / "out"), "");
    // Confirms that a description is present before the classic build. Without this, the later
    // check that it is gone could pass although nothing had been removed.
    EXPECT_TRUE(hasDescription(dir / "out"));
    std::ofstream(dir / "sample.txt") << slurp(DIVAN_BINARY_DIR "/generated/collection.txt");
    ASSERT_EQ(runTool(dir / "sample.txt", dir / "out"), "");
    EXPECT_FALSE(hasDescription(dir / "out"));
    EXPECT_FALSE(checkCollection(dir / "out", fillTables()).described);
}

TEST(DescribedBuild, FixturesBuild) {
    for (const char* name : {"one-form", "layouts"}) {
        auto dir = testing::scratchDirectory(std::string("fixture-") + name);
        ASSERT_EQ(runTool(kFixtures / (std::string(name) + ".txt"), dir / "out"), "") << name;
        EXPECT_TRUE(checkCollection(dir / "out", fillTables()).described) << name;
    }
}

// A masnavi with a centred couplet and a lone centred line (its second line
// empty), then a quatrain without any.
const std::string kCentred =
    "@collection centred lines\n@form 3\n@poem 1\n"
    "a1\na2\n@centred b1\n@centred b2\nc1\nc2\n@centred d1\n@centred\n"
    "@form 5\n@poem 1\nq1\nq2\nq3\nq4\n";

// The masnavi's eight lines make four couplets: a, b, c and d. The second (b1, b2) and the fourth
// (d1 and an empty line) are centred, which gives the entry "1 2 4": poem 1, couplets 2 and 4.
TEST(DescribedBuild, CentredCoupletsAreNamedInTheDescription) {
    auto dir = testing::scratchDirectory("described-centred");
    ASSERT_EQ(buildSource(kCentred, dir), "");
    const std::string description = slurp(dir / "out" / kDescriptionFile);
    // The search text runs from the preceding line break through "end", so it matches a whole line
    // that is also the last entry. A further entry for the quatrain after it would break the
    // match.
    EXPECT_NE(description.find("\ncentred 1 2 4\nend\n"), std::string::npos) << description;
    Description d = checkCollection(dir / "out", fillTables());
    EXPECT_EQ(d.centredOf(1), (std::vector<int>{2, 4}));
    EXPECT_TRUE(d.centredOf(2).empty());
    // Eight lines, the last one empty, then the quatrain.
    const std::string verse = slurp(dir / "out" / kVerseFile);
    // Eight masnavi lines and four quatrain lines. The empty second line of couplet 4 takes a full
    // record of its own, so the poem keeps an even number of lines.
    ASSERT_EQ(verse.size(), 12u * 37);
    EXPECT_EQ(verse.substr(7 * 37, 37), std::string(37, ' '));
    // Record 7, the lone centred line, is stored flush right like other lines: 35 blanks and 2
    // bytes. Being centred is recorded in the description and not by the padding.
    EXPECT_EQ(verse.substr(6 * 37, 37), std::string(35, ' ') + encodeText("d1"));
}

// Each case changes one thing in a source that builds and expects either a single message or a
// successful build. The cases that build mark the near side of a limit, such as 72 bytes against
// 73, or show a directive that is tolerated, such as @title on a quatrain.
TEST(DescribedBuild, EachBrokenRuleNamesLineAndRule) {
    auto dir = testing::scratchDirectory("described-broken");
    const std::string& ok = kSmall;
    struct Case {
        const char* name;
        std::string source;
        const char* message;  // after "<path>:"; empty: builds
    };
    // 499 couplets are 998 lines, the most a poem may have. The failing case adds two lines, not
    // one, so that the couplets stay whole and the length is the one rule broken.
    std::string lines998;
    for (int i = 0; i < 499; ++i) lines998 += "a\nb\n";
    const Case cases[] = {
        {"metre after a form", replaced(ok, "@form 5\n", "@form 5\n@metre 3 a | b\n"),
         "17: @metre after the first @form (rule: header first)"},
        {"metre out of order", replaced(ok, "@metre 2", "@metre 3"),
         "5: @metre 3 where meter 2 is due (rule: meter names)"},
        {"metre without a bar", replaced(ok, "feet two | name two", "feet two"),
         "5: @metre 2 needs FEET | NAME (rule: meter names)"},
        {"meter beyond the metres", replaced(ok, "@meter 2\n@title", "@meter 3\n@title"),
         "8: meter 3 lies outside 1 to 2 (rule: ghazal meter)"},
        {"meter on a quatrain is not used", replaced(ok, "@poem 1\nq1", "@poem 1\n@meter 9\nq1"),
         ""},
        {"ghazal without meter", replaced(ok, "@meter 2\nanother", "another"),
         "12: the ghazal has no @meter (rule: ghazal meter)"},
        {"second title", replaced(ok, "@title first title\n", "@title a\n@title b\n"),
         "10: a second @title for the poem (rule: titles)"},
        {"title on a quatrain", replaced(ok, "@poem 1\nq1", "@poem 1\n@title q\nq1"), ""},
        {"forms out of order", replaced(ok, "@form 5", "@form 1"),
         "16: @form 1 where a form after 1 (up to 5) is due (rule: forms in order)"},
        {"line of 72 bytes", replaced(ok, "q1\n", std::string(72, 'x') + "\n"), ""},
        {"line of 73 bytes", replaced(ok, "q1\n", std::string(73, 'x') + "\n"),
         "18: the line encodes to 73 bytes, more than 72 (rule: line width)"},
        {"poem of 998 lines", replaced(ok, "q1\nq2\nq3\nq4\n", lines998), ""},
        {"poem of 1000 lines", replaced(ok, "q1\nq2\nq3\nq4\n", lines998 + "c\nd\n"),
         "1016: the poem has more than 998 lines (rule: poem length)"},
        {"metre without collection", replaced(ok, "@collection a small divan\n", ""),
         "5: a described collection (one with @metre) needs @collection (rule: header first)"},
        {"poet in a classic source", "@poet someone\n@form 1\n@poem 1\n@meter 1\na\nb\n",
         "7: @poet, @sample and @about belong to a described collection (with @collection) "
         "(rule: header first)"},
        {"no poem", "@collection empty\n@form 1\n",
         "3: the collection has no poem (rule: poem count)"},
        {"empty form", replaced(ok, "@form 5\n", "@form 3\n@form 5\n"), ""},
        {"centred in a classic source", "@form 1\n@poem 1\n@meter 1\n@centred a\n@centred b\n",
         "4: @centred belongs to a described collection (with @collection) (rule: centred couplets)"},
        {"centred after a plain first line", replaced(kCentred, "@centred b1", "b1"),
         "7: a centred line after a first line that is not centred (rule: centred couplets)"},
        {"plain after a centred first line", replaced(kCentred, "@centred\n", "e1\n"),
         "11: a line that is not centred after a centred first line (a lone centred line is "
         "followed by an empty @centred) (rule: centred couplets)"},
        {"lone centred line at the end", replaced(kCentred, "@centred\n", ""),
         "10: the poem has an odd number of lines (7) (rule: whole couplets)"},
        {"empty centred first line", replaced(kCentred, "@centred b1", "@centred"),
         "6: the line encodes to nothing (rule: line width)"},
    };
    for (const Case& c : cases) {
        std::string got = buildSource(c.source, dir);
        // An empty message stands for a source that must build, matching the empty string from
        // runTool. Otherwise the tool's whole output is compared, so a second message or a missing
        // line end fails the case as well.
        std::string expected = *c.message ? "divan_databuild: " + (dir / "source.txt").string() +
                                                ":" + c.message + "\n"
                                          : "";
        EXPECT_EQ(got, expected) << c.name;
    }
}

// The description file damaged one fault at a time: the message names the
// file, the line and the fault.
TEST(DescribedChecks, DamagedDescriptionNamesLineAndFault) {
    auto dir = testing::scratchDirectory("described-damaged");
    ASSERT_EQ(buildSource(kSmall, dir), "");
    const std::string good = slurp(dir / "out" / kDescriptionFile);
    // The undamaged text has to parse first; otherwise a fault below could come from the builder
    // and not from the damage.
    EXPECT_NO_THROW(parseDescription(good));
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    const Case cases[] = {
        {"version", replaced(good, "DIVAN 1", "DIVAN 2"), "line 1: the format version is not 1"},
        {"key missing", replaced(good, "sample 0\n", ""),
         "line 4: \"sample\" is due, not \"verse 37\""},
        {"record length", replaced(good, "verse 37", "verse 30"),
         "line 5: the VERSE.DAT record length 30 lies outside 37 to 76"},
        {"record too wide for the frame", replaced(good, "verse 37", "verse 77"),
         "line 5: the VERSE.DAT record length 77 lies outside 37 to 76"},
        {"forms", replaced(good, "form 5 3 1", "form 5 3 2"),
         "line 12: the forms hold 4 poems, not 3"},
        {"form start", replaced(good, "form 2 3 0", "form 2 4 0"),
         "line 9: form 2 begins with poem 4, not 3"},
        {"layout", replaced(good, "form 1 1 2 single", "form 1 1 2 scroll"),
         "line 8: the layout is neither single nor paged"},
        {"meter counts", replaced(good, "meter 2 2", "meter 2 1"),
         "line 15: the meters count 1 ghazals, form 1 has 2"},
        {"order twice", replaced(good, "order 2 1", "order 2 2"),
         "line 20: the order names meter 2 twice"},
        {"control code", replaced(good, "poet someone", "poet some\tone"),
         "line 3: the poet holds the control code 9"},
        {"truncated", good.substr(0, good.size() - 1), "line 29: the last line is not ended"},
        {"no end", good.substr(0, good.size() - 4), "line 29: the file ends where \"end\" is due"},
        {"trailing", good + "x\n", "line 29: something follows \"end\""},
        {"centred couplets", replaced(good, "end\n", "centred 2 3 1\nend\n"),
         "line 29: the centred couplets of poem 2 are not ascending"},
        {"centred poems", replaced(good, "end\n", "centred 2 1\ncentred 1 1\nend\n"),
         "line 30: the centred couplets are not in ascending order of their poems"},
        {"centred poem beyond", replaced(good, "end\n", "centred 4 1\nend\n"),
         "line 29: the poem 4 lies outside 1 to 3"},
        {"centred without couplets", replaced(good, "end\n", "centred 2\nend\n"),
         "line 29: poem 2 names no centred couplet"},
    };
    for (const Case& c : cases) {
        try {
            parseDescription(c.bytes);
            // Reached when parsing succeeds, so damage that goes unnoticed fails the case instead
            // of passing silently.
            ADD_FAILURE() << c.name << ": no fault found";
        } catch (const DataError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("DIVAN.DAT, ") + c.message) << c.name;
        }
    }
}

// A described VERSE.DAT ends with the last record its index names: it is
// read no further, and bytes after that record are refused.
TEST(DescribedChecks, BytesAfterTheLastRecordAreRefused) {
    auto dir = testing::scratchDirectory("described-trailing");
    ASSERT_EQ(buildSource(kSmall, dir), "");
    EXPECT_NO_THROW(readDataImages(dir / "out"));
    // Appends one blank record of the right length. It is well formed, so the size alone gives it
    // away: the index accounts for 8 records of 37 bytes, 296 in all, and the file now has 333.
    std::ofstream(dir / "out" / kVerseFile, std::ios::app) << std::string(37, ' ');
    try {
        (void)readDataImages(dir / "out");
        ADD_FAILURE() << "no fault found";
    } catch (const DataError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "VERSE.DAT: longer than 296 bytes, more than a collection's file holds");
    }
}

// The four files against a good description: each damage is found.
TEST(DescribedChecks, FilesAgainstTheDescription) {
    auto dir = testing::scratchDirectory("described-files");
    ASSERT_EQ(buildSource(kSmall, dir), "");
    // Description and images come from the same build and agree, so each fault reported below
    // stems from the one change made to the copy.
    const Description d = parseDescription(slurp(dir / "out" / kDescriptionFile));
    const DataImages good = readDataImages(dir / "out");
    EXPECT_NO_THROW(checkDescribedImages(d, good));
    struct Case {
        const char* name;
        std::function<void(DataImages&)> damage;
        const char* message;
    };
    // The offsets follow the 15-byte index record: firstRecord at 0 (7 bytes), lineCount at 7 (3),
    // lineWidth at 10 (3), meterNo at 13 (2). Record 2 starts at 15, so its lineCount is at 22.
    // Cutting the index to 40 bytes leaves two whole records and 10 bytes over. A lineWidth may
    // reach one less than the record length, 36 for 37. Ghazal 3 in a meter list is refused
    // because poem 3 is the quatrain.
    const Case cases[] = {
        {"short index", [](DataImages& x) { x.index.resize(40); },
         "GHCODE.DAT: 2 whole records, 3 needed"},
        {"first record not a number", [](DataImages& x) { x.index.replace(3, 1, "x"); },
         "GHCODE.DAT, record 1: the field firstRecord holds no number"},
        {"line count blank", [](DataImages& x) { x.index.replace(22, 3, "   "); },
         "GHCODE.DAT, record 2: the field lineCount holds no number"},
        {"meter not a number", [](DataImages& x) { x.index.replace(13, 2, " -"); },
         "GHCODE.DAT, record 1: the field meterNo holds no number"},
        {"meter beyond", [](DataImages& x) { x.index.replace(13, 2, " 3"); },
         "GHCODE.DAT, record 1: meterNo 3 lies outside 1 to 2"},
        {"width beyond the record", [](DataImages& x) { x.index.replace(10, 3, " 37"); },
         "GHCODE.DAT, record 1: lineWidth 37 is above 36"},
        {"lines past the end", [](DataImages& x) { x.index.replace(7, 3, " 12"); },
         "GHCODE.DAT, record 1: the poem's lines 1 to 12 run past the end of VERSE.DAT (8 records)"},
        {"list entry", [](DataImages& x) { x.meters = "AB001003C"; },
         "AROOZ.DAT, record 1: the list of meter 2 names ghazal 3, not a ghazal"},
        {"list length", [](DataImages& x) { x.meters = "AB0010C"; },
         "AROOZ.DAT, record 1: the list of meter 2 has 4 digits, not a multiple of 3"},
        {"marker", [](DataImages& x) { x.meters = "AB001002"; },
         "AROOZ.DAT, record 1: byte 9: the end stands where the marker \"C\" or a digit should"},
        {"tables", [](DataImages& x) { x.tables.resize(76 * 50); },
         "MTD.DAT: 50 whole records, 104 needed"},
    };
    for (const Case& c : cases) {
        // Every case damages a fresh copy, so faults do not add up and `good` stays usable for the
        // check after the loop.
        DataImages x = good;
        c.damage(x);
        try {
            checkDescribedImages(d, x);
            ADD_FAILURE() << c.name << ": no fault found";
        } catch (const DataError& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.name;
        }
    }
    // A centred couplet beyond its poem's lines (the quatrain has two).
    Description beyond = d;
    // Couplet 1 exists and couplet 3 does not, so the message has to single out the 3. The
    // description is the part changed here, while the fault is reported against the index record
    // that holds the line count.
    beyond.centred[3] = {1, 3};
    try {
        checkDescribedImages(beyond, good);
        ADD_FAILURE() << "centred couplet beyond the poem: no fault found";
    } catch (const DataError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "GHCODE.DAT, record 3: couplet 3 is centred (DIVAN.DAT), the poem has 4 lines");
    }
}

}  // namespace
}  // namespace divan
