/*
 * Asks SDL for the mode of display 0, and only while video runs, since SDL cannot answer before.
 */
#include "platform/winapi/desktop.h"

#include <SDL.h>

#include "platform/vcl/video.h"

bool GetDesktopSize(int32_t& Width, int32_t& Height) {
    Width = 0;
    Height = 0;
    if (!VideoRunning()) return false;
    SDL_DisplayMode Mode;
    if (SDL_GetDesktopDisplayMode(0, &Mode) != 0) return false;
    Width = Mode.w;
    Height = Mode.h;
    return true;
}
