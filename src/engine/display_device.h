#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "archive/geometry.h"
#include "platform/ddraw/ddraw.h"

// What composing a frame changed on it since the frame before: all of it, or the
// rectangles listed (none when nothing changed).
struct TFrameChange {
    bool Whole = true;
    std::vector<TDDRect> Rects;
};

// The display device: the DirectDraw object, the screen surface and where the frame goes on
// the screen. One lives in the main form; the engine works through it.
class TDisplayDevice {
public:
    // Releases what a previous set-up made, then sets the device up full screen or in the
    // window Wnd. False at the first step that fails; only a windowed screen surface that
    // cannot be made is logged, to "debug.log" in LogFolder.
    bool Init(HWND Wnd, bool FullScreen, int32_t Width, int32_t Height, int32_t Bpp,
              const std::string& LogFolder);
    // Returns the display mode and releases the DirectDraw object; the screen surface stays
    // until the next set-up.
    void Done();
    void RestorePrimary();
    // One copy of the whole of Surface to the screen: at ScreenClientOrigin full screen, into
    // ScreenClientRect (clipped to the window) windowed.
    void Present(const LPDIRECTDRAWSURFACE7& Surface);
    // The same where Surface changed since it was last presented: only the rectangles of
    // Change, as long as the screen still shows that frame; else the whole of it.
    void Present(const LPDIRECTDRAWSURFACE7& Surface, const TFrameChange& Change);

    LPDIRECTDRAW7 DDObject;
    LPDIRECTDRAWSURFACE7 DDPrimary;
    LPDIRECTDRAWCLIPPER DDClipper;
    // Windowed: the client area in screen coordinates (right and bottom just outside it).
    TRect ScreenClientRect;
    TPoint ScreenClientOrigin;
    // While set, image loading and level generation advance the loading bar.
    bool LoadingProgressOn = false;
    // How the device was last set up.
    bool FullScreen = true;

private:
    TDDRect ScreenTarget() const;
    // The surface last presented, and the screen as that present left it.
    std::weak_ptr<IDirectDrawSurface7> FShown;
    std::weak_ptr<IDirectDrawSurface7> FShownOn;
    uint64_t FShownVersion = 0;
};
