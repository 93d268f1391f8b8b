#pragma once

struct SDL_Window;

enum class TWindowWait {
    NotHere,   // the window system's connection cannot be watched: wait through SDL
    TimedOut,  // nothing came
    Woken,     // something came, or a signal: SDL's queues need pumping
};

// Sleeps until the window system has something for the program or TimeoutMs pass (-1: no
// limit), watching its connection directly. SDL's own wait pumps every queue twice before it
// sleeps, once per tick on a screen that moves; this one sends what is waiting to go out,
// and reads nothing it need not.
TWindowWait WaitForWindowSystem(SDL_Window* Window, int TimeoutMs);
