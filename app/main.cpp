// The reader's entry point: picks a front end, runs the reader, and in the
// script mode writes what the screen shows at the end.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "app/Reader.h"
#include "console/Console.h"
#include "console/Dump.h"
#include "console/Escape.h"
#include "console/OnDemand.h"
#include "console/Png.h"
#include "console/Raster.h"
#include "console/Script.h"
#include "console/terminal/Terminal.h"
#include "console/window/Module.h"
#include "data/CollectionChecks.h"
#include "data/DataFiles.h"
#include "data/Description.h"
#include "data/Locations.h"
#include "data/State.h"
#include "data/Tables.h"
#include "reading/PoemText.h"
#include "resources/Encoder.h"

// (g++ says __SANITIZE_ADDRESS__, clang __has_feature(address_sanitizer).)
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DIVAN_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(DIVAN_ADDRESS_SANITIZER)
// The leak checker's default: the D-Bus library that SDL's video start-up
// loads keeps a buffer it never frees, also when no display opens.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
// Without this the leak checker prints a table of the suppressions it matched when the program
// ends.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

namespace {

// Standard output and error through the C library's streams: what the reader
// writes is text, numbers and nothing more, and the C++ streams' start-up is
// not worth it for that. A failed write shows as !stream.
class Output {
public:
    explicit Output(std::FILE* file) : file_(file) {}
    Output& operator<<(std::string_view text) {
        if (!text.empty() && std::fwrite(text.data(), 1, text.size(), file_) != text.size())
            failed_ = true;
        return *this;
    }
    Output& operator<<(const char* text) { return *this << std::string_view(text); }
    Output& operator<<(const std::string& text) { return *this << std::string_view(text); }
    Output& operator<<(long long number) {
        return *this << std::string_view(std::to_string(number));
    }
    Output& operator<<(int number) { return *this << static_cast<long long>(number); }
    void flush() {
        if (std::fflush(file_) != 0) failed_ = true;
    }
    bool operator!() const { return failed_ || std::ferror(file_); }

private:
    std::FILE* file_;
    bool failed_ = false;
};
Output out(stdout), err(stderr);

constexpr const char* kUsage =
    "usage: divan [options]\n"
    "  --window            show the reader in a window\n"
    "  --terminal          show the reader in this terminal\n"
    "  --scale fill|whole  the window's picture: as large as fits (default), or\n"
    "                      the largest whole multiple of 640 x 480 that fits\n"
    "  --colors 16|256|24  the terminal's colours (default: from COLORTERM and TERM)\n"
    "  --data DIR          read the collection and fonts from DIR\n"
    "  --collection NAME   read the installed collection NAME\n"
    "  --list              list the installed collections and exit\n"
    "  --print FORM N      write poem N of form FORM (1-5) as Unicode text and exit\n"
    "  --seed N            seed the random sequence with N instead of the clock\n"
    "  --state DIR         keep the settings, the last place read and the bookmarks\n"
    "                      in DIR (default $XDG_STATE_HOME/divan; the script mode\n"
    "                      keeps nothing without it)\n"
    "  --typesetting classic|book\n"
    "                      how poem lines are set: book gives every word a blank\n"
    "                      and even spaces, classic widens them with random\n"
    "                      elongations (default: the one chosen in the font menu,\n"
    "                      at first book; the script mode's is classic)\n"
    "  --script FILE       run headless on the keys in FILE ('-' for standard input)\n"
    "  --dump json|text    what the script mode writes at the end (default json)\n"
    "  --dump-page N       dump page N instead of the shown page\n"
    "  --screenshot F.png  in the script mode, also write the window's picture\n"
    "  --render cells|type the screenshot's Persian text: glyph cells (640 x 400,\n"
    "                      the default) or set in type (1440 x 1080, as a full HD\n"
    "                      screen shows it; drawn by the window module)\n"
    "  --help, --version\n"
    "Without --window or --terminal the window is used when a display is there.\n"
    "Without --data or --collection the collection is the first of: $DIVAN_DATA,\n"
    "the current directory, $XDG_DATA_HOME/divan/collection, the installed\n"
    "share/divan/collection, the build tree. A collection without fonts takes\n"
    "the fonts of the first of these that has them.\n"
    "Keys: arrows move, Enter opens, Esc goes back (on the main menu it asks\n"
    "whether to leave: Left/Right choose the answer, Enter takes it), PgUp/PgDn\n"
    "turn list pages, F5/F6 the meter screens' pages, Alt+Enter toggles the\n"
    "window's full screen, Ctrl-C copies the poem shown on a poem page and leaves\n"
    "at once elsewhere (in the terminal). Home/End and digits jump in the lists.\n"
    "F2 on the main menu opens the library (every installed collection: Enter\n"
    "switches to one, F3 the bookmarks, F4 searches every collection), F3 the\n"
    "bookmarks; Ins on a poem page marks or unmarks it.\n"
    "Without --data or --collection the collection read last opens where reading\n"
    "stopped (the library at the first start, when collections are installed).\n"
    "Exit codes: 0 left through the exit screen or the window's close button,\n"
    "1 a data file, front end or output fault, 2 a usage or script error,\n"
    "128+N ended by signal N (130 Ctrl-C, 129 hang-up, 143 SIGTERM); 129 also when the\n"
    "window's display goes away.\n";

struct Options {
    enum class Ui { automatic, window, terminal } ui = Ui::automatic;
    std::string script;  // empty: interactive
    bool scriptGiven = false;
    std::string dump = "json";
    std::optional<int> dumpPage;
    std::string screenshot;
    bool renderType = false;  // --render type
    std::optional<double> seed;
    divan::WindowOptions window;
    divan::TerminalOptions terminal;
    std::string windowOnly;    // the last option given that only the window takes
    std::string terminalOnly;  // ... that only the terminal takes
    divan::RunOptions run;
    std::string scriptOnly;  // the last option given that only the script mode takes
    std::string collection;  // --collection NAME
    std::string state;       // --state DIR
    bool list = false;
    std::optional<std::pair<int, int>> print;  // --print FORM NUMBER
    std::optional<divan::Typesetting> typesetting;
};

[[noreturn]] void usageError(const std::string& why) {
    err << "divan: " << divan::escapeControls(why) << "\n" << kUsage;
    std::exit(2);
}

Options parseOptions(int argc, char** argv) {
    Options o;
    auto value = [&](int& i) -> std::string {
        if (i + 1 >= argc) usageError(std::string(argv[i]) + " needs a value");
        return argv[++i];
    };
    std::set<std::string> given;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Each option once: a second one would silently overrule the first.
        if (!given.insert(a == "-h" ? "--help" : a).second) usageError(a + " given twice");
        if (a == "--help" || a == "-h") {
            out << kUsage;
            std::exit(0);
        } else if (a == "--version") {
            out << "divan " << DIVAN_VERSION << "\n";
            std::exit(0);
        } else if (a == "--window") {
            o.ui = Options::Ui::window;
        } else if (a == "--terminal") {
            o.ui = Options::Ui::terminal;
        } else if (a == "--scale") {
            std::string v = value(i);
            if (v != "fill" && v != "whole") usageError("--scale takes fill or whole");
            o.window.scale = v == "whole" ? divan::WindowOptions::Scale::whole
                                          : divan::WindowOptions::Scale::fill;
            o.windowOnly = a;
        } else if (a == "--colors") {
            std::string v = value(i);
            if (v == "16") {
                o.terminal.colours = divan::ColourMode::ansi16;
            } else if (v == "256") {
                o.terminal.colours = divan::ColourMode::palette256;
            } else if (v == "24") {
                o.terminal.colours = divan::ColourMode::direct;
            } else {
                usageError("--colors takes 16, 256 or 24");
            }
            o.terminalOnly = a;
        } else if (a == "--data") {
            o.run.dataOption = value(i);
            // An empty value would read as no option and choose a collection unasked.
            if (o.run.dataOption.empty()) usageError("--data needs a folder");
        } else if (a == "--collection") {
            o.collection = value(i);
            if (o.collection.empty()) usageError("--collection needs a name");
            if (!divan::isCollectionName(o.collection))
                usageError("--collection takes a name, not a path: " + o.collection);
        } else if (a == "--state") {
            o.state = value(i);
            if (o.state.empty()) usageError("--state needs a folder");
        } else if (a == "--list") {
            o.list = true;
        } else if (a == "--print") {
            auto whole = [&](const std::string& v) {
                if (v.empty() || v.size() > 6 ||
                    v.find_first_not_of("0123456789") != std::string::npos)
                    usageError("--print needs a form and a poem number, not " + v);
                return std::stoi(v);
            };
            const int form = whole(value(i));
            o.print = std::pair{form, whole(value(i))};
        } else if (a == "--seed") {
            std::string v = value(i);
            try {
                std::size_t used = 0;
                o.seed = std::stod(v, &used);
                if (used != v.size()) throw std::invalid_argument(v);
            } catch (const std::exception&) {
                usageError("--seed needs a number, not " + v);
            }
        } else if (a == "--typesetting") {
            const std::string v = value(i);
            const auto t = divan::typesettingNamed(v);
            if (!t) usageError("--typesetting takes classic or book");
            o.typesetting = *t;
        } else if (a == "--script") {
            o.script = value(i);
            o.scriptGiven = true;
        } else if (a == "--dump") {
            o.dump = value(i);
            o.scriptOnly = a;
            if (o.dump != "json" && o.dump != "text") usageError("--dump takes json or text");
        } else if (a == "--dump-page") {
            std::string v = value(i);
            if (v.size() != 1 || v[0] < '0' || v[0] > '7') usageError("--dump-page takes 0 to 7");
            o.dumpPage = v[0] - '0';
            o.scriptOnly = a;
        } else if (a == "--render") {
            std::string v = value(i);
            if (v != "cells" && v != "type") usageError("--render takes cells or type");
            o.renderType = v == "type";
            o.scriptOnly = a;
        } else if (a == "--screenshot") {
            o.screenshot = value(i);
            o.scriptOnly = a;
        } else {
            usageError("unknown option " + a);
        }
    }
    // What the script mode writes has no meaning without it.
    if (!o.scriptGiven && !o.scriptOnly.empty()) usageError(o.scriptOnly + " needs --script");
    if (given.count("--render") && o.screenshot.empty()) usageError("--render needs --screenshot");
    if (o.print && o.scriptGiven) usageError("--print does not go with --script");
    // --list names every installed collection and opens none.
    for (const char* chooser : {"--collection", "--data", "--print", "--script"})
        if (o.list && given.count(chooser))
            usageError(std::string("--list lists the installed collections and opens none: it does "
                                   "not go with ") +
                       chooser);
    if (!o.run.dataOption.empty() && !o.collection.empty())
        usageError("--data and --collection both choose the collection: give one");
    // One front end: options of two of them conflict.
    using Ui = Options::Ui;
    if (given.count("--window") && given.count("--terminal"))
        usageError("--window and --terminal exclude each other");
    for (const char* frontEnd : {"--window", "--terminal", "--scale", "--colors"})
        if (o.scriptGiven && given.count(frontEnd))
            usageError(std::string(frontEnd) +
                       " does not go with --script (it shows no front end)");
    if (o.ui == Ui::terminal && !o.windowOnly.empty())
        usageError(o.windowOnly + " is for the window, not --terminal");
    if (o.ui == Ui::window && !o.terminalOnly.empty())
        usageError(o.terminalOnly + " is for the terminal, not --window");
    // The script mode keeps the lines as its recorded walks have them.
    // Without the option the window and the terminal take the one kept with
    // the settings (book at first).
    o.run.typesetting = o.typesetting;
    // The script mode's is classic unless it keeps a state folder.
    if (!o.typesetting && o.scriptGiven && o.state.empty())
        o.run.typesetting = divan::Typesetting::classic;
    return o;
}

// The most a script may hold: far more keys than any walk types.
constexpr std::size_t kScriptLimit = std::size_t(16) << 20;

// The whole script; exits 2 with the reason when it cannot be read (a
// directory opens, but gives no bytes) or is longer than kScriptLimit (a
// device such as /dev/zero would never end).
std::string readScript(const std::string& name) {
    auto fail = [&name](const std::string& why) {
        err << "divan: cannot read the script " << divan::escapeControls(name) << ": " << why
            << "\n";
        std::exit(2);
    };
    std::string text;
    std::FILE* in = name == "-" ? stdin : std::fopen(name.c_str(), "rb");
    if (!in) fail(std::strerror(errno));
    char buffer[4096];  // (a small frame: the stack is not touched deeper than it needs)
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, in)) {
        text.append(buffer, n);
        if (text.size() > kScriptLimit)
            fail("longer than " + std::to_string(kScriptLimit) +
                 " bytes, more than a script holds");
    }
    if (std::ferror(in)) fail(std::strerror(errno));
    if (in != stdin) std::fclose(in);
    return text;
}

// Runs the reader; returns its exit code. `ended` tells whether the reader
// ended by itself (as opposed to a used-up script).
int run(divan::Console& console, const Options& o, bool& ended) {
    // Has to come before runReader, whose start-up seeds the sequence from the clock.
    if (o.seed) console.overrideSeed(*o.seed);
    // Set before the reader starts, so that it also holds when SystemEnd is thrown; only a used-up
    // script turns it false.
    ended = true;
    try {
        return divan::runReader(console, o.run);
    } catch (const divan::SystemEnd& end) {
        // The exit screen's way out: its exception passes through all menu loops and becomes an
        // ordinary exit code here. Data faults are not caught and go on to main.
        return end.exitCode;
    } catch (const divan::ScriptEnd&) {
        ended = false;
        // Running out of keys is a normal end for a script, so the code is 0; the JSON dump is
        // told the difference through ended.
        return 0;
    }
}

// The screenshot: the cells picture, or the window's picture with type.
bool writePicture(const divan::Console& console, const std::string& path, bool type,
                  std::string* error) {
    if (!type) return divan::writeScreenshot(console, path, error);
    constexpr int kWidth = 1440, kHeight = 1080;
    std::vector<std::uint32_t> pixels;
    if (!divan::drawTypePicture(console, kWidth, kHeight, &pixels, error)) return false;
    return divan::writePng(path, pixels.data(), kWidth, kHeight, false, error);
}

// --list: one line per installed collection, name and folder.
int listCollections(const divan::Surroundings& world) {
    const auto found = divan::installedCollections(world);
    if (found.empty()) {
        out << "no collections installed";
        if (auto user = divan::userCollections(world))
            out << " in " << divan::escapeControls(user->string());
        out << " (divan-import writes them there)\n";
        return 0;
    }
    // Name, poems and title, one collection a line, each checked as the
    // start-up checks it: a damaged one says so. Names and folders are shown
    // with their control characters written out.
    const divan::Tables tables = divan::fillTables();
    // A library that cannot be loaded ends the list: no collection is damaged
    // by it, and no line is left half written.
    for (const auto& c : found) {
        std::string about;
        try {
            const divan::Description d = divan::checkCollection(c.directory, tables);
            about = std::to_string(d.poemTotal) + " poems\t" +
                    divan::escapeControls(divan::decodeText(d.title));
        } catch (const divan::LibraryUnavailable&) {
            throw;
        } catch (const std::exception& e) {
            about = "damaged: " + divan::escapeControls(e.what());
        }
        out << divan::escapeControls(c.name) << "\t" << about << "\t"
            << divan::escapeControls(c.directory.string()) << "\n";
    }
    return 0;
}

// --print FORM NUMBER: the poem as the clipboard gets it.
int printPoem(const std::filesystem::path& directory, int form, int number) {
    // Checked as the start-up checks it: a described collection against its
    // description file, any other as the 578 poems of the built-in tables.
    divan::MappedImages images;
    divan::DataFiles files(directory, &images);
    divan::checkCollectionImages(files.description(), images);
    const divan::FormInfo* info =
        form >= 1 && form <= 5 ? &files.description().forms[std::size_t(form)] : nullptr;
    if (!info || info->poemCount == 0) {
        err << "divan: --print: the collection has no form " << form << "\n";
        return 2;
    }
    if (number < 1 || number > info->poemCount) {
        err << "divan: --print: form " << form << " has poems 1 to " << info->poemCount << ", not "
            << number << "\n";
        return 2;
    }
    out << divan::poemUnicode(files, info->firstPoem - 1 + number);
    out.flush();
    if (!out) {
        err << "divan: cannot write the poem to standard output\n";
        return 1;
    }
    return 0;
}

// The kept state: --state DIR, else (not in the script mode) the user's
// state folder; none: the run keeps nothing.
std::unique_ptr<divan::StateStore> openStore(const Options& o, const divan::Surroundings& world) {
    std::optional<std::filesystem::path> directory;
    if (!o.state.empty()) {
        directory = std::filesystem::absolute(o.state);
    } else if (!o.scriptGiven) {
        directory = divan::stateDirectory(world);
    }
    if (!directory) return nullptr;
    return std::make_unique<divan::StateStore>(*directory);
}

// What went wrong with the kept files: said once the terminal is back.
void tellNotices(divan::StateStore* store) {
    if (!store) return;
    for (const std::string& notice : store->takeNotices()) err << "divan: " << notice << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    Options o = parseOptions(argc, argv);
    std::unique_ptr<divan::StateStore> store;
    struct Tell {
        std::unique_ptr<divan::StateStore>& store;
        ~Tell() { tellNotices(store.get()); }
    } tell{store};
    try {
        const divan::Surroundings world = divan::actualSurroundings();
        if (o.list) return listCollections(world);
        store = openStore(o, world);
        o.run.store = store.get();
        o.run.world = &world;
        const divan::Place place = divan::locateCollection(o.run.dataOption, o.collection, world);
        o.run.dataOption = place.directory;
        // Only a run that keeps its state chooses: the script mode without
        // --state reads the collection of the search order, as always.
        o.run.chooseCollection = store && place.reason != "--data" &&
                                 place.reason != "--collection" && place.reason != "DIVAN_DATA" &&
                                 place.reason != "the current directory";
        if (o.print) return printPoem(o.run.dataOption, o.print->first, o.print->second);
        if (o.scriptGiven) {
            std::deque<divan::ScriptItem> items;
            try {
                items = divan::parseScript(readScript(o.script));
            } catch (const divan::ScriptError& e) {
                err << "divan: " << divan::escapeControlsInLines(e.what()) << "\n";
                return 2;
            }
            divan::ScriptFrontEnd frontEnd(std::move(items));
            divan::Console console(&frontEnd);
            bool ended = false;
            int code = run(console, o, ended);
            int page = o.dumpPage.value_or(console.shownPage());
            out << (o.dump == "text" ? divan::dumpText(console, page)
                                     : divan::dumpJson(console, page, ended));
            out.flush();
            if (!out) {
                err << "divan: cannot write the dump to standard output\n";
                return 1;
            }
            if (!o.screenshot.empty()) {
                std::string error;
                if (!writePicture(console, o.screenshot, o.renderType, &error)) {
                    err << "divan: " << divan::escapeControls(error) << "\n";
                    return 1;
                }
            }
            return code;
        }

        std::string noWindow, noTerminal;
        std::unique_ptr<divan::FrontEnd> frontEnd;
        if (o.ui == Options::Ui::window ||
            (o.ui == Options::Ui::automatic && divan::displayNamed()))
            frontEnd = divan::openWindow(o.window, &noWindow);
        if (!frontEnd && o.ui == Options::Ui::window) {
            err << "divan: no window: " << divan::escapeControls(noWindow)
                << "\ndivan: --terminal shows the reader in this terminal\n";
            return 1;
        }
        if (!frontEnd) {
            if (std::string problem = divan::localeProblem(); !problem.empty()) {
                err << "divan: no terminal: " << problem << "\n";
                if (o.ui == Options::Ui::automatic)
                    err << "divan: no window: "
                        << (noWindow.empty()
                                ? "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)"
                                : divan::escapeControls(noWindow))
                        << "\n";
                return 1;
            }
            // A display was there but the window could not open: say why
            // (the line is seen again when the terminal is handed back).
            if (!noWindow.empty())
                err << "divan: no window: " << divan::escapeControls(noWindow)
                    << "; trying the terminal\n";
            o.terminal.shapePersian = [](const std::string& utf8) {
                return divan::encodeText(utf8);
            };
            frontEnd = divan::makeTerminalFrontEnd(&noTerminal, o.terminal);
        }
        if (!frontEnd) {
            err << "divan: no terminal: " << noTerminal << "\n";
            if (o.ui == Options::Ui::automatic && noWindow.empty())
                err << "divan: no window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)\n";
            return 1;
        }
        auto clock = divan::makeRealClock();
        int code = 0;
        {
            divan::Console console(frontEnd.get(), clock.get());
            console.keepToneLog(false);  // no dump is written
            bool ended = false;
            try {
                code = run(console, o, ended);
            } catch (...) {
                frontEnd.reset();  // the terminal comes back before any message
                throw;
            }
        }
        frontEnd.reset();
        return code;
    } catch (const divan::DataError& e) {
        err << "divan: " << divan::escapeControlsInLines(e.what()) << "\n";
        return 1;
    } catch (const std::exception& e) {
        err << "divan: " << divan::escapeControlsInLines(e.what()) << "\n";
        return 1;
    }
}
