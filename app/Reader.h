// What main() starts once the console and its front end are ready.
#pragma once

#include <optional>
#include <string>

#include "console/Console.h"
#include "screen/Typesetting.h"

namespace divan {

class StateStore;
struct Surroundings;

struct RunOptions {
    // The collection's directory (main resolves --data and --collection);
    // empty: the default of the search order in data/Locations.h.
    std::string dataOption;
    // What the reader keeps between runs; null: nothing (the run keeps its
    // settings and bookmarks in memory only).
    StateStore* store = nullptr;
    // The typesetting of this run; null: the one kept in the store.
    std::optional<Typesetting> typesetting = Typesetting::classic;
    // Neither the command line nor the environment chose the collection:
    // the last one read opens, or the library when there is none.
    bool chooseCollection = false;
    // Where the reader runs; null: the actual surroundings (main passes the
    // ones it found, so that they are looked up once).
    const Surroundings* world = nullptr;
};

struct System;

// Connects the hooks through which lower screens open higher ones.
void connectHooks(System& system);

// Runs the reader on `console` until it ends; returns the exit code.
// May throw SystemEnd.
int runReader(Console& console, const RunOptions& options);

}  // namespace divan
