#include "platform/ddraw/presenter.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "platform/ddraw/ddraw.h"
#include "platform/ddraw/x11_display.h"

namespace {

// Window data: the presenter a window has, and that its renderer was found to draw in software.
constexpr const char* PresenterKey = "quillora.presenter";
constexpr const char* SoftwareKey = "quillora.software";

// A window surface must be plain memory sent to the window system, not a texture SDL draws
// with a renderer of its own: that would redraw the whole window on every update again.
void PreferPlainWindowSurfaces() {
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
}

bool RowFormatOfPixelFormat(uint32_t format, TRowFormat& row) {
    switch (format) {
        case SDL_PIXELFORMAT_RGB565:
            row = TRowFormat::Rgb565;
            return true;
        case SDL_PIXELFORMAT_BGR24:  // bytes B, G, R
            row = TRowFormat::Bgr24;
            return true;
        case SDL_PIXELFORMAT_RGB888:
        case SDL_PIXELFORMAT_ARGB8888:
            row = TRowFormat::Bgrx32;
            return true;
        case SDL_PIXELFORMAT_BGR888:
        case SDL_PIXELFORMAT_ABGR8888:
            row = TRowFormat::Rgbx32;
            return true;
        default:
            return false;
    }
}

uint32_t PixelFormatOfRowFormat(TRowFormat row) {
    switch (row) {
        case TRowFormat::Rgb565:
            return SDL_PIXELFORMAT_RGB565;
        case TRowFormat::Bgr24:
            return SDL_PIXELFORMAT_BGR24;
        case TRowFormat::Rgbx32:
            return SDL_PIXELFORMAT_BGR888;
        default:
            return SDL_PIXELFORMAT_RGB888;
    }
}

// A software renderer, or OpenGL through a software rasteriser, redraws the whole scaled
// window on the CPU at every present.
bool RendersInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return true;
    if ((info.flags & SDL_RENDERER_SOFTWARE) || !(info.flags & SDL_RENDERER_ACCELERATED))
        return true;
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;
    using TGetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<TGetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    constexpr unsigned int GlRenderer = 0x1F01;
    const char* name = reinterpret_cast<const char*>(getString(GlRenderer));
    if (!name) return false;
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (std::strstr(name, soft)) return true;
    return false;
}

// Without a GPU device a renderer can only draw in software; trying one would load the GL
// libraries and their threads for nothing.
bool HasGpuDevice() {
    std::error_code ignored;
    return std::filesystem::exists("/dev/dri", ignored) ||
           std::filesystem::exists("/dev/nvidiactl", ignored);
}

// A renderer the player chose (SDL_RENDER_DRIVER) is used whatever it is.
bool RendererChosen() {
    const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    return hint && *hint;
}

std::vector<TDDRect> Clipped(const std::vector<TDDRect>& rects, int32_t width, int32_t height) {
    std::vector<TDDRect> inside;
    inside.reserve(rects.size());
    for (TDDRect r : rects) {
        r.left = std::max(r.left, 0);
        r.top = std::max(r.top, 0);
        r.right = std::min(r.right, width);
        r.bottom = std::min(r.bottom, height);
        if (r.left < r.right && r.top < r.bottom) inside.push_back(r);
    }
    return inside;
}

}  // namespace

std::shared_ptr<TVideoSubsystem> TVideoSubsystem::Start() {
    PreferPlainWindowSurfaces();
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

std::shared_ptr<TPresenter> TPresenter::Create(std::shared_ptr<TVideoSubsystem> video, HWND wnd,
                                               int32_t width, int32_t height, int32_t bits) {
    if (!video || !wnd || !wnd->Window || !IsSupportedDepth(bits) || width <= 0 || height <= 0)
        return nullptr;
    SDL_Window* window = wnd->Window;
    if (SDL_GetWindowData(window, PresenterKey) != nullptr || SDL_GetRenderer(window) != nullptr)
        return nullptr;
    PreferPlainWindowSurfaces();
    std::shared_ptr<TPresenter> presenter(new TPresenter());
    presenter->Video = std::move(video);
    presenter->Window = window;
    presenter->WindowId = SDL_GetWindowID(window);
    presenter->Width = width;
    presenter->Height = height;
    presenter->FrameFormat = RowFormatOfDepth(bits);
    // The renderer is tried once per window: found to draw in software, it is not made again.
    const bool chosen = RendererChosen();
    if (chosen || (SDL_GetWindowData(window, SoftwareKey) == nullptr && HasGpuDevice())) {
        SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
        if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
        if (renderer && !chosen && RendersInSoftware(renderer)) {
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
            SDL_SetWindowData(window, SoftwareKey, window);
        }
        presenter->FRenderer = renderer;
    }
    if (!presenter->FRenderer) {
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        // A window format we cannot write goes through SDL's renderer after all.
        if (!surface || !RowFormatOfPixelFormat(surface->format->format, presenter->TargetFormat)) {
            presenter->FRenderer = SDL_CreateRenderer(window, -1, 0);
            if (!presenter->FRenderer) return nullptr;
        }
    }
    if (presenter->FRenderer && !presenter->MakeTexture()) return nullptr;
    if (!presenter->FRenderer) {
        int32_t w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        presenter->FitViewport(w, h);
    }
    SDL_AddEventWatch(&TPresenter::WatchEvent, presenter.get());
    presenter->Watching = true;
    SDL_SetWindowData(window, PresenterKey, presenter.get());
    return presenter;
}

// A texture of the window's own format, so that the GPU copies it without a conversion.
bool TPresenter::MakeTexture() {
    if (!RowFormatOfPixelFormat(SDL_GetWindowPixelFormat(Window), TargetFormat))
        TargetFormat = FrameFormat;
    SDL_RenderSetLogicalSize(FRenderer, Width, Height);
    Texture = SDL_CreateTexture(FRenderer, PixelFormatOfRowFormat(TargetFormat),
                                SDL_TEXTUREACCESS_STREAMING, Width, Height);
    if (!Texture) return false;
    SDL_SetTextureScaleMode(Texture, SDL_ScaleModeNearest);
    return true;
}

TPresenter::~TPresenter() {
    if (Watching) SDL_DelEventWatch(&TPresenter::WatchEvent, this);
    if (Window && SDL_GetWindowData(Window, PresenterKey) == this)
        SDL_SetWindowData(Window, PresenterKey, nullptr);
    if (Texture) SDL_DestroyTexture(Texture);
    if (FRenderer) SDL_DestroyRenderer(FRenderer);
}

void TPresenter::Present(const uint8_t* pixels, int32_t pitch,
                         const std::vector<TDDRect>& changed) {
    const auto* show =
        static_cast<const TFirstFrameShow*>(SDL_GetWindowData(Window, ShowWithFirstFrameKey));
    const uint64_t before = Presents;
    // The server keeps nothing drawn into an unmapped window: the first frame only goes into
    // the window's surface, to be shown as the window maps.
    HoldBack = show && !FRenderer;
    PresentChanged(pixels, pitch, changed);
    HoldBack = false;
    if (Presents == before || !show) return;
    const bool fullScreen = show->FullScreen;
    SDL_SetWindowData(Window, ShowWithFirstFrameKey, nullptr);
    // Where the server can paint the frame as it maps the window, nothing else is ever seen
    // there; elsewhere the frame follows the map at once.
    if (!Surface || !ShowWithBackground(Window, Surface)) {
        SDL_ShowWindow(Window);
        SendAgain(pixels, pitch);
    }
    SDL_RaiseWindow(Window);
    // All of it once more where full screen changed the window.
    if (fullScreen) {
        EnterDesktopFullScreen(Window);
        PresentChanged(pixels, pitch, {});
    }
    Presents = before + 1;  // one frame, however often it was sent
}

// The window's surface holds the frame as last drawn; where it is still the window's, the
// frame goes out as it stands, without converting it anew.
void TPresenter::SendAgain(const uint8_t* pixels, int32_t pitch) {
    if (!FRenderer && Surface && SDL_GetWindowSurface(Window) == Surface &&
        Surface->w == FittedWidth && Surface->h == FittedHeight) {
        SDL_UpdateWindowSurface(Window);
        return;
    }
    FullPending = true;
    PresentChanged(pixels, pitch, {});
}

void TPresenter::PresentChanged(const uint8_t* pixels, int32_t pitch,
                                const std::vector<TDDRect>& changed) {
    SDL_Surface* surface = nullptr;
    if (!FRenderer) {
        surface = SDL_GetWindowSurface(Window);
        if (!surface) return;
        // A new window surface holds nothing of the frame yet; the frame is placed for the
        // surface's own size, whatever the window reported last.
        if (surface != Surface || surface->w != FittedWidth || surface->h != FittedHeight) {
            Surface = surface;
            FitViewport(surface->w, surface->h);
            FullPending = true;
        }
    }
    const std::vector<TDDRect> rects =
        Clipped(FullPending ? std::vector<TDDRect>{{0, 0, Width, Height}} : changed, Width, Height);
    if (rects.empty()) return;
    if (FRenderer)
        PresentToTexture(pixels, pitch, rects);
    else
        PresentToSurface(surface, pixels, pitch, rects);
    FullPending = false;
    ++Presents;
}

void TPresenter::PresentToTexture(const uint8_t* pixels, int32_t pitch,
                                  const std::vector<TDDRect>& rects) {
    const int32_t fromBytes = BytesOfRowFormat(FrameFormat);
    for (const TDDRect& r : rects) {
        const SDL_Rect area{r.left, r.top, r.right - r.left, r.bottom - r.top};
        void* locked = nullptr;
        int lockedPitch = 0;
        if (SDL_LockTexture(Texture, &area, &locked, &lockedPitch) != 0) continue;
        for (int32_t y = 0; y < area.h; ++y)
            ConvertRow(pixels + size_t(r.top + y) * size_t(pitch) + size_t(r.left * fromBytes),
                       FrameFormat, static_cast<uint8_t*>(locked) + size_t(y) * size_t(lockedPitch),
                       TargetFormat, area.w);
        SDL_UnlockTexture(Texture);
    }
    SDL_SetRenderDrawColor(FRenderer, 0, 0, 0, 255);
    SDL_RenderClear(FRenderer);
    SDL_RenderCopy(FRenderer, Texture, nullptr, nullptr);
    SDL_RenderPresent(FRenderer);
}

void TPresenter::PresentToSurface(SDL_Surface* surface, const uint8_t* pixels, int32_t pitch,
                                  const std::vector<TDDRect>& rects) {
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    const bool whole = rects.size() == 1 && rects[0].left == 0 && rects[0].top == 0 &&
                       rects[0].right == Width && rects[0].bottom == Height;
    // The bars beside a frame of another shape than the window's.
    if (whole && (ViewWidth != surface->w || ViewHeight != surface->h))
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    const int32_t fromBytes = BytesOfRowFormat(FrameFormat);
    const int32_t toBytes = BytesOfRowFormat(TargetFormat);
    const bool scaled = ViewWidth != Width;
    auto windowRowOf = [&](int32_t y, int32_t x) {
        return static_cast<uint8_t*>(surface->pixels) + size_t(ViewY + y) * size_t(surface->pitch) +
               size_t(ViewX + x) * size_t(toBytes);
    };
    // Every window row is a page of its own, out of the caches after a tick: all the rows
    // about to be written are asked for at once, so that they come in together rather than
    // one after the other as the writes reach them.
    for (const TDDRect& r : rects)
        for (int32_t y = Rows.FirstTargetOf[size_t(r.top)];
             y < Rows.FirstTargetOf[size_t(r.bottom)]; ++y)
            __builtin_prefetch(windowRowOf(y, Columns.FirstTargetOf[size_t(r.left)]), 1);
    std::vector<SDL_Rect> sent;
    sent.reserve(rects.size());
    for (const TDDRect& r : rects) {
        const int32_t x0 = Columns.FirstTargetOf[size_t(r.left)];
        const int32_t x1 = Columns.FirstTargetOf[size_t(r.right)];
        const int32_t y0 = Rows.FirstTargetOf[size_t(r.top)];
        const int32_t y1 = Rows.FirstTargetOf[size_t(r.bottom)];
        if (x0 >= x1 || y0 >= y1) continue;
        int32_t from = Columns.SourceOf[size_t(x0)];
        int32_t count = Columns.SourceOf[size_t(x1 - 1)] + 1 - from;
        if (scaled) {
            Scaler.Cut(x0, x1);
            from = Columns.SourceOf[0] + Scaler.SourceBegin();
            count = Scaler.SourceEnd() - Scaler.SourceBegin();
        }
        const uint8_t* previous = nullptr;
        int32_t previousSource = -1;
        const size_t rowBytes = size_t(x1 - x0) * size_t(toBytes);
        auto windowRow = [&](int32_t y) { return windowRowOf(y, x0); };
        for (int32_t y = y0; y < y1; ++y) {
            uint8_t* to = windowRow(y);
            const int32_t source = Rows.SourceOf[size_t(y)];
            // Rows that repeat one frame row are copies of the first; the first copy is
            // written in the same pass, from the same registers.
            if (source == previousSource) {
                std::memcpy(to, previous, rowBytes);
                continue;
            }
            uint8_t* twin =
                y + 1 < y1 && Rows.SourceOf[size_t(y) + 1] == source ? windowRow(y + 1) : nullptr;
            const uint8_t* row =
                pixels + size_t(source) * size_t(pitch) + size_t(from) * size_t(fromBytes);
            if (scaled && FrameFormat == TargetFormat) {
                Scaler.Scale(row, to, twin);
            } else if (scaled) {
                ConvertRow(row, FrameFormat, Line.data(), TargetFormat, count);
                Scaler.Scale(Line.data(), to, twin);
            } else {
                ConvertRow(row, FrameFormat, to, TargetFormat, count);
                if (twin) std::memcpy(twin, to, rowBytes);
            }
            previous = to;
            previousSource = source;
            if (twin) ++y;
        }
        sent.push_back({ViewX + x0, ViewY + y0, x1 - x0, y1 - y0});
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (HoldBack) return;
    if (whole)
        SDL_UpdateWindowSurface(Window);
    else if (!sent.empty())
        SDL_UpdateWindowSurfaceRects(Window, sent.data(), int(sent.size()));
}

// Where the frame lies in a window of that size: scaled by one factor to its width or its
// height, whichever is tighter, and centred; the same place a renderer's logical size gives.
void TPresenter::FitViewport(int32_t windowWidth, int32_t windowHeight) {
    FittedWidth = windowWidth;
    FittedHeight = windowHeight;
    windowWidth = std::max(windowWidth, 1);
    windowHeight = std::max(windowHeight, 1);
    if (int64_t(windowWidth) * Height == int64_t(windowHeight) * Width) {
        ViewWidth = windowWidth;
        ViewHeight = windowHeight;
    } else if (int64_t(windowWidth) * Height > int64_t(windowHeight) * Width) {
        ViewHeight = windowHeight;
        ViewWidth = std::max<int32_t>(1, int32_t(int64_t(Width) * windowHeight / Height));
    } else {
        ViewWidth = windowWidth;
        ViewHeight = std::max<int32_t>(1, int32_t(int64_t(Height) * windowWidth / Width));
    }
    ViewX = (windowWidth - ViewWidth) / 2;
    ViewY = (windowHeight - ViewHeight) / 2;
    Columns.Make(Width, ViewWidth);
    Rows.Make(Height, ViewHeight);
    const int32_t toBytes = BytesOfRowFormat(TargetFormat);
    Scaler.Plan(Columns.SourceOf.data(), ViewWidth, toBytes);
    Line.resize(size_t(Width) * size_t(toBytes));
}

// Runs as each event is queued. An expose or a lost surface asks for the whole frame; without
// a renderer, mouse positions are turned from window pixels into frame pixels here, as the
// renderer's logical size does it.
int TPresenter::WatchEvent(void* data, SDL_Event* event) {
    TPresenter& p = *static_cast<TPresenter*>(data);
    switch (event->type) {
        case SDL_WINDOWEVENT:
            if (event->window.windowID != p.WindowId) break;
            if (event->window.event == SDL_WINDOWEVENT_EXPOSED ||
                event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event->window.event == SDL_WINDOWEVENT_RESIZED)
                p.FullPending = true;
            if (!p.FRenderer && event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                p.FitViewport(event->window.data1, event->window.data2);
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            p.FullPending = true;
            break;
        case SDL_MOUSEMOTION:
            if (p.FRenderer || event->motion.windowID != p.WindowId) break;
            event->motion.x = p.FrameX(event->motion.x);
            event->motion.y = p.FrameY(event->motion.y);
            event->motion.xrel = int32_t(double(event->motion.xrel) * p.Width / p.ViewWidth);
            event->motion.yrel = int32_t(double(event->motion.yrel) * p.Height / p.ViewHeight);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (p.FRenderer || event->button.windowID != p.WindowId) break;
            event->button.x = p.FrameX(event->button.x);
            event->button.y = p.FrameY(event->button.y);
            break;
        default:
            break;
    }
    return 1;
}

bool ShowMarkedWindow(SDL_Window* window, bool fullScreenToo) {
    if (!window) return false;
    void* mark = SDL_SetWindowData(window, ShowWithFirstFrameKey, nullptr);
    if (!mark) return false;
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
    if (fullScreenToo && static_cast<const TFirstFrameShow*>(mark)->FullScreen)
        EnterDesktopFullScreen(window);
    return true;
}

void EnterDesktopFullScreen(SDL_Window* window) {
    // Without a window manager the window is as full screen as it can be once it covers the
    // display, and asking SDL would only hold the start for the answer of none.
    if (CoversUnmanagedDisplay(window)) return;
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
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
    // A window waiting for its first frame enters full screen once it is shown.
    if (auto* show =
            static_cast<TFirstFrameShow*>(SDL_GetWindowData(wnd->Window, ShowWithFirstFrameKey))) {
        show->FullScreen = on;
        return true;
    }
    return SDL_SetWindowFullscreen(wnd->Window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}
