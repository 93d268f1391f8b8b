#pragma once

struct SDL_Window;
struct SDL_Surface;

// True when the window already covers its whole display on an X server that no window
// manager serves. Desktop full screen changes nothing on the screen there, yet SDL would
// wait a tenth of a second for a manager to answer the request.
bool CoversUnmanagedDisplay(SDL_Window* window);

// Maps the window with the picture, the window's own surface, as its background: the X
// server paints it as it maps the window, so nothing else is ever seen there. False, with
// the window left unmapped, where that cannot be done.
bool ShowWithBackground(SDL_Window* window, SDL_Surface* picture);
