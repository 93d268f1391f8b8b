#pragma once

// The window handle the form hands to the display device: a small record around the SDL
// window, so that code above the platform never needs an SDL header. The form owns both the
// record and the window and keeps them alive while a DirectDraw object or a primary surface
// still refers to them; the display device owns the window's renderer, so nothing else may
// make one.

struct SDL_Window;

struct HWND_ {
    SDL_Window* Window = nullptr;
};

using HWND = HWND_*;
