// Stands in while this build has no window front end.
#include <memory>
#include <string>

#include "console/Console.h"

namespace divan {
std::unique_ptr<FrontEnd> makeWindowFrontEnd(std::string* error) {
    if (error) *error = "this build has no window front end";
    return nullptr;
}
}  // namespace divan
