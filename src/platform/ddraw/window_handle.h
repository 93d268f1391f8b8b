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

// A window its form keeps hidden until a picture is in it, so that the first thing on the
// screen is never a black window: the form marks it (window data under ShowWithFirstFrameKey)
// and the display device shows it right after presenting the first frame into it. Full
// screen is entered only once the window is on the screen: entered as it maps, it holds the
// map back while SDL waits for a window manager that may not exist.
struct TFirstFrameShow {
    bool FullScreen = false;
};
constexpr const char* ShowWithFirstFrameKey = "quillora.show-with-first-frame";

// Puts a window so marked on the screen, in full screen too unless the caller enters it
// itself, and clears the mark; false when it had none.
bool ShowMarkedWindow(SDL_Window* window, bool fullScreenToo = true);
// Desktop full screen for a window on the screen.
void EnterDesktopFullScreen(SDL_Window* window);
