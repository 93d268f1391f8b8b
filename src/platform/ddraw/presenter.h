#pragma once

// The one part of the display device that knows SDL: it starts the video system and shows
// the primary surface's pixels in the window, sending on only what changed. With a GPU the
// frame goes into a streaming texture of the window's own format and the GPU scales it;
// where the renderer would draw in software, the frame goes straight into the window's
// surface, converted and scaled here, row by changed row.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ddraw/pixel_rows.h"
#include "platform/ddraw/window_handle.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
union SDL_Event;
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
    // A frame of width x height at 16, 24 or 32 bits, scaled to the window by nearest pixels
    // and centred, as a logical size would place it. nullptr when the window already has a
    // presenter or nothing to show the frame with can be made.
    static std::shared_ptr<TPresenter> Create(std::shared_ptr<TVideoSubsystem> video, HWND wnd,
                                              int32_t width, int32_t height, int32_t bits);
    ~TPresenter();
    TPresenter(const TPresenter&) = delete;
    TPresenter& operator=(const TPresenter&) = delete;

    // Shows the frame (width x height at pitch) where the rectangles say it changed since the
    // last present: all of it after an expose, a resize or Invalidate, nothing at all when
    // nothing changed. A window its form keeps hidden for its first frame is shown after it.
    void Present(const uint8_t* pixels, int32_t pitch, const std::vector<TDDRect>& changed);
    // The next present sends the whole frame.
    void Invalidate() { FullPending = true; }
    // True when frames go through the window's surface rather than a renderer.
    bool DrawsToWindowSurface() const { return FRenderer == nullptr; }
    // Presents that sent something, since the presenter was made.
    uint64_t PresentCount() const { return Presents; }

private:
    TPresenter() = default;
    bool MakeTexture();
    void PresentChanged(const uint8_t* pixels, int32_t pitch, const std::vector<TDDRect>& changed);
    void SendAgain(const uint8_t* pixels, int32_t pitch);
    void PresentToTexture(const uint8_t* pixels, int32_t pitch, const std::vector<TDDRect>& rects);
    void PresentToSurface(SDL_Surface* surface, const uint8_t* pixels, int32_t pitch,
                          const std::vector<TDDRect>& rects);
    void FitViewport(int32_t windowWidth, int32_t windowHeight);
    static int WatchEvent(void* presenter, SDL_Event* event);
    // A window pixel's place in the frame; outside the frame beyond its edges.
    int32_t FrameX(int32_t windowX) const {
        return int32_t(double(windowX - ViewX) * Width / ViewWidth);
    }
    int32_t FrameY(int32_t windowY) const {
        return int32_t(double(windowY - ViewY) * Height / ViewHeight);
    }

    std::shared_ptr<TVideoSubsystem> Video;
    SDL_Window* Window = nullptr;
    uint32_t WindowId = 0;
    int32_t Width = 0, Height = 0;
    TRowFormat FrameFormat = TRowFormat::Bgrx32;
    TRowFormat TargetFormat = TRowFormat::Bgrx32;
    SDL_Renderer* FRenderer = nullptr;  // with a GPU only
    SDL_Texture* Texture = nullptr;
    // The window surface last drawn; the frame lies at ViewX, ViewY in a window of the size
    // the scale maps were last made for.
    SDL_Surface* Surface = nullptr;
    int32_t FittedWidth = 0, FittedHeight = 0;
    int32_t ViewX = 0, ViewY = 0, ViewWidth = 0, ViewHeight = 0;
    TScaleMap Columns, Rows;
    std::vector<uint8_t> Line;  // one frame row in the window's format, before scaling
    TRowScaler Scaler;          // the window's columns
    bool FullPending = true;
    bool HoldBack = false;  // the frame goes into the window's surface only
    bool Watching = false;
    uint64_t Presents = 0;
};

// The window's client area in screen coordinates; false without a window.
bool WindowClientArea(HWND wnd, TDDRect& area);
// The window's client size.
bool WindowClientSize(HWND wnd, int32_t& width, int32_t& height);

// Desktop-sized borderless full screen on or off; the physical mode never changes.
bool SetWindowDesktopFullScreen(HWND wnd, bool on);
