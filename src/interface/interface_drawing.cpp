/*
 * Paints the interface back to front onto a named surface, so each later image covers what is
 * already there. Draw takes the main-screen controls first, then the windows that show behind the
 * current one, then the current window. Controls and lists keep positions relative to their
 * window, so DrawWindow hands its top left corner down as a shift, which is zero on the main
 * screen. Nothing is kept between calls.
 */
#include "interface/interface_drawing.h"

#include <algorithm>
#include <cmath>

#include "engine/surf_engine.h"
#include "interface/caption_layout.h"
#include "shell/dd_form.h"

namespace {

constexpr uint32_t White = 0xFFFFFF;

// Holds only references, Target included, so it must not outlive the call that builds it.
class TInterfacePainter {
public:
    TInterfacePainter(TSurfEngine& Engine, const TInterface& Interface, const std::string& Target)
        : E(Engine), I(Interface), Target(Target) {}

    void Draw(uint8_t GameState) {
        if (GameState == 2 || GameState == 3)
            for (const TGButton& b : I.Buttons)
                if (b.Window == -1 && b.State != -1) DrawMainControl(b);
        const int32_t current = I.CurrentWindow;
        if (!IsWindow(current)) {
            // With no window open, the main screen's own lists still show.
            for (const TList& l : I.Lists)
                if (l.Window == -1) DrawList(l, 0, 0);
            return;
        }
        // BackWindows counts entries from the end of the stack, and the deepest is drawn first.
        // With BackWindows 2 and a stack of 4, 7, window 4 is drawn, then 7, then the current one.
        // A count larger than the stack skips the entries that are not there.
        const int32_t back = I.Windows[size_t(current)].BackWindows;
        const TIntegers& stack = I.WindowStack;
        for (int32_t k = back - 1; k >= 0; --k)
            if (stack.size() >= size_t(k) + 1) {
                const int32_t w = stack[stack.size() - 1 - size_t(k)];
                if (IsWindow(w)) DrawWindow(w);
            }
        DrawWindow(current);
    }

private:
    TSurfEngine& E;
    const TInterface& I;
    const std::string& Target;

    bool IsWindow(int32_t W) const { return W >= 0 && size_t(W) < I.Windows.size(); }
    bool OnTab(const TGButton& b) const { return b.Tab == -1 || b.Tab == I.CurrentTab; }

    void Image(const std::string& Surf, int32_t X, int32_t Y, uint8_t Opacity) {
        E.DrawAlpha(Surf, Target, X, Y, Opacity, nullptr, 0, 0);
    }
    void Text(const std::string& T, const std::string& Font, int32_t X, int32_t Y, uint32_t Color,
              uint8_t Opacity) {
        E.DrawText(T, Font, Target, X, Y, Opacity, Color, 1);
    }

    // Every piece of the text that a "~" ends is one line; a tail without one is not drawn.
    void TextBlock(const TGButton& b, int32_t Dx, int32_t Dy, bool Highlight) {
        size_t start = 0;
        for (int32_t k = 0;; ++k) {
            const size_t end = b.Text.find('~', start);
            if (end == std::string::npos) break;
            const uint32_t c =
                Highlight && k == b.HighlightLine ? b.HighlightColor : b.CurTextColor;
            Text(b.Text.substr(start, end - start), b.Font, b.TextX + Dx,
                 b.TextY + Dy + k * b.Rect.Right, c, 255);
            start = end + 1;
        }
    }

    // Pass 1 and the controls of a window differ only in the shift, the opacity and the
    // button caption drawn under the image on the main screen.
    void DrawControl(const TGButton& b, int32_t Dx, int32_t Dy, bool InWindow) {
        if (b.Kind == bkTextBlock) {
            if (OnTab(b)) TextBlock(b, Dx, Dy, InWindow);
            return;
        }
        // Bookmarks are drawn whichever tab is open, since they are what the player switches tabs
        // with; other controls show only on their own tab or when Tab is -1.
        if (!OnTab(b) && b.Kind != bkBookmark) return;
        const uint8_t o = InWindow ? 255 : b.Opacity;
        const int32_t tx = b.TextX + Dx, ty = b.TextY + Dy;
        if (b.Kind == bkButton && !InWindow) Text(b.Text, b.Font, tx, ty, b.CurTextColor, o);
        // State counts images from 1, so state 2 shows Images[1]; state 0 or one past the last
        // image draws no picture but still gets its caption.
        if (b.State >= 1 && b.State <= int32_t(b.Images.size()))
            Image(b.Images[size_t(b.State - 1)], b.Rect.Left + Dx, b.Rect.Top + Dy, o);
        if (b.Kind == bkEdit && b.CursorPos != -1) {
            Text(b.Text, b.Font, tx, ty, b.CurTextColor, o);
            // The cursor stands after the first CursorPos characters, so its place comes from the
            // width of that prefix, less 3 pixels. A CursorPos of -1 means no cursor is shown.
            Image(I.EditCursorSurf, tx + PrefixWidth(E, b.Text, b.CursorPos) - 3, ty, o);
        } else if (b.Kind == bkBookmark && b.Tab == I.CurrentTab) {
            Text(b.Text, b.Font, tx, ty, White, o);
        } else {
            Text(b.Text, b.Font, tx, ty, b.CurTextColor, o);
        }
    }

    void DrawMainControl(const TGButton& b) { DrawControl(b, 0, 0, false); }

    void DrawWindow(int32_t W) {
        const TWindow& w = I.Windows[size_t(W)];
        const int32_t x = w.Rect.Left, y = w.Rect.Top;
        Image(w.SurfName, x, y, 255);
        for (const TGButton& b : I.Buttons)
            if (b.Window == W && b.State != -1) DrawControl(b, x, y, true);
        for (const TList& l : I.Lists)
            if (l.Window == W) DrawList(l, x, y);
    }

    void DrawList(const TList& l, int32_t Dx, int32_t Dy) {
        Image(l.Image, l.Rect.Left + Dx, l.Rect.Top + Dy, 255);
        Image(l.UpImage, l.UpRect.Left + Dx, l.UpRect.Top + Dy, 255);
        Image(l.DownImage, l.DownRect.Left + Dx, l.DownRect.Top + Dy, 255);
        Image(l.TrackImage, l.DownRect.Left + Dx, l.UpRect.Bottom + Dy + ListThumbOffset(l), 255);
        const int64_t last = int64_t(l.Items.size()) - 1;
        // The last row is included, so up to VisibleRows + 1 rows are painted: TopRow 3 with
        // VisibleRows 8 gives rows 3 to 11. The 64-bit sum cannot overflow, and an empty list has
        // last at -1 and paints no row.
        const int64_t to = std::min<int64_t>(last, int64_t(l.TopRow) + l.VisibleRows);
        for (int64_t r = std::max<int64_t>(l.TopRow, 0); r <= to; ++r) {
            const int32_t y = l.Rect.Top + Dy + 5 + int32_t(r - l.TopRow) * l.LineSpace;
            // The selection picture goes first so that the row's text lies on top of it.
            if (r == l.SelectedRow) Image(l.CursorImage, l.Rect.Left + Dx, y, 255);
            Text(l.Items[size_t(r)], l.Font, l.Rect.Left + Dx + 5, y,
                 r == l.HoverRow ? l.CursorColor : l.TextColor, 255);
        }
    }
};

}  // namespace

int32_t ListThumbOffset(const TList& l) {
    const int64_t last = int64_t(l.Items.size()) - 1;
    // When every row fits there is nothing to scroll; returning here also keeps the divisor below
    // above zero.
    if (last <= l.VisibleRows) return 0;
    const double track = double(l.DownRect.Top) - l.UpRect.Bottom - l.TrackHeight;
    // The share of the scroll range already passed, times the free track. With 21 items,
    // VisibleRows 10, TopRow 5 and a free track of 140 pixels, the thumb sits at 5 / 10 * 140 =
    // 70. The clamp keeps the conversion to 32 bits defined for extreme values.
    const double t = std::nearbyint(double(l.TopRow) / double(last - l.VisibleRows) * track);
    return int32_t(std::clamp(t, -1e9, 1e9));
}

void DrawInterface(TSurfEngine& Engine, const TInterface& Interface, uint8_t GameState,
                   const std::string& Target) {
    TInterfacePainter(Engine, Interface, Target).Draw(GameState);
}

// The leading :: is needed: inside the class the plain name would find this method, not the free
// function.
void TDDForm::DrawInterface(const std::string& Target) {
    ::DrawInterface(SurfEngine, Interface, Game.State, Target);
}
