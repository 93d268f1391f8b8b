/*
 * Draws a small progress window straight onto its SDL surface, with text, frame and bar all built
 * from filled rectangles. Show makes the window on first use if video runs; Hide and the
 * destructor take it away. Changing a label or the bar alters only the fields, so the caller must
 * call Repaint to bring the change to the screen.
 */
#include "platform/vcl/progress_form.h"

#include <SDL.h>

#include "platform/ddraw/x11_display.h"
#include "platform/vcl/bitmap_font.h"
#include "platform/vcl/video.h"
#include "platform/winapi/code_page.h"

namespace {

constexpr int kScale = 2;
constexpr Uint32 kFace = 0xD4D0C8;  // button face
constexpr Uint32 kInk = 0x000000;
constexpr Uint32 kShade = 0x808080;
constexpr Uint32 kBar = 0x000080;
constexpr Uint32 kWell = 0xFFFFFF;

// Rgb is 0xRRGGBB, split into its parts and mapped to the surface's own pixel format: kBar becomes
// red 0, green 0, blue 128.
void Fill(SDL_Surface* Surface, int X, int Y, int W, int H, Uint32 Rgb) {
    SDL_Rect Rect{X, Y, W, H};
    SDL_FillRect(Surface, &Rect,
                 SDL_MapRGB(Surface->format, (Rgb >> 16) & 0xFF, (Rgb >> 8) & 0xFF, Rgb & 0xFF));
}

int TextWidth(const std::string& Text) {
    // One kScale comes off the sum of the advances, and the test for empty text keeps that from
    // giving -2.
    return Text.empty() ? 0 : static_cast<int>(Text.size()) * GlyphAdvance(kScale) - kScale;
}

void DrawText(SDL_Surface* Surface, int X, int Y, const std::string& Text) {
    for (char C : Text) {
        const uint16_t Rows = GlyphOf(C);
        // A glyph is 15 bits, row by row from bit 14 at the top left to bit 0 at the bottom right:
        // row 1, column 2 is bit 14 - 3 - 2 = 9.
        for (int Row = 0; Row < 5; ++Row)
            for (int Col = 0; Col < 3; ++Col)
                if (Rows & (1u << (14 - Row * 3 - Col)))
                    Fill(Surface, X + Col * kScale, Y + Row * kScale, kScale, kScale, kInk);
        X += GlyphAdvance(kScale);
    }
}

void DrawLabel(SDL_Surface* Surface, const TLabel& Label) {
    const int Width = TextWidth(Label.Caption);
    // For Label1, a text 89 wide starts at 16 + (289 - 89) / 2 = 116. A text wider than its label
    // starts left of it.
    const int X = Label.Centred ? Label.Left + (Label.Width - Width) / 2 : Label.Left;
    const int Y = Label.Top + (Label.Height - GlyphHeight(kScale)) / 2;
    DrawText(Surface, X, Y, Label.Caption);
}

}  // namespace

TForm2::TForm2() {
    // The values follow the order of TLabel's fields, so a field added or moved there must be
    // matched here.
    Label1 = TLabel{16, 24, 289, 13, true, false, "Preparing game graphics ..."};
    Label2 = TLabel{16, 56, 0, 13, false, true, ""};
}

TForm2::~TForm2() { DestroyWindowNow(); }

void TForm2::Show() {
    // Set before any painting, because Repaint draws nothing while this is false. It stays true
    // even when no window can be made.
    FVisible = true;
    if (!FWindow) {
        if (!VideoRunning()) return;
        FWindow =
            SDL_CreateWindow(Windows1252ToUtf8(Caption).c_str(), SDL_WINDOWPOS_CENTERED,
                             SDL_WINDOWPOS_CENTERED, ClientWidth, ClientHeight, SDL_WINDOW_HIDDEN);
        if (!FWindow) return;
        // Painted first, the new window goes on the screen with its picture in it.
        Repaint();
        SDL_Surface* Surface = SDL_GetWindowSurface(FWindow);
        if (Surface && ShowWithBackground(FWindow, Surface)) return;
    }
    SDL_ShowWindow(FWindow);
    Repaint();
}

void TForm2::Hide() {
    FVisible = false;
    // The window goes at once: the game's own window opens right after.
    DestroyWindowNow();
}

void TForm2::DestroyWindowNow() {
    // Video that ended first took its windows with it.
    if (FWindow && VideoRunning()) SDL_DestroyWindow(FWindow);
    // Cleared in either case, so a second call does nothing and a later Show makes a new window.
    FWindow = nullptr;
}

void TForm2::Repaint() {
    // Widths are brought up to date before the window check, so they are right even without a
    // window.
    if (Label1.AutoSize) Label1.Width = TextWidth(Label1.Caption);
    if (Label2.AutoSize) Label2.Width = TextWidth(Label2.Caption);
    if (!FWindow || !FVisible) return;
    // Fetched anew at each repaint, since SDL drops the old surface when the window's size
    // changes.
    SDL_Surface* Surface = SDL_GetWindowSurface(FWindow);
    if (!Surface) return;
    Fill(Surface, 0, 0, ClientWidth, ClientHeight, kFace);
    DrawLabel(Surface, Label1);
    DrawLabel(Surface, Label2);
    const TProgressGauge& Bar = ProgressBar1;
    Fill(Surface, Bar.Left, Bar.Top, Bar.Width, Bar.Height, kShade);
    Fill(Surface, Bar.Left + 1, Bar.Top + 1, Bar.Width - 2, Bar.Height - 2, kWell);
    // Multiplying first keeps the fraction: at position 50 a bar 289 wide fills 285 * 50 / 100 =
    // 142 pixels. The 4 leaves two pixels at each end for the frame and well.
    const int Filled = (Bar.Width - 4) * (Bar.Position() - Bar.Min()) / (Bar.Max() - Bar.Min());
    Fill(Surface, Bar.Left + 2, Bar.Top + 2, Filled, Bar.Height - 4, kBar);
    SDL_UpdateWindowSurface(FWindow);
    // Let the window system see the window while no message loop runs.
    SDL_PumpEvents();
}
