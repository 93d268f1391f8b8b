/*
 * Shows frames through the DirectDraw layer in a hidden SDL window and compares what the window
 * then holds with the frame's own pixels. A frame surface is filled and blitted onto the primary
 * surface, and the presenter behind the primary carries the change into the window, through a
 * renderer or straight into the window's surface; ReadBack() fetches the result from whichever is
 * in use. Renderer hint and window size are set before the presenter is created. The window holds
 * one presenter at a time, so a loop lets one go before it makes the next.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ddraw/ddraw.h"
#include "platform/ddraw/presenter.h"
#include "support/hidden_window.h"

namespace {

// Presents into a hidden window and reads back what it shows, from the renderer where the
// presenter made one, else from the window's surface.
class DDrawPresent : public HiddenWindowTest {
protected:
    // The hint is global to the process; left set, it would choose the renderer for the tests that
    // follow.
    void TearDown() override {
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
        HiddenWindowTest::TearDown();
    }

    std::vector<uint8_t> ReadBack(const SDL_Rect& rect, uint32_t format) {
        // Rows come back packed, without the padding a surface's pitch may add, so callers step by
        // width times bytes per pixel.
        const int pitch = rect.w * SDL_BYTESPERPIXEL(format);
        std::vector<uint8_t> bytes(static_cast<size_t>(pitch) * rect.h);
        if (SDL_Renderer* renderer = SDL_GetRenderer(Window)) {
            EXPECT_EQ(SDL_RenderReadPixels(renderer, &rect, format, bytes.data(), pitch), 0)
                << SDL_GetError();
            return bytes;
        }
        SDL_Surface* surface = SDL_GetWindowSurface(Window);
        EXPECT_TRUE(surface) << SDL_GetError();
        if (!surface) return bytes;
        // SDL_ConvertPixels takes a start address, not a rectangle, so the corner is found by
        // hand: y rows of pitch plus x pixels.
        const uint8_t* corner = static_cast<const uint8_t*>(surface->pixels) +
                                rect.y * surface->pitch + rect.x * surface->format->BytesPerPixel;
        EXPECT_EQ(SDL_ConvertPixels(rect.w, rect.h, surface->format->format, corner, surface->pitch,
                                    format, bytes.data(), pitch),
                  0)
            << SDL_GetError();
        return bytes;
    }

    // The whole window as it shows now, in one format.
    std::vector<uint8_t> Shown() {
        int w = 0, h = 0;
        SDL_GetWindowSize(Window, &w, &h);
        return ReadBack({0, 0, w, h}, SDL_PIXELFORMAT_RGB888);
    }
};

LPDIRECTDRAWSURFACE7 Primary(IDirectDraw7& dd) {
    DDSURFACEDESC2 desc;
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    LPDIRECTDRAWSURFACE7 primary;
    // EXPECT, not ASSERT: a failed ASSERT returns without a value, which does not compile in a
    // function that returns one. The tests check the pointer themselves.
    EXPECT_EQ(dd.CreateSurface(&desc, primary, nullptr), DD_OK) << SDL_GetError();
    return primary;
}

// No depth is asked for: the surface gets that of the current display mode, as the tests on
// SetDisplayMode() check with BitCount().
LPDIRECTDRAWSURFACE7 Offscreen(IDirectDraw7& dd, uint32_t width, uint32_t height) {
    DDSURFACEDESC2 desc;
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    desc.dwWidth = width;
    desc.dwHeight = height;
    desc.ddsCaps.dwCaps = DDSCAPS_SYSTEMMEMORY;
    LPDIRECTDRAWSURFACE7 surface;
    EXPECT_EQ(dd.CreateSurface(&desc, surface, nullptr), DD_OK);
    return surface;
}

// The SDL format whose bytes lie in memory as a surface of that depth keeps them, so that rows can
// be compared with memcmp.
uint32_t TextureFormat(int32_t bits) {
    return bits == 16   ? SDL_PIXELFORMAT_RGB565
           : bits == 24 ? SDL_PIXELFORMAT_BGR24
                        : SDL_PIXELFORMAT_RGB888;
}

// Bytes that differ in every channel, so a swap of red and blue shows.
void FillNoise(IDirectDrawSurface7& s) {
    // A fixed seed gives the same bytes on each run. The higher bits are used below because the
    // lowest bits of such a generator repeat after a few steps.
    uint32_t seed = 12345;
    const int32_t bytes = s.BitCount() / 8;
    for (int32_t y = 0; y < s.Height(); ++y)
        for (int32_t x = 0; x < s.Width() * bytes; ++x) {
            seed = seed * 1103515245u + 12345u;
            // At 32 bits the fourth byte holds no colour; it is kept 0 so that whole rows can be
            // compared after the way through the window.
            uint8_t* p = s.Pixels() + y * s.Pitch() + x;
            *p = (bytes == 4 && x % 4 == 3) ? 0 : static_cast<uint8_t>(seed >> 16);
        }
}

}  // namespace

// Through the window's surface, as without a GPU, and through a renderer the player chose.
TEST_F(DDrawPresent, FramePresentedReadsBackUnchangedAtEachDepth) {
    for (const char* renderer : {"", "software"})
        for (int32_t bits : {16, 24, 32}) {
            SCOPED_TRACE(std::string(renderer) + " " + std::to_string(bits));
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, renderer);
            SDL_SetWindowSize(Window, 64, 48);
            // Presenter and primary are locals of one round, so both are gone, and the window is
            // free, when the next round creates its own.
            std::shared_ptr<TPresenter> presenter = TPresenter::Create(Video, &Wnd, 64, 48, bits);
            ASSERT_TRUE(presenter) << SDL_GetError();
            EXPECT_EQ(presenter->DrawsToWindowSurface(), *renderer == 0);
            LPDIRECTDRAWSURFACE7 frame = IDirectDrawSurface7::CreateOffscreen(64, 48, bits);
            FillNoise(*frame);
            LPDIRECTDRAWSURFACE7 primary =
                IDirectDrawSurface7::CreatePrimary(presenter, 64, 48, bits);
            primary->BltFast(0, 0, frame, nullptr, DDBLTFAST_WAIT);

            const std::vector<uint8_t> shown = ReadBack({0, 0, 64, 48}, TextureFormat(bits));
            const int32_t row = 64 * bits / 8;
            for (int32_t y = 0; y < 48; ++y)
                ASSERT_EQ(std::memcmp(shown.data() + y * row, frame->Pixels() + y * frame->Pitch(),
                                      static_cast<size_t>(row)),
                          0)
                    << "row " << y;
            // The window holds one renderer: a second presenter is refused until this one goes.
            EXPECT_FALSE(TPresenter::Create(Video, &Wnd, 64, 48, bits));
        }
}

TEST_F(DDrawPresent, FullScreenScalesTheFrameOverTheDesktop) {
    LPDIRECTDRAW7 dd;
    ASSERT_EQ(DirectDrawCreateEx(nullptr, dd), DD_OK);
    // The exclusive level has to come first: SetDisplayMode() is refused without it.
    ASSERT_EQ(dd->SetCooperativeLevel(&Wnd, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT),
              DD_OK);
    ASSERT_EQ(dd->SetDisplayMode(800, 600, 16, 0, 0), DD_OK);
    EXPECT_TRUE(SDL_GetWindowFlags(Window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    LPDIRECTDRAWSURFACE7 primary = Primary(*dd);
    ASSERT_TRUE(primary);
    EXPECT_EQ(primary->Width(), 800);
    EXPECT_EQ(primary->BitCount(), 16);

    // Left half red, right half blue: each must land on its own half of the window.
    LPDIRECTDRAWSURFACE7 frame = Offscreen(*dd, 800, 600);
    ASSERT_EQ(frame->BitCount(), 16);
    for (int32_t y = 0; y < 600; ++y)
        for (int32_t x = 0; x < 800; ++x) {
            // Full red and full blue in 5-6-5 bits; in memory the low byte comes first, so 0xF800
            // reads back as 0x00, 0xF8.
            const uint16_t v = x < 400 ? 0xF800 : 0x001F;
            std::memcpy(frame->Pixels() + y * frame->Pitch() + x * 2, &v, 2);
        }
    primary->BltFast(0, 0, frame, nullptr, DDBLTFAST_WAIT);
    int w = 0, h = 0;
    SDL_GetWindowSize(Window, &w, &h);
    // The window's size now follows the desktop, so the points are fractions of it, each in the
    // middle of its half and far from the seam.
    const std::vector<uint8_t> left = ReadBack({w / 4, h / 2, 1, 1}, SDL_PIXELFORMAT_RGB565);
    const std::vector<uint8_t> right = ReadBack({w * 3 / 4, h / 2, 1, 1}, SDL_PIXELFORMAT_RGB565);
    EXPECT_EQ(left, (std::vector<uint8_t>{0x00, 0xF8}));
    EXPECT_EQ(right, (std::vector<uint8_t>{0x1F, 0x00}));

    EXPECT_EQ(dd->RestoreDisplayMode(), DD_OK);
    EXPECT_FALSE(SDL_GetWindowFlags(Window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
}

TEST_F(DDrawPresent, OnlyTheThreeDepthsAreAccepted) {
    LPDIRECTDRAW7 dd;
    ASSERT_EQ(DirectDrawCreateEx(nullptr, dd), DD_OK);
    // 16 bits is an accepted depth, so it is the missing cooperative level alone that refuses this
    // call.
    EXPECT_EQ(dd->SetDisplayMode(800, 600, 16, 0, 0), DDERR_NOEXCLUSIVEMODE);
    ASSERT_EQ(dd->SetCooperativeLevel(&Wnd, 19), DD_OK);
    for (uint32_t bits : {0u, 8u, 15u, 31u, 64u})
        EXPECT_EQ(dd->SetDisplayMode(800, 600, bits, 0, 0), DDERR_INVALIDMODE) << bits;
    EXPECT_FALSE(SDL_GetWindowFlags(Window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    EXPECT_EQ(dd->SetDisplayMode(800, 600, 24, 0, 0), DD_OK);
    EXPECT_EQ(Offscreen(*dd, 2, 2)->BitCount(), 24);
}

TEST_F(DDrawPresent, WindowedBltGoesIntoTheClientAreaOnly) {
    LPDIRECTDRAW7 dd;
    ASSERT_EQ(DirectDrawCreateEx(nullptr, dd), DD_OK);
    ASSERT_EQ(dd->SetCooperativeLevel(&Wnd, DDSCL_NORMAL), DD_OK);
    LPDIRECTDRAWSURFACE7 primary = Primary(*dd);
    ASSERT_TRUE(primary);
    EXPECT_EQ(primary->Width(), 800);
    EXPECT_EQ(primary->Height(), 600);
    LPDIRECTDRAWCLIPPER clipper;
    ASSERT_EQ(dd->CreateClipper(0, clipper, nullptr), DD_OK);
    clipper->SetHWnd(0, &Wnd);
    primary->SetClipper(clipper);
    // Drops the test's own reference: the primary has to keep the clipper alive by itself for the
    // blits below.
    clipper.reset();

    const int32_t bits = primary->BitCount();
    LPDIRECTDRAWSURFACE7 frame = Offscreen(*dd, 800, 600);
    FillNoise(*frame);
    TDDRect client;
    // In windowed mode, blits to the primary take screen coordinates, so the window's position is
    // the origin of the client area.
    SDL_GetWindowPosition(Window, &client.left, &client.top);
    client.right = client.left + 800;
    client.bottom = client.top + 600;
    primary->Blt(&client, frame, nullptr, DDBLT_WAIT, nullptr);
    const std::vector<uint8_t> shown = ReadBack({0, 0, 800, 600}, TextureFormat(bits));
    const int32_t row = 800 * bits / 8;
    for (int32_t y = 0; y < 600; ++y)
        ASSERT_EQ(std::memcmp(shown.data() + y * row, frame->Pixels() + y * frame->Pitch(),
                              static_cast<size_t>(row)),
                  0)
            << "row " << y;

    // A target hanging over the client area's corner draws only the part inside it.
    LPDIRECTDRAWSURFACE7 black = Offscreen(*dd, 800, 600);
    // As large as the source, so nothing is scaled. 700 columns and 500 rows hang outside; what
    // remains covers window pixels 0 to 99 both ways. `black` is never filled: the test counts on
    // a new surface being zero.
    const TDDRect over{client.left - 700, client.top - 500, client.left + 100, client.top + 100};
    primary->Blt(&over, black, nullptr, DDBLT_WAIT, nullptr);
    // Two neighbours across the edge: (99, 99) is the last black pixel, (100, 99) must still show
    // the first frame.
    const std::vector<uint8_t> corner = ReadBack({99, 99, 2, 1}, TextureFormat(bits));
    const int32_t px = bits / 8;
    EXPECT_EQ(std::vector<uint8_t>(corner.begin(), corner.begin() + px),
              std::vector<uint8_t>(static_cast<size_t>(px), 0));
    EXPECT_EQ(std::memcmp(corner.data() + px, frame->Pixels() + 99 * frame->Pitch() + 100 * px,
                          static_cast<size_t>(px)),
              0);
}

namespace {

// A screen of 800 x 600 at that depth in the window as it is sized now, with the frame
// that is blitted onto it.
struct Screen {
    std::shared_ptr<TPresenter> Presenter;
    LPDIRECTDRAWSURFACE7 Primary, Frame;

    Screen(const std::shared_ptr<TVideoSubsystem>& video, HWND wnd, int32_t bits) {
        // Events left from resizing the window are gathered and thrown away, so that a late expose
        // does not force a whole present and upset the tests that count presents.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        Presenter = TPresenter::Create(video, wnd, 800, 600, bits);
        // The constructor returns no result, and the surfaces stay null: check Presenter before
        // calling Show() or At().
        if (!Presenter) return;
        Primary = IDirectDrawSurface7::CreatePrimary(Presenter, 800, 600, bits);
        Frame = IDirectDrawSurface7::CreateOffscreen(800, 600, bits);
    }
    // Blitting to the primary is what presents; there is no separate call for it.
    void Show() { Primary->BltFast(0, 0, Frame, nullptr, DDBLTFAST_WAIT); }
    // Address of a pixel's first byte: at 24 bits, pixel 400 starts 1200 bytes into its row.
    uint8_t* At(int32_t x, int32_t y) {
        return Frame->Pixels() + y * Frame->Pitch() + x * Frame->BitCount() / 8;
    }
};

// Puts an event in SDL's queue as if the system had sent it; SDL copies it, so the local may go.
void PushWindowEvent(SDL_Window* window, uint8_t what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(window);
    event.window.event = what;
    SDL_PushEvent(&event);
}

}  // namespace

TEST_F(DDrawPresent, OnlyWhatChangedIsSentAndAnExposeSendsAll) {
    // 4:3 like the frame, so the frame fills the window without bars at a scale of 1.28.
    SDL_SetWindowSize(Window, 1024, 768);
    for (int32_t bits : {16, 24, 32}) {
        SCOPED_TRACE(bits);
        Screen screen(Video, &Wnd, bits);
        ASSERT_TRUE(screen.Presenter) << SDL_GetError();
        ASSERT_TRUE(screen.Presenter->DrawsToWindowSurface());
        FillNoise(*screen.Frame);
        screen.Show();
        EXPECT_EQ(screen.Presenter->PresentCount(), 1u);
        screen.Show();
        EXPECT_EQ(screen.Presenter->PresentCount(), 1u) << "an unchanged frame presents nothing";
        EXPECT_EQ(std::memcmp(screen.Primary->Pixels(), screen.Frame->Pixels(),
                              size_t(screen.Frame->Pitch()) * 600),
                  0);

        // Paint over the window's top rows: a present that sent them again would undo it.
        SDL_Surface* surface = SDL_GetWindowSurface(Window);
        const SDL_Rect top{0, 0, 1024, 10};
        SDL_FillRect(surface, &top, SDL_MapRGB(surface->format, 0x12, 0x34, 0x56));
        // One white pixel in the middle. At scale 1.28 frame pixel (400, 300) lands on window
        // pixel (512, 384), which is read below.
        std::memset(screen.At(400, 300), 0xFF, size_t(bits / 8));
        screen.Show();
        EXPECT_EQ(screen.Presenter->PresentCount(), 2u);
        EXPECT_EQ(ReadBack({5, 5, 1, 1}, SDL_PIXELFORMAT_RGB24),
                  (std::vector<uint8_t>{0x12, 0x34, 0x56}));
        EXPECT_EQ(ReadBack({512, 384, 1, 1}, SDL_PIXELFORMAT_RGB24),
                  (std::vector<uint8_t>{0xFF, 0xFF, 0xFF}));

        // The frame itself does not change here; without the event Show() would present nothing
        // and the paint would stay.
        PushWindowEvent(Window, SDL_WINDOWEVENT_EXPOSED);
        screen.Show();
        EXPECT_EQ(screen.Presenter->PresentCount(), 3u) << "an expose sends the whole frame";
        EXPECT_NE(ReadBack({5, 5, 1, 1}, SDL_PIXELFORMAT_RGB24),
                  (std::vector<uint8_t>{0x12, 0x34, 0x56}));
    }
}

// Many small changes presented one by one leave the window as one whole present of the last
// frame leaves it, scaled up, one to one, and between bars.
TEST_F(DDrawPresent, PartialPresentsShowWhatAWholePresentShows) {
    struct Size {
        int w, h;
    };
    for (const char* renderer : {"", "software"})
        for (Size size : {Size{1024, 768}, Size{800, 600}, Size{1000, 600}, Size{640, 700}})
            for (int32_t bits : {16, 24, 32}) {
                SCOPED_TRACE(std::string(renderer) + " " + std::to_string(size.w) + "x" +
                             std::to_string(size.h) + " " + std::to_string(bits));
                SDL_SetHint(SDL_HINT_RENDER_DRIVER, renderer);
                SDL_SetWindowSize(Window, size.w, size.h);
                Screen screen(Video, &Wnd, bits);
                ASSERT_TRUE(screen.Presenter) << SDL_GetError();
                FillNoise(*screen.Frame);
                screen.Show();
                uint32_t seed = 777;
                auto random = [&](uint32_t below) {
                    seed = seed * 1103515245u + 12345u;
                    return (seed >> 8) % below;
                };
                for (int round = 0; round < 12; ++round) {
                    for (int spot = 0; spot < 3; ++spot) {
                        // x is at most 789 and w at most 10, so a spot ends before column 800, and
                        // in the same way before row 600: it stays inside the frame.
                        const int32_t x = int32_t(random(790)), y = int32_t(random(590));
                        const int32_t w = 1 + int32_t(random(10)), h = 1 + int32_t(random(10));
                        for (int32_t row = y; row < y + h; ++row)
                            for (int32_t b = 0; b < w * bits / 8; ++b)
                                screen.At(x, row)[b] = uint8_t(random(256));
                    }
                    screen.Show();
                }
                const std::vector<uint8_t> partial = Shown();
                // However little was sent to the window, the primary's own pixels have to be up to
                // date in full.
                EXPECT_EQ(std::memcmp(screen.Primary->Pixels(), screen.Frame->Pixels(),
                                      size_t(screen.Frame->Pitch()) * 600),
                          0);
                // Nothing has changed since the last Show(), so without this the next one would
                // present nothing and the comparison would prove nothing.
                screen.Presenter->Invalidate();
                screen.Show();
                EXPECT_TRUE(partial == Shown());
            }
}

// Straight into the window's surface, every window pixel is the frame pixel nearest to its
// centre, or black beside the frame, after a whole present and after changes sent in parts,
// narrow and wide, at the frame's edges too.
TEST_F(DDrawPresent, EveryWindowPixelShowsTheNearestFramePixel) {
    struct Size {
        int w, h;
    };
    for (Size size : {Size{1024, 768}, Size{800, 600}, Size{1000, 600}, Size{640, 700}})
        for (int32_t bits : {16, 24, 32}) {
            SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h) + " " +
                         std::to_string(bits));
            SDL_SetWindowSize(Window, size.w, size.h);
            Screen screen(Video, &Wnd, bits);
            ASSERT_TRUE(screen.Presenter) << SDL_GetError();
            ASSERT_TRUE(screen.Presenter->DrawsToWindowSurface());
            FillNoise(*screen.Frame);
            screen.Show();
            uint32_t seed = 99;
            // A narrow strip down the left edge, blocks touching the right and the bottom edge, 8
            // pixels of a single row, and a large block.
            for (const TDDRect& r :
                 {TDDRect{0, 0, 9, 600}, TDDRect{787, 13, 800, 40}, TDDRect{100, 590, 700, 600},
                  TDDRect{333, 222, 341, 223}, TDDRect{10, 10, 400, 300}})
                for (int32_t y = r.top; y < r.bottom; ++y)
                    for (int32_t b = 0; b < (r.right - r.left) * bits / 8; ++b) {
                        seed = seed * 1103515245u + 12345u;
                        screen.At(r.left, y)[b] = uint8_t(seed >> 16);
                    }
            screen.Show();
            const std::vector<uint8_t> shown = Shown();
            // The smaller ratio keeps the whole frame in view; what is left over is split between
            // two bars. For 640 x 700 that is min(0.8, 1.17) = 0.8, so the view is 640 x 480 and
            // starts at y = (700 - 480) / 2 = 110.
            const double scale = std::min(size.w / 800.0, size.h / 600.0);
            const int viewW = int(800 * scale), viewH = int(600 * scale);
            const int viewX = (size.w - viewW) / 2, viewY = (size.h - viewH) / 2;
            for (int y = 0; y < size.h; ++y)
                for (int x = 0; x < size.w; ++x) {
                    uint8_t expected[4] = {0, 0, 0, 0};
                    if (x >= viewX && x < viewX + viewW && y >= viewY && y < viewY + viewH) {
                        // The centre of window pixel x is x + 0.5; doubling both sides of the
                        // fraction keeps it in whole numbers. In the 640 wide view x = 2 gives 5 *
                        // 800 / 1280 = 3.125, so frame pixel 3.
                        const int fx = int((2 * int64_t(x - viewX) + 1) * 800 / (2 * viewW));
                        const int fy = int((2 * int64_t(y - viewY) + 1) * 600 / (2 * viewH));
                        const uint8_t* p = screen.At(fx, fy);
                        if (bits == 16) {
                            // Each channel's top bits repeat into its low ones.
                            const uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8;
                            const uint32_t r = v >> 11, g = (v >> 5) & 63, b = v & 31;
                            // Blue 16 becomes 128 | 4 = 132 and 31 becomes 248 | 7 = 255, so a
                            // full channel stays full. The order is blue, green, red, as in
                            // Shown().
                            expected[0] = uint8_t(b << 3 | b >> 2);
                            expected[1] = uint8_t(g << 2 | g >> 4);
                            expected[2] = uint8_t(r << 3 | r >> 2);
                        } else {
                            std::memcpy(expected, p, 3);
                        }
                    }
                    // Four bytes a pixel in rows of size.w pixels; the fourth is unused and is not
                    // compared.
                    const uint8_t* got =
                        shown.data() + (size_t(y) * size_t(size.w) + size_t(x)) * 4;
                    ASSERT_TRUE(std::memcmp(got, expected, 3) == 0)
                        << "window pixel " << x << ", " << y;
                }
        }
}

// In window pixels the mouse comes; the game sees frame pixels, however the frame is scaled.
TEST_F(DDrawPresent, MousePositionsArriveInFramePixels) {
    struct Case {
        int w, h;
        int32_t x, y, frameX, frameY;
    };
    // At 1024 wide, 1023 / 1.28 = 799.2 gives 799, the last column. At 1000 x 600 the frame starts
    // after a bar of 100, so 100 maps to 0 and 899 to 799.
    const Case cases[] = {
        {1024, 768, 512, 384, 400, 300},  {1024, 768, 0, 0, 0, 0},
        {1024, 768, 1023, 767, 799, 599}, {1000, 600, 100, 0, 0, 0},
        {1000, 600, 899, 599, 799, 599},  {800, 600, 10, 20, 10, 20},
    };
    for (const char* renderer : {"", "software"})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(renderer) + " " + std::to_string(c.w) + "x" +
                         std::to_string(c.h) + " at " + std::to_string(c.x) + "," +
                         std::to_string(c.y));
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, renderer);
            SDL_SetWindowSize(Window, c.w, c.h);
            Screen screen(Video, &Wnd, 32);
            ASSERT_TRUE(screen.Presenter) << SDL_GetError();
            SDL_Event motion{};
            motion.type = SDL_MOUSEMOTION;
            motion.motion.windowID = SDL_GetWindowID(Window);
            motion.motion.x = c.x;
            motion.motion.y = c.y;
            SDL_PushEvent(&motion);
            SDL_Event button{};
            button.type = SDL_MOUSEBUTTONDOWN;
            button.button.windowID = motion.motion.windowID;
            button.button.button = SDL_BUTTON_LEFT;
            button.button.x = c.x;
            button.button.y = c.y;
            SDL_PushEvent(&button);
            int seen = 0;
            for (SDL_Event event; SDL_PollEvent(&event);) {
                if (event.type == SDL_MOUSEMOTION) {
                    EXPECT_EQ(event.motion.x, c.frameX);
                    EXPECT_EQ(event.motion.y, c.frameY);
                    ++seen;
                } else if (event.type == SDL_MOUSEBUTTONDOWN) {
                    EXPECT_EQ(event.button.x, c.frameX);
                    EXPECT_EQ(event.button.y, c.frameY);
                    ++seen;
                }
            }
            // Without the count a lost event would pass unnoticed, as the checks above run only
            // for events that arrive.
            EXPECT_EQ(seen, 2);
        }
}

TEST(DDrawCreate, FailsWithoutADisplay) {
    // With video already up, SDL does not choose a driver again, so the name set below would have
    // no effect.
    if (SDL_WasInit(SDL_INIT_VIDEO)) GTEST_SKIP() << "video already running in this process";
    const char* old = std::getenv("SDL_VIDEODRIVER");
    // Copied, since setenv() may invalidate the pointer that getenv() returned.
    const std::string kept = old ? old : "";
    // SDL picks its video driver by this name; one it does not know makes the start of video fail.
    setenv("SDL_VIDEODRIVER", "no-such-display", 1);
    LPDIRECTDRAW7 dd;
    EXPECT_NE(DirectDrawCreateEx(nullptr, dd), DD_OK);
    EXPECT_FALSE(dd);
    // Put back as it was, or removed if it was not set; otherwise later tests in the process could
    // not start video.
    if (old)
        setenv("SDL_VIDEODRIVER", kept.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
}
