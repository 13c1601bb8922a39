// A reader on the bundled collection driven by a key script, for walks
// through the reading screens.
#pragma once

#include <string_view>

#include "app/System.h"
#include "console/Script.h"
#include "data/DataFiles.h"
#include "data/Tables.h"

namespace divan::testing {

struct Session {
    ScriptFrontEnd frontEnd;
    Console console;
    Tables tables = fillTables();
    DataFiles files{DIVAN_BUILD_DATA_DIR};
    System system{console, tables, files, {}};

    explicit Session(std::string_view script)
        : frontEnd(parseScript(script)), console(&frontEnd) {
        files.loadFirstLines();
        console.seedRandom(1);
    }

    // Runs a screen until it returns or the script is used up; true when it
    // returned by itself.
    template <class Screen>
    bool run(Screen screen) {
        try {
            screen(system);
            return true;
        } catch (const ScriptEnd&) {
            return false;
        }
    }

    SharedState& state() { return system.state; }

    // The codes of row `row`, columns from..to, on the shown page.
    std::string codes(int row, int from, int to) const {
        std::string s;
        for (int col = from; col <= to; ++col) s += char(console.readCell(row, col));
        return s;
    }
};

}  // namespace divan::testing
