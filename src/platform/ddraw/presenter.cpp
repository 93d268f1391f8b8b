#include "platform/ddraw/presenter.h"

#include <SDL.h>

#include "platform/ddraw/ddraw.h"

std::shared_ptr<TVideoSubsystem> TVideoSubsystem::Start() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    return std::shared_ptr<TVideoSubsystem>(new TVideoSubsystem());
}

TVideoSubsystem::~TVideoSubsystem() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

int32_t TVideoSubsystem::DesktopBits() const {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return 32;
    // RGB888 counts 24 bits but stores 4 bytes: the bytes are what the surfaces hold.
    switch (SDL_BYTESPERPIXEL(mode.format)) {
        case 2:
            return 16;
        case 3:
            return 24;
        default:
            return 32;
    }
}

static uint32_t TextureFormatOfDepth(int32_t bits) {
    switch (bits) {
        case 16:
            return SDL_PIXELFORMAT_RGB565;
        case 24:
            return SDL_PIXELFORMAT_BGR24;  // bytes B, G, R
        default:
            return SDL_PIXELFORMAT_RGB888;  // bytes B, G, R, X
    }
}

std::shared_ptr<TPresenter> TPresenter::Create(std::shared_ptr<TVideoSubsystem> video, HWND wnd,
                                               int32_t width, int32_t height, int32_t bits) {
    if (!video || !wnd || !wnd->Window || !IsSupportedDepth(bits)) return nullptr;
    if (SDL_GetRenderer(wnd->Window) != nullptr) return nullptr;
    std::shared_ptr<TPresenter> presenter(new TPresenter());
    presenter->Video = std::move(video);
    presenter->FRenderer = SDL_CreateRenderer(wnd->Window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!presenter->FRenderer) presenter->FRenderer = SDL_CreateRenderer(wnd->Window, -1, 0);
    if (!presenter->FRenderer) return nullptr;
    SDL_RenderSetLogicalSize(presenter->FRenderer, width, height);
    presenter->Texture = SDL_CreateTexture(presenter->FRenderer, TextureFormatOfDepth(bits),
                                           SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!presenter->Texture) return nullptr;
    SDL_SetTextureScaleMode(presenter->Texture, SDL_ScaleModeNearest);
    return presenter;
}

TPresenter::~TPresenter() {
    if (Texture) SDL_DestroyTexture(Texture);
    if (FRenderer) SDL_DestroyRenderer(FRenderer);
}

void TPresenter::Present(const uint8_t* pixels, int32_t pitch) {
    SDL_UpdateTexture(Texture, nullptr, pixels, pitch);
    SDL_SetRenderDrawColor(FRenderer, 0, 0, 0, 255);
    SDL_RenderClear(FRenderer);
    SDL_RenderCopy(FRenderer, Texture, nullptr, nullptr);
    SDL_RenderPresent(FRenderer);
}

bool WindowClientArea(HWND wnd, TDDRect& area) {
    int32_t width = 0, height = 0;
    if (!WindowClientSize(wnd, width, height)) return false;
    // On X11 this is the client area's corner, the same call the form moves the window with.
    SDL_GetWindowPosition(wnd->Window, &area.left, &area.top);
    area.right = area.left + width;
    area.bottom = area.top + height;
    return true;
}

bool WindowClientSize(HWND wnd, int32_t& width, int32_t& height) {
    if (!wnd || !wnd->Window) return false;
    SDL_GetWindowSize(wnd->Window, &width, &height);
    return true;
}

bool SetWindowDesktopFullScreen(HWND wnd, bool on) {
    if (!wnd || !wnd->Window) return false;
    return SDL_SetWindowFullscreen(wnd->Window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}
