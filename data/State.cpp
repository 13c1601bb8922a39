#include "data/State.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <system_error>

namespace divan {
namespace fs = std::filesystem;

const std::vector<SettingSpec>& settingSpecs() {
    // clang-format off
    static const std::vector<SettingSpec> specs = {
        // The font set of the font menu, 1-10.
        {"fontSet", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
        // How the window and the page draw Persian text: a typeface of
        // console/Typefaces.h, or the glyph cells.
        {"typeface", {"noto", "amiri", "scheherazade", "cells"}},
        // How poem lines are set, chosen beside the font set.
        {"typesetting", {"book", "classic"}},
    };
    // clang-format on
    return specs;
}

namespace {

// Larger than any file the reader writes: tens of thousands of bookmarks.
constexpr std::size_t kFileLimit = 8 << 20;

std::string header(const char* file) {
    return std::string("divan-") + (std::strcmp(file, kStateFile) == 0 ? "state" : "bookmarks") +
           " 1";
}

const SettingSpec& spec(std::string_view name) {
    for (const SettingSpec& s : settingSpecs())
        if (s.name == name) return s;
    throw std::logic_error("no setting named " + std::string(name));
}

// A word: printable ASCII without blanks.
bool isWord(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c > ' ' && c < 127; });
}

// "FORM POEM COLLECTION" after a line's keyword.
std::optional<PoemPlace> parsePlace(std::string_view rest) {
    PoemPlace p;
    int* fields[2] = {&p.form, &p.poem};
    for (int* field : fields) {
        const std::size_t blank = rest.find(' ');
        if (blank == 0 || blank == std::string_view::npos || blank > 6) return std::nullopt;
        const std::string_view digits = rest.substr(0, blank);
        if (digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
        *field = std::stoi(std::string(digits));
        rest.remove_prefix(blank + 1);
    }
    if (p.form > 5 || rest.empty() || rest.front() != '/') return std::nullopt;
    p.collection = std::string(rest);
    return p;
}

std::string placeLine(const char* keyword, const PoemPlace& p) {
    return std::string(keyword) + " " + std::to_string(p.form) + " " + std::to_string(p.poem) +
           " " + p.collection;
}

// The line is one the file may hold: a known keyword with its fields.
bool validLine(const char* file, std::string_view line) {
    auto after = [&](std::string_view keyword) -> std::optional<std::string_view> {
        if (line.substr(0, keyword.size()) != keyword) return std::nullopt;
        return line.substr(keyword.size());
    };
    if (std::strcmp(file, kBookmarkFile) == 0) {
        const auto rest = after("mark ");
        return rest && parsePlace(*rest);
    }
    if (const auto rest = after("last ")) return bool(parsePlace(*rest));
    if (const auto rest = after("set ")) {
        const std::size_t blank = rest->find(' ');
        return blank != std::string_view::npos && isWord(rest->substr(0, blank)) &&
               isWord(rest->substr(blank + 1));
    }
    return false;
}

// A collection folder fits a line: absolute, with no line break.
bool storable(const PoemPlace& p) {
    return !p.collection.empty() && p.collection.front() == '/' &&
           p.collection.find_first_of("\n\r") == std::string::npos && p.form >= 0 && p.form <= 5 &&
           p.poem >= 0 && p.poem <= 999999;
}

std::string systemError() { return std::strerror(errno); }

// The whole file, or nothing when it is missing; a fault of reading is
// reported through `fault`.
std::optional<std::string> readFile(const fs::path& path, std::string& fault) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno != ENOENT) fault = "cannot be opened: " + systemError();
        return std::nullopt;
    }
    struct stat info {};
    std::string bytes;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        fault = "not a regular file";
    } else {
        char buffer[65536];
        while (bytes.size() <= kFileLimit) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                fault = "cannot be read: " + systemError();
                break;
            }
            if (n == 0) break;
            bytes.append(buffer, std::size_t(n));
        }
        if (bytes.size() > kFileLimit) fault = "longer than any file the reader writes";
    }
    ::close(fd);
    if (!fault.empty()) return std::nullopt;
    return bytes;
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

// An exclusive lock on the folder's lock file while it lives.
class FolderLock {
public:
    explicit FolderLock(const fs::path& directory) {
        fd_ = ::open((directory / "lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_ = -1;
};

std::string timeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

StateStore::StateStore(fs::path directory) : directory_(std::move(directory)) {
    state_ = load(kStateFile);
}

std::vector<std::string> StateStore::load(const char* file) {
    const fs::path path = directory_ / file;
    std::string fault;
    const std::optional<std::string> bytes = readFile(path, fault);
    std::vector<std::string> lines;
    if (bytes && !bytes->empty()) {
        std::size_t start = 0;
        while (start < bytes->size()) {
            const std::size_t end = bytes->find('\n', start);
            if (end == std::string::npos) {
                fault = "its last line is cut off";
                break;
            }
            lines.push_back(bytes->substr(start, end - start));
            start = end + 1;
        }
        if (fault.empty() && lines.front() != header(file)) {
            fault = lines.front().rfind(header(file).substr(0, header(file).size() - 1), 0) == 0
                        ? "written by another version of the reader"
                        : "not a file of the reader's";
        }
        for (std::size_t i = 1; fault.empty() && i < lines.size(); ++i)
            if (!validLine(file, lines[i])) fault = "line " + std::to_string(i + 1) + " is damaged";
        if (fault.empty()) {
            lines.erase(lines.begin());
            return lines;
        }
    } else if (!bytes && fault.empty()) {
        return {};  // none yet
    } else if (bytes) {
        fault = "it is empty";
    }
    // Set aside, so that the next write does not destroy what it held.
    fs::path aside = path;
    aside += ".set-aside-" + timeStamp();
    for (int n = 2; fs::exists(fs::symlink_status(aside)); ++n) {
        aside = path;
        aside += ".set-aside-" + timeStamp() + "-" + std::to_string(n);
    }
    std::error_code error;
    fs::rename(path, aside, error);
    notice(path.string() + ": " + fault + "; " +
           (error ? "it could not be moved aside (" + error.message() + ") and is left as it is"
                  : "kept as " + aside.filename().string()) +
           ", and the reader goes on without it");
    return {};
}

void StateStore::store(const char* file, const std::vector<std::string>& lines) {
    std::string bytes = header(file) + "\n";
    for (const std::string& line : lines) bytes += line + "\n";
    const fs::path path = directory_ / file;
    fs::path temporary = path;
    temporary += ".new";
    std::string fault;
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        fault = systemError();
    } else {
        if (!writeAll(fd, bytes) || ::fsync(fd) != 0) fault = systemError();
        if (::close(fd) != 0 && fault.empty()) fault = systemError();
        if (fault.empty() && ::rename(temporary.c_str(), path.c_str()) != 0) fault = systemError();
    }
    if (!fault.empty()) {
        notice(path.string() + ": cannot be written: " + fault);
        ::unlink(temporary.c_str());
        return;
    }
    // The rename itself is kept once the folder is synced.
    if (const int folder = ::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

template <class Change>
void StateStore::update(const char* file, Change change) {
    std::error_code error;
    fs::create_directories(directory_, error);
    if (error) {
        notice(directory_.string() + ": cannot be made: " + error.message());
        return;
    }
    FolderLock lock(directory_);
    std::vector<std::string> lines = load(file);
    change(lines);
    store(file, lines);
    if (std::strcmp(file, kStateFile) == 0) state_ = std::move(lines);
}

std::string StateStore::setting(std::string_view name) const {
    const SettingSpec& s = spec(name);
    const std::string prefix = "set " + std::string(name) + " ";
    for (const std::string& line : state_) {
        if (line.rfind(prefix, 0) != 0) continue;
        const std::string value = line.substr(prefix.size());
        if (std::find(s.values.begin(), s.values.end(), value) != s.values.end()) return value;
    }
    return std::string(s.values.front());
}

void StateStore::setSetting(std::string_view name, std::string_view value) {
    const SettingSpec& s = spec(name);
    if (std::find(s.values.begin(), s.values.end(), value) == s.values.end())
        throw std::logic_error(std::string(value) + " is no value of the setting " +
                               std::string(name));
    const std::string prefix = "set " + std::string(name) + " ";
    auto change = [&](std::vector<std::string>& lines) {
        std::erase_if(lines, [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
        lines.push_back(prefix + std::string(value));
    };
    if (keeps()) {
        update(kStateFile, change);
    } else {
        change(state_);
    }
}

std::optional<PoemPlace> StateStore::lastPlace() const {
    for (const std::string& line : state_)
        if (line.rfind("last ", 0) == 0) return parsePlace(std::string_view(line).substr(5));
    return std::nullopt;
}

void StateStore::setLastPlace(const PoemPlace& place) {
    if (!storable(place)) return;
    auto change = [&](std::vector<std::string>& lines) {
        std::erase_if(lines, [](const std::string& l) { return l.rfind("last ", 0) == 0; });
        lines.push_back(placeLine("last", place));
    };
    if (keeps()) {
        update(kStateFile, change);
    } else {
        change(state_);
    }
}

void StateStore::keepNoted() {
    if (!noted_) return;
    const PoemPlace place = *noted_;
    noted_.reset();
    setLastPlace(place);
}

std::vector<PoemPlace> StateStore::bookmarks() {
    const std::vector<std::string> lines = keeps() ? load(kBookmarkFile) : memoryBookmarks_;
    std::vector<PoemPlace> marks;
    for (const std::string& line : lines)
        if (auto p = parsePlace(std::string_view(line).substr(5))) marks.push_back(*p);
    return marks;
}

bool StateStore::isBookmarked(const PoemPlace& place) {
    const std::vector<PoemPlace> marks = bookmarks();
    return std::find(marks.begin(), marks.end(), place) != marks.end();
}

bool StateStore::toggleBookmark(const PoemPlace& place) {
    if (!storable(place)) return false;
    bool marked = false;
    auto change = [&](std::vector<std::string>& lines) {
        const std::string line = placeLine("mark", place);
        const std::size_t before = lines.size();
        std::erase(lines, line);
        marked = lines.size() == before;
        if (marked) lines.push_back(line);
    };
    if (keeps()) {
        update(kBookmarkFile, change);
    } else {
        change(memoryBookmarks_);
    }
    return marked;
}

std::vector<std::string> StateStore::takeNotices() {
    std::vector<std::string> taken;
    taken.swap(notices_);
    return taken;
}

std::string collectionKey(const fs::path& directory) {
    std::error_code error;
    fs::path key = fs::weakly_canonical(fs::absolute(directory, error), error);
    if (error) key = fs::absolute(directory).lexically_normal();
    std::string text = key.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

std::optional<fs::path> stateDirectory(const Surroundings& world) {
    if (auto xdg = world.environment("XDG_STATE_HOME");
        xdg && !xdg->empty() && fs::path(*xdg).is_absolute())
        return fs::path(*xdg) / "divan";
    if (auto home = world.environment("HOME"); home && !home->empty())
        return fs::path(*home) / ".local/state/divan";
    return std::nullopt;
}

}  // namespace divan
