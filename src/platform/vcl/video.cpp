/*
 * Starts SDL's video subsystem in the constructor and gives it back in the destructor only if that
 * start succeeded.
 */
#include "platform/vcl/video.h"

#include <SDL.h>

TVideoOwner::TVideoOwner() {
    FStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!FStarted) FError = SDL_GetError();
}

TVideoOwner::~TVideoOwner() {
    if (FStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool VideoRunning() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }
