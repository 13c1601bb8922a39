// The file descriptor on which a window's display server talks to us, so
// that an idle front end can sleep in poll() instead of in SDL's event loop,
// whose every wake-up costs a dozen reads of the connection.
#pragma once

#include <SDL_video.h>

namespace divan {

// The descriptor, or -1 when the window's video driver has none we know.
int displayConnection(SDL_Window* window);

}  // namespace divan
