// Stands in while this build has no terminal front end.
#include <memory>
#include <string>

#include "console/Console.h"

namespace divan {
std::unique_ptr<FrontEnd> makeTerminalFrontEnd(std::string* error) {
    if (error) *error = "this build has no terminal front end";
    return nullptr;
}
}  // namespace divan
