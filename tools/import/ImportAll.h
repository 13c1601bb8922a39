// Many poets of the export at once: each poet imported as its own
// collection among the user's collections, a progress line per poet, and a
// closing table. A poet that fails is reported; the others still import.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/import/Import.h"

namespace divan::import {

// The poets of an export folder in its own order: the slugs of
// manifest.json's Poets (FullUrl "/slug") when it lists them, else the
// folders of poets/ that hold a poet.json, by name. Throws ImportError for
// an export without either. A slug that is no plain name is kept so that
// the import can report it.
std::vector<std::string> exportPoets(const std::filesystem::path& exportDir);

// The forms of a poet whose folders the default map does not find, taken
// from the names of its category folders one and two levels down: ghazal...
// 1, ghaside/ghasid... 2, masnavi... 3, ghete/ghet'e... 4, robaee/robai... 5.
FormMap formsByName(const std::filesystem::path& poetDir);

struct PoetOutcome {
    std::string slug;
    std::array<int, kForms + 1> poems{};
    int skipped = 0;    // poems left out
    std::string map;    // "default", "names", or empty when nothing was read
    std::string fault;  // empty: written
    bool imported() const { return fault.empty() && !map.empty(); }
};

// The closing table: a row per poet (poems per form, skipped, fault) and
// the totals.
std::string closingTable(const std::vector<PoetOutcome>& outcomes);

// `divan-import --all EXPORT_FOLDER` and `--poets a,b,c`: returns the exit
// status (0 all written, 1 a poet failed, 2 a wrong command line).
int importAllMain(int argc, char** argv);

// True when the command line asks for --all or --poets.
bool wantsImportAll(int argc, char** argv);

}  // namespace divan::import
