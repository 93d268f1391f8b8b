#include "platform/winapi/desktop.h"

#include <SDL.h>

bool GetDesktopSize(int32_t& Width, int32_t& Height) {
    Width = 0;
    Height = 0;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_DisplayMode Mode;
    const bool Ok = SDL_GetDesktopDisplayMode(0, &Mode) == 0;
    if (Ok) {
        Width = Mode.w;
        Height = Mode.h;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return Ok;
}
