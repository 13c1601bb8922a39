// The script mode's picture of the screen. Apart from the raster, so that a
// front end without a PNG writer (the browser's) can take the raster alone.
#include "console/Png.h"
#include "console/Raster.h"

namespace divan {

bool writeScreenshot(const Console& console, const std::string& path, std::string* error) {
    auto pixels = renderPage(console, console.shownPage(), true, true);
    return writePng(path, pixels.data(), kPictureWidth, kPictureHeight, false, error);
}

}  // namespace divan
