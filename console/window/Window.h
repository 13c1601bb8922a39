// The window front end: the shown page in a resizable SDL window, the keys
// of the PC keyboard, and the speaker through SDL audio. It lives in a module
// of its own (divan-window.so) that only the window needs: see Module.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "console/Console.h"
#include "console/window/TypeLayer.h"

namespace divan {

struct WindowOptions {
    // How the 640 x 400 picture fills the window (always 4:3 and centred):
    // `fill` the largest size that fits, `whole` the largest whole multiple
    // of 640 x 480 that fits (below that, the largest size that fits).
    enum class Scale { fill, whole } scale = Scale::fill;
};

// Opens the window. Returns nullptr and the reason in *error when there is no
// display to open it on. The front end closes the window and SDL when destroyed.
// With `type`, Persian text is set in type over the cells where the console
// asks for it.
std::unique_ptr<FrontEnd> makeWindowFrontEnd(const WindowOptions& options, std::string* error,
                                             std::unique_ptr<TypeLayer> type = nullptr);

// The module's one entry point, which Module.cpp looks up by name. `abi` must
// be kWindowModuleAbi, a hash the build takes of the declarations the reader
// and the module share (see console/CMakeLists.txt): a module built from
// other declarations is refused with a reason.
inline constexpr int kWindowModuleAbi = DIVAN_WINDOW_INTERFACE_HASH;
extern "C" FrontEnd* divanOpenWindow(int abi, const WindowOptions* options, std::string* error);
// The module's second entry point: see drawTypePicture in Module.h.
extern "C" bool divanDrawType(int abi, const Console* console, int width, int height,
                              std::vector<std::uint32_t>* pixels, std::string* error);

}  // namespace divan
