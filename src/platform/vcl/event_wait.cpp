#include "platform/vcl/event_wait.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>

#if QUILLORA_X11
#include <X11/Xlib.h>
#endif

TWindowWait WaitForWindowSystem(SDL_Window* Window, int TimeoutMs) {
#if QUILLORA_X11
    SDL_SysWMinfo Info;
    SDL_VERSION(&Info.version);
    if (!Window || !SDL_GetWindowWMInfo(Window, &Info) || Info.subsystem != SDL_SYSWM_X11)
        return TWindowWait::NotHere;
    Display* Connection = Info.info.x11.display;
    // Requests SDL left in the buffer would otherwise wait as long as the program sleeps.
    XFlush(Connection);
    // Flushing reads what the server sent; so may the last present have done.
    if (XEventsQueued(Connection, QueuedAlready) > 0) return TWindowWait::Woken;
    pollfd Watch{ConnectionNumber(Connection), POLLIN, 0};
    return poll(&Watch, 1, TimeoutMs) == 0 ? TWindowWait::TimedOut : TWindowWait::Woken;
#else
    (void)Window;
    (void)TimeoutMs;
    return TWindowWait::NotHere;
#endif
}
