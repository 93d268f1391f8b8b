#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/ddraw/ddraw.h"
#include "platform/ddraw/presenter.h"
#include "support/hidden_window.h"

namespace {

// Presents into a hidden window and reads back what it shows.
class DDrawPresent : public HiddenWindowTest {
protected:
    std::vector<uint8_t> ReadBack(const SDL_Rect& rect, uint32_t format) {
        const int pitch = rect.w * SDL_BYTESPERPIXEL(format);
        std::vector<uint8_t> bytes(static_cast<size_t>(pitch) * rect.h);
        EXPECT_EQ(SDL_RenderReadPixels(SDL_GetRenderer(Window), &rect, format, bytes.data(), pitch),
                  0)
            << SDL_GetError();
        return bytes;
    }
};

LPDIRECTDRAWSURFACE7 Primary(IDirectDraw7& dd) {
    DDSURFACEDESC2 desc;
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    LPDIRECTDRAWSURFACE7 primary;
    EXPECT_EQ(dd.CreateSurface(&desc, primary, nullptr), DD_OK) << SDL_GetError();
    return primary;
}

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

uint32_t TextureFormat(int32_t bits) {
    return bits == 16   ? SDL_PIXELFORMAT_RGB565
           : bits == 24 ? SDL_PIXELFORMAT_BGR24
                        : SDL_PIXELFORMAT_RGB888;
}

// Bytes that differ in every channel, so a swap of red and blue shows.
void FillNoise(IDirectDrawSurface7& s) {
    uint32_t seed = 12345;
    const int32_t bytes = s.BitCount() / 8;
    for (int32_t y = 0; y < s.Height(); ++y)
        for (int32_t x = 0; x < s.Width() * bytes; ++x) {
            seed = seed * 1103515245u + 12345u;
            uint8_t* p = s.Pixels() + y * s.Pitch() + x;
            *p = (bytes == 4 && x % 4 == 3) ? 0 : static_cast<uint8_t>(seed >> 16);
        }
}

}  // namespace

TEST_F(DDrawPresent, FramePresentedReadsBackUnchangedAtEachDepth) {
    for (int32_t bits : {16, 24, 32}) {
        SCOPED_TRACE(bits);
        SDL_SetWindowSize(Window, 64, 48);
        std::shared_ptr<TPresenter> presenter = TPresenter::Create(Video, &Wnd, 64, 48, bits);
        ASSERT_TRUE(presenter) << SDL_GetError();
        LPDIRECTDRAWSURFACE7 frame = IDirectDrawSurface7::CreateOffscreen(64, 48, bits);
        FillNoise(*frame);
        LPDIRECTDRAWSURFACE7 primary = IDirectDrawSurface7::CreatePrimary(presenter, 64, 48, bits);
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
            const uint16_t v = x < 400 ? 0xF800 : 0x001F;
            std::memcpy(frame->Pixels() + y * frame->Pitch() + x * 2, &v, 2);
        }
    primary->BltFast(0, 0, frame, nullptr, DDBLTFAST_WAIT);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(SDL_GetRenderer(Window), &w, &h);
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
    clipper.reset();

    const int32_t bits = primary->BitCount();
    LPDIRECTDRAWSURFACE7 frame = Offscreen(*dd, 800, 600);
    FillNoise(*frame);
    TDDRect client;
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
    const TDDRect over{client.left - 700, client.top - 500, client.left + 100, client.top + 100};
    primary->Blt(&over, black, nullptr, DDBLT_WAIT, nullptr);
    const std::vector<uint8_t> corner = ReadBack({99, 99, 2, 1}, TextureFormat(bits));
    const int32_t px = bits / 8;
    EXPECT_EQ(std::vector<uint8_t>(corner.begin(), corner.begin() + px),
              std::vector<uint8_t>(static_cast<size_t>(px), 0));
    EXPECT_EQ(std::memcmp(corner.data() + px, frame->Pixels() + 99 * frame->Pitch() + 100 * px,
                          static_cast<size_t>(px)),
              0);
}

TEST(DDrawCreate, FailsWithoutADisplay) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) GTEST_SKIP() << "video already running in this process";
    const char* old = std::getenv("SDL_VIDEODRIVER");
    const std::string kept = old ? old : "";
    setenv("SDL_VIDEODRIVER", "no-such-display", 1);
    LPDIRECTDRAW7 dd;
    EXPECT_NE(DirectDrawCreateEx(nullptr, dd), DD_OK);
    EXPECT_FALSE(dd);
    if (old)
        setenv("SDL_VIDEODRIVER", kept.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
}
