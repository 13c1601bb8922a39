// The recorded key walks: each tests/walks/NAME.keys runs through the whole
// reader, and what the console showed at every poll must match NAME.dump to
// the byte. A dump holds, per poll, a line with the shown page, the cursor,
// the tones so far and a digest of everything a viewer or listener could
// tell apart (all eight pages' codes and colours, the cursor where it shows,
// palette, tones, lock keys, and which font files are loaded; not the glyph
// shapes themselves, which belong to the font files and not to the screens), followed by the text
// of the shown page's rows whose cells changed since the rows last written (all 25 at the first
// poll).
//
// After a deliberate change of what the screens show, record the dumps again
// with DIVAN_RECORD_WALKS=1 and read the difference before committing it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/Dump.h"
#include "tests/support/Fixture.h"

namespace divan {
namespace {

namespace fs = std::filesystem;

const fs::path kWalkDir = fs::path(DIVAN_SOURCE_DIR) / "tests" / "walks";
// Every walk starts from the same random sequence.
constexpr double kSeed = 1234;

// FNV-1a, 64 bits.
struct Digest {
    std::uint64_t h = 1469598103934665603ull;
    void add(const void* data, std::size_t n) {
        auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
    void add(int v) { add(&v, sizeof v); }
    void add(double v) { add(&v, sizeof v); }
    void add(const std::string& s) {
        add(int(s.size()));
        add(s.data(), s.size());
    }
};

std::string hex(std::uint64_t v) {
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(v));
    return buffer;
}

std::uint64_t digestOf(const Console& c) {
    Digest d;
    for (int p = 0; p < kPages; ++p)
        for (const Cell& cell : c.page(p)) {
            unsigned char bytes[3] = {cell.code, cell.fg, cell.bg};
            d.add(bytes, 3);
        }
    d.add(c.shownPage());
    // A hidden cursor's place shows nowhere; what a later write makes of it
    // shows in the cells.
    d.add(int(c.cursor().visible));
    if (c.cursor().visible) {
        d.add(c.cursor().row);
        d.add(c.cursor().column);
    }
    d.add(c.foreground());
    d.add(c.background());
    d.add(c.palette().data(), c.palette().size());
    d.add(int(c.tones().size()));
    for (const ToneEvent& t : c.tones()) {
        d.add(t.hertz);
        d.add(t.ticks);
    }
    d.add(int(c.numLockCleared()));
    d.add(int(c.capsLock()));
    d.add(c.letterFontName());
    d.add(c.digitFontName());
    return d.h;
}

// A script front end that writes a frame of the dump at every poll.
class Recorder final : public testing::WatchedScript {
public:
    using WatchedScript::WatchedScript;
    void frame(const Console& c, const std::string& label) {
        const int shown = c.shownPage();
        out << label << ": page " << shown << ", cursor ";
        if (c.cursor().visible) {
            out << c.cursor().row << "," << c.cursor().column;
        } else {
            out << "hidden";
        }
        out << ", tones " << c.tones().size() << ", digest " << hex(digestOf(c)) << "\n";
        const Page& page = c.page(shown);
        for (int row = 0; row < kRows; ++row) {
            const auto from = page.begin() + row * kColumns;
            if (written_ && std::equal(from, from + kColumns, written_->begin() + row * kColumns))
                continue;
            std::string text = rowText(c, shown, row);
            text.erase(text.find_last_not_of(' ') + 1);
            char number[8];
            std::snprintf(number, sizeof number, "%4d|", row + 1);
            out << number << text << "\n";
        }
        written_ = page;
    }
    std::ostringstream out;

private:
    void look(const Console& console) override {
        frame(console, "poll " + std::to_string(++polls_));
    }
    int polls_ = 0;
    std::optional<Page> written_;
};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The reader on `keys` from its start-up, filmed.
std::string film(const std::string& keys) {
    Recorder recorder(keys);
    Console console(&recorder);
    console.overrideSeed(kSeed);
    std::string end;
    try {
        runReader(console, RunOptions{testing::dataDir().string()});
        end = "returned";
    } catch (const ScriptEnd&) {
        end = "script ended";
    } catch (const SystemEnd& e) {
        end = "system ended with " + std::to_string(e.exitCode);
    }
    recorder.frame(console, end);
    return recorder.out.str();
}

std::vector<fs::path> walks() {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(kWalkDir))
        if (entry.path().extension() == ".keys") out.push_back(entry.path());
    std::sort(out.begin(), out.end());
    return out;
}

// The first line where two dumps part, with a few lines of each around it.
std::string firstDifference(const std::string& want, const std::string& got) {
    std::istringstream a(want), b(got);
    std::string la, lb;
    std::vector<std::string> before;
    for (int line = 1;; ++line) {
        bool ha = bool(std::getline(a, la)), hb = bool(std::getline(b, lb));
        if (!ha && !hb) return "no difference";
        if (ha != hb || la != lb) {
            std::string s = "line " + std::to_string(line) + "\n";
            for (const std::string& l : before) s += "   " + l + "\n";
            s += " - " + (ha ? la : "(end)") + "\n + " + (hb ? lb : "(end)") + "\n";
            for (int i = 0; i < 28 && std::getline(b, lb); ++i) s += " + " + lb + "\n";
            return s;
        }
        before.push_back(la);
        if (before.size() > 3) before.erase(before.begin());
    }
}

TEST(Walks, ReplayByteForByte) {
    const bool record = std::getenv("DIVAN_RECORD_WALKS") != nullptr;
    const std::vector<fs::path> all = walks();
    ASSERT_GE(all.size(), 10u) << "the walks are in " << kWalkDir;
    for (const fs::path& keys : all) {
        fs::path dump = keys;
        dump.replace_extension(".dump");
        const std::string got = film(readFile(keys));
        if (record) {
            std::ofstream(dump, std::ios::binary) << got;
            continue;
        }
        ASSERT_TRUE(fs::exists(dump)) << dump << " is missing; record it with DIVAN_RECORD_WALKS=1";
        const std::string want = readFile(dump);
        EXPECT_TRUE(want == got) << keys.filename() << " differs at " << firstDifference(want, got);
    }
}

// A walk is a product of its keys alone: filming it twice gives one dump.
TEST(Walks, FilmsAreRepeatable) {
    const std::vector<fs::path> all = walks();
    ASSERT_FALSE(all.empty());
    const std::string keys = readFile(all.front());
    EXPECT_EQ(film(keys), film(keys));
}

}  // namespace
}  // namespace divan
