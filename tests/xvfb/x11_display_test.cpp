// The window's first moments on a bare X server (Xvfb, no window manager): what shows as the
// window maps, and when full screen has to be asked of a manager; and the loop's wait on the
// server's connection.
// gtest comes first: the X headers define None and Bool as macros.
// clang-format off
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "platform/ddraw/ddraw.h"
#include "platform/ddraw/presenter.h"
#include "platform/ddraw/x11_display.h"
#include "platform/vcl/event_wait.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// clang-format on

namespace {

// SDL's video on the display, and a connection of the test's own to look at the screen and
// to play a window manager.
class X11Display : public testing::Test {
protected:
    void SetUp() override {
        Video = TVideoSubsystem::Start();
        ASSERT_TRUE(Video) << SDL_GetError();
        Watch = XOpenDisplay(nullptr);
        ASSERT_TRUE(Watch);
        Root = DefaultRootWindow(Watch);
        DisplayWidth = DisplayWidth(Watch, DefaultScreen(Watch));
        DisplayHeight = DisplayHeight(Watch, DefaultScreen(Watch));
    }
    void TearDown() override {
        if (Watch) XCloseDisplay(Watch);
    }

    // The screen's pixel as 0xRRGGBB.
    unsigned long PixelOnScreen(int X, int Y) {
        XImage* Image = XGetImage(Watch, Root, X, Y, 1, 1, AllPlanes, ZPixmap);
        if (!Image) return ~0ul;
        const unsigned long Pixel = XGetPixel(Image, 0, 0) & 0xFFFFFF;
        XDestroyImage(Image);
        return Pixel;
    }

    std::shared_ptr<TVideoSubsystem> Video;
    Display* Watch = nullptr;
    Window Root = 0;
    int DisplayWidth = 0, DisplayHeight = 0;
};

struct SdlWindowCloser {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
using TSdlWindow = std::unique_ptr<SDL_Window, SdlWindowCloser>;

}  // namespace

// A manager names a window of its own on the root window, and that window names itself.
TEST_F(X11Display, FullScreenIsLeftAloneOnlyWhereNoManagerCouldChangeIt) {
    enum TManager { NoManager, Running, Ended };
    const struct Case {
        const char* Name;
        bool Covers;
        TManager Manager;
        bool LeftAlone;
    } Cases[] = {{"no manager, covering the display", true, NoManager, true},
                 {"no manager, smaller than the display", false, NoManager, false},
                 {"a manager runs", true, Running, false},
                 {"the manager ended, its name left on the root", true, Ended, true}};
    const Atom Check = XInternAtom(Watch, "_NET_SUPPORTING_WM_CHECK", False);
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        const Window Manager = XCreateSimpleWindow(Watch, Root, 0, 0, 1, 1, 0, 0, 0);
        const unsigned long Named = Manager;
        if (C.Manager != NoManager) {
            for (Window On : {Root, Manager})
                XChangeProperty(Watch, On, Check, XA_WINDOW, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(&Named), 1);
        }
        if (C.Manager == Ended) XDestroyWindow(Watch, Manager);
        XSync(Watch, False);
        const int Width = C.Covers ? DisplayWidth : DisplayWidth / 2;
        const TSdlWindow W(SDL_CreateWindow("t", 0, 0, Width, DisplayHeight,
                                            SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS));
        ASSERT_TRUE(W) << SDL_GetError();
        EXPECT_EQ(CoversUnmanagedDisplay(W.get()), C.LeftAlone);
        XDeleteProperty(Watch, Root, Check);
        if (C.Manager != Ended) XDestroyWindow(Watch, Manager);
        XSync(Watch, False);
    }
}

// Nothing ever sent into the window but its background: what shows is what the server
// painted as it mapped the window.
TEST_F(X11Display, TheWindowMapsWithItsPictureAlreadyPainted) {
    const TSdlWindow W(SDL_CreateWindow("t", 0, 0, DisplayWidth, DisplayHeight,
                                        SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS));
    ASSERT_TRUE(W) << SDL_GetError();
    SDL_Surface* Picture = SDL_GetWindowSurface(W.get());
    ASSERT_TRUE(Picture) << SDL_GetError();
    ASSERT_EQ(SDL_FillRect(Picture, nullptr, SDL_MapRGB(Picture->format, 0x33, 0x66, 0x99)), 0);
    ASSERT_TRUE(ShowWithBackground(W.get(), Picture));
    EXPECT_TRUE(SDL_GetWindowFlags(W.get()) & SDL_WINDOW_SHOWN);
    XSync(Watch, False);
    EXPECT_EQ(PixelOnScreen(DisplayWidth / 2, DisplayHeight / 2), 0x336699u);
}

// The first frame is on the screen once presented, though it was drawn while the window
// was unmapped.
TEST_F(X11Display, TheFirstFrameShowsAsTheWindowMaps) {
    const TSdlWindow W(SDL_CreateWindow("t", 0, 0, DisplayWidth, DisplayHeight,
                                        SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS));
    ASSERT_TRUE(W) << SDL_GetError();
    TFirstFrameShow Show;
    SDL_SetWindowData(W.get(), ShowWithFirstFrameKey, &Show);
    HWND_ Wnd;
    Wnd.Window = W.get();
    const std::shared_ptr<TPresenter> Presenter = TPresenter::Create(Video, &Wnd, 800, 600, 32);
    ASSERT_TRUE(Presenter) << SDL_GetError();
    LPDIRECTDRAWSURFACE7 Frame = IDirectDrawSurface7::CreateOffscreen(800, 600, 32);
    for (int32_t y = 0; y < 600; ++y)
        for (int32_t x = 0; x < 800; ++x) {
            uint8_t* Pixel = Frame->Pixels() + y * Frame->Pitch() + x * 4;
            Pixel[0] = 0x99;  // B, G, R
            Pixel[1] = 0x66;
            Pixel[2] = 0x33;
        }
    LPDIRECTDRAWSURFACE7 Primary = IDirectDrawSurface7::CreatePrimary(Presenter, 800, 600, 32);
    Primary->BltFast(0, 0, Frame, nullptr, DDBLTFAST_WAIT);
    EXPECT_EQ(SDL_GetWindowData(W.get(), ShowWithFirstFrameKey), nullptr);
    EXPECT_TRUE(SDL_GetWindowFlags(W.get()) & SDL_WINDOW_SHOWN);
    XSync(Watch, False);
    EXPECT_EQ(PixelOnScreen(DisplayWidth / 2, DisplayHeight / 2), 0x336699u);
}

// The loop's wait sleeps its time out when nothing comes, wakes as soon as another client
// sends the window something, and sends on first what was left in the connection's buffer.
TEST_F(X11Display, TheWaitSleepsItsTimeAndWakesForWhatComes) {
    const TSdlWindow W(SDL_CreateWindow("t", 0, 0, 200, 100, SDL_WINDOW_SHOWN));
    ASSERT_TRUE(W) << SDL_GetError();
    SDL_SysWMinfo Info;
    SDL_VERSION(&Info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(W.get(), &Info));
    const Window Own = Info.info.x11.window;
    // What the mapping brings is taken first.
    for (int i = 0; i < 100 && WaitForWindowSystem(W.get(), 50) != TWindowWait::TimedOut; ++i)
        SDL_PumpEvents();
    const auto Waited = [&](int TimeoutMs, TWindowWait Expected) {
        const auto Start = std::chrono::steady_clock::now();
        EXPECT_EQ(WaitForWindowSystem(W.get(), TimeoutMs), Expected);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start)
            .count();
    };
    EXPECT_GE(Waited(100, TWindowWait::TimedOut), 90);

    // The name's own PropertyNotify may already be back when the wait looks, so either
    // answer will do: what counts is that the request left.
    XStoreName(Info.info.x11.display, Own, "left in the buffer");
    WaitForWindowSystem(W.get(), 0);
    char* Name = nullptr;
    ASSERT_TRUE(XFetchName(Watch, Own, &Name));
    EXPECT_STREQ(Name, "left in the buffer");
    XFree(Name);
    SDL_PumpEvents();

    XEvent Message{};
    Message.xclient.type = ClientMessage;
    Message.xclient.window = Own;
    Message.xclient.message_type = XInternAtom(Watch, "QUILLORA_TEST", False);
    Message.xclient.format = 32;
    ASSERT_TRUE(XSendEvent(Watch, Own, False, NoEventMask, &Message));
    XFlush(Watch);
    EXPECT_LT(Waited(5000, TWindowWait::Woken), 1000);
}
