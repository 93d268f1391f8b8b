#pragma once

// The one part of the display device that knows SDL: it starts the video system, owns the
// window's renderer and a streaming texture in the surfaces' own format, and shows a
// composed buffer.

#include <cstdint>
#include <memory>

#include "platform/ddraw/window_handle.h"

struct SDL_Renderer;
struct SDL_Texture;
struct TDDRect;

// Holds SDL's video system open for as long as a device or a primary surface lives.
class TVideoSubsystem {
public:
    // nullptr when video cannot start (no display).
    static std::shared_ptr<TVideoSubsystem> Start();
    ~TVideoSubsystem();
    TVideoSubsystem(const TVideoSubsystem&) = delete;
    TVideoSubsystem& operator=(const TVideoSubsystem&) = delete;

    // The depth of the desktop's pixels: 16, 24 or 32.
    int32_t DesktopBits() const;

private:
    TVideoSubsystem() = default;
};

class TPresenter {
public:
    // A frame of width x height at 16, 24 or 32 bits, scaled to the window by nearest pixels.
    // nullptr when the window has no room for a renderer or the texture cannot be made.
    static std::shared_ptr<TPresenter> Create(std::shared_ptr<TVideoSubsystem> video, HWND wnd,
                                              int32_t width, int32_t height, int32_t bits);
    ~TPresenter();
    TPresenter(const TPresenter&) = delete;
    TPresenter& operator=(const TPresenter&) = delete;

    void Present(const uint8_t* pixels, int32_t pitch);

private:
    TPresenter() = default;

    std::shared_ptr<TVideoSubsystem> Video;
    SDL_Renderer* FRenderer = nullptr;
    SDL_Texture* Texture = nullptr;
};

// The window's client area in screen coordinates; false without a window.
bool WindowClientArea(HWND wnd, TDDRect& area);
// The window's client size.
bool WindowClientSize(HWND wnd, int32_t& width, int32_t& height);

// Desktop-sized borderless full screen on or off; the physical mode never changes.
bool SetWindowDesktopFullScreen(HWND wnd, bool on);
