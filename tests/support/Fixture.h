// Running the reader, or one of its screens, on a key script, and reading
// back what the pages show.
#pragma once

#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Reader.h"
#include "console/Script.h"
#include "data/DataFiles.h"
#include "data/Tables.h"
#include "screen/System.h"

namespace divan::testing {

// The collection and fonts the build made (CTest names them in DIVAN_DATA).
inline std::filesystem::path dataDir() {
    const char* dir = std::getenv("DIVAN_DATA");
    return dir && *dir ? dir : DIVAN_BUILD_DATA_DIR;
}

// The cell in row `row`, column `column` of a page held apart.
inline const Cell& pageCell(const Page& page, int row, int column) {
    return page[std::size_t((row - 1) * kColumns + column - 1)];
}

inline Cell cellAt(const Console& c, int page, int row, int column) {
    return pageCell(c.page(page), row, column);
}

// The codes of row `row`, columns from..to, of `page`.
inline Text codesAt(const Console& c, int page, int row, int from, int to) {
    Text s;
    for (int column = from; column <= to; ++column) s += char(cellAt(c, page, row, column).code);
    return s;
}

// A script token `n` times over, e.g. repeat("Down", 19).
inline std::string repeat(const std::string& token, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += token + " ";
    return s;
}

// The codes of row `row`, columns from..to, of a page held apart.
inline Text pageCodes(const Page& page, int row, int from, int to) {
    Text s;
    for (int column = from; column <= to; ++column) s += char(pageCell(page, row, column).code);
    return s;
}

// What a poll found: the shown page, whether the page above it is an exact
// copy, and the cursor's visibility.
struct Poll {
    int page;
    bool copyAbove;
    bool cursorVisible;
};

// A script front end that looks at the console at every poll, before it
// hands out the next key.
class WatchedScript : public FrontEnd {
public:
    explicit WatchedScript(std::string_view script) : inner_(parseScript(script)) {}
    void pump(Console& console, double seconds) final {
        look(console);
        inner_.pump(console, seconds);
    }

protected:
    virtual void look(const Console& console) = 0;

private:
    ScriptFrontEnd inner_;
};

// A script front end that notes every poll.
class RecordingScript final : public WatchedScript {
public:
    using WatchedScript::WatchedScript;
    std::vector<Poll> polls;

private:
    void look(const Console& console) override {
        int p = console.shownPage();
        polls.push_back({p, p + 1 < kPages && console.page(p) == console.page(p + 1),
                         console.cursor().visible});
    }
};

enum class Outcome { returned, scriptEnded, systemEnded };

// What the screen showed each time it asked for the next key.
struct Shot {
    int shown;
    Page page;  // the shown page
    std::array<Page, kPages> pages;
    SharedState state;
};

// The codes of row `row`, columns from..to, and one cell of the page a shot shows.
inline Text codes(const Shot& shot, int row, int from, int to) {
    return pageCodes(shot.page, row, from, to);
}
inline const Cell& cell(const Shot& shot, int row, int column) {
    return pageCell(shot.page, row, column);
}

// A script front end that films every poll: the pages and the shared state
// (`state` points at the state of the screen being filmed).
class Filming final : public WatchedScript {
public:
    using WatchedScript::WatchedScript;
    const SharedState* state = nullptr;
    std::vector<Shot> shots;

private:
    void look(const Console& console) override {
        Shot shot{console.shownPage(), console.page(console.shownPage()), {}, *state};
        for (int p = 0; p < kPages; ++p) shot.pages[std::size_t(p)] = console.page(p);
        shots.push_back(std::move(shot));
    }
};

// The whole reader, from the start-up on.
struct ReaderRun {
    RecordingScript frontEnd;
    Console console;
    Outcome outcome = Outcome::returned;
    int exitCode = -1;

    explicit ReaderRun(std::string_view script, std::optional<double> seed = std::nullopt)
        : frontEnd(script), console(&frontEnd) {
        if (seed) console.overrideSeed(*seed);
        try {
            exitCode = runReader(console, RunOptions{dataDir().string()});
        } catch (const ScriptEnd&) {
            outcome = Outcome::scriptEnded;
        } catch (const SystemEnd& end) {
            outcome = Outcome::systemEnded;
            exitCode = end.exitCode;
        }
    }
    const Page& shown() const { return console.page(console.shownPage()); }
};

// One screen on its own, with the bundled tables and files, on a script
// front end of the kind `Watcher`; the shared state is open to the test.
template <class Watcher>
struct ScreenSession {
    Watcher frontEnd;
    Console console;
    Tables tables = fillTables();
    DataFiles files{dataDir()};
    System system{console, tables, files, {}, {}};

    explicit ScreenSession(std::string_view script) : frontEnd(script), console(&frontEnd) {
        files.loadFirstLines();
        connectHooks(system);
    }

    template <class Screen>
    Outcome run(Screen screen) {
        try {
            screen(system);
            return Outcome::returned;
        } catch (const ScriptEnd&) {
            return Outcome::scriptEnded;
        } catch (const SystemEnd&) {
            return Outcome::systemEnded;
        }
    }
    SharedState& state() { return system.state; }
};

// A screen on its own, its polls noted.
struct Session : ScreenSession<RecordingScript> {
    using ScreenSession::ScreenSession;
    // The codes of row `row`, columns from..to, of the shown page.
    Text codes(int row, int from, int to) const {
        return codesAt(console, console.shownPage(), row, from, to);
    }
};

// A screen on its own, filmed at every poll. Derived fixtures set the state
// up, then call film() with the screen.
struct FilmedSession : ScreenSession<Filming> {
    Outcome outcome = Outcome::returned;

    explicit FilmedSession(std::string_view keys) : ScreenSession(keys) {
        frontEnd.state = &system.state;
    }
    template <class Screen>
    void film(Screen screen) {
        outcome = run(screen);
    }
};

}  // namespace divan::testing
