/*
 * Keeps the window, cooperative level and display mode the game sets, and creates surfaces from
 * them. DirectDrawCreateEx starts the video system and hands it to the object, which shares
 * ownership of it. The order of calls matters: SetCooperativeLevel stores the window,
 * SetDisplayMode requires an exclusive level, and a surface gets the depth that DisplayBits
 * reports at the moment it is created. Failures are returned as result codes.
 */
#include "platform/ddraw/ddraw.h"

#include <new>

#include "platform/ddraw/presenter.h"

// Larger surfaces than this are refused rather than allocated.
constexpr uint32_t MaxSurfaceSide = 16384;

IDirectDraw7::IDirectDraw7(std::shared_ptr<TVideoSubsystem> video, int32_t desktopBits)
    : Video(std::move(video)), DesktopBits(IsSupportedDepth(desktopBits) ? desktopBits : 32) {}

// Takes the window out of full screen if a mode is still set.
IDirectDraw7::~IDirectDraw7() { RestoreDisplayMode(); }

HRESULT IDirectDraw7::SetCooperativeLevel(HWND wnd, uint32_t flags) {
    // Either bit counts as asking for exclusive mode, and the checks below then insist on both: 17
    // and 19 pass, 1 or 16 alone do not.
    const bool exclusive = (flags & (DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN)) != 0;
    if (exclusive && (flags & DDSCL_EXCLUSIVE) == 0) return DDERR_INVALIDPARAMS;
    if (exclusive && (flags & DDSCL_FULLSCREEN) == 0) return DDERR_INVALIDPARAMS;
    if (!exclusive && (flags & DDSCL_NORMAL) == 0) return DDERR_INVALIDPARAMS;
    if (exclusive && !wnd) return DDERR_NOHWND;
    // Stored only after all checks, so a refused call leaves the former window and level in force.
    Wnd = wnd;
    Level = flags;
    return DD_OK;
}

// The physical mode never changes: full screen is the window stretched over the desktop, and
// the frame is scaled into it by the presenter.
HRESULT IDirectDraw7::SetDisplayMode(uint32_t width, uint32_t height, uint32_t bits, uint32_t,
                                     uint32_t) {
    // An exclusive level also guarantees a window, since SetCooperativeLevel refuses one without
    // it.
    if ((Level & DDSCL_EXCLUSIVE) == 0) return DDERR_NOEXCLUSIVEMODE;
    if (!IsSupportedDepth(static_cast<int32_t>(bits))) return DDERR_INVALIDMODE;
    if (width == 0 || height == 0 || width > MaxSurfaceSide || height > MaxSurfaceSide)
        return DDERR_INVALIDMODE;
    // The window changes first; if that fails, the recorded mode stays as it was.
    if (!SetWindowDesktopFullScreen(Wnd, true)) return DDERR_GENERIC;
    ModeWidth = static_cast<int32_t>(width);
    ModeHeight = static_cast<int32_t>(height);
    ModeBits = static_cast<int32_t>(bits);
    return DD_OK;
}

HRESULT IDirectDraw7::RestoreDisplayMode() {
    // A non-zero ModeBits marks a mode as set. Without one the window is left alone, so a second
    // call, such as the destructor's after an explicit restore, does nothing to it.
    if (ModeBits != 0) SetWindowDesktopFullScreen(Wnd, false);
    ModeWidth = ModeHeight = ModeBits = 0;
    return DD_OK;
}

HRESULT IDirectDraw7::CreateSurface(const DDSURFACEDESC2* desc, LPDIRECTDRAWSURFACE7& surface,
                                    void*) {
    surface.reset();
    if (!desc || (desc->dwFlags & DDSD_CAPS) == 0) return DDERR_INVALIDPARAMS;
    try {
        if (desc->ddsCaps.dwCaps & DDSCAPS_PRIMARYSURFACE) {
            // A normal level may be set without a window, so it has to be checked again here.
            if (!Wnd) return DDERR_NOHWND;
            int32_t width = ModeWidth, height = ModeHeight;
            // Without a display mode the primary surface takes the size of the window's client
            // area and the depth of the desktop.
            if (ModeBits == 0 && !WindowClientSize(Wnd, width, height)) return DDERR_NOHWND;
            std::shared_ptr<TPresenter> presenter =
                TPresenter::Create(Video, Wnd, width, height, DisplayBits());
            if (!presenter) return DDERR_GENERIC;
            surface = IDirectDrawSurface7::CreatePrimary(presenter, width, height, DisplayBits());
        } else {
            // Comparing with the full mask rejects a description in which only one of the two
            // fields is valid.
            if ((desc->dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT))
                return DDERR_INVALIDPARAMS;
            // The bounds are checked while the sizes are unsigned, so the casts below cannot turn
            // negative. At 4 bytes a pixel the largest surface is 16384 * 16384 * 4 bytes, or 1
            // GiB.
            if (desc->dwWidth == 0 || desc->dwHeight == 0 || desc->dwWidth > MaxSurfaceSide ||
                desc->dwHeight > MaxSurfaceSide)
                return DDERR_INVALIDPARAMS;
            // The depth is always that of the display; a pixel format in the description is not
            // consulted.
            surface = IDirectDrawSurface7::CreateOffscreen(static_cast<int32_t>(desc->dwWidth),
                                                           static_cast<int32_t>(desc->dwHeight),
                                                           DisplayBits());
        }
    } catch (const std::bad_alloc&) {
        // Allocation can fail in either branch; the caller then gets an empty pointer along with
        // the code.
        surface.reset();
        return DDERR_OUTOFMEMORY;
    }
    return surface ? DD_OK : DDERR_GENERIC;
}

HRESULT IDirectDraw7::CreateClipper(uint32_t, LPDIRECTDRAWCLIPPER& clipper, void*) {
    clipper = std::make_shared<IDirectDrawClipper>();
    return DD_OK;
}

// Message boxes are windows of their own here, always visible above the frame.
HRESULT IDirectDraw7::FlipToGDISurface() { return DD_OK; }

HRESULT DirectDrawCreateEx(void*, LPDIRECTDRAW7& object) {
    object.reset();
    std::shared_ptr<TVideoSubsystem> video = TVideoSubsystem::Start();
    if (!video) return DDERR_NODIRECTDRAWHW;
    const int32_t bits = video->DesktopBits();
    object = std::make_shared<IDirectDraw7>(std::move(video), bits);
    return DD_OK;
}

const char* DDErrorString(HRESULT result) {
    // Codes not listed also come out as DDERR_GENERIC, so that text in a log does not prove that
    // exact code. The strings are literals and need no freeing.
    switch (result) {
        case DD_OK:
            return "DD_OK";
        case DDERR_UNSUPPORTED:
            return "DDERR_UNSUPPORTED";
        case DDERR_OUTOFMEMORY:
            return "DDERR_OUTOFMEMORY";
        case DDERR_INVALIDPARAMS:
            return "DDERR_INVALIDPARAMS";
        case DDERR_INVALIDMODE:
            return "DDERR_INVALIDMODE";
        case DDERR_NOEXCLUSIVEMODE:
            return "DDERR_NOEXCLUSIVEMODE";
        case DDERR_NOHWND:
            return "DDERR_NOHWND";
        case DDERR_NODIRECTDRAWHW:
            return "DDERR_NODIRECTDRAWHW";
        default:
            return "DDERR_GENERIC";
    }
}
