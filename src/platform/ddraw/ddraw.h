#pragma once

// Our stand-in for the DirectDraw 7 operations the game calls. Surfaces are plain byte
// buffers in the display's pixel format; only the primary surface shows anything, through
// the presenter (presenter.h), which is the one part that knows SDL.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/ddraw/window_handle.h"

using HRESULT = int32_t;

constexpr HRESULT DD_OK = 0;
constexpr HRESULT DDERR_GENERIC = static_cast<HRESULT>(0x80004005);
constexpr HRESULT DDERR_UNSUPPORTED = static_cast<HRESULT>(0x80004001);
constexpr HRESULT DDERR_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);
constexpr HRESULT DDERR_INVALIDPARAMS = static_cast<HRESULT>(0x80070057);
constexpr HRESULT DDERR_INVALIDMODE = static_cast<HRESULT>(0x8876005A);
constexpr HRESULT DDERR_NOEXCLUSIVEMODE = static_cast<HRESULT>(0x887600E1);
constexpr HRESULT DDERR_NOHWND = static_cast<HRESULT>(0x88760239);
constexpr HRESULT DDERR_NODIRECTDRAWHW = static_cast<HRESULT>(0x88760259);

// Cooperative levels: 19 is exclusive full screen with reboot allowed, 8 normal.
constexpr uint32_t DDSCL_FULLSCREEN = 1;
constexpr uint32_t DDSCL_ALLOWREBOOT = 2;
constexpr uint32_t DDSCL_NORMAL = 8;
constexpr uint32_t DDSCL_EXCLUSIVE = 16;

// Which fields of a surface description are valid.
constexpr uint32_t DDSD_CAPS = 1;
constexpr uint32_t DDSD_HEIGHT = 2;
constexpr uint32_t DDSD_WIDTH = 4;
constexpr uint32_t DDSD_PITCH = 8;
constexpr uint32_t DDSD_PIXELFORMAT = 0x1000;
constexpr uint32_t DDSD_LPSURFACE = 0x800;

constexpr uint32_t DDSCAPS_PRIMARYSURFACE = 512;
constexpr uint32_t DDSCAPS_SYSTEMMEMORY = 2048;

constexpr uint32_t DDPF_RGB = 0x40;

constexpr uint32_t DDLOCK_WAIT = 1;
constexpr uint32_t DDLOCK_READONLY = 16;

constexpr uint32_t DDBLTFAST_SRCCOLORKEY = 1;
constexpr uint32_t DDBLTFAST_WAIT = 16;

constexpr uint32_t DDBLT_KEYSRC = 0x8000;
constexpr uint32_t DDBLT_WAIT = 0x1000000;

constexpr uint32_t DDCKEY_SRCBLT = 8;

// Left, top inclusive; right, bottom exclusive.
struct TDDRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct DDPIXELFORMAT {
    uint32_t dwSize = sizeof(DDPIXELFORMAT);
    uint32_t dwFlags = 0;
    uint32_t dwRGBBitCount = 0;
    uint32_t dwRBitMask = 0;
    uint32_t dwGBitMask = 0;
    uint32_t dwBBitMask = 0;
    uint32_t dwRGBAlphaBitMask = 0;
};

struct DDCOLORKEY {
    uint32_t dwColorSpaceLowValue = 0;
    uint32_t dwColorSpaceHighValue = 0;
};

struct DDSCAPS2 {
    uint32_t dwCaps = 0;
};

struct DDSURFACEDESC2 {
    uint32_t dwSize = sizeof(DDSURFACEDESC2);
    uint32_t dwFlags = 0;
    uint32_t dwHeight = 0;
    uint32_t dwWidth = 0;
    int32_t lPitch = 0;
    void* lpSurface = nullptr;
    DDSCAPS2 ddsCaps;
    DDPIXELFORMAT ddpfPixelFormat;
};

class TPresenter;

// Remembers the window whose client area the primary surface's blits go to.
class IDirectDrawClipper {
public:
    HRESULT SetHWnd(uint32_t flags, HWND wnd);
    HWND GetHWnd() const { return Wnd; }

private:
    HWND Wnd = nullptr;
};

using LPDIRECTDRAWCLIPPER = std::shared_ptr<IDirectDrawClipper>;

class IDirectDrawSurface7 {
public:
    // An off-screen surface, zero-filled; bits is 16, 24 or 32 (nothing else is made).
    static std::shared_ptr<IDirectDrawSurface7> CreateOffscreen(int32_t width, int32_t height,
                                                                int32_t bits);
    // The screen: after every blit and unlock the presenter shows what changed. Its pixels
    // are the frame last shown; a blit onto it copies only the rows that differ.
    static std::shared_ptr<IDirectDrawSurface7> CreatePrimary(std::shared_ptr<TPresenter> presenter,
                                                              int32_t width, int32_t height,
                                                              int32_t bits);

    HRESULT GetPixelFormat(DDPIXELFORMAT* format) const;
    HRESULT GetSurfaceDesc(DDSURFACEDESC2* desc) const;
    // Only the whole surface (rect nullptr) is locked; the buffer never moves, so it never fails.
    HRESULT Lock(const TDDRect* rect, DDSURFACEDESC2* desc, uint32_t flags, void* event);
    HRESULT Unlock(const TDDRect* rect);
    HRESULT BltFast(int32_t x, int32_t y, const std::shared_ptr<IDirectDrawSurface7>& src,
                    const TDDRect* srcRect, uint32_t flags);
    // No stretching: the source is copied at the target's corner, cut to the target's size.
    HRESULT Blt(const TDDRect* dstRect, const std::shared_ptr<IDirectDrawSurface7>& src,
                const TDDRect* srcRect, uint32_t flags, const void* fx);
    // Ours, for the screen: the parts of src (in its coordinates) copied where Blt would put
    // them, without comparing, and shown in one present. With no parts nothing is copied and
    // only what the presenter still owes the window (after an expose) is shown. Where src
    // covers the screen one to one, the parts are shown straight from src and not copied:
    // the screen owes them until its own pixels are read, written or compared (TakeBack).
    HRESULT BltParts(const TDDRect* dstRect, const std::shared_ptr<IDirectDrawSurface7>& src,
                     const std::vector<TDDRect>& parts);
    HRESULT SetColorKey(uint32_t flags, const DDCOLORKEY* key);
    HRESULT SetClipper(const LPDIRECTDRAWCLIPPER& clipper);
    HRESULT Restore();

    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    int32_t Pitch() const { return FPitch; }
    int32_t BitCount() const { return FBits; }
    uint8_t* Pixels() {
        TakeBack();
        ++FVersion;
        return FPixels.data();
    }
    const uint8_t* Pixels() const {
        TakeBack();
        return FPixels.data();
    }
    // The screen's presenter; nullptr for an off-screen surface.
    TPresenter* PresenterOf() const { return Presenter.get(); }
    // Changes with every write to the pixels and every change of how they are copied, so a
    // picture made from this surface can tell whether it is still current.
    uint64_t Version() const { return FVersion; }

    IDirectDrawSurface7(int32_t width, int32_t height, int32_t bits);

private:
    TDDRect BltTarget(const TDDRect* dstRect) const;
    void CopyFrom(int32_t x, int32_t y, const IDirectDrawSurface7& src, TDDRect srcRect,
                  TDDRect clip, bool useKey);
    // CopyFrom for the screen: copies the rows that changed and shows them.
    void ShowFrom(int32_t x, int32_t y, const IDirectDrawSurface7& src, TDDRect srcRect,
                  TDDRect clip, bool useKey);
    void Show(const std::vector<TDDRect>& changed);
    // The screen's pixels where it owes them, copied from the surface that was shown there.
    void TakeBack() const {
        if (Lender) TakeBackOwed();
    }
    void TakeBackOwed() const;
    bool LenderChanged() const;
    void Owe(const TDDRect& part);

    int32_t FWidth, FHeight, FBits, FPitch;
    // Mutable for TakeBack: what the screen owes is its pixels all along.
    mutable std::vector<uint8_t> FPixels;
    // The surface the screen showed parts of without copying them, at that surface's version
    // then; per row, the columns [first, second) it owes from it (Lender null: none).
    mutable std::shared_ptr<const IDirectDrawSurface7> Lender;
    mutable uint64_t LenderVersion = 0;
    mutable std::vector<std::pair<int32_t, int32_t>> Owed;
    uint64_t FVersion = 0;
    bool FReadOnlyLock = false;
    bool HasColorKey = false;
    DDCOLORKEY ColorKey;
    LPDIRECTDRAWCLIPPER Clipper;
    std::shared_ptr<TPresenter> Presenter;
};

using LPDIRECTDRAWSURFACE7 = std::shared_ptr<IDirectDrawSurface7>;

// The masks of our three formats: 5-6-5 at 16 bits, B, G, R (and 0) bytes at 24 and 32.
DDPIXELFORMAT PixelFormatOfDepth(int32_t bits);
bool IsSupportedDepth(int32_t bits);

class TVideoSubsystem;

class IDirectDraw7 {
public:
    // desktopBits is the depth of the desktop, used whenever no display mode was set.
    IDirectDraw7(std::shared_ptr<TVideoSubsystem> video, int32_t desktopBits);
    ~IDirectDraw7();
    IDirectDraw7(const IDirectDraw7&) = delete;
    IDirectDraw7& operator=(const IDirectDraw7&) = delete;

    HRESULT SetCooperativeLevel(HWND wnd, uint32_t flags);
    HRESULT SetDisplayMode(uint32_t width, uint32_t height, uint32_t bits, uint32_t refresh,
                           uint32_t flags);
    HRESULT RestoreDisplayMode();
    // Releases what `surface` held first: the window has room for only one presenter.
    HRESULT CreateSurface(const DDSURFACEDESC2* desc, LPDIRECTDRAWSURFACE7& surface, void* outer);
    HRESULT CreateClipper(uint32_t flags, LPDIRECTDRAWCLIPPER& clipper, void* outer);
    HRESULT FlipToGDISurface();

    int32_t DisplayBits() const { return ModeBits != 0 ? ModeBits : DesktopBits; }

private:
    std::shared_ptr<TVideoSubsystem> Video;
    int32_t DesktopBits;
    HWND Wnd = nullptr;
    uint32_t Level = 0;
    int32_t ModeWidth = 0, ModeHeight = 0, ModeBits = 0;
};

using LPDIRECTDRAW7 = std::shared_ptr<IDirectDraw7>;

// Fails (DDERR_NODIRECTDRAWHW) when the video system cannot start: there is no display.
HRESULT DirectDrawCreateEx(void* driverGuid, LPDIRECTDRAW7& object);

// A short description of a result code, for the log.
const char* DDErrorString(HRESULT result);
