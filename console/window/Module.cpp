#include "console/window/Module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifndef DIVAN_MODULE_DIR
#define DIVAN_MODULE_DIR "/usr/local/lib/divan"
#endif
#ifndef DIVAN_MODULE_RELATIVE_DIR
#define DIVAN_MODULE_RELATIVE_DIR "lib/divan"
#endif

namespace divan {

std::vector<std::string> windowModuleCandidates() {
    std::vector<std::string> candidates;
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        candidates.push_back((self.parent_path() / kWindowModuleName).string());
        // An installed tree moved as a whole (a package, another --prefix):
        // bin/divan finds the module's library folder beside it.
        candidates.push_back(
            (self.parent_path().parent_path() / DIVAN_MODULE_RELATIVE_DIR / kWindowModuleName)
                .lexically_normal()
                .string());
    }
    std::string installed = std::string(DIVAN_MODULE_DIR) + "/" + kWindowModuleName;
    if (candidates.empty() || candidates.front() != installed) candidates.push_back(installed);
    return candidates;
}

bool displayNamed() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

namespace {

// The loaded module, or nullptr and the reason. Kept loaded to the end: the
// front end's code and SDL's threads live in it.
void* loadModule(std::string* error) {
    std::string looked;
    for (const std::string& path : windowModuleCandidates()) {
        if (access(path.c_str(), F_OK) != 0) {
            looked += (looked.empty() ? "" : ", ") + path;
            continue;
        }
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* why = dlerror();
            if (error)
                *error = "the window module " + path +
                         " cannot be loaded: " + (why ? why : "unknown error");
        }
        return module;
    }
    if (error)
        *error = "the window module " + std::string(kWindowModuleName) +
                 " is not installed (looked for " + looked + "; the package divan-window holds it)";
    return nullptr;
}

}  // namespace

std::unique_ptr<FrontEnd> openWindow(const WindowOptions& options, std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return nullptr;
    };
    if (!displayNamed()) return fail("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    void* module = loadModule(error);
    if (!module) return nullptr;
    using Open = FrontEnd* (*)(int, const WindowOptions*, std::string*);
    auto open = reinterpret_cast<Open>(dlsym(module, "divanOpenWindow"));
    if (!open) return fail("the window module has no entry point");
    std::string why;
    std::unique_ptr<FrontEnd> frontEnd(open(kWindowModuleAbi, &options, &why));
    if (!frontEnd) return fail(why);
    return frontEnd;
}

bool drawTypePicture(const Console& console, int width, int height,
                     std::vector<std::uint32_t>* pixels, std::string* error) {
    void* module = loadModule(error);
    if (!module) return false;
    using Draw = bool (*)(int, const Console*, int, int, std::vector<std::uint32_t>*, std::string*);
    auto draw = reinterpret_cast<Draw>(dlsym(module, "divanDrawType"));
    if (!draw) {
        if (error) *error = "the window module cannot set type";
        return false;
    }
    return draw(kWindowModuleAbi, &console, width, height, pixels, error);
}

}  // namespace divan
