// Times a start as the player sees it on an X display: runs the command, watches the screen
// and prints, in milliseconds from the moment the command was started, when the game's main
// window appeared, when the first picture showed in it and what it was, and when the start
// menu showed.
//   start_watch [TIMEOUT_S] -- COMMAND [ARGUMENTS]
// The game runs full screen on the whole display. Its frame is black where nothing is drawn:
// the loading screen lights the middle of the screen only, the start menu the corners too.
// The command is left running; its process id is the last line's first word.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

double NowMs() {
    timespec T{};
    clock_gettime(CLOCK_MONOTONIC, &T);
    return double(T.tv_sec) * 1e3 + double(T.tv_nsec) / 1e6;
}

bool Lit(Display* Dpy, Window Root, int X, int Y) {
    XImage* Image = XGetImage(Dpy, Root, X, Y, 1, 1, AllPlanes, ZPixmap);
    if (!Image) return false;
    const bool Any = XGetPixel(Image, 0, 0) != 0;
    XDestroyImage(Image);
    return Any;
}

}  // namespace

int main(int argc, char** argv) {
    int First = 1;
    double TimeoutS = 60;
    if (First < argc && std::strcmp(argv[First], "--") != 0) TimeoutS = std::atof(argv[First++]);
    if (First >= argc || std::strcmp(argv[First], "--") != 0 || First + 1 >= argc) {
        std::fprintf(stderr, "usage: %s [TIMEOUT_S] -- COMMAND [ARGUMENTS]\n", argv[0]);
        return 2;
    }
    Display* Dpy = XOpenDisplay(nullptr);
    if (!Dpy) {
        std::fprintf(stderr, "cannot open the display\n");
        return 2;
    }
    const Window Root = DefaultRootWindow(Dpy);
    const int Width = DisplayWidth(Dpy, DefaultScreen(Dpy));
    const int Height = DisplayHeight(Dpy, DefaultScreen(Dpy));
    XSelectInput(Dpy, Root, SubstructureNotifyMask);
    XSync(Dpy, False);

    const double Start = NowMs();
    const pid_t Game = fork();
    if (Game == 0) {
        execvp(argv[First + 1], argv + First + 1);
        _exit(127);
    }
    if (Game < 0) return 2;

    // The main window covers the display; the conversion's progress window is small.
    double Shown = -1, Picture = -1, Menu = -1;
    const char* FirstPicture = "";
    while (Menu < 0 && NowMs() - Start < TimeoutS * 1e3) {
        while (XPending(Dpy)) {
            XEvent Event;
            XNextEvent(Dpy, &Event);
            if (Event.type != MapNotify || Shown >= 0) continue;
            XWindowAttributes Attributes;
            if (XGetWindowAttributes(Dpy, Event.xmap.window, &Attributes) &&
                Attributes.width >= Width && Attributes.height >= Height)
                Shown = NowMs() - Start;
        }
        if (Shown >= 0) {
            const bool Middle = Lit(Dpy, Root, Width / 2, Height / 2);
            const bool Corner = Lit(Dpy, Root, 5, 5);
            const double Now = NowMs() - Start;
            if (Picture < 0 && (Middle || Corner)) {
                Picture = Now;
                FirstPicture = Corner ? "start menu" : "loading screen";
            }
            if (Corner) Menu = Now;
        }
        if (kill(Game, 0) != 0) break;
        usleep(200);
    }
    std::printf("%d window %.0f ms, first picture %.0f ms (%s), start menu %.0f ms\n", int(Game),
                Shown, Picture, FirstPicture, Menu);
    XCloseDisplay(Dpy);
    return Menu < 0 ? 1 : 0;
}
