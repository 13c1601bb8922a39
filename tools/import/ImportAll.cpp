#include "tools/import/ImportAll.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "console/Escape.h"
#include "data/Locations.h"
#include "tools/import/Write.h"

namespace divan::import {
namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: divan-import --all [options] EXPORT_FOLDER\n"
    "       divan-import --poets SLUG[,SLUG] [options] EXPORT_FOLDER\n"
    "  imports every poet of the export (manifest.json, or the folders of poets/)\n"
    "  that has a form by the default category map, or by the names of its\n"
    "  category folders, each into the user's collections under its slug\n"
    "options: --drop-unknown, --force, --fonts DIR, --quiet (as for one poet)\n";

bool plainSlug(const std::string& slug) {
    return !slug.empty() && slug.size() <= 100 && slug != "." && slug != ".." &&
           std::all_of(slug.begin(), slug.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '_' || c == '.';
           });
}

bool isDirectory(const fs::path& p) {
    std::error_code e;
    return fs::is_directory(p, e);
}

// The form a category folder's name says, 0 for none.
int formOfName(const std::string& name) {
    auto starts = [&](const char* stem) { return name.rfind(stem, 0) == 0; };
    if (starts("ghazal")) return 1;
    if (starts("ghasid") || starts("ghaside") || starts("qasid")) return 2;
    if (starts("masnavi")) return 3;
    if (starts("ghete") || starts("ghet")) return 4;
    if (starts("robaee") || starts("robai")) return 5;
    return 0;
}

bool hasDefaultForm(const fs::path& poetDir) {
    const FormMap map = defaultFormMap();
    for (int f = 1; f <= kForms; ++f)
        for (const std::string& path : map[std::size_t(f)]) {
            std::error_code e;
            if (fs::exists(poetDir / path, e)) return true;
        }
    return false;
}

std::string cell(const std::string& text, std::size_t width, bool right) {
    if (text.size() >= width) return text;
    const std::string pad(width - text.size(), ' ');
    return right ? pad + text : text + pad;
}

}  // namespace

std::vector<std::string> exportPoets(const fs::path& exportDir) {
    std::vector<std::string> slugs;
    const fs::path manifest = exportDir / "manifest.json";
    std::ifstream in(manifest, std::ios::binary);
    if (in) {
        nlohmann::json j;
        try {
            in >> j;
        } catch (const std::exception& e) {
            throw ImportError(manifest.string() + ": not JSON: " + e.what());
        }
        if (!j.is_object() || !j.contains("Poets") || !j["Poets"].is_array())
            throw ImportError(manifest.string() + ": field Poets: missing, a list expected");
        for (std::size_t i = 0; i < j["Poets"].size(); ++i) {
            const nlohmann::json& poet = j["Poets"][i];
            if (!poet.is_object() || !poet.contains("FullUrl") || !poet["FullUrl"].is_string())
                throw ImportError(manifest.string() + ": field Poets[" + std::to_string(i) +
                                  "].FullUrl: missing, a text expected");
            std::string slug = poet["FullUrl"].get<std::string>();
            if (!slug.empty() && slug.front() == '/') slug.erase(0, 1);
            slugs.push_back(slug);
        }
        return slugs;
    }
    const fs::path poets = exportDir / "poets";
    if (!isDirectory(poets))
        throw ImportError(
            exportDir.string() +
            ": neither manifest.json nor a folder poets/ (an export folder expected)");
    std::error_code e;
    for (fs::directory_iterator it(poets, e), end; !e && it != end; it.increment(e))
        if (fs::exists(it->path() / "poet.json")) slugs.push_back(it->path().filename().string());
    std::sort(slugs.begin(), slugs.end());
    return slugs;
}

FormMap formsByName(const fs::path& poetDir) {
    FormMap map;
    std::vector<std::pair<std::string, int>> found;  // path, form
    std::error_code e;
    for (fs::directory_iterator it(poetDir, e), end; !e && it != end; it.increment(e)) {
        if (!it->is_directory(e)) continue;
        const std::string top = it->path().filename().string();
        if (int f = formOfName(top)) {
            found.push_back({top, f});
            continue;
        }
        std::error_code e2;
        for (fs::directory_iterator in(it->path(), e2), stop; !e2 && in != stop; in.increment(e2)) {
            if (!in->is_directory(e2)) continue;
            const std::string name = in->path().filename().string();
            if (int f = formOfName(name)) found.push_back({top + "/" + name, f});
        }
    }
    std::sort(found.begin(), found.end());
    for (const auto& [path, form] : found) map[std::size_t(form)].push_back(path);
    return map;
}

std::string closingTable(const std::vector<PoetOutcome>& outcomes) {
    std::ostringstream out;
    std::size_t wide = 4;
    for (const PoetOutcome& o : outcomes) wide = std::max(wide, o.slug.size());
    out << cell("poet", wide, false);
    for (int f = 1; f <= kForms; ++f) out << " " << cell(formName(f), 9, true);
    out << "  skipped  result\n";
    std::array<int, kForms + 1> total{};
    int imported = 0, failed = 0, skipped = 0;
    for (const PoetOutcome& o : outcomes) {
        out << cell(o.slug, wide, false);
        for (int f = 1; f <= kForms; ++f) {
            out << " "
                << cell(o.map.empty() ? "-" : std::to_string(o.poems[std::size_t(f)]), 9, true);
            total[std::size_t(f)] += o.poems[std::size_t(f)];
        }
        out << "  " << cell(std::to_string(o.skipped), 7, true) << "  ";
        if (o.imported()) {
            out << "imported" << (o.map == "names" ? " (forms by folder names)" : "");
            ++imported;
        } else if (o.map.empty() && o.fault.empty()) {
            out << "no form by the default map";
            ++skipped;
        } else {
            out << "FAILED: " << o.fault;
            ++failed;
        }
        out << "\n";
    }
    out << cell("all", wide, false);
    for (int f = 1; f <= kForms; ++f)
        out << " " << cell(std::to_string(total[std::size_t(f)]), 9, true);
    out << "\n"
        << imported << " imported, " << failed << " failed, " << skipped
        << " without a form of the default map, of " << outcomes.size() << " poets\n";
    return out.str();
}

bool wantsImportAll(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--all" || std::string_view(argv[i]) == "--poets")
            return true;
    return false;
}

int importAllMain(int argc, char** argv) {
    WriteOptions write;
    write.createParents = true;
    bool dropUnknown = false, quiet = false, all = false;
    std::vector<std::string> chosen;
    std::string exportFolder;
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string a = argv[i];
            auto value = [&]() -> std::string {
                if (i + 1 >= argc) throw ImportError(a + " needs a value");
                return argv[++i];
            };
            if (a == "--all") {
                all = true;
            } else if (a == "--poets") {
                std::stringstream list(value());
                for (std::string slug; std::getline(list, slug, ',');)
                    if (!slug.empty()) chosen.push_back(slug);
                if (chosen.empty()) throw ImportError("--poets needs poet slugs: a,b,c");
            } else if (a == "--drop-unknown") {
                dropUnknown = true;
            } else if (a == "--force") {
                write.force = true;
            } else if (a == "--fonts") {
                write.fonts = value();
            } else if (a == "--quiet") {
                quiet = true;
            } else if (a == "--help" || a == "-h") {
                std::cout << kUsage;
                return 0;
            } else if (a.size() > 1 && a[0] == '-') {
                throw ImportError(a + " does not go with --all or --poets");
            } else if (exportFolder.empty()) {
                exportFolder = a;
            } else {
                throw ImportError(
                    "one EXPORT_FOLDER: the collections go to the user's collections");
            }
        }
        if (all && !chosen.empty()) throw ImportError("--all and --poets exclude each other");
        if (exportFolder.empty()) throw ImportError("EXPORT_FOLDER missing");
    } catch (const ImportError& e) {
        std::cerr << "divan-import: " << escapeControls(e.what()) << "\n" << kUsage;
        return 2;
    }
    const auto collections = userCollections(actualSurroundings());
    if (!collections) {
        std::cerr
            << "divan-import: no folder for the user's collections (set HOME or XDG_DATA_HOME)\n";
        return 1;
    }
    std::vector<std::string> slugs;
    try {
        slugs = exportPoets(exportFolder);
    } catch (const ImportError& e) {
        std::cerr << "divan-import: " << escapeControlsInLines(e.what()) << "\n";
        return 1;
    }
    if (!chosen.empty()) {
        for (const std::string& slug : chosen)
            if (std::find(slugs.begin(), slugs.end(), slug) == slugs.end() &&
                !fs::exists(fs::path(exportFolder) / "poets" / slug / "poet.json")) {
                std::cerr << "divan-import: --poets: no poet " << escapeControls(slug) << " in "
                          << escapeControls(exportFolder) << "\n";
                return 2;
            }
        slugs = chosen;
    }
    std::vector<PoetOutcome> outcomes;
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t n = 0; n < slugs.size(); ++n) {
        PoetOutcome o;
        o.slug = slugs[n];
        const auto poetStart = std::chrono::steady_clock::now();
        try {
            if (!plainSlug(o.slug)) throw ImportError("the slug is no plain folder name");
            ImportOptions options;
            options.poetDir = fs::path(exportFolder) / "poets" / o.slug;
            options.dropUnknown = dropUnknown;
            if (!hasDefaultForm(options.poetDir)) {
                options.forms = formsByName(options.poetDir);
                bool any = false;
                for (int f = 1; f <= kForms; ++f)
                    any = any || !options.forms[std::size_t(f)].empty();
                if (any) o.map = "names";
            } else {
                o.map = "default";
            }
            if (!o.map.empty()) {
                const fs::path target = *collections / o.slug;
                checkTargets(target, write);
                const Divan divan = readDivan(options);
                for (int f = 1; f <= kForms; ++f)
                    o.poems[std::size_t(f)] = divan.summary.poems[std::size_t(f)];
                o.skipped = int(divan.summary.poemsLeftOut.size());
                writeCollection(divan, target, write);
            }
        } catch (const std::exception& e) {
            o.fault = escapeControls(e.what());
            if (o.map.empty()) o.map = "?";
        }
        if (!quiet) {
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - poetStart).count();
            int poems = 0;
            for (int f = 1; f <= kForms; ++f) poems += o.poems[std::size_t(f)];
            std::fprintf(stderr, "[%zu/%zu] %s: %s (%.2f s)\n", n + 1, slugs.size(),
                         escapeControls(o.slug).c_str(),
                         o.imported() ? (std::to_string(poems) + " poems").c_str()
                         : o.fault.empty()
                             ? "no form by the default map"
                             : ("failed: " + o.fault.substr(0, o.fault.find('\n'))).c_str(),
                         seconds);
        }
        outcomes.push_back(std::move(o));
    }
    std::cout << escapeControlsInLines(closingTable(outcomes));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "into " << escapeControls(collections->string()) << " in " << seconds << " s\n";
    const bool anyFailed = std::any_of(outcomes.begin(), outcomes.end(),
                                       [](const PoetOutcome& o) { return !o.fault.empty(); });
    return anyFailed ? 1 : 0;
}

}  // namespace divan::import
