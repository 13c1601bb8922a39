// The window module's entry point (see Module.h): the only symbol it exports.
#include "console/window/Window.h"

namespace divan {

extern "C" FrontEnd* divanOpenWindow(int abi, const WindowOptions* options, std::string* error) {
    if (abi != kWindowModuleAbi) {
        if (error) *error = "the window module belongs to another build of the reader";
        return nullptr;
    }
    return makeWindowFrontEnd(options ? *options : WindowOptions{}, error).release();
}

}  // namespace divan
