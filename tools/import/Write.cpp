#include "tools/import/Write.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <set>
#include <string_view>
#include <unordered_map>

#include "data/CollectionChecks.h"
#include "data/Description.h"
#include "data/Locations.h"
#include "data/Tables.h"
#include "screen/Fonts.h"
#include "tools/databuild/Collection.h"
#include "tools/databuild/Output.h"
#include "tools/import/Files.h"

namespace divan::import {
namespace fs = std::filesystem;
namespace {

constexpr const char* kSourceName = "the collection source";
constexpr const char* kTemporaryMark = ".import-";  // ".NAME.import-XXXXXX"

std::string reason() { return std::strerror(errno); }

// The font files a collection holds: BAH1.FNT .. BAH10.FNT, NUM0.FNT .. NUM9.FNT.
std::vector<std::string> fontFileNames() {
    std::vector<std::string> names;
    for (int set = 0; set < kFontSetCount; ++set)
        for (const std::string& font : {fontSetNames(set).letter, fontSetNames(set).digit})
            names.push_back(font + kFontExtension);
    return names;
}

// The names of the files a collection's folder holds, and nothing else does:
// the data files, the description, the lines' text, the fonts and the
// import's report.
bool isCollectionFile(const std::string& name) {
    static const std::set<std::string> names = [] {
        std::set<std::string> n = {"VERSE.DAT", "GHCODE.DAT",   "AROOZ.DAT", "MTD.DAT",
                                   "DIVAN.DAT", kVerseTextFile, kReportFile};
        for (const std::string& font : fontFileNames()) n.insert(font);
        return n;
    }();
    return names.count(name) > 0;
}

bool isRegularFile(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// What a folder holds: nothing, a collection's files alone, or something
// else as well (named in `other`).
struct FolderContents {
    bool empty = true;
    std::string other;
};

FolderContents folderContents(const fs::path& dir) {
    FolderContents c;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        c.empty = false;
        const std::string name = it->path().filename().string();
        if (!isCollectionFile(name) || !isRegularFile(it->path())) {
            c.other = name;
            return c;
        }
    }
    if (ec) throw ImportError(dir.string() + ": cannot be read (" + ec.message() + ")");
    return c;
}

// Removes a collection's files from `dir` and then the folder, when that
// left it empty: anything else in it stays where it is.
void removeCollectionFolder(const fs::path& dir) {
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (isCollectionFile(it->path().filename().string()) && isRegularFile(it->path()))
            files.push_back(it->path());
    for (const fs::path& f : files) ::unlink(f.c_str());
    ::rmdir(dir.c_str());
}

// Renames without replacing what is at `to`: renameat2's RENAME_NOREPLACE,
// or where the file system lacks it, a link and an unlink for a file and a
// rename for a folder when nothing is at `to`. False with errno set.
bool renameNoReplace(const fs::path& from, const fs::path& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    struct stat st {};
    if (::lstat(from.c_str(), &st) != 0) return false;
    if (S_ISDIR(st.st_mode)) {
        if (::lstat(to.c_str(), &st) == 0) return errno = EEXIST, false;
        return std::rename(from.c_str(), to.c_str()) == 0;
    }
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    ::unlink(from.c_str());
    return true;
}

// Swaps two entries at once; false with EINVAL where the file system cannot.
bool exchange(const fs::path& a, const fs::path& b) {
    return renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
}

bool cannotExchange() { return errno == EINVAL || errno == ENOSYS; }

// The importer's own temporary names: ".NAME.import-XXXXXX". (Not the
// same with ".old": where the file system cannot exchange, that is the old
// collection set aside for a moment, and what a kill then leaves is all
// that is left of it.)
bool isTemporaryName(const std::string& name) {
    const std::size_t mark = std::strlen(kTemporaryMark), tail = mark + 6;
    if (name.size() < 2 + tail || name[0] != '.') return false;
    if (name.compare(name.size() - tail, mark, kTemporaryMark) != 0) return false;
    for (std::size_t i = name.size() - 6; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

// A descriptor that holds a lock on what it opened for as long as it is
// open: a temporary folder or file whose lock can be taken belongs to no
// running import.
class Held {
public:
    Held() = default;
    explicit Held(int fd) : fd_(fd) {}
    ~Held() {
        if (fd_ >= 0) ::close(fd_);
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    bool lock(bool wait) { return fd_ >= 0 && ::flock(fd_, LOCK_EX | (wait ? 0 : LOCK_NB)) == 0; }
    int get() const { return fd_; }

private:
    int fd_ = -1;
};

// What interrupted imports left in `parent` (a kill that no handler sees):
// their temporary folders and files, by their names, when no running
// import holds them. A folder loses only a collection's files.
void clearLeftovers(const fs::path& parent) {
    std::error_code ec;
    std::vector<fs::path> found;
    for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec))
        if (isTemporaryName(it->path().filename().string())) found.push_back(it->path());
    for (const fs::path& p : found) {
        Held held(::open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat st {};
        if (!held.lock(false) || ::fstat(held.get(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode))
            removeCollectionFolder(p);
        else if (S_ISREG(st.st_mode))
            ::unlink(p.c_str());
    }
}

// A temporary folder beside the target, locked while this import runs,
// that removes what it holds unless it was put in place.
class ScratchDirectory {
public:
    explicit ScratchDirectory(const fs::path& target) {
        std::string pattern =
            (target.parent_path() / ("." + target.filename().string() + kTemporaryMark + "XXXXXX"))
                .string();
        if (!mkdtemp(pattern.data()))
            throw ImportError(target.parent_path().string() + ": cannot make a temporary folder (" +
                              reason() + ")");
        path_ = pattern;
        const mode_t mask = umask(0);
        umask(mask);
        chmod(path_.c_str(), 0777 & ~mask);  // mkdtemp makes it private
        held_ = std::make_unique<Held>(::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        held_->lock(true);
    }
    ~ScratchDirectory() {
        if (!path_.empty()) removeCollectionFolder(path_);
    }
    const fs::path& path() const { return path_; }
    void release() { path_.clear(); }

private:
    fs::path path_;
    std::unique_ptr<Held> held_;
};

// The source text kept with --source: checked before anything is read,
// written beside its place, and put there only with the collection.
class PendingSource {
public:
    PendingSource(const fs::path& path, bool force) : path_(path) {
        if (path.empty()) return;
        check(path, force);
        replace_ = isThere(path);
    }
    ~PendingSource() {
        if (!temporary_.empty()) ::unlink(temporary_.c_str());
    }

    static void check(const fs::path& path, bool force) {
        const fs::path parent = path.has_parent_path() ? path.parent_path() : fs::path(".");
        std::error_code ec;
        if (!fs::is_directory(parent, ec))
            throw ImportError(path.string() + ": its folder " + parent.string() + " is missing");
        if (!isThere(path)) return;
        if (!isRegularFile(path))
            throw ImportError(path.string() +
                              ": not a regular file, a new file or one to replace expected");
        if (!force) throw ImportError(path.string() + ": is there already (--force replaces it)");
    }

    void write(const std::string& text) {
        if (path_.empty()) return;
        const fs::path parent = path_.has_parent_path() ? path_.parent_path() : fs::path(".");
        clearLeftovers(parent);
        std::string pattern =
            (parent / ("." + path_.filename().string() + kTemporaryMark + "XXXXXX")).string();
        const int fd = mkstemp(pattern.data());
        if (fd < 0) throw ImportError(path_.string() + ": cannot be written (" + reason() + ")");
        held_ = std::make_unique<Held>(fd);
        held_->lock(true);
        temporary_ = pattern;
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);  // mkstemp makes it private
        writeAllTo(fd, temporary_, text);
    }

    // Puts the text in its place (over the old file with --force).
    void place() {
        if (path_.empty()) return;
        bool placed = replace_ ? exchange(temporary_, path_) : renameNoReplace(temporary_, path_);
        if (!placed && replace_ && cannotExchange()) {
            // The old file cannot be kept aside: replaced, and no way back.
            placed = std::rename(temporary_.c_str(), path_.c_str()) == 0;
            replace_ = false;
        }
        if (!placed) throw ImportError(path_.string() + ": cannot be written (" + reason() + ")");
        placed_ = true;
        if (!replace_) temporary_.clear();  // it is the new file now
    }

    // Takes the text back out of its place: the file as it was.
    void undo() {
        if (!placed_) return;
        if (replace_)
            exchange(temporary_, path_);
        else
            ::unlink(path_.c_str());
        placed_ = false;
    }

private:
    fs::path path_, temporary_;
    bool replace_ = false, placed_ = false;
    std::unique_ptr<Held> held_;
};

// The twenty font files of `from`, each checked as the reader checks it,
// written into `to`. A fault names the file it came from.
void copyFonts(const fs::path& from, const fs::path& to) {
    for (const std::string& name : fontFileNames()) {
        const fs::path source = from / name;
        if (!isThere(source))
            throw ImportError(
                source.string() +
                ": missing (the fonts are copied from there; --fonts names the folder)");
        // A font file's header gives its length in 16 bits.
        const std::string image = readRegularFile(source, kFontHeaderBytes + 65535);
        try {
            (void)fontData(image, source.string(),
                           name.rfind("BAH", 0) == 0 ? kLetterDataLimit : kDigitDataLimit);
        } catch (const DataError& e) {
            throw ImportError(e.what());
        }
        writeNewFile(to / name, image);
    }
}

// Moves the files of `ready` into the empty folder `target`, which stays
// (it may be where the user stands); all of them or none.
void fillEmptyFolder(const fs::path& ready, const fs::path& target, const std::string& shown) {
    std::vector<std::string> names, moved;
    std::error_code ec;
    for (fs::directory_iterator it(ready, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    for (const std::string& name : names) {
        if (!renameNoReplace(ready / name, target / name)) {
            const std::string why = reason();
            for (const std::string& back : moved) renameNoReplace(target / back, ready / back);
            throw ImportError(shown + ": cannot be written (" + why + ")");
        }
        moved.push_back(name);
    }
}

// Puts `ready` in the place of `target`: a new folder by a rename, an empty
// one filled, an old collection exchanged for it (and then removed with the
// scratch folder).
void putInPlace(const fs::path& ready, const fs::path& target, bool replace, bool emptyThere,
                const std::string& shown) {
    if (emptyThere) return fillEmptyFolder(ready, target, shown);
    if (!replace) {
        if (!renameNoReplace(ready, target))
            throw ImportError(shown + ": cannot be made (" + reason() + ")");
        return;
    }
    if (exchange(ready, target)) return;
    if (!cannotExchange()) throw ImportError(shown + ": cannot be replaced (" + reason() + ")");
    // Without the exchange: the old one aside, the new one in, and the old
    // one where the scratch folder was, to be removed with it.
    const fs::path aside = ready.string() + ".old";
    if (std::rename(target.c_str(), aside.c_str()) != 0)
        throw ImportError(shown + ": cannot be replaced (" + reason() + ")");
    if (std::rename(ready.c_str(), target.c_str()) != 0) {
        const std::string why = reason();
        std::rename(aside.c_str(), target.c_str());
        throw ImportError(shown + ": cannot be replaced (" + why + ")");
    }
    std::rename(aside.c_str(), ready.c_str());
}

// The target as one folder's path: "." and "dir/" name the folder itself,
// and a link to a folder the folder it leads to.
fs::path targetFolder(const fs::path& given) {
    fs::path t = fs::absolute(given).lexically_normal();
    if (t.filename().empty() && t.has_parent_path() && t != t.root_path()) t = t.parent_path();
    std::error_code ec;
    const fs::path real = fs::weakly_canonical(t, ec);
    return ec ? t : real;
}

struct TargetState {
    fs::path folder;
    bool replace = false;     // an old collection is there
    bool emptyThere = false;  // an empty folder is there
};

TargetState checkTarget(const fs::path& targetPath, const WriteOptions& o) {
    TargetState s;
    s.folder = targetFolder(targetPath);
    const std::string shown = targetPath.string();
    if (s.folder == s.folder.root_path())
        throw ImportError(shown + ": the root folder, a folder for the collection expected");
    std::error_code ec;
    if (isThere(s.folder)) {
        if (!fs::is_directory(s.folder, ec))
            throw ImportError(shown + ": a file is there, a folder for the collection expected");
        const FolderContents c = folderContents(s.folder);
        if (!c.other.empty())
            throw ImportError(
                shown + ": holds other files than a collection's (" + c.other +
                "), an empty or new folder expected; --force replaces only a collection");
        if (c.empty) {
            s.emptyThere = true;
        } else if (!o.force) {
            throw ImportError(shown + ": holds a collection already (--force replaces it)");
        } else {
            s.replace = true;
        }
    } else if (!o.createParents && !fs::is_directory(s.folder.parent_path(), ec)) {
        throw ImportError(s.folder.parent_path().string() +
                          ": missing (the collection's folder is made inside it)");
    }
    return s;
}

// A message about a file of the temporary folder, named as the file of the
// collection it was to be.
std::string inTarget(std::string message, const fs::path& scratch, const fs::path& target) {
    const std::string from = scratch.string() + "/", to = (target / "").string();
    for (std::size_t at; (at = message.find(from)) != std::string::npos;)
        message.replace(at, from.size(), to);
    return message;
}

}  // namespace

void checkTargets(const fs::path& target, const WriteOptions& o) {
    (void)checkTarget(target, o);
    if (!o.source.empty()) PendingSource::check(o.source, o.force);
}

std::string explainBuilderMessage(const std::string& message, const std::string& sourceName,
                                  const Divan& divan, const std::vector<SourcePlace>& places) {
    std::string out;
    std::size_t start = 0;
    while (start < message.size()) {
        std::size_t end = message.find('\n', start);
        if (end == std::string::npos) end = message.size();
        std::string line = message.substr(start, end - start);
        const auto at = line.find(sourceName + ":");
        if (at != std::string::npos) {
            const std::size_t digits = at + sourceName.size() + 1;
            std::size_t stop = digits;
            while (stop < line.size() && std::isdigit(static_cast<unsigned char>(line[stop])))
                ++stop;
            if (stop > digits && stop < line.size() && line[stop] == ':') {
                const std::size_t n = std::stoul(line.substr(digits, stop - digits));
                const std::string place = n < places.size() ? describePlace(divan, places[n]) : "";
                if (!place.empty()) line = line.substr(0, at) + place + line.substr(stop);
            }
        }
        // A title the description file has no room for, by its poem's number
        // among all poems: named by the poem's file as well.
        const std::string titled = "DIVAN.DAT: the title of poem ";
        if (line.rfind(titled, 0) == 0) {
            std::size_t stop = titled.size();
            long n = 0;
            while (stop < line.size() && std::isdigit(static_cast<unsigned char>(line[stop])))
                n = n * 10 + (line[stop++] - '0');
            for (int form = 1; form <= 5 && n > 0; ++form) {
                const long inForm = long(divan.forms[form].size());
                if (n <= inForm) {
                    line =
                        describePlace(divan, {form, int(n), 0, "field Title"}) + line.substr(stop);
                    break;
                }
                n -= inForm;
            }
        }
        out += line;
        out += '\n';
        start = end + 1;
    }
    return out;
}

void writeCollection(const Divan& divan, const fs::path& targetPath, const WriteOptions& o) {
    const TargetState state = checkTarget(targetPath, o);
    const fs::path& target = state.folder;
    PendingSource source(o.source, o.force);
    std::error_code ec;
    if (o.createParents) fs::create_directories(target.parent_path(), ec);
    clearLeftovers(target.parent_path());
    ScratchDirectory scratch(target);
    std::vector<SourcePlace> places;
    const std::string text = sourceText(divan, &places);
    // Every line as the reading encoded it: the builder need not again.
    std::unordered_map<std::string_view, const Text*> known;
    for (const auto& poems : divan.forms)
        for (const ImportedPoem& p : poems)
            for (std::size_t i = 0; i < p.lines.size() && i < p.encoded.size(); ++i)
                if (!p.lines[i].empty()) known.emplace(p.lines[i], &p.encoded[i]);
    const databuild::KnownEncodings encoded = [&known](const std::string& utf8) -> const Text* {
        const auto it = known.find(utf8);
        return it == known.end() ? nullptr : it->second;
    };
    try {
        const auto collection = databuild::parseCollection(kSourceName, text, encoded);
        const Text tableFile = databuild::buildTableFile(collection, importedTableText());
        databuild::writeDataFiles(collection, tableFile, scratch.path());
        (void)checkCollection(scratch.path(), fillTables());
    } catch (const databuild::WriteError& e) {
        throw ImportError(inTarget(e.what(), scratch.path(), targetPath));
    } catch (const std::exception& e) {
        std::string why = explainBuilderMessage(e.what(), kSourceName, divan, places);
        while (!why.empty() && why.back() == '\n') why.pop_back();
        throw ImportError("the data builder refused the collection: " + why);
    }
    try {
        writeNewFile(scratch.path() / kReportFile, reportText(divan));
        const fs::path fonts =
            o.fonts.empty() ? locateFonts(scratch.path(), actualSurroundings()) : o.fonts;
        if (fonts != scratch.path()) copyFonts(fonts, scratch.path());
    } catch (const ImportError& e) {
        throw ImportError(inTarget(e.what(), scratch.path(), targetPath));
    }
    source.write(text);
    // The source goes in first: it is taken back if the collection cannot follow.
    source.place();
    try {
        putInPlace(scratch.path(), target, state.replace, state.emptyThere, targetPath.string());
    } catch (...) {
        source.undo();
        throw;
    }
    if (!state.replace) {
        if (state.emptyThere) ::rmdir(scratch.path().c_str());
        scratch.release();
    }
}

}  // namespace divan::import
