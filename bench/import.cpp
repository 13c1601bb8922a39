// The importer on the fixture poet and on a generated export of 5,000 poems
// (3,200 ghazals in 45 metres, 200 qasidas, 10 masnavis in a nested category,
// 300 qit'as, 1,290 ruba'is): reading the export into a divan, and the whole import with the
// builder and the rename. "peakKB" is the process's peak resident size after
// the runs. DIVAN_IMPORT_BENCH_KEEP=DIR keeps the generated export in DIR for
// timing the program itself (/usr/bin/time -v build/divan-import DIR/poets/bench OUT).
#include "tools/import/Import.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <vector>

#include "tools/import/Write.h"

namespace {

namespace fs = std::filesystem;
namespace imp = divan::import;

const char* const kWords[] = {"دل",
                              "شب",
                              "باران",
                              "کوه",
                              "دریا",
                              "یار",
                              "گل",
                              "باغ",
                              "ماه",
                              "سحر",
                              "نسیم",
                              "آینه",
                              "چراغ",
                              "راه",
                              "خانه",
                              "جان",
                              "اشک",
                              "نگاه",
                              "می‌رود",
                              "می‌آید",
                              "نشست",
                              "برخاست",
                              "آرام",
                              "تنها",
                              "روشن",
                              "خاموش",
                              "دیرین",
                              "از",
                              "در",
                              "با",
                              "که",
                              "تا",
                              "بر",
                              "هر",
                              "این",
                              "آن",
                              "سؤال",
                              "تأثیر",
                              "جزء",
                              "پائیز",
                              "لآلی",
                              "خانهٔ",
                              "دستِ",
                              "بی‌تاب",
                              "همیشه"};
constexpr int kWordCount = sizeof kWords / sizeof kWords[0];

class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    int below(int n) {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return int((state_ >> 33) % std::uint64_t(n));
    }

private:
    std::uint64_t state_;
};

std::string hemistich(Random& r) {
    std::string line;
    const int words = 5 + r.below(4);
    for (int i = 0; i < words; ++i)
        line += (i ? " " : "") + std::string(kWords[r.below(kWordCount)]);
    return line;
}

void writeJson(const fs::path& p, const nlohmann::json& j) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << j.dump(1);
}

// A poet folder "bench" under `root`/poets.
fs::path generateExport(const fs::path& root) {
    const fs::path poet = root / "poets/bench";
    Random r(1402);
    writeJson(poet / "poet.json", {{"Id", 1},
                                   {"Name", "شاعر آزمون"},
                                   {"Nickname", "آزمون"},
                                   {"Description", "دیوانی ساختگی برای سنجش زمان برگرداندن."}});
    const struct {
        const char* folder;
        int poems, fewest, most;
    } forms[] = {{"ghazal", 3200, 5, 14},
                 {"ghaside", 200, 20, 45},
                 {"mavaez/masnaviat", 10, 80, 140},
                 {"ghete", 300, 2, 10},
                 {"robaee2", 1290, 2, 2}};
    nlohmann::json root_cat = {{"Id", 1},
                               {"Title", "آزمون"},
                               {"FullUrl", "/bench"},
                               {"ChildCats", nlohmann::json::array()},
                               {"Poems", nlohmann::json::array()}};
    int id = 1;
    for (const auto& f : forms) {
        nlohmann::json cat = {{"Id", ++id},
                              {"Title", f.folder},
                              {"FullUrl", std::string("/bench/") + f.folder},
                              {"ChildCats", nlohmann::json::array()},
                              {"Poems", nlohmann::json::array()}};
        const std::string folder = f.folder;
        if (folder.find('/') == std::string::npos) {
            root_cat["ChildCats"].push_back(
                {{"Id", id}, {"Title", f.folder}, {"FullUrl", cat["FullUrl"]}});
        } else {  // a category inside another, as some poets have them
            const std::string parent = folder.substr(0, folder.find('/'));
            root_cat["ChildCats"].push_back(
                {{"Id", id + 100000}, {"Title", parent}, {"FullUrl", "/bench/" + parent}});
            writeJson(
                poet / parent / "_cat.json",
                {{"Id", id + 100000},
                 {"Title", parent},
                 {"FullUrl", "/bench/" + parent},
                 {"ChildCats", {{{"Id", id}, {"Title", f.folder}, {"FullUrl", cat["FullUrl"]}}}},
                 {"Poems", nlohmann::json::array()}});
        }
        for (int n = 1; n <= f.poems; ++n) {
            const std::string url = std::string("/bench/") + f.folder + "/sh" + std::to_string(n);
            nlohmann::json poem = {
                {"Id", ++id}, {"Title", "شعر " + std::to_string(n)}, {"FullUrl", url}};
            const int metre = r.below(46);  // 45 metres, and now and then none
            if (metre < 45)
                poem["Metre"] = {
                    {"Id", metre},
                    {"Rhythm", "مفاعیلن فعلن " + std::string(kWords[metre % kWordCount]) +
                                   " (وزن " + std::to_string(metre + 1) + ")"}};
            else
                poem["Metre"] = nullptr;
            const int couplets =
                f.fewest + r.below(f.most - f.fewest + 1) + (r.below(60) == 0 ? 15 : 0);
            nlohmann::json verses = nlohmann::json::array();
            for (int k = 0; k < 2 * couplets; ++k)
                verses.push_back({{"VOrder", k + 1},
                                  {"Position", k % 2 ? "Left" : "Right"},
                                  {"Text", hemistich(r)}});
            poem["Verses"] = verses;
            writeJson(poet / f.folder / ("sh" + std::to_string(n) + ".json"), poem);
            cat["Poems"].push_back({{"Id", id}, {"Title", poem["Title"]}, {"FullUrl", url}});
        }
        writeJson(poet / f.folder / "_cat.json", cat);
    }
    writeJson(poet / "_cat.json", root_cat);
    return poet;
}

const fs::path& largeExport() {
    static const fs::path poet = [] {
        const char* keep = std::getenv("DIVAN_IMPORT_BENCH_KEEP");
        fs::path root = keep ? fs::path(keep) : fs::temp_directory_path() / "divan-import-bench";
        fs::remove_all(root);
        return generateExport(root);
    }();
    return poet;
}

fs::path fixturePoet() {
    return fs::path(DIVAN_SOURCE_DIR) / "tests/tools/import/export/poets/nazem";
}

long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void readExport(benchmark::State& state, const fs::path& poet) {
    imp::ImportOptions o;
    o.poetDir = poet;
    int poems = 0;
    for (auto _ : state) {
        const imp::Divan d = imp::readDivan(o);
        poems = 0;
        for (int f = 1; f <= divan::kForms; ++f) poems += d.summary.poems[f];
        benchmark::DoNotOptimize(poems);
    }
    state.counters["poems"] = poems;
    state.counters["peakKB"] = double(peakKilobytes());
}

void wholeImport(benchmark::State& state, const fs::path& poet) {
    imp::ImportOptions o;
    o.poetDir = poet;
    imp::WriteOptions w;
    w.force = true;
    const fs::path out = fs::temp_directory_path() / "divan-import-bench-out";
    fs::remove_all(out);
    for (auto _ : state) imp::writeCollection(imp::readDivan(o), out, w);
    fs::remove_all(out);
    state.counters["peakKB"] = double(peakKilobytes());
}

// The peer of readLarge: every JSON file of the export read and parsed, and
// nothing done with it. The importer's reading is within 1.5 x of this.
void jsonLoadLarge(benchmark::State& state) {
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(largeExport()))
        if (e.path().extension() == ".json") files.push_back(e.path());
    std::size_t values = 0;
    for (auto _ : state) {
        values = 0;
        for (const fs::path& f : files) {
            std::ifstream in(f, std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
            values += nlohmann::json::parse(text).size();
        }
        benchmark::DoNotOptimize(values);
    }
    state.counters["files"] = double(files.size());
}

void readFixture(benchmark::State& s) { readExport(s, fixturePoet()); }
void importFixture(benchmark::State& s) { wholeImport(s, fixturePoet()); }
void readLarge(benchmark::State& s) { readExport(s, largeExport()); }
void importLarge(benchmark::State& s) { wholeImport(s, largeExport()); }

BENCHMARK(readFixture)->Unit(benchmark::kMillisecond);
BENCHMARK(importFixture)->Unit(benchmark::kMillisecond);
BENCHMARK(jsonLoadLarge)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(readLarge)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(importLarge)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
