// The fixture export (a poet of our own, "nazem") and scratch folders for
// the importer's tests.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace divan::import::testing {

namespace fs = std::filesystem;

inline fs::path fixturePoet() {
    return fs::path(DIVAN_SOURCE_DIR) / "tests/tools/import/export/poets/nazem";
}

// A fresh folder that is removed with its contents at the end of the scope.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "divan-import-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

// A copy of the fixture poet in `folder`, to be broken by a test.
inline fs::path copyFixture(const ScratchFolder& folder) {
    const fs::path to = folder / "nazem";
    fs::copy(fixturePoet(), to, fs::copy_options::recursive);
    return to;
}

inline std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeText(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// Replaces the first `from` in the file by `to`; false when it is not there.
inline bool editFile(const fs::path& p, const std::string& from, const std::string& to) {
    std::string text = readText(p);
    const auto at = text.find(from);
    if (at == std::string::npos) return false;
    text.replace(at, from.size(), to);
    writeText(p, text);
    return true;
}

}  // namespace divan::import::testing
