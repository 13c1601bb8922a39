#include "tools/import/Write.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

extern char** environ;

namespace divan::import {
namespace fs = std::filesystem;
namespace {

// A temporary directory that removes itself unless it was put in place.
class ScratchDirectory {
public:
    explicit ScratchDirectory(const fs::path& target) {
        std::string pattern = (target.parent_path() / ("." + target.filename().string() +
                                                       ".import-XXXXXX")).string();
        if (!mkdtemp(pattern.data()))
            throw ImportError(target.parent_path().string() +
                              ": cannot make a temporary folder (" + std::strerror(errno) + ")");
        path_ = pattern;
        const mode_t mask = umask(0);
        umask(mask);
        chmod(path_.c_str(), 0777 & ~mask);  // mkdtemp makes it private
    }
    ~ScratchDirectory() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    void release() { path_.clear(); }

private:
    fs::path path_;
};

void writeText(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
    out.close();
    if (!out) throw ImportError(file.string() + ": cannot be written");
}

bool isCollection(const fs::path& dir) {
    std::error_code ec;
    return fs::exists(dir / "VERSE.DAT", ec) || fs::exists(dir / "GHCODE.DAT", ec);
}

// Runs the builder; returns its exit status and what it wrote to stderr.
int runBuilder(const std::vector<std::string>& args, std::string& messages) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw ImportError(std::string("cannot run the builder: ") + std::strerror(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        throw ImportError(args[0] + ": cannot be run (" + std::strerror(spawned) +
                          "; --builder names the data builder)");
    }
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        messages.append(buffer, std::size_t(n));
    }
    close(pipeFds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void copyFonts(const fs::path& from, const fs::path& to) {
    std::vector<std::string> names;
    for (int i = 1; i <= 10; ++i) names.push_back("BAH" + std::to_string(i) + ".FNT");
    for (int i = 0; i <= 9; ++i) names.push_back("NUM" + std::to_string(i) + ".FNT");
    for (const auto& name : names) {
        std::error_code ec;
        if (!fs::exists(from / name, ec))
            throw ImportError((from / name).string() +
                              ": missing (the fonts are copied from there; --fonts names the folder)");
        if (!fs::copy_file(from / name, to / name, ec))
            throw ImportError((to / name).string() + ": cannot be written (" + ec.message() + ")");
    }
}

// Puts `ready` in the place of `target`; the old collection goes only after.
void putInPlace(const fs::path& ready, const fs::path& target, bool replace) {
    if (!replace) {
        std::error_code ec;
        fs::remove(target, ec);  // an empty folder
        if (std::rename(ready.c_str(), target.c_str()) != 0)
            throw ImportError(target.string() + ": cannot be made (" + std::strerror(errno) + ")");
        return;
    }
    if (renameat2(AT_FDCWD, ready.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) return;
    // Without the exchange: the old one aside, the new one in, the old one gone.
    const fs::path aside = ready.string() + ".old";
    if (std::rename(target.c_str(), aside.c_str()) != 0)
        throw ImportError(target.string() + ": cannot be replaced (" + std::strerror(errno) + ")");
    if (std::rename(ready.c_str(), target.c_str()) != 0) {
        const int err = errno;
        std::rename(aside.c_str(), target.c_str());
        throw ImportError(target.string() + ": cannot be replaced (" + std::strerror(err) + ")");
    }
    std::error_code ec;
    fs::rename(aside, ready, ec);  // removed with the scratch folder
}

}  // namespace

std::string explainBuilderMessage(const std::string& message, const std::string& sourceName,
                                  const std::vector<std::string>& origins) {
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
            while (stop < line.size() && std::isdigit(static_cast<unsigned char>(line[stop]))) ++stop;
            if (stop > digits && stop < line.size() && line[stop] == ':') {
                const std::size_t n = std::stoul(line.substr(digits, stop - digits));
                if (n < origins.size() && !origins[n].empty())
                    line = line.substr(0, at) + origins[n] + line.substr(stop);
            }
        }
        out += line;
        out += '\n';
        start = end + 1;
    }
    return out;
}

void writeCollection(const Divan& divan, const fs::path& targetPath, const WriteOptions& o) {
    const fs::path target = fs::absolute(targetPath).lexically_normal();
    std::error_code ec;
    bool replace = false;
    if (fs::exists(target, ec)) {
        if (!fs::is_directory(target, ec))
            throw ImportError(targetPath.string() + ": a file is there, a folder for the collection expected");
        if (isCollection(target)) {
            if (!o.force)
                throw ImportError(targetPath.string() +
                                  ": holds a collection already (--force replaces it)");
            replace = true;
        } else if (!fs::is_empty(target, ec)) {
            throw ImportError(targetPath.string() +
                              ": holds other files, an empty or new folder expected");
        }
    } else if (!fs::is_directory(target.parent_path(), ec)) {
        throw ImportError(target.parent_path().string() +
                          ": missing (the collection's folder is made inside it)");
    }

    ScratchDirectory scratch(target);
    const fs::path source = scratch.path() / "collection.txt";
    const fs::path tables = scratch.path() / "tables.txt";
    std::vector<std::string> origins;
    writeText(source, sourceText(divan, &origins));
    writeText(tables, kImportedTableText);
    if (!o.source.empty()) fs::copy_file(source, o.source, fs::copy_options::overwrite_existing, ec);
    if (ec) throw ImportError(o.source.string() + ": cannot be written (" + ec.message() + ")");

    std::string messages;
    const int status = runBuilder(
        {o.builder.string(), source.string(), scratch.path().string(), tables.string()}, messages);
    if (status != 0) {
        std::string why = explainBuilderMessage(messages, source.string(), origins);
        while (!why.empty() && why.back() == '\n') why.pop_back();
        throw ImportError("the data builder refused the collection: " +
                          (why.empty() ? "exit status " + std::to_string(status) : why));
    }
    fs::remove(source, ec);
    fs::remove(tables, ec);
    copyFonts(o.fonts, scratch.path());
    putInPlace(scratch.path(), target, replace);
    if (!replace) scratch.release();
}

}  // namespace divan::import
