// How long the pointer's moves take to show on the screen: the pointer is moved with XTest
// to each of two places in turn, and the screen where it lands is read until it changes.
// Usage: input_probe X0 Y0 X1 Y1 COUNT   (screen pixels; prints one line per move, in ms)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Side = 12;                          // the square read, right and below the pointer
constexpr auto GiveUp = std::chrono::seconds(1);  // a move that never shows

std::vector<unsigned long> ReadSquare(Display* Dpy, Window Root, int X, int Y) {
    std::vector<unsigned long> Pixels;
    XImage* Image = XGetImage(Dpy, Root, X, Y, Side, Side, AllPlanes, ZPixmap);
    if (!Image) return Pixels;
    Pixels.reserve(Side * Side);
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x) Pixels.push_back(XGetPixel(Image, x, y));
    XDestroyImage(Image);
    return Pixels;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s X0 Y0 X1 Y1 COUNT\n", argv[0]);
        return 2;
    }
    const int Places[2][2] = {{std::atoi(argv[1]), std::atoi(argv[2])},
                              {std::atoi(argv[3]), std::atoi(argv[4])}};
    const int Count = std::atoi(argv[5]);
    Display* Dpy = XOpenDisplay(nullptr);
    int Event = 0, Error = 0, Major = 0, Minor = 0;
    if (!Dpy || !XTestQueryExtension(Dpy, &Event, &Error, &Major, &Minor)) {
        std::fprintf(stderr, "no display with XTest\n");
        return 1;
    }
    const Window Root = DefaultRootWindow(Dpy);
    // Moves fall at random points of the game's tick, as a player's do.
    std::mt19937 Random(7);
    std::uniform_int_distribution<int> PauseMs(40, 80);
    int Failed = 0;
    for (int i = 0; i < Count; ++i) {
        const int X = Places[i % 2][0], Y = Places[i % 2][1];
        const std::vector<unsigned long> Before = ReadSquare(Dpy, Root, X, Y);
        const Clock::time_point Sent = Clock::now();
        XTestFakeMotionEvent(Dpy, -1, X, Y, CurrentTime);
        XFlush(Dpy);
        bool Shown = false;
        while (Clock::now() - Sent < GiveUp) {
            if (ReadSquare(Dpy, Root, X, Y) != Before) {
                Shown = true;
                break;
            }
            // A breath between reads, so that the X server serves the game first.
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        const double Ms = std::chrono::duration<double, std::milli>(Clock::now() - Sent).count();
        if (Shown)
            std::printf("%.2f\n", Ms);
        else
            ++Failed;
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::milliseconds(PauseMs(Random)));
    }
    XCloseDisplay(Dpy);
    if (Failed > 0) std::fprintf(stderr, "%d moves never showed\n", Failed);
    return Failed > 0 ? 1 : 0;
}
