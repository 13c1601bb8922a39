// Finding and loading the window module. The reader links no SDL: the window
// front end is a shared module, opened with dlopen only when a window is
// wanted, so the terminal and the script mode start without its libraries.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "console/Console.h"
#include "console/window/Window.h"

namespace divan {

// The module's file name.
inline constexpr const char* kWindowModuleName = "divan-window.so";

// Where the module is looked for, in order: the directory of the running
// executable (the build tree puts it next to build/divan), the library
// directory beside it (an installed PREFIX/bin/divan finds
// PREFIX/lib/<triplet>/divan wherever PREFIX went), then the library
// directory compiled in.
std::vector<std::string> windowModuleCandidates();

// True when the environment names a display server a window could open on.
bool displayNamed();

// Loads the module and opens the window. nullptr and the reason in *error
// when the module is missing or unusable, or no display can be opened.
std::unique_ptr<FrontEnd> openWindow(const WindowOptions& options, std::string* error);

// The window's picture of the shown page at width x height with its Persian
// text set in type (the console's typeface, else the default), drawn by the
// window module, which alone links the type libraries. False and the reason
// when the module or the typeface is missing.
bool drawTypePicture(const Console& console, int width, int height,
                     std::vector<std::uint32_t>* pixels, std::string* error);

}  // namespace divan
