// The file descriptor on which a window's display server talks to us, so
// that an idle front end can sleep in poll() instead of in SDL's event loop,
// whose every wake-up costs a dozen reads of the connection.
#pragma once

#include <SDL_video.h>

namespace divan {

// The descriptor, or -1 when the window's video driver has none we know.
int displayConnection(SDL_Window* window);

// When the connection of an X11 window breaks (the display server ended),
// the reader ends with "divan: the window's display went away (NAME)" and
// exit code kDisplayLostExit, as the terminal front end ends when its
// terminal goes away; without this the display library prints its own words
// and exits 1. Nothing is needed for other drivers.
inline constexpr int kDisplayLostExit = 129;
void endOnLostDisplay(SDL_Window* window);

}  // namespace divan
