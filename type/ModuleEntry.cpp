// The window module's entry points (see console/window/Module.h), the only
// symbols it exports: the window front end, and the window's picture with
// type for the script mode's screenshots.
#include "console/Typefaces.h"
#include "console/window/Window.h"
#include "type/TypeSetter.h"
#include "type/WindowType.h"

namespace divan {
namespace {

bool sameBuild(int abi, std::string* error) {
    if (abi == kWindowModuleAbi) return true;
    if (error) *error = "the window module belongs to another build of the reader";
    return false;
}

}  // namespace

extern "C" FrontEnd* divanOpenWindow(int abi, const WindowOptions* options, std::string* error) {
    if (!sameBuild(abi, error)) return nullptr;
    return makeWindowFrontEnd(options ? *options : WindowOptions{}, error,
                              std::make_unique<type::WindowType>())
        .release();
}

extern "C" bool divanDrawType(int abi, const Console* console, int width, int height,
                              std::vector<std::uint32_t>* pixels, std::string* error) {
    if (!sameBuild(abi, error)) return false;
    const int chosen = console->typeface();
    const TypefaceInfo& face =
        kTypefaces[std::size_t(chosen >= 1 && chosen <= kTypefaceCount ? chosen - 1 : 0)];
    auto type = type::TypeSetter::open(std::string(face.file), error);
    if (!type) return false;
    *pixels =
        type::drawPicture(*console, console->shownPage(), true, true, type.get(), width, height);
    return true;
}

}  // namespace divan
