/*
 * Sets up DirectDraw for full screen or a window and copies finished frames to the screen surface.
 * Init makes the DirectDraw object first, since the cooperative level, display mode, surface and
 * clipper are all asked of it, and stores the origin or rectangle that Present uses later. Done
 * lets the object go but keeps the screen surface.
 */
#include "engine/display_device.h"

#include "engine/log.h"
#include "platform/ddraw/presenter.h"

bool TDisplayDevice::Init(HWND Wnd, bool FullScreen, int32_t Width, int32_t Height, int32_t Bpp,
                          const std::string& LogFolder) {
    this->FullScreen = FullScreen;
    DDObject.reset();
    if (DirectDrawCreateEx(nullptr, DDObject) != DD_OK || !DDObject) return false;
    DDSURFACEDESC2 desc;
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    if (FullScreen) {
        if (DDObject->SetCooperativeLevel(
                Wnd, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT) != DD_OK)
            return false;
        if (DDObject->SetDisplayMode(static_cast<uint32_t>(Width), static_cast<uint32_t>(Height),
                                     static_cast<uint32_t>(Bpp), 0, 0) != DD_OK)
            return false;
        DDPrimary.reset();
        if (DDObject->CreateSurface(&desc, DDPrimary, nullptr) != DD_OK) return false;
        ScreenClientOrigin = {0, 0};
        DDClipper.reset();
        return true;
    }
    if (DDObject->SetCooperativeLevel(Wnd, DDSCL_NORMAL) != DD_OK) return false;
    TDDRect client;
    // If the client area cannot be read, the set-up goes on with the origin and rectangle as they
    // were.
    if (WindowClientArea(Wnd, client)) {
        ScreenClientOrigin = {client.left, client.top};
        ScreenClientRect = {client.left, client.top, client.right, client.bottom};
    }
    DDPrimary.reset();
    const HRESULT made = DDObject->CreateSurface(&desc, DDPrimary, nullptr);
    if (made != DD_OK) {
        AppendLogLine(LogFolder, "debug.log", DDErrorString(made), "");
        // Without a screen surface there is nothing to clip or show: the set-up has failed.
        return false;
    }
    if (DDObject->CreateClipper(0, DDClipper, nullptr) != DD_OK || !DDClipper) return false;
    DDClipper->SetHWnd(0, Wnd);
    DDPrimary->SetClipper(DDClipper);
    DDClipper.reset();
    return true;
}

void TDisplayDevice::Done() {
    // A second call, or one before any set-up, ends here.
    if (!DDObject) return;
    DDObject->RestoreDisplayMode();
    DDObject.reset();
}

void TDisplayDevice::RestorePrimary() {
    if (DDPrimary) DDPrimary->Restore();
}

void TDisplayDevice::Present(const LPDIRECTDRAWSURFACE7& Surface) const {
    if (!DDPrimary || !Surface) return;
    if (FullScreen) {
        DDPrimary->BltFast(ScreenClientOrigin.X, ScreenClientOrigin.Y, Surface, nullptr,
                           DDBLTFAST_WAIT);
        return;
    }
    // Blt fits the source to the target, so a frame of another size than the client area is
    // stretched, while BltFast above copies pixel for pixel.
    const TDDRect target{ScreenClientRect.Left, ScreenClientRect.Top, ScreenClientRect.Right,
                         ScreenClientRect.Bottom};
    DDPrimary->Blt(&target, Surface, nullptr, DDBLT_WAIT, nullptr);
}
