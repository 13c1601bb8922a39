// The folders are layers: a source includes headers of its own folder and
// of the folders below it only, so that every library links without the
// libraries above it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace divan {
namespace {

namespace fs = std::filesystem;

// Each folder and the folders its sources may include besides its own.
const std::map<std::string, std::set<std::string>> kBelow = {
    {"console", {}},
    {"resources", {"console"}},
    {"type", {"console", "resources"}},
    {"data", {"console", "resources"}},
    {"screen", {"console", "resources", "data"}},
    {"reading", {"console", "resources", "data", "screen"}},
    {"search", {"console", "resources", "data", "screen", "reading"}},
    {"prosody", {"console", "resources", "data", "screen", "reading"}},
    {"info", {"console", "resources", "data", "screen"}},
    {"app", {"console", "resources", "data", "screen", "reading", "search", "prosody", "info"}},
};

TEST(Modules, NoIncludeRunsBackUp) {
    const fs::path root = DIVAN_SOURCE_DIR;
    const std::regex include(R"re(^\s*#\s*include\s*"([a-z]+)/)re");
    int checked = 0;
    for (const auto& [folder, below] : kBelow) {
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(entry.path());
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                std::smatch m;
                if (!std::regex_search(line, m, include)) continue;
                const std::string to = m[1];
                ++checked;
                EXPECT_TRUE(to == folder || below.count(to))
                    << fs::relative(entry.path(), root).string() << ":" << number << " includes "
                    << to << "/, above " << folder << "/";
            }
        }
    }
    EXPECT_GT(checked, 100);
}

}  // namespace
}  // namespace divan
