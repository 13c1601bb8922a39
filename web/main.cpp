// The reader's entry point in the browser: the canvas front end, the bundled
// collection packed with the page, and the page's notices when the reader
// ends or cannot start. The reader starts again on the page's request, on
// the same collection or on one the page loaded.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/Reader.h"
#include "console/Console.h"
#include "console/web/Page.h"
#include "data/DataFiles.h"
#include "data/Locations.h"
#include "data/State.h"
#include "resources/Encoder.h"
#include "screen/Fonts.h"
#include "type/PageRuns.h"

namespace {

// Where the page's packed data appear in its file system.
constexpr const char* kBundledCollection = "/collection";

// Copies `from` to `to` whole; a partly written copy is removed. (The
// library's copy_file would link its stream classes and locales into the
// page for this one use.)
void copyWhole(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::FILE* in = std::fopen(from.c_str(), "rb");
    if (!in) return;
    std::FILE* out = std::fopen(to.c_str(), "wb");
    bool ok = out != nullptr;
    char buffer[8192];
    for (std::size_t n; ok && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
        ok = std::fwrite(buffer, 1, n, out) == n;
    ok = ok && !std::ferror(in);
    std::fclose(in);
    if (out && std::fclose(out) != 0) ok = false;
    if (out && !ok) std::remove(to.c_str());
}

// A folder the page loaded may hold the data files alone: the font files it
// lacks are taken from the bundled collection.
void completeFontSets(const std::filesystem::path& folder) {
    for (int set = 0; set < divan::kFontSetCount; ++set) {
        for (const std::string& name :
             {"BAH" + std::to_string(set + 1), "NUM" + std::to_string(set)}) {
            std::filesystem::path file = folder / (name + divan::kFontExtension);
            std::error_code error;
            if (!std::filesystem::exists(file, error))
                copyWhole(std::filesystem::path(kBundledCollection) / file.filename(), file);
        }
    }
}

// The native reader's message for a fault; its closing hint names the
// command line's way out, where the page has its own.
std::string pageMessage(std::string what) {
    auto hint = what.find("\n  the reader looked for its collection in ");
    if (hint != std::string::npos) what.erase(hint);
    return "divan: " + what;
}

// The value after `name` among the page's arguments (from its address).
std::optional<std::string> optionValue(int argc, char** argv, const std::string& name) {
    for (int i = 1; i + 1 < argc; ++i)
        if (argv[i] == name) return std::string(argv[i + 1]);
    return std::nullopt;
}

// "--seed N" fixes every random choice.
std::optional<double> seedOption(int argc, char** argv) {
    const auto value = optionValue(argc, argv, "--seed");
    if (!value) return std::nullopt;
    try {
        return std::stod(*value);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// "--typesetting classic" keeps the lines as the recorded walks have them;
// the page sets them the book way otherwise.
divan::Typesetting typesettingOption(int argc, char** argv) {
    const auto value = optionValue(argc, argv, "--typesetting");
    return value ? divan::typesettingNamed(*value).value_or(divan::Typesetting::book)
                 : divan::Typesetting::book;
}

// "--link": the page opens a poem or a search of its address, so the last
// place read does not open first.
bool linkOption(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--link") return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<double> seed = seedOption(argc, argv);
    const divan::Typesetting typesetting = typesettingOption(argc, argv);
    divan::WebFrontEnd frontEnd;
    frontEnd.setDecoder([](std::string_view bytes) { return divan::decodeText(bytes); });
    frontEnd.setTypeRuns(&divan::type::pageRunsChange);
    auto clock = divan::makeWebClock();
    // What the reader keeps (settings, the last place, bookmarks) goes where
    // the page mounts the browser's storage ($XDG_STATE_HOME, set by it).
    const auto kept = divan::stateDirectory(divan::actualSurroundings());
    auto store =
        kept ? std::make_unique<divan::StateStore>(*kept) : std::make_unique<divan::StateStore>();
    frontEnd.setKeep([&store] { store->keepNoted(); });
    // On the page's first start the collection read last reopens where it
    // was left (or the library, of the collections the page keeps).
    bool firstRun = !linkOption(argc, argv);
    std::string collection = kBundledCollection;
    while (true) {
        std::string failure;
        try {
            divan::Console console(&frontEnd, clock.get());
            if (seed) console.overrideSeed(*seed);
            console.wantPlaces();
            divan::RunOptions options;
            options.dataOption = collection;
            options.typesetting = typesetting;
            options.store = store.get();
            options.chooseCollection = firstRun;
            firstRun = false;
            divan::runReader(console, options);
        } catch (const divan::SystemEnd&) {
        } catch (const std::exception& e) {
            failure = pageMessage(e.what());
        }
        std::optional<std::string> loaded = frontEnd.takeCollection();
        if (!loaded) {
            loaded = frontEnd.awaitStart(failure);
            // After a failure, starting again means the bundled collection.
            if (!loaded && !failure.empty()) collection = kBundledCollection;
        }
        if (loaded) {
            completeFontSets(*loaded);
            collection = *loaded;
        }
    }
}
