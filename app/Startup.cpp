// The start-up: everything that must be in place before the first menu, in
// a fixed order, then the menu tree, which never returns.
#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include "app/Library.h"
#include "app/MenuTree.h"
#include "app/Reader.h"
#include "console/Typefaces.h"
#include "data/CollectionChecks.h"
#include "data/DataFiles.h"
#include "data/Locations.h"
#include "data/Tables.h"
#include "prosody/Prosody.h"
#include "reading/Reading.h"
#include "resources/Encoder.h"
#include "resources/Resources.h"
#include "screen/Colours.h"
#include "screen/Fit.h"
#include "screen/Fonts.h"
#include "screen/KeyLoop.h"
#include "screen/Pages.h"
#include "screen/Painters.h"
#include "screen/System.h"

namespace divan {
namespace {

// A fault of the collection's files stops the reader with its message, where
// it looked and the way out.
template <class Step>
void orStop(const std::filesystem::path& directory, Step step) {
    try {
        step();
    } catch (const DataError& e) {
        throw DataError(std::string(e.what()) + "\n  the reader looked for its collection in " +
                        directory.string() + "; choose another collection with --data DIR");
    }
}

}  // namespace

void connectHooks(System& system) { system.hooks.openMeterScreen = showMeterScreen; }

namespace {

// What the reader shows once the title screen stands.
struct Opening {
    bool notices = false;  // the first start says what went wrong with the kept files
    bool library = false;
    std::optional<PoemPlace> poem;  // where reading stopped last time
};

// The line that names the keys of the library and the bookmarks.
void titleKeys(Console& c) {
    const LetterTexts names = letterTexts(texts::titleScreen::keys);
    c.moveCursor(22, 4);
    for (std::size_t i = 0; i < names.size(); ++i) {
        setColours(c, colours::kKeyName);
        c.writeText(i == 0 ? "<F2> " : "    <F3> ");
        setColours(c, colours::kScreenText);
        c.writeText(names[i]);
    }
}

[[noreturn]] void startReader(Console& c, const std::filesystem::path& directory, StateStore& store,
                              const Opening& opening, const Surroundings& world,
                              const RunOptions& options) {
    const std::filesystem::path fonts = locateFonts(directory, world);

    // The first page, then the font set last chosen (set 1 at first); a bad font
    // file (any of the twenty the font menu may load) stops here, before any
    // drawing.
    c.selectPage(pages::kMainMenu);
    const int fontChoice = std::stoi(store.setting("fontSet")) - 1;
    // How the window and the page draw Persian text, as last chosen.
    const std::string typeface = store.setting("typeface");
    c.setTypeface(Console::kGlyphCells);
    for (int face = 1; face <= kTypefaceCount; ++face)
        if (kTypefaces[std::size_t(face - 1)].key == typeface) c.setTypeface(face);
    orStop(directory, [&] {
        checkCollectionDirectory(directory);
        // The chosen set as the check read it: no font file is read twice.
        if (auto chosen = checkFontFiles(fonts, fontChoice)) {
            uploadFontSet(c, *chosen);
        } else {
            const FontSetNames names = fontSetNames(fontChoice);
            loadFontSet(c, fonts, names.letter, names.digit);
        }
    });
    // The page cleared in the frame's colours, and the palette of the screens.
    setColours(c, colours::kStartupPage);
    c.clearPage();
    c.setPalette(2, 56);
    c.setPalette(5, 16);
    c.setPalette(4, 12);
    c.setPalette(6, 28);
    // The frame and the notice that stays while the data load.
    drawFrame(c, colours::kStartupFrame);
    setColours(c, colours::kScreenText);
    c.moveCursor(12, 31);
    c.writeLine(letterText(texts::startup::notice));
    // The data files, each read once: checked whole first, so that a missing
    // or damaged file stops the system with a message rather than a wrong
    // screen; the meter record and the first lines come from that read. A
    // described collection is checked against its description file.
    std::optional<DataFiles> files;
    orStop(directory, [&] {
        MappedImages images;
        files.emplace(directory, &images);
        checkCollectionImages(files->description(), images);
        files->loadFirstLines(images);
    });
    // The screens' tables, with a described collection's own names.
    const Description& collection = files->description();
    const Tables tables = describedTables(fillTables(), collection);
    // The frame again removes the notice.
    drawFrame(c, colours::kStartupFrame);
    c.seedRandom(c.secondsSinceMidnight());
    // The title screen, its words spaced as the typesetting chosen last (or
    // for this run) sets them.
    const Typesetting typesetting = options.typesetting.value_or(
        typesettingNamed(store.setting("typesetting")).value_or(Typesetting::book));
    setColours(c, colours::kScreenText);
    if (!collection.described) {
        c.moveCursor(4, 18);
        c.writeLine(letterText(texts::titleScreen::title));
        c.moveCursor(5, 5);
        c.writeLine(letterText(texts::titleScreen::subtitle));
        c.moveCursor(6, 6);
        c.writeLine(letterText(texts::titleScreen::credit));
    } else {
        // The collection's own lines on rows 4 to 6, centred in columns 5
        // to 40 beside the main menu's box (a longer line starts at
        // column 2; one longer than columns 2 to 43 is cut at its end, the
        // left, with the mark, so the box never covers its start).
        for (int i = 0; i < 3; ++i) {
            const Text line =
                cutText(spacedText(typesetting, collection.screen[std::size_t(i)], 42), 42);
            if (line.empty()) continue;
            c.moveCursor(4 + i, std::max(2, 23 - int(line.size() + 1) / 2));
            c.writeLine(line);
        }
    }
    // The collection shown, for a front end that names it beside the screen.
    if (c.placesWanted()) {
        ReaderPlace shown;
        shown.collection = directory.string();
        shown.collectionTitle = decodeText(collection.title);
        c.setPlace(std::move(shown));
    }
    titleKeys(c);
    // The reader's state, then the main menu.
    System system{c, tables, *files, {}, {}, fonts, &store};
    system.state.font.fontChoice = fontChoice;
    system.state.typesetting = typesetting;
    if (collection.described) {  // every hit is kept
        SearchState& search = system.state.search;
        search.lineHits.limit = search.coupletHits.limit = std::numeric_limits<int>::max() - 1;
        for (int t = 1; t <= 5; ++t)
            search.poemHits.limit =
                std::max(search.poemHits.limit, collection.forms[std::size_t(t)].poemCount);
    }
    connectHooks(system);
    // A kept file that could not be read was set aside: said once, over the
    // title screen (the whole notice goes to standard error at the end).
    if (opening.notices && !store.notices().empty()) {
        SavedPage title(system);
        showMessageBox(system, texts::library::stateSetAside, store.notices().front());
        title.restore();
    }
    if (opening.poem) {
        const int form = opening.poem->form, poem = opening.poem->poem;
        if (form >= 1 && form <= 5 && poem >= 1 &&
            poem <= collection.forms[std::size_t(form)].poemCount)
            showPoemAt(system, form, poem);
    } else if (opening.library) {
        showLibrary(system);
    }
    runMenuTree(system);
}

}  // namespace

int runReader(Console& c, const RunOptions& options) {
    StateStore forgetful;  // a run that keeps nothing keeps its changes here
    StateStore& store = options.store ? *options.store : forgetful;
    std::optional<Surroundings> found;
    if (!options.world) found = actualSurroundings();
    const Surroundings& world = options.world ? *options.world : *found;
    std::filesystem::path directory = locateCollection(options.dataOption, "", world).directory;
    Opening opening;
    opening.notices = true;
    if (options.chooseCollection) {
        // The last collection read, where it was left; a collection that is
        // gone or fails its checks gives way to the library.
        const std::optional<PoemPlace> last = store.lastPlace();
        bool lastOpens = last && world.holdsCollection(last->collection);
        if (lastOpens) {
            try {
                checkWholeCollection(last->collection, world);
            } catch (const DataError&) {
                lastOpens = false;
            }
        }
        if (lastOpens) {
            directory = last->collection;
            if (last->form != 0) opening.poem = last;
        } else {
            opening.library = !installedCollections(world).empty();
        }
    }
    try {
        while (true) {
            try {
                startReader(c, directory, store, opening, world, options);
            } catch (const CollectionSwitch& to) {
                directory = to.directory;
                opening = {};
                store.setLastPlace({collectionKey(directory), 0, 0});
            }
        }
    } catch (...) {
        store.keepNoted();  // the poem shown when the reader ends
        throw;
    }
}

}  // namespace divan
