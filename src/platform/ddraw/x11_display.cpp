#include "platform/ddraw/x11_display.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if QUILLORA_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace {

#if QUILLORA_X11
int IgnoreError(Display*, XErrorEvent*) { return 0; }

// The window a window's property names; None when it names none.
Window NamedWindow(Display* display, Window window, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window named = None;
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_WINDOW, &type, &format,
                           &count, &after, &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1)
        named = *reinterpret_cast<const Window*>(data);
    if (data) XFree(data);
    return named;
}

// A running manager names a window of its own on the root window, and that window names
// itself; a manager that ended can leave the root's property behind, naming a window gone.
bool ManagerRuns(Display* display) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    const Window manager = NamedWindow(display, DefaultRootWindow(display), check);
    if (manager == None) return false;
    XSync(display, False);
    const XErrorHandler previous = XSetErrorHandler(IgnoreError);
    const Window self = NamedWindow(display, manager, check);
    XSync(display, False);
    XSetErrorHandler(previous);
    return self == manager;
}

// The picture as an image of the window's visual, over the picture's own pixels; nullptr
// where its layout is not the one the server expects.
XImage* ImageOf(Display* display, const XWindowAttributes& window, SDL_Surface* picture) {
    const SDL_PixelFormat& format = *picture->format;
    if (window.width != picture->w || window.height != picture->h ||
        window.visual->red_mask != format.Rmask || window.visual->green_mask != format.Gmask ||
        window.visual->blue_mask != format.Bmask)
        return nullptr;
    XImage* image = XCreateImage(display, window.visual, unsigned(window.depth), ZPixmap, 0,
                                 static_cast<char*>(picture->pixels), unsigned(picture->w),
                                 unsigned(picture->h), 32, picture->pitch);
    if (image && image->bits_per_pixel == format.BitsPerPixel) return image;
    if (image) {
        image->data = nullptr;  // the picture's pixels stay the picture's
        XDestroyImage(image);
    }
    return nullptr;
}
#endif

}  // namespace

bool CoversUnmanagedDisplay(SDL_Window* window) {
#if QUILLORA_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) != 0) return false;
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &width, &height);
    if (x != bounds.x || y != bounds.y || width != bounds.w || height != bounds.h) return false;
    return !ManagerRuns(info.info.x11.display);
#else
    (void)window;
    return false;
#endif
}

bool ShowWithBackground(SDL_Window* window, SDL_Surface* picture) {
#if QUILLORA_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !picture || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11)
        return false;
    Display* display = info.info.x11.display;
    const Window xwindow = info.info.x11.window;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, xwindow, &attributes)) return false;
    if (SDL_MUSTLOCK(picture) && SDL_LockSurface(picture) != 0) return false;
    XImage* image = ImageOf(display, attributes, picture);
    if (!image) {
        if (SDL_MUSTLOCK(picture)) SDL_UnlockSurface(picture);
        return false;
    }
    const Pixmap background = XCreatePixmap(display, xwindow, unsigned(picture->w),
                                            unsigned(picture->h), unsigned(attributes.depth));
    const GC gc = XCreateGC(display, background, 0, nullptr);
    XPutImage(display, background, gc, image, 0, 0, 0, 0, unsigned(picture->w),
              unsigned(picture->h));
    XFreeGC(display, gc);
    image->data = nullptr;
    XDestroyImage(image);
    if (SDL_MUSTLOCK(picture)) SDL_UnlockSurface(picture);
    XSetWindowBackgroundPixmap(display, xwindow, background);
    SDL_ShowWindow(window);
    // From now on the frames are the window's only picture: an expose is drawn by them, not
    // by a stale background.
    XSetWindowBackgroundPixmap(display, xwindow, None);
    XFreePixmap(display, background);
    XFlush(display);
    return true;
#else
    (void)window;
    (void)picture;
    return false;
#endif
}
