// The reading screens on the bundled collection: widening one line, drawing
// a whole poem page, and opening the list of first lines. Each screen is
// left as a user leaves it: it draws, and its first poll finds Esc.
#include "reading/Reading.h"

#include <benchmark/benchmark.h>

#include "data/DataFiles.h"
#include "data/Tables.h"
#include "screen/System.h"

namespace divan {
namespace {

// Hands the console Esc whenever it polls.
class EscFrontEnd final : public FrontEnd {
public:
    void pump(Console& console, double) override { console.pushKey(keys::esc); }
};

struct Reader {
    EscFrontEnd frontEnd;
    Console console{&frontEnd};
    Tables tables = fillTables();
    DataFiles files{DIVAN_BUILD_DATA_DIR};
    System system{console, tables, files, {}, {}};

    Reader() {
        files.loadFirstLines();
        console.seedRandom(1);
        system.state.menu.menuLevel = 3;
        console.selectPage(3);
    }
};

Typesetting typesettingArg(const benchmark::State& state) {
    return state.range(1) == 1 ? Typesetting::book : Typesetting::classic;
}

// Args: the poem number (1 the first ghazal, 496 the first long poem of form
// 2) and the typesetting (0 classic, 1 book). One iteration widens one line;
// the lines of the poem are taken in turn.
void justifyPoemLine(benchmark::State& state) {
    Reader r;
    r.system.state.typesetting = typesettingArg(state);
    PoemIndexRecord index = r.files.readPoemIndex(int(state.range(0)));
    r.system.state.list.lineWidth = index.lineWidth;
    std::vector<Text> lines;
    for (int i = 0; i < index.lineCount; ++i)
        lines.push_back(r.files.readLineRecord(index.firstRecord + i));
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(justifyLine(r.system, lines[next]));
        next = next + 1 == lines.size() ? 0 : next + 1;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["W"] = index.lineWidth;
}
BENCHMARK(justifyPoemLine)->Args({1, 0})->Args({496, 0})->Args({1, 1})->Args({496, 1});

// Args: the ghazal and the typesetting; the frame, bar, header and every
// couplet (in book after the poem's width from all its lines), page 3 saved
// and restored around it.
void drawGhazalPage(benchmark::State& state) {
    Reader r;
    r.system.state.typesetting = typesettingArg(state);
    SharedState& st = r.system.state;
    st.list.currentType = 1;
    const int ghazal = int(state.range(0));
    for (auto _ : state) {
        st.list.poemIndex = ghazal;
        st.list.listTop = ghazal;
        st.list.listRow = 1;
        singlePage(r.system);
        benchmark::DoNotOptimize(r.console.page(3).data());
    }
    state.counters["lines"] = r.files.readPoemIndex(ghazal).lineCount;
}
BENCHMARK(drawGhazalPage)
    ->Args({1, 0})
    ->Args({250, 0})
    ->Args({1, 1})
    ->Args({250, 1})
    ->Unit(benchmark::kMicrosecond);

// The ghazal list at its start: the box, twenty rows, the bar.
void openFirstLineList(benchmark::State& state) {
    Reader r;
    SharedState& st = r.system.state;
    st.list.currentType = 1;
    for (auto _ : state) {
        st.list.poemIndex = st.list.listTop = st.list.listRow = 1;
        firstLineList(r.system);
        benchmark::DoNotOptimize(r.console.page(3).data());
    }
}
BENCHMARK(openFirstLineList)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace divan
