// Stands in while this build has no pixel renderer.
#include <string>

#include "console/Console.h"

namespace divan {
bool writeScreenshot(const Console&, const std::string&, std::string* error) {
    if (error) *error = "this build cannot write screenshots";
    return false;
}
}  // namespace divan
