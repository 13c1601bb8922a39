// The fixture poet read into a divan: forms by their paths, couplets, meters,
// titles, the summary's figures and the source text for the builder; and
// each fault of a broken copy named by its file and place.
#include "tools/import/Import.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "resources/Encoder.h"
#include "tests/tools/import/ImportFixture.h"
#include "tools/import/Files.h"

namespace divan::import {
namespace {

using namespace divan::import::testing;

Divan readFixture(ImportOptions o = {}) {
    o.poetDir = fixturePoet();
    return readDivan(o);
}

TEST(ImportFixture, FormsCoupletsAndSources) {
    const Divan d = readFixture();
    const Summary& s = d.summary;
    // Ghazal 4's centred couplet counts; so does the qit'a's lone centred line.
    const int poems[] = {0, 4, 1, 1, 1, 2}, couplets[] = {0, 4 + 21 + 2 + 3, 3, 3, 4, 4};
    for (int form = 1; form <= kForms; ++form) {
        EXPECT_EQ(s.poems[form], poems[form]) << form;
        EXPECT_EQ(int(d.forms[form].size()), poems[form]) << form;
        EXPECT_EQ(s.couplets[form], couplets[form]) << form;
    }
    EXPECT_EQ(s.sources[1], std::vector<std::string>{"ghazal"});
    EXPECT_EQ(s.sources[3], std::vector<std::string>{"masnavi.json"});  // a poem in the root
    EXPECT_EQ(d.title, "دیوان ناظم");
    EXPECT_EQ(d.poet, "ناظم");
    ASSERT_EQ(d.about.size(), 2u);
    EXPECT_EQ(d.about[1].rfind("دیوان او چند", 0), 0u) << d.about[1];  // the kasra dropped
}

// A title that only numbers its poem ("غزل شمارهٔ ۱") says what the page's
// header says, and the number may be another one than the poem's here: it is
// dropped, and a numbered title keeps its name.
TEST(ImportFixture, PoemsInTheirCategorysOrderWithTitles) {
    const Divan d = readFixture();
    ASSERT_EQ(d.forms[1].size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(d.forms[1][i].title, "");
        EXPECT_EQ(fs::path(d.forms[1][i].file).filename(), "sh" + std::to_string(i + 1) + ".json");
    }
    EXPECT_EQ(d.forms[1][1].lines.size(), 42u);  // the long ghazal
    EXPECT_EQ(d.forms[2][0].title, "در ستایش بهار");
    EXPECT_EQ(d.forms[4][0].title, "در ستایش دانش");  // "شمارهٔ ۱ - در ستایش دانش"
    EXPECT_EQ(d.forms[5][0].title, "رباعی ۱");        // no "شماره": kept
}

// Every verse of a poem is kept: a pair of centred verses is a centred
// couplet, a lone centred verse a centred line with an empty second line;
// prose and notes are left out and named poem by poem.
TEST(ImportFixture, CentredVersesAreKeptAndTheRestNamed) {
    const Divan d = readFixture();
    const ImportedPoem& ghazal = d.forms[1][3];
    ASSERT_EQ(ghazal.lines.size(), 6u);
    EXPECT_EQ(ghazal.centred, (std::vector<bool>{false, false, true, true, false, false}));
    EXPECT_EQ(ghazal.lines[2], "بند میانی این غزل");
    EXPECT_EQ(ghazal.centredCouplets, 1);
    const ImportedPoem& qita = d.forms[4][0];
    ASSERT_EQ(qita.lines.size(), 8u);
    EXPECT_EQ(qita.centred,
              (std::vector<bool>{false, false, false, false, true, true, false, false}));
    EXPECT_EQ(qita.lines[4], "این سخن را به یاد خود بسپار");
    EXPECT_EQ(qita.lines[5], "");
    EXPECT_EQ(qita.verses[5], 5);
    EXPECT_EQ(qita.loneCentred, 1);
    EXPECT_EQ(d.forms[3][0].leftOut,
              (std::vector<std::string>{"verse 3 (Paragraph)", "verse 8 (Comment)"}));
    const std::string source = sourceText(d);
    EXPECT_NE(source.find("\n@centred بند میانی این غزل\n@centred که خواننده نمی\u200Cبیند\n"),
              std::string::npos);
    EXPECT_NE(source.find("\n@centred این سخن را به یاد خود بسپار\n@centred\n"), std::string::npos);
    const std::string report = reportText(d);
    for (const char* part :
         {"poems with centred verses (centred on the poem page): 2\n",
          "  form 1 (ghazals), poem 4, ", "ghazal/sh4.json: 1 centred couplet\n",
          "  form 4 (qit'as), poem 1, ", "ghete/sh1.json: 1 lone centred line\n",
          "verses left out of poems that were imported: 1\n",
          "masnavi.json: verse 3 (Paragraph), verse 8 (Comment)\n",
          "categories not imported (--form N=PATH takes them): 2\n  (the root folder) (1 poem)\n"})
        EXPECT_NE(report.find(part), std::string::npos) << part << "\n" << report;
}

TEST(ImportFixture, MetersByNameThenTheUnknownRow) {
    const Divan d = readFixture();
    ASSERT_EQ(d.meters.size(), 3u);
    EXPECT_EQ(d.meters[0].name, "رمل مسدس محذوف");  // reh before heh
    EXPECT_EQ(d.meters[0].feet, "فاعلاتن فاعلاتن فاعلن");
    EXPECT_EQ(d.meters[1].name, "هزج مثمن سالم");
    EXPECT_EQ(d.meters[1].ghazals, 2);
    EXPECT_TRUE(d.meters[2].unknown);
    EXPECT_EQ(d.meters[2].name, "وزن نامعلوم");
    EXPECT_EQ(d.meters[2].feet, "");
    const int meterOf[] = {2, 1, 3, 2};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(d.forms[1][i].meter, meterOf[i]) << i;
}

// Feet that the export gives without a name: a meter of their own after
// the named ones, which says that the source names none.
TEST(ImportFixture, AMeterWithoutANameSaysSo) {
    ScratchFolder scratch;
    const fs::path poet = copyFixture(scratch);
    ASSERT_TRUE(editFile(poet / "ghazal/sh4.json",
                         "مفاعیلن مفاعیلن مفاعیلن مفاعیلن (هزج مثمن سالم)",
                         "مفاعیلن مفاعیلن مفاعیلن مفاعیلن"));
    ImportOptions o;
    o.poetDir = poet;
    const Divan d = readDivan(o);
    ASSERT_EQ(d.meters.size(), 4u);
    EXPECT_EQ(d.meters[1].name, "هزج مثمن سالم");
    EXPECT_EQ(d.meters[2].name, "در منبع نیامده");
    EXPECT_EQ(d.meters[2].feet, "مفاعیلن مفاعیلن مفاعیلن مفاعیلن");
    EXPECT_TRUE(d.meters[3].unknown);
    EXPECT_EQ(d.forms[1][3].meter, 3);
    EXPECT_EQ(d.forms[1][0].meter, 2);
}

TEST(ImportFixture, SummaryFigures) {
    const Divan d = readFixture();
    const Summary& s = d.summary;
    EXPECT_EQ(s.withoutMetre[1], 1);
    EXPECT_EQ(s.withoutMetre[3], 1);
    EXPECT_EQ(s.withoutMetre[5], 1);
    EXPECT_EQ(s.wideLines, 1);
    EXPECT_EQ(s.widePoems, 1);
    EXPECT_GT(s.widest, 40);
    EXPECT_EQ(s.longPoems, 1);
    // The strophic poem's centred verses are in a category no form takes.
    EXPECT_EQ(s.centredCouplets, 1);
    EXPECT_EQ(s.loneCentred, 1);
    EXPECT_EQ(s.centredPoems, 2);
    EXPECT_EQ(s.leftOutVerses,
              (std::map<std::string, long long>{{"Comment", 1}, {"Paragraph", 1}}));
    EXPECT_EQ(s.leftOutPoems, 1);
    EXPECT_EQ(s.unpairedLines, 0);
    EXPECT_EQ(s.text[Dropped::hamzaAbove], 6);  // four titles, two words
    EXPECT_EQ(s.text[Dropped::harakat], 3);
    EXPECT_EQ(s.text[Dropped::superscriptAlef], 1);
    EXPECT_EQ(s.text[Dropped::tatweel], 3);
    EXPECT_EQ(s.text[Dropped::bidiMark], 1);
    EXPECT_EQ(s.text[Dropped::endNoBreakSpace], 1);
    EXPECT_EQ(s.text[Dropped::unknown], 0);
    EXPECT_EQ(s.text.lamAlefs, 2);
    EXPECT_EQ(s.categoriesLeftOut, (std::vector<std::string>{"(the root folder) (1 poem)",
                                                             "mosammat/tarjiband (1 poem)"}));
    const std::string text = summaryText(d);
    for (const char* part :
         {"form 1, ghazals: 4 poems, 30 couplets (from ghazal)", "meters: 2 among the ghazals",
          "\"unknown metre\" row for 1 ghazal", "poems without metre: 3",
          "wide lines: 1 line over 36 cells in 1 poem", "long poems: 1",
          "centred verses: 1 couplet and 1 lone line in 2 poems (centred on the poem page)",
          "verses left out: 2 (Comment 1, Paragraph 1) in 1 poem imported\n",
          "poem by poem: import-report.txt in the collection's folder",
          "mosammat/tarjiband (1 poem)"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
}

TEST(ImportFixture, SourceTextForTheBuilder) {
    const Divan d = readFixture();
    std::vector<SourcePlace> places;
    const std::string source = sourceText(d, &places);
    for (const char* part : {
             "@collection دیوان ناظم\n@poet ناظم\n@about ناظم شاعری",
             "@metre 1 فاعلاتن فاعلاتن فاعلن | رمل مسدس محذوف\n",
             "@metre 3  | وزن نامعلوم\n@form 1\n@poem 1\n@meter 2\n@title \n"
             "سحر در کوچه باران دلم آرام می\u200Cگیرد\n",
             "@poem 3\n@meter 3\n@title \nتلالؤ ماه",
             "\nدل من خانه\u200Cی توست\n",  // the no-break spaces
             "@form 3\n@poem 1\n@title مثنوی\n",
             "\n@form 5\n@poem 1\n",
         })
        EXPECT_NE(source.find(part), std::string::npos) << part;
    const auto lines = std::count(source.begin(), source.end(), '\n');
    ASSERT_EQ(std::ptrdiff_t(places.size()), lines + 1);
    // The lines after "@form 1": the first ghazal's "@poem 1", "@meter", "@title", verse 1.
    const auto before = source.substr(0, source.find("@form 1\n"));
    const auto poemLine = std::count(before.begin(), before.end(), '\n') + 2;
    const std::string wanted[] = {"ghazal/sh1.json: poem 1 of form 1",
                                  "ghazal/sh1.json: poem 1 of form 1, its metre",
                                  "ghazal/sh1.json: poem 1 of form 1, its title",
                                  "ghazal/sh1.json: poem 1 of form 1, verse 1"};
    for (int i = 0; i < 4; ++i) {
        const std::string place = describePlace(d, places[poemLine + i]);
        EXPECT_EQ(place.substr(place.size() - wanted[i].size()), wanted[i]) << place;
    }
    EXPECT_EQ(describePlace(d, places[2]), "the collection's title");
}

TEST(ImportForms, OptionsChooseThePaths) {
    const struct {
        const char* option;
        int form;
        std::vector<std::string> paths;
    } cases[] = {
        {"1=ghazal", 1, {"ghazal"}},
        {"3=masnavi.json,mosammat/tarjiband/", 3, {"masnavi.json", "mosammat/tarjiband"}},
        {"2=", 2, {}},
        {"5=.", 5, {"."}},
    };
    for (const auto& c : cases) {
        FormMap map = defaultFormMap();
        std::array<bool, kForms + 1> chosen{};
        applyFormOption(map, chosen, c.option);
        EXPECT_EQ(map[c.form], c.paths) << c.option;
        EXPECT_TRUE(chosen[c.form]) << c.option;
    }
    for (const char* bad : {"6=ghazal", "ghazal", "1", "x=ghazal", "1=/abs", "1=a,,b"}) {
        FormMap map;
        std::array<bool, kForms + 1> chosen{};
        EXPECT_THROW(applyFormOption(map, chosen, bad), ImportError) << bad;
    }
}

TEST(ImportForms, AChosenCategoryTakesItsPoemsAndLeavesOthers) {
    ImportOptions o;
    applyFormOption(o.forms, o.chosen, "2=mosammat/tarjiband");
    applyFormOption(o.forms, o.chosen, "3=");
    const Divan d = readFixture(o);
    EXPECT_EQ(d.summary.poems[2], 1);
    EXPECT_EQ(d.summary.couplets[2], 2);  // a couplet and the centred refrain
    EXPECT_EQ(d.summary.poems[3], 0);
    EXPECT_EQ(d.summary.poems[1], 4);
    EXPECT_EQ(d.summary.leftOutVerses.at("Paragraph"), 1);
    EXPECT_EQ(d.summary.categoriesLeftOut,
              (std::vector<std::string>{"(the root folder) (2 poems)", "ghaside (1 poem)"}));
}

TEST(ImportForms, APoemWithoutCoupletsIsLeftOutAndNamed) {
    ImportOptions o;
    applyFormOption(o.forms, o.chosen, "3=masnavi.json,dibache.json");
    const Divan d = readFixture(o);
    EXPECT_EQ(d.summary.poems[3], 1);
    ASSERT_EQ(d.summary.poemsLeftOut.size(), 1u);
    EXPECT_NE(d.summary.poemsLeftOut[0].find("dibache.json: no couplet"), std::string::npos);
}

// A copy of the fixture whose ghazals are 150 copies of its four, poem 5
// without a verse and every twentieth from the sixth with an unknown
// character: enough poems for the reading side by side.
fs::path manyGhazals(const ScratchFolder& scratch) {
    const fs::path poet = copyFixture(scratch), ghazals = poet / "ghazal";
    std::string list;
    for (int i = 1; i <= 150; ++i) {
        const fs::path file = ghazals / ("m" + std::to_string(i) + ".json");
        fs::copy_file(ghazals / ("sh" + std::to_string((i - 1) % 4 + 1) + ".json"), file);
        if (i == 5) writeText(file, R"({"Id": 5, "Title": "تهی", "Verses": []})");
        if (i % 20 == 6) EXPECT_TRUE(editFile(file, "باد صبا از کوی", "باد € صبا از کوی"));
        list += std::string(i > 1 ? ",\n" : "") + "{\"Id\": " + std::to_string(i) +
                ", \"Title\": \"\", \"FullUrl\": \"/nazem/ghazal/m" + std::to_string(i) + "\"}";
    }
    writeText(ghazals / "_cat.json",
              "{\"Id\": 10, \"Title\": \"غزلیات\", \"FullUrl\": "
              "\"/nazem/ghazal\", \"ChildCats\": [], \"Poems\": [" +
                  list + "]}");
    return poet;
}

// Poems read on several threads give the divan, the summary, the report and
// the progress of reading them one by one; and the fault told is the first
// in order, with its poem's number, whichever thread met a fault first.
TEST(ImportThreads, ReadingSideBySideGivesWhatReadingOneByOneGives) {
    ScratchFolder scratch;
    const fs::path poet = manyGhazals(scratch);
    auto read = [&](int threads, std::vector<int>* progress) {
        ImportOptions o;
        o.poetDir = poet;
        o.dropUnknown = true;
        o.threads = threads;
        if (progress) o.progress = [progress](int done, int) { progress->push_back(done); };
        return readDivan(o);
    };
    std::vector<int> oneByOne, sideBySide;
    const Divan a = read(1, &oneByOne), b = read(6, &sideBySide);
    EXPECT_EQ(a.summary.poems[1], 149);
    EXPECT_EQ(a.summary.text[Dropped::unknown], 8);
    EXPECT_EQ(sourceText(a), sourceText(b));
    EXPECT_EQ(summaryText(a), summaryText(b));
    EXPECT_EQ(reportText(a), reportText(b));
    EXPECT_EQ(oneByOne, sideBySide);

    // Two faults: the first in order is told, numbered after the poem left out.
    EXPECT_TRUE(editFile(poet / "ghazal/m140.json", "\"Verses\": [", "\"Verses\": [["));
    auto fault = [&](int threads) {
        ImportOptions o;
        o.poetDir = poet;
        o.threads = threads;
        try {
            (void)readDivan(o);
        } catch (const ImportError& e) {
            return std::string(e.what());
        }
        return std::string("no fault");
    };
    const std::string told = fault(1);
    EXPECT_NE(told.find("m6.json: poem 5 of form 1 (ghazals), verse 1: no display code"),
              std::string::npos)
        << told;
    for (int threads : {2, 6}) EXPECT_EQ(fault(threads), told) << threads;
}

// A broken copy of the fixture and the message it must give.
struct Broken {
    const char* name;
    const char* file;  // inside the poet's folder; "" for a change of options
    const char* from;  // replaced by `to`; nullptr removes the file
    const char* to;
    std::vector<std::string> message;  // parts of the message, in order
};

const Broken kBroken[] = {
    {"malformed poem",
     "ghazal/sh2.json",
     "\"Verses\": [",
     "\"Verses\": [[",
     {"ghazal/sh2.json: not valid JSON (parse error"}},
    {"missing poem",
     "ghazal/sh3.json",
     nullptr,
     nullptr,
     {"ghazal/sh3.json: missing (listed in ", "ghazal/_cat.json, Poems[2].FullUrl)"}},
    {"missing poet", "poet.json", nullptr, nullptr, {"nazem/poet.json: missing"}},
    {"malformed category",
     "ghete/_cat.json",
     "\"Poems\": [",
     "\"Poems\": {",
     {"ghete/_cat.json: not valid JSON"}},
    {"wrong field type",
     "robaee2/sh2.json",
     "\"VOrder\": 3",
     "\"VOrder\": \"3\"",
     {"robaee2/sh2.json: field Verses[2].VOrder: a whole number expected, not string"}},
    {"unknown character",
     "ghazal/sh4.json",
     "بیا که باغ",
     "بیا € که باغ",
     {"ghazal/sh4.json: poem 4 of form 1 (ghazals), verse 5: no display code for U+20AC",
      "--drop-unknown"}},
    {"unknown character in a title",
     "ghaside/sh1.json",
     "در ستایش",
     "در ستایش ✓",
     {"ghaside/sh1.json: poem 1 of form 2 (qasidas), field Title: no display code for U+2713"}},
    {"unknown character in the description",
     "poet.json",
     "ساختگی",
     "ساختگی ✓",
     {"poet.json: field Description, paragraph 1: no display code for U+2713"}},
    {"a line opening like a directive",
     "ghete/sh1.json",
     "هر که با دانش",
     "@هر که با دانش",
     {"ghete/sh1.json: poem 1 of form 4 (qit'as), verse 1: a line may not begin with '@'"}},
    {"poem url leaving its folder",
     "ghazal/_cat.json",
     "/nazem/ghazal/sh1",
     "/nazem/ghazal/..",
     {"ghazal/_cat.json: field Poems[0].FullUrl: a path like"}},
};

TEST(ImportFaults, EachNamesItsFileAndPlace) {
    for (const Broken& b : kBroken) {
        ScratchFolder scratch;
        const fs::path poet = copyFixture(scratch);
        if (!b.from)
            fs::remove(poet / b.file);
        else
            ASSERT_TRUE(editFile(poet / b.file, b.from, b.to)) << b.name;
        ImportOptions o;
        o.poetDir = poet;
        try {
            (void)readDivan(o);
            ADD_FAILURE() << b.name << ": no error";
        } catch (const ImportError& e) {
            const std::string what = e.what();
            std::size_t at = 0;
            for (const auto& part : b.message) {
                at = what.find(part, at);
                EXPECT_NE(at, std::string::npos) << b.name << ": \"" << part << "\" in\n" << what;
                if (at == std::string::npos) break;
            }
        }
    }
}

// Only regular files inside the poet's folder are read, each up to the
// bound, and a file holds one JSON value and nothing after it: nothing can
// block the import, run it out of memory or bring in another poet's poems.
TEST(ImportFaults, OnlyRegularFilesInsideThePoetFolderAreRead) {
    const struct {
        const char* name;
        std::function<void(const fs::path& poet)> damage;
        std::string message;  // after the poet's folder
    } cases[] = {
        {"a poem file that is a FIFO",
         [](const fs::path& p) {
             fs::remove(p / "ghazal/sh2.json"), ::mkfifo((p / "ghazal/sh2.json").c_str(), 0600);
         },
         "/ghazal/sh2.json: a FIFO, a file expected"},
        {"a category file that is a FIFO",
         [](const fs::path& p) {
             fs::remove(p / "ghete/_cat.json"), ::mkfifo((p / "ghete/_cat.json").c_str(), 0600);
         },
         "/ghete/_cat.json: a FIFO, a file expected"},
        {"poet.json a FIFO",
         [](const fs::path& p) {
             fs::remove(p / "poet.json"), ::mkfifo((p / "poet.json").c_str(), 0600);
         },
         "/poet.json: a FIFO, a file expected"},
        {"a poem linked to /dev/zero",
         [](const fs::path& p) {
             fs::remove(p / "ghazal/sh3.json"),
                 fs::create_symlink("/dev/zero", p / "ghazal/sh3.json");
         },
         "/ghazal/sh3.json: leads outside"},
        {"a poem linked to another poet's",
         [](const fs::path& p) {
             fs::copy_file(p / "ghazal/sh1.json", p.parent_path() / "other.json");
             fs::remove(p / "ghazal/sh1.json"),
                 fs::create_symlink("../../other.json", p / "ghazal/sh1.json");
         },
         "/ghazal/sh1.json: leads outside"},
        {"a poem followed by NUL bytes",
         [](const fs::path& p) {
             std::ofstream(p / "ghazal/sh4.json", std::ios::app) << std::string(1000, '\0');
         },
         "/ghazal/sh4.json: not valid JSON (a NUL byte at"},
        {"a poem followed by more text",
         [](const fs::path& p) { std::ofstream(p / "ghazal/sh4.json", std::ios::app) << "{}"; },
         "/ghazal/sh4.json: not valid JSON ("},
        {"a poem longer than the bound",
         [](const fs::path& p) { fs::resize_file(p / "robaee2/sh1.json", kExportFileLimit + 1); },
         "/robaee2/sh1.json: longer than 67108864 bytes"},
        {"a category folder linked to itself",
         [](const fs::path& p) {
             fs::remove_all(p / "ghete"), fs::create_symlink("ghete", p / "ghete");
         },
         "/ghete/_cat.json: cannot be read (Too many levels of symbolic links)"},
    };
    for (const auto& c : cases) {
        ScratchFolder scratch;
        const fs::path poet = copyFixture(scratch);
        c.damage(poet);
        ImportOptions o;
        o.poetDir = poet;
        try {
            (void)readDivan(o);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const ImportError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(poet.string() + c.message, 0), 0u)
                << c.name << ": " << e.what();
        }
    }
    // A link that stays inside the poet's folder is read.
    ScratchFolder scratch;
    const fs::path poet = copyFixture(scratch);
    fs::rename(poet / "ghazal/sh2.json", poet / "sh2-kept.json");
    fs::create_symlink("../sh2-kept.json", poet / "ghazal/sh2.json");
    ImportOptions o;
    o.poetDir = poet;
    EXPECT_EQ(readDivan(o).forms[1].size(), 4u);
}

TEST(ImportFaults, DropUnknownDropsAndCounts) {
    ScratchFolder scratch;
    const fs::path poet = copyFixture(scratch);
    ASSERT_TRUE(editFile(poet / "ghazal/sh4.json", "بیا که باغ", "بیا € که ✓ باغ"));
    ImportOptions o;
    o.poetDir = poet;
    o.dropUnknown = true;
    const Divan d = readDivan(o);
    EXPECT_EQ(d.summary.text[Dropped::unknown], 2);
    EXPECT_EQ(d.forms[1][3].lines[4], "بیا که باغ پر از بوی یاسمن شده است");
    EXPECT_NE(summaryText(d).find("unknown characters 2"), std::string::npos);
}

// A title wider than the poem page's row is cut at its end and marked, and
// counted; the import goes on.
TEST(ImportText, ATitleTooWideIsCutAndMarked) {
    ScratchFolder scratch;
    const fs::path poet = copyFixture(scratch);
    const std::string start = "در ستایش بهار";
    const std::string wide =
        start +
        " و باغ و باران و گل و سرو و جوی و نسیم و بلبل و شب و ماه و ستاره و دریا و کوه و دشت";
    ASSERT_GT(encodeText(wide).size(), 76u);
    ASSERT_TRUE(editFile(poet / "ghaside/sh1.json", "\"" + start + "\"", "\"" + wide + "\""));
    ImportOptions o;
    o.poetDir = poet;
    const Divan d = readDivan(o);
    const std::string& title = d.forms[2][0].title;
    EXPECT_LE(encodeText(title).size(), 76u) << title;
    EXPECT_EQ(title.rfind(start, 0), 0u) << title;
    EXPECT_EQ(title.substr(title.size() - 3), kTitleCut) << title;
    // As much as fits: one more word would not.
    EXPECT_GT(encodeText(title).size(), 70u) << title;
    EXPECT_EQ(d.summary.titlesCut, 1);
    EXPECT_NE(summaryText(d).find("titles cut: 1 title"), std::string::npos) << summaryText(d);
}

// A folder that is not a poet's says what it is and where the poets are.
TEST(ImportFaults, AFolderThatIsNoPoetsSaysWhatItIs) {
    const fs::path root = fixturePoet().parent_path().parent_path();
    const struct {
        fs::path folder;
        std::string message;
    } cases[] = {
        {root, root.string() + ": the export's root, not a poet's folder: a poet is " +
                   (root / "poets").string() + "/NAME (1 here: nazem)"},
        {root / "poets", (root / "poets").string() +
                             ": a folder of poets' folders, not a poet's: "
                             "a poet is " +
                             (root / "poets").string() + "/NAME (1 here: nazem)"},
        {root / "poets/hafez", (root / "poets/hafez").string() + ": no such folder"},
        {root / "manifest.json",
         (root / "manifest.json").string() +
             ": not a folder; a poet's folder of the export (poets/NAME) expected"},
        {fixturePoet() / "ghazal", (fixturePoet() / "ghazal/poet.json").string() + ": missing"},
    };
    for (const auto& c : cases) {
        ImportOptions o;
        o.poetDir = c.folder;
        try {
            (void)readDivan(o);
            ADD_FAILURE() << c.folder << ": no error";
        } catch (const ImportError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
}

TEST(ImportFaults, AChosenPathThatIsNotThere) {
    ImportOptions o;
    applyFormOption(o.forms, o.chosen, "2=qasaid");
    try {
        (void)readFixture(o);
        FAIL() << "no error";
    } catch (const ImportError& e) {
        EXPECT_NE(std::string(e.what()).find("nazem/qasaid: missing, a category folder"),
                  std::string::npos)
            << e.what();
    }
    ImportOptions twice;
    applyFormOption(twice.forms, twice.chosen, "2=ghazal");
    EXPECT_THROW((void)readFixture(twice), ImportError);
}

TEST(ImportFaults, NoFormFound) {
    ScratchFolder scratch;
    const fs::path poet = copyFixture(scratch);
    ImportOptions o;
    o.poetDir = poet;
    for (int form = 1; form <= kForms; ++form)
        applyFormOption(o.forms, o.chosen, std::to_string(form) + "=");
    EXPECT_THROW((void)readDivan(o), ImportError);
}

TEST(ImportOrder, PersianAlphabet) {
    // peh after beh, tcheh after jeem, gaf after keheh, yeh last; blanks first.
    const std::vector<std::string> sorted = {"آب",  "ابر", "باد", "پر",  "جان",
                                             "چشم", "کوه", "گل",  "ماه", "یار"};
    for (std::size_t i = 0; i + 1 < sorted.size(); ++i) {
        EXPECT_TRUE(persianLess(sorted[i], sorted[i + 1])) << sorted[i] << " " << sorted[i + 1];
        EXPECT_FALSE(persianLess(sorted[i + 1], sorted[i])) << sorted[i] << " " << sorted[i + 1];
    }
    EXPECT_TRUE(persianLess("هزج", "هزج مثمن"));
}

}  // namespace
}  // namespace divan::import
