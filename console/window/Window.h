// The window front end: the shown page in a resizable SDL window, the keys
// of the PC keyboard, and the speaker through SDL audio.
#pragma once

#include <memory>
#include <string>

#include "console/Console.h"

namespace divan {

// Opens the window. Returns nullptr and the reason in *error when there is no
// display to open it on. The front end closes the window and SDL when destroyed.
std::unique_ptr<FrontEnd> makeWindowFrontEnd(std::string* error);

}  // namespace divan
