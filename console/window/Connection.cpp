#include "console/window/Connection.h"

// Kept apart: the X11 header that comes with SDL_syswm.h defines many macros.
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <string_view>

namespace divan {
namespace {

// Written by the handler as it stands; made before the display can go.
char gLostMessage[256] = "divan: the window's display went away\n";

#if defined(SDL_VIDEO_DRIVER_X11)
int onLostDisplay(Display*) {
    ssize_t ignored = ::write(STDERR_FILENO, gLostMessage, std::strlen(gLostMessage));
    (void)ignored;
    _exit(kDisplayLostExit);  // the display library would exit(1) on return
}
#endif

}  // namespace

int displayConnection(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 &&
        info.info.x11.display)
        return ConnectionNumber(info.info.x11.display);
#else
    (void)window;
#endif
    return -1;
}

void endOnLostDisplay(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    // SDL loaded the display library itself; this module links only SDL, so
    // the handler is set through the library SDL already has open.
    void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!library) return;
    using Handler = int (*)(Display*);
    auto setHandler = reinterpret_cast<Handler (*)(Handler)>(dlsym(library, "XSetIOErrorHandler"));
    if (setHandler) {
        const char* name = DisplayString(info.info.x11.display);
        std::string_view shown = name ? name : "";
        if (shown.size() > 150) shown = shown.substr(0, 150);
        std::string message = "divan: the window's display went away (";
        for (char c : shown) message += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
        message += ")\n";
        std::strncpy(gLostMessage, message.c_str(), sizeof gLostMessage - 1);
        setHandler(onLostDisplay);
    }
    dlclose(library);  // only drops the count taken here
#else
    (void)window;
#endif
}

}  // namespace divan
