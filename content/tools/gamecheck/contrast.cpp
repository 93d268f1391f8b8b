// Every caption reads on what the game draws behind it: the contrast of its colour against
// its ground, measured on frames composed by the game's own drawing, in every language.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>

#include "gamecheck.h"
#include "platform/vcl/errors.h"

namespace {

// Measure fails a caption strictly below this. White on grey 118 gives about 4.54 and passes,
// while white on grey 119 gives about 4.48 and fails. The failure message spells out 4.5:1 in its
// own text, so a new limit has to be changed there too.
constexpr double MinContrast = 4.5;
// Name of the 800 x 600 work surface that MakeWorkSurfaces adds while loading. The grounds are
// composed on it and Shoot reads them back from it, so the two names must stay equal.
const std::string Frame = "MemorySurface";

}  // namespace

// sRGB to linear light, once per channel value.
double Linear(uint8_t V) {
    // Built on the first call and kept, because Shoot asks for three values per frame pixel and a
    // power for each would be slow. The index is a uint8_t, so it cannot leave the 256 entries.
    static const std::array<double, 256> Table = [] {
        std::array<double, 256> t{};
        for (size_t i = 0; i < t.size(); ++i) {
            const double c = double(i) / 255.0;
            // The curve is straight near black and a power above it: 10 gives 10 / 255 = 0.0392
            // and takes the division, about 0.0030, while 11 gives 0.0431 and takes the power.
            t[i] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return t;
    }();
    return Table[V];
}

// The weights add up to 1, so black gives 0 and white gives 1. Callers must pass red first,
// although the frame's bytes start with blue.
double Luminance(uint8_t R, uint8_t G, uint8_t B) {
    return 0.2126 * Linear(R) + 0.7152 * Linear(G) + 0.0722 * Linear(B);
}

// The order of the arguments does not matter, since the lighter one goes on top. The 0.05 keeps a
// black ground from dividing by zero and bounds the result: equal luminances give 1, white on
// black gives 1.05 / 0.05 = 21.
double ContrastRatio(double A, double B) {
    return (std::max(A, B) + 0.05) / (std::min(A, B) + 0.05);
}

namespace {

// One caption: the box its glyphs fill and the colour they take (red in the low byte).
struct TCaption {
    std::string What;
    // The corner is in frame coordinates and may lie outside the frame; Measure clips the box when
    // it reads pixels.
    int32_t X = 0, Y = 0, W = 0, H = 0;
    uint32_t Colour = 0;
    std::vector<bool> Ink;  // W x H: where the glyphs cover at least half of a pixel
};

// Composes a ground on the frame; the captions it reads are given to Measure.
using TCompose = std::function<void(TDDForm&)>;

// Holds the tallies of one language while the Check functions below compose grounds. They use it
// in a fixed order: draw the ground, Shoot it, then Measure the captions against that copy.
struct TContrast {
    TGameChecker& C;
    std::string Language;
    // Starts above the largest possible ratio, 21, so the first caption measured replaces it.
    double Lowest = 1e9;
    std::string LowestWhat;
    int Checked = 0;

    TSurface& FrameSurface() {
        const int i = C.Form.SurfEngine.IndexOfSurface(Frame);
        if (i < 0) throw Exception("no frame surface to draw on");
        return C.Form.SurfEngine.Surfaces[size_t(i)];
    }

    // Returns one luminance per frame pixel, row by row, so pixel (x, y) is at y * Width + x. The
    // result is a copy: later drawing on the frame leaves a ground already shot unchanged.
    std::vector<double> Shoot() {
        TSurface& S = FrameSurface();
        std::vector<double> Lum(size_t(S.Width) * size_t(S.Height));
        const int32_t Bytes = S.Surface->BitCount() / 8;
        for (int32_t y = 0; y < S.Height; ++y) {
            // Each row starts from the pitch, since a row in memory may be longer than Width
            // pixels.
            const uint8_t* P = S.Surface->Pixels() + y * S.Surface->Pitch();
            for (int32_t x = 0; x < S.Width; ++x, P += Bytes)
                Lum[size_t(y) * size_t(S.Width) + size_t(x)] = Luminance(P[2], P[1], P[0]);
        }
        return Lum;
    }

    // The text's own pixels where something is drawn over it: the box filled with its
    // colour, then Over.
    std::vector<double> TextLayer(const TCaption& T, const TCompose& Over) {
        // This paints on the frame itself, so the ground must have been shot before. The box is
        // refilled for each caption, which covers what the pass for an earlier caption left inside
        // it.
        TSurface& S = FrameSurface();
        const int32_t Bytes = S.Surface->BitCount() / 8;
        for (int32_t y = std::max(0, T.Y); y < std::min(S.Height, T.Y + T.H); ++y)
            for (int32_t x = std::max(0, T.X); x < std::min(S.Width, T.X + T.W); ++x) {
                uint8_t* P = S.Surface->Pixels() + y * S.Surface->Pitch() + x * Bytes;
                // TCaption keeps red in the low byte while the surface stores blue first, hence
                // the reversed shifts.
                P[0] = uint8_t(T.Colour >> 16);
                P[1] = uint8_t(T.Colour >> 8);
                P[2] = uint8_t(T.Colour);
            }
        Over(C.Form);
        return Shoot();
    }

    // Nine tenths of the caption's glyph pixels stand at least this far from what lies
    // behind them: an odd bright pixel of a frame line does not count, a bar that fades does.
    void Measure(const std::vector<double>& Ground, const std::vector<TCaption>& Captions,
                 const TCompose& Over = nullptr) {
        const int32_t W = FrameSurface().Width, H = FrameSurface().Height;
        for (const TCaption& T : Captions) {
            // A caption with no drawable glyphs has nothing to read. It is left out of Checked, as
            // is one whose ink is empty or wholly outside the frame.
            if (T.W <= 0) continue;
            std::vector<double> Layer;
            if (Over) Layer = TextLayer(T, Over);
            const double Own =
                Luminance(uint8_t(T.Colour), uint8_t(T.Colour >> 8), uint8_t(T.Colour >> 16));
            std::vector<double> Ratios;
            for (int32_t y = std::max(0, T.Y); y < std::min(H, T.Y + T.H); ++y)
                for (int32_t x = std::max(0, T.X); x < std::min(W, T.X + T.W); ++x) {
                    // The ink is indexed from the caption's own corner and the ground from the
                    // frame's. With T.Y = -3 the loop starts at frame row 0, which is ink row 3,
                    // so clipping does not shift the glyphs.
                    if (!T.Ink[size_t(y - T.Y) * size_t(T.W) + size_t(x - T.X)]) continue;
                    const size_t k = size_t(y) * size_t(W) + size_t(x);
                    Ratios.push_back(ContrastRatio(Over ? Layer[k] : Own, Ground[k]));
                }
            if (Ratios.empty()) continue;
            // Only the element at this index has to be in its sorted place, so a full sort is not
            // needed. With 50 ratios the index is 5 and the five lowest are passed over; with
            // fewer than 10 it is 0 and the worst pixel decides.
            std::nth_element(Ratios.begin(), Ratios.begin() + Ratios.size() / 10, Ratios.end());
            const double R = Ratios[Ratios.size() / 10];
            ++Checked;
            const std::string What = Language + ": " + T.What;
            if (R < Lowest) {
                Lowest = R;
                LowestWhat = What;
            }
            if (R < MinContrast) {
                char Figure[32];
                std::snprintf(Figure, sizeof Figure, "%.2f:1", R);
                C.Report.Fail("interface.dat", What + " has a contrast of " + Figure +
                                                   " on its ground, below 4.5:1");
            }
        }
    }
};

// The colour a font's glyphs have of their own: that of their fully opaque pixels.
uint32_t OwnColour(const TSurfEngine& E, const std::string& Font) {
    // A missing font surface, or one with no fully opaque pixel, gives 0, which is black.
    const int i = E.IndexOfSurface(Font);
    if (i < 0) return 0;
    const TSurface& S = E.Surfaces[size_t(i)];
    double Sum[3] = {0, 0, 0};
    int N = 0;
    for (int32_t y = 0; y < S.Height; ++y)
        for (int32_t x = 0; x < S.Width; ++x) {
            // Half-covered edge pixels are left out, so they cannot shift the average. The empty
            // test comes first so that CoverageAt is not asked about a surface without coverage.
            if (S.Alpha.empty() || CoverageAt(S, x, y) != 255) continue;
            const uint8_t* P = PictureBytesAt(S, x, y);
            // Reads the bytes backwards so that Sum[0] is red, which the return then packs into
            // the low byte as TCaption expects.
            for (int k = 0; k < 3; ++k) Sum[k] += P[2 - k];
            ++N;
        }
    if (N == 0) return 0;
    return uint32_t(std::lround(Sum[0] / N)) | uint32_t(std::lround(Sum[1] / N)) << 8 |
           uint32_t(std::lround(Sum[2] / N)) << 16;
}

int32_t FontHeight(const TSurfEngine& E, const std::string& Font) {
    for (const TSurfFont& f : E.Fonts)
        if (f.Name == Font) return f.Height;
    return 0;
}

// Lays the text out glyph by glyph from the font's picture to learn which pixels of the box are
// ink. If the font, its surface or its coverage is missing, the ink stays empty and Measure passes
// the caption over.
TCaption Caption(const TSurfEngine& E, const std::string& What, const std::string& Font,
                 const std::string& Text, int32_t X, int32_t Y, uint32_t Colour) {
    TCaption T{What + " '" + Text + "'", X,      Y, DrawnWidth(E, Font, Text),
               FontHeight(E, Font),      Colour, {}};
    T.Ink.assign(size_t(std::max(0, T.W)) * size_t(T.H), false);
    const int s = E.IndexOfSurface(Font);
    const auto F = std::find_if(E.Fonts.begin(), E.Fonts.end(),
                                [&](const TSurfFont& f) { return f.Name == Font; });
    if (s < 0 || F == E.Fonts.end()) return T;
    const TSurface& Band = E.Surfaces[size_t(s)];
    if (Band.Alpha.empty()) return T;
    int32_t Pen = 0;
    for (const unsigned char c : Text) {
        const size_t g = size_t(c) - 32;
        // This must skip the same characters as DrawnWidth, because the width of Ink comes from
        // there. If one skipped a character the other counts, Pen would run past the row or stop
        // short of it.
        if (c < 32 || g + 1 >= F->Bounds.size()) continue;
        // Pen moves on for each column of the glyph, even one beyond the picture's edge, so the
        // glyphs after it keep their places.
        for (int32_t x = F->Bounds[g]; x < F->Bounds[g + 1]; ++x, ++Pen)
            for (int32_t y = 0; y < std::min(T.H, Band.Height); ++y)
                if (x < Band.Width && CoverageAt(Band, x, y) >= 128)
                    T.Ink[size_t(y) * size_t(T.W) + size_t(Pen)] = true;
    }
    return T;
}

// The captions of one window (or of the main screen, -1) as they stand, hovered or not.
std::vector<TCaption> WindowCaptions(const TDDForm& F, int32_t Window, bool Hover) {
    const TInterface& I = F.Interface;
    const TSurfEngine& E = F.SurfEngine;
    int32_t Dx = 0, Dy = 0;
    std::string Where = "main screen";
    if (Window >= 0) {
        Dx = I.Windows[size_t(Window)].Rect.Left;
        Dy = I.Windows[size_t(Window)].Rect.Top;
        Where = "window " + I.Windows[size_t(Window)].Name;
    }
    if (Hover) Where += " (hovered)";
    std::vector<TCaption> Out;
    for (const TGButton& B : I.Buttons) {
        // DrawGround must have run before this: it sets CurrentTab and turns the hidden
        // main-screen buttons from -1 to 1, so that their captions are measured too.
        if (B.Window != Window || B.State == -1) continue;
        // A control with Tab -1 belongs to no single tab and stays in, and bookmarks stay in on
        // every tab.
        if (B.Tab != -1 && B.Tab != I.CurrentTab && B.Kind != bkBookmark) continue;
        const std::string What = Where + ": " + B.Name;
        if (B.Kind == bkTextBlock) {
            int Line = 0;
            // A line counts only when a "~" ends it. Rect.Right holds the line pitch, so with a
            // pitch of 20 the third line lies 40 below TextY.
            for (size_t Start = 0, End; (End = B.Text.find('~', Start)) != std::string::npos;
                 Start = End + 1, ++Line) {
                const uint32_t Colour =
                    Window >= 0 && Line == B.HighlightLine ? B.HighlightColor : B.CurTextColor;
                Out.push_back(Caption(E, What, B.Font, B.Text.substr(Start, End - Start),
                                      B.TextX + Dx, B.TextY + Dy + Line * B.Rect.Right, Colour));
            }
            continue;
        }
        // An empty edit field has no glyphs to measure, so a sample text stands in; the list rows
        // below use the same one.
        const std::string Text = B.Kind == bkEdit && B.Text.empty() ? "Mira 88" : B.Text;
        // An edit field keeps its colour under the mouse.
        uint32_t Colour = Hover && B.Kind != bkEdit ? B.MouseOnTextColor : B.CurTextColor;
        if (B.Kind == bkBookmark && B.Tab == I.CurrentTab) Colour = 0xFFFFFF;
        Out.push_back(Caption(E, What, B.Font, Text, B.TextX + Dx, B.TextY + Dy, Colour));
    }
    for (const TList& L : I.Lists) {
        if (L.Window != Window) continue;
        const int32_t Y = L.Rect.Top + 5 + Dy, X = L.Rect.Left + 5 + Dx;
        // Row 0 is the selected one, on the cursor picture; row 1 is under the mouse.
        Out.push_back(
            Caption(E, Where + ": " + L.Name + " row", L.Font, "Mira 88", X, Y, L.TextColor));
        Out.push_back(Caption(E, Where + ": " + L.Name + " hovered row", L.Font, "Mira 88", X,
                              Y + L.LineSpace, L.CursorColor));
    }
    return Out;
}

// The window drawn as the game draws it, with every caption of it left out.
void DrawGround(TDDForm& F, int32_t Window, int32_t Tab, bool Hover) {
    TInterface& I = F.Interface;
    // Copies, because the loops below blank the texts and rows in the live interface to keep
    // captions out of the ground.
    const std::vector<TGButton> Buttons = I.Buttons;
    const std::vector<TList> Lists = I.Lists;
    for (TGButton& B : I.Buttons) {
        if (B.Window != Window) continue;
        B.Text.clear();
        if (B.State == -1 && Window == -1) B.State = 1;  // the play-screen buttons that come and go
        // Runs after the line that shows hidden buttons, so with Hover a main-screen button goes
        // from -1 to 1 and then to 2.
        if (Hover && B.State == 1 && (B.Kind == bkButton || B.Kind == bkBookmark)) B.State = 2;
    }
    for (TList& L : I.Lists)
        if (L.Window == Window) {
            // Two blank rows give the selection and the hover a row each without drawing text.
            // They match rows 0 and 1 in WindowCaptions.
            L.Items = {"", ""};
            L.TopRow = L.SelectedRow = 0;
            L.HoverRow = 1;
        }
    F.Game.State = Window >= 0 ? StateOfWindow(I.Windows[size_t(Window)].Name) : 2;
    F.DrawStateBackground();
    // Covers the frame with a fresh background, so nothing from the previous composition remains
    // in the next ground.
    F.SurfEngine.BltSurface("GameStateBackground", Frame, 0, 0, DDBLTFAST_WAIT);
    I.CurrentWindow = -1;
    I.WindowStack.clear();
    if (Window >= 0) F.ShowInterfaceWindow(I.Windows[size_t(Window)].Name, -1);
    // Set after the window is shown, so the tab asked for is the one that DrawInterface draws and
    // WindowCaptions reads.
    I.CurrentTab = Tab;
    F.DrawInterface(Frame);
    // The captions are measured with the controls as they were, in the state drawn.
    I.Buttons = Buttons;
    I.Lists = Lists;
    for (TGButton& B : I.Buttons)
        if (B.Window == Window && B.State == -1 && Window == -1) B.State = 1;
}

void CheckWindows(TContrast& M) {
    TDDForm& F = M.C.Form;
    TInterface& I = F.Interface;
    const std::vector<TGButton> Saved = I.Buttons;
    // -1 is the main screen. A window with bookmarks is drawn once per bookmark and once more
    // hovered: three bookmarks make six grounds, none makes two.
    for (int32_t W = -1; W < int32_t(I.Windows.size()); ++W) {
        std::vector<int32_t> Tabs;
        for (const TGButton& B : I.Buttons)
            if (B.Window == W && B.Kind == bkBookmark) Tabs.push_back(B.Tab);
        if (Tabs.empty()) Tabs.push_back(-1);
        for (const int32_t Tab : Tabs)
            for (const bool Hover : {false, true}) {
                DrawGround(F, W, Tab, Hover);
                const std::vector<double> Ground = M.Shoot();
                M.Measure(Ground, WindowCaptions(F, W, Hover));
                // DrawGround leaves main-screen buttons that were at -1 switched to 1; this puts
                // them back before the next pass.
                I.Buttons = Saved;
            }
    }
}

// The rule captions on each of their looks: the two bars and the light of a rule just met,
// which is drawn over the caption.
void CheckRulePanel(TContrast& M) {
    TDDForm& F = M.C.Form;
    const TSurfEngine& E = F.SurfEngine;
    const uint32_t Own = OwnColour(E, "azbuka");
    std::string Light;
    for (const TEffectType& T : F.EffectTypes)
        if (T.Name == "UnderRuleLighting" && !T.Effects.empty()) Light = T.Effects[0].SurfName;
    for (int Rule = 0; Rule < 4; ++Rule) {
        const int32_t X = F.RulePanelLine(Rule).X, Y = F.RulePanelLine(Rule).Y;
        // The empty name stands for the lit look, which has no bar picture but the light drawn by
        // Over.
        for (const std::string Bar : {"UnderRule", "UnderRuleEx", ""}) {
            F.Game.State = 2;
            F.DrawStateBackground();
            F.SurfEngine.BltSurface("GameStateBackground", Frame, 0, 0, DDBLTFAST_WAIT);
            const TPoint At = F.RulePanelLine(Rule);
            const TCompose Over = [&](TDDForm& G) {
                G.SurfEngine.DrawAlpha(Light, Frame, At.X, At.Y, 255, nullptr, 0, 0);
            };
            // The light goes into the ground here and, through Measure, over the text as well, so
            // lit text is compared with lit ground. For the two bars an empty function is passed
            // and the text keeps its own colour.
            if (Bar.empty())
                Over(F);
            else
                F.SurfEngine.DrawAlpha(Bar, Frame, X, Y, 255, nullptr, 0, 0);
            const std::vector<double> Ground = M.Shoot();
            std::vector<TCaption> Captions;
            const std::string Look = Bar.empty() ? "lit" : Bar;
            for (const std::string& Text : F.Game.RuleCaptions)
                Captions.push_back(Caption(E, "rule " + std::to_string(Rule + 1) + " on " + Look,
                                           "azbuka", Text, X + 12, Y, Own));
            M.Measure(Ground, Captions, Bar.empty() ? Over : nullptr);
        }
    }
    // The read-outs, in the glyphs' own colour too.
    F.DrawStateBackground();
    // The game state is still 2 from the loop above, so the read-outs are measured on the play
    // screen's background, without a bar.
    F.SurfEngine.BltSurface("GameStateBackground", Frame, 0, 0, DDBLTFAST_WAIT);
    std::vector<TCaption> Scores;
    // The figures change during play, so five eights stand in for them at each position.
    for (const TPoint At : {F.PosLevelScores, F.PosNextRankScores, F.PosCurrentRankNum})
        Scores.push_back(Caption(E, "side panel read-out", "azbuka", "88888", At.X, At.Y, Own));
    M.Measure(M.Shoot(), Scores);
}

void CheckStatusAndLoading(TContrast& M) {
    TDDForm& F = M.C.Form;
    const TSurfEngine& E = F.SurfEngine;
    const int32_t Map = F.Interface.IndexOfWindow("LevelMapWindow");
    if (Map >= 0) {
        DrawGround(F, Map, -1, false);
        std::vector<TCaption> Status;
        for (const std::string* Text : {&F.MayClickOnPassedText, &F.MayClickText,
                                        &F.CannotClickText, &F.CannotClickOnGoldText})
            Status.push_back(Caption(E, "level map status line", "azbuka", *Text, F.StatusBarPos.X,
                                     F.StatusBarPos.Y, F.StatusBarTextColor));
        M.Measure(M.Shoot(), Status);
    }
    const TProgressBar& Bar = F.Interface.ProgressBar;
    // State 0 selects the background for the loading picture. The text position is relative to
    // that picture, hence the sum of WindowPos and TextPos below.
    F.Game.State = 0;
    F.DrawStateBackground();
    F.SurfEngine.BltSurface("GameStateBackground", Frame, 0, 0, DDBLTFAST_WAIT);
    F.SurfEngine.DrawAlpha(Bar.WindowSurf, Frame, Bar.WindowPos.X, Bar.WindowPos.Y, 255, nullptr, 0,
                           0);
    M.Measure(M.Shoot(),
              {Caption(E, "loading text", Bar.Font, Bar.Text, Bar.WindowPos.X + Bar.TextPos.X,
                       Bar.WindowPos.Y + Bar.TextPos.Y, uint32_t(Bar.Color))});
}

// A bubble's text is black on its picture, over whatever lies where the bubble goes.
void CheckBubbleText(TContrast& M) {
    TDDForm& F = M.C.Form;
    const TSurfEngine& E = F.SurfEngine;
    for (size_t i = 0; i < F.Interface.Buttons.size(); ++i) {
        const TGButton& B = F.Interface.Buttons[i];
        if (B.Hint.empty() || B.Window == -2) continue;
        DrawGround(F, B.Window, F.Interface.CurrentTab, false);
        // The index is the button's place in Interface.Buttons, so the loop counts instead of
        // walking the elements.
        const TPoint At = F.HintBubblePlace(int32_t(i));
        F.SurfEngine.DrawAlpha("HintWindow", Frame, At.X, At.Y, 255, nullptr, 0, 0);
        M.Measure(M.Shoot(),
                  {Caption(E, "hint of " + B.Name, "azbuka", B.Hint, At.X + 5, At.Y, 0)});
    }
}

}  // namespace

// Loads the languages one after another and runs the four checks on each with fresh tallies, so
// the printed lowest contrast belongs to one language. The checks change the language, the game
// state and the open window, so the first two are saved here and put back at the end.
void CheckCaptionContrast(TGameChecker& C) {
    TDDForm& F = C.Form;
    const std::string Current = F.LangCode + ".lng";
    const uint8_t State = F.Game.State;
    for (const std::string& Language : LanguageMembers(C)) {
        F.LoadLanguage(Language);
        TContrast M{C, Language, 1e9, {}, 0};
        CheckWindows(M);
        CheckRulePanel(M);
        CheckStatusAndLoading(M);
        CheckBubbleText(M);
        std::printf("%s: %d captions, lowest contrast %.2f:1 (%s)\n", Language.c_str(), M.Checked,
                    M.Lowest, M.LowestWhat.c_str());
    }
    F.LoadLanguage(Current);
    // The window last drawn by the checks is closed, not the one open before them brought back.
    F.Interface.CurrentWindow = -1;
    F.Interface.WindowStack.clear();
    F.Game.State = State;
}
