// Imports one poet's folder of the public poetry export as a collection
// that the reader opens with --data DIR.
//   divan-import [options] POET_FOLDER [COLLECTION_FOLDER]
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "console/Escape.h"
#include "data/Locations.h"
#include "tools/import/Import.h"
#include "tools/import/ImportAll.h"
#include "tools/import/Write.h"

namespace {

namespace imp = divan::import;
namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: divan-import [options] POET_FOLDER [COLLECTION_FOLDER]\n"
    "       divan-import --all|--poets SLUG[,SLUG] [options] EXPORT_FOLDER\n"
    "  POET_FOLDER is one poet's folder of the export (poets/<poet>, with poet.json);\n"
    "  COLLECTION_FOLDER is made (or replaced with --force) and read with divan --data;\n"
    "  without it the collection goes to the user's collections under the poet folder's\n"
    "  name (or --name) and divan --collection NAME reads it.\n"
    "options:\n"
    "  --form N=PATH[,PATH]  form N (1 ghazals, 2 qasidas, 3 masnavis, 4 qit'as, 5 ruba'is)\n"
    "                        from these category folders, \".\" (the root folder's poems) or\n"
    "                        poem files (NAME.json), in order; N= leaves form N empty\n"
    "  --drop-unknown        drop characters the display code page cannot hold (counted)\n"
    "  --force               replace an existing collection\n"
    "  --name NAME           the name in the user's collections (default: the poet folder's)\n"
    "  --title TEXT          the collection's title (default: from the root category)\n"
    "  --fonts DIR           where the font files are copied from (default: the sample's)\n"
    "  --source FILE         keep the collection's source text in FILE as well\n"
    "  --quiet               no progress\n"
    "  --all                 every poet of EXPORT_FOLDER that has a form, each into the\n"
    "                        user's collections under its slug, with a closing table\n"
    "  --poets SLUG[,SLUG]   these poets of EXPORT_FOLDER only\n"
    "  --help                these options\n";

// Progress on stderr once reading takes more than a moment: one updated line
// on a terminal, a line per tenth otherwise.
class Progress {
public:
    explicit Progress(bool quiet) : quiet_(quiet), tty_(isatty(2)) {}
    void operator()(int done, int total) {
        if (quiet_) return;
        const auto now = Clock::now();
        if (now - start_ < std::chrono::milliseconds(500)) return;
        const int tenth = total ? done * 10 / total : 10;
        if (tty_) {
            if (done != total && now - last_ < std::chrono::milliseconds(100)) return;
            std::fprintf(stderr, "\rreading poems: %d of %d", done, total);
            if (done == total) std::fputc('\n', stderr);
        } else {
            if (tenth == lastTenth_) return;
            std::fprintf(stderr, "reading poems: %d of %d\n", done, total);
        }
        last_ = now;
        lastTenth_ = tenth;
        shown_ = true;
    }
    // After the reading: the builder's part follows without steps.
    void building() const {
        if (shown_) std::fprintf(stderr, "building the collection\n");
    }

private:
    using Clock = std::chrono::steady_clock;
    bool quiet_, tty_;
    Clock::time_point start_ = Clock::now(), last_{};
    int lastTenth_ = -1;
    bool shown_ = false;
};

// Holds back Ctrl-C and termination while the collection is being written, so
// the temporary folder is always removed or renamed; a signal that came in
// the meantime takes effect afterwards, once the outcome has been said.
class SignalsHeld {
public:
    SignalsHeld() {
        sigemptyset(&held_);
        for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&held_, s);
        sigprocmask(SIG_BLOCK, &held_, &previous_);
    }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    // The first held signal that came, 0 when none did.
    int pending() const {
        sigset_t waiting;
        sigpending(&waiting);
        for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
            if (sigismember(&held_, s) && sigismember(&waiting, s)) return s;
        return 0;
    }

private:
    sigset_t held_, previous_;
};

const char* signalName(int s) {
    switch (s) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "SIGQUIT";
    }
}

// A word of the printed command as a shell takes it: quoted when it holds
// anything but letters, digits and . _ - / + , : = (any byte of a non-ASCII
// letter is left as it is).
std::string shellWord(const std::string& word) {
    const bool plain = !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x80 ||
               std::isalnum(static_cast<unsigned char>(c)) ||
               std::string_view("._-/+,:=").find(c) != std::string_view::npos;
    });
    if (plain) return word;
    std::string quoted = "'";
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

int main(int argc, char** argv) {
    if (imp::wantsImportAll(argc, argv)) return imp::importAllMain(argc, argv);
    imp::ImportOptions options;
    imp::WriteOptions write;
    bool quiet = false;
    std::vector<std::string> folders;
    std::string collectionName;  // --name
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string a = argv[i];
            auto value = [&]() -> std::string {
                if (i + 1 >= argc) throw imp::ImportError(a + " needs a value");
                return argv[++i];
            };
            if (a == "--help" || a == "-h") {
                std::cout << kUsage;
                return 0;
            } else if (a == "--form") {
                imp::applyFormOption(options.forms, options.chosen, value());
            } else if (a.rfind("--form=", 0) == 0) {
                imp::applyFormOption(options.forms, options.chosen, a.substr(7));
            } else if (a == "--drop-unknown") {
                options.dropUnknown = true;
            } else if (a == "--force") {
                write.force = true;
            } else if (a == "--name") {
                collectionName = value();
                // One plain folder name: it cannot reach outside the collections.
                if (collectionName.empty() || collectionName == "." || collectionName == ".." ||
                    collectionName.find('/') != std::string::npos)
                    throw imp::ImportError("--name takes a plain name, not " + collectionName);
            } else if (a == "--title") {
                options.title = value();
            } else if (a == "--fonts") {
                write.fonts = value();
            } else if (a == "--source") {
                write.source = value();
            } else if (a == "--quiet") {
                quiet = true;
            } else if (a.size() > 1 && a[0] == '-') {
                throw imp::ImportError("unknown option " + a);
            } else {
                folders.push_back(a);
            }
        }
        if (folders.empty() || folders.size() > 2) {
            std::cerr << kUsage;
            return 2;
        }
        if (!collectionName.empty() && folders.size() == 2)
            throw imp::ImportError("--name and COLLECTION_FOLDER both say where it goes: give one");
    } catch (const imp::ImportError& e) {
        std::cerr << "divan-import: " << divan::escapeControls(e.what()) << "\n" << kUsage;
        return 2;
    }
    try {
        options.poetDir = folders[0];
        std::string name, reader;
        if (folders.size() == 1) {
            name = collectionName.empty()
                       ? fs::absolute(options.poetDir).lexically_normal().filename().string()
                       : collectionName;
            if (name.empty())
                name = fs::absolute(options.poetDir)
                           .lexically_normal()
                           .parent_path()
                           .filename()
                           .string();
            const auto collections = divan::userCollections(divan::actualSurroundings());
            if (!collections || name.empty())
                throw imp::ImportError(
                    "no folder for the user's collections (set HOME or "
                    "XDG_DATA_HOME, or name COLLECTION_FOLDER)");
            folders.push_back((*collections / name).string());
            write.createParents = true;
            reader = "divan --collection " + shellWord(name);
        } else {
            reader = "divan --data " + shellWord(folders[1]);
        }
        // Where it goes is checked before anything is read.
        imp::checkTargets(folders[1], write);
        Progress progress(quiet);
        options.progress = std::ref(progress);
        const imp::Divan divan = imp::readDivan(options);
        progress.building();
        SignalsHeld held;
        imp::writeCollection(divan, folders[1], write);
        // Names from the export's files and from folders, with their control
        // characters written out: nothing of them reaches the terminal as a command.
        std::cout << divan::escapeControlsInLines(
                         "divan-import: " + divan::escapeControls(folders[0]) + " -> " +
                         divan::escapeControls(folders[1]) + "\n" + imp::summaryText(divan))
                  << "read it with: " << divan::escapeControls(reader) << "\n";
        if (const int s = held.pending()) {
            std::cout.flush();
            std::cerr << "divan-import: " << signalName(s)
                      << " came while the collection was written: it is complete and in place\n";
        }
    } catch (const std::exception& e) {
        std::cerr << "divan-import: " << divan::escapeControlsInLines(e.what())
                  << "\nnothing was written\n";
        return 1;
    }
    return 0;
}
