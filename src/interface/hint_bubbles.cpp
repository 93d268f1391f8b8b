// The hint bubble under a control the mouse rests on: it waits, shows, and goes when the
// mouse leaves.
#include "interface/hint_bubbles.h"

#include <algorithm>

#include "shell/dd_form.h"

namespace {

const std::string HintPrefix = "ButtonHint";
constexpr int32_t FrameW = 800, FrameH = 600;
constexpr int32_t BesideGap = 2;

// A text block is drawn in its own font: its lines are as wide and as high as that font
// makes them (the first font when it names none there is).
const TSurfFont* DrawnFont(const TSurfEngine& E, const std::string& Name) {
    for (const TSurfFont& F : E.Fonts)
        if (F.Name == Name) return &F;
    return E.Fonts.empty() ? nullptr : &E.Fonts.front();
}

int32_t LineWidth(const TSurfFont& F, const std::string& Line) {
    int32_t W = 0;
    for (const unsigned char c : Line)
        if (c >= 32 && size_t(c) - 31 < F.Bounds.size()) W += F.Bounds[c - 31] - F.Bounds[c - 32];
    return W;
}

bool Overlap(const TRect& A, const TRect& B) {
    return A.Left <= B.Right && B.Left <= A.Right && A.Top <= B.Bottom && B.Top <= A.Bottom;
}

}  // namespace

std::string HintBubbleName(int32_t Index) { return HintPrefix + std::to_string(Index); }

int32_t HintBubbleIndex(const std::string& Name) {
    if (Name.compare(0, HintPrefix.size(), HintPrefix) != 0) return -1;
    const std::string digits = Name.substr(HintPrefix.size());
    // Up to nine digits stay inside 32 bits; no control list is that long anyway.
    if (digits.empty() || digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    return std::stoi(digits);
}

TRect TDDForm::ControlScreenRect(int32_t Index) const {
    const TGButton& b = Interface.Buttons.at(size_t(Index));
    TRect r = b.Rect;
    if (b.Kind == bkTextBlock) {
        // A text block's Rect holds its line pitch: what it covers is its drawn lines.
        const TSurfFont* Font = DrawnFont(SurfEngine, b.Font);
        int32_t Width = 0, Lines = 0;
        for (size_t Start = 0, End; (End = b.Text.find('~', Start)) != std::string::npos;
             Start = End + 1, ++Lines)
            if (Font) Width = std::max(Width, LineWidth(*Font, b.Text.substr(Start, End - Start)));
        const int32_t Pitch = b.Rect.Right, Height = Font ? Font->Height : 0;
        r = {b.TextX, b.TextY, b.TextX + Width - 1,
             b.TextY + std::max(0, Lines - 1) * Pitch + Height - 1};
        if (Lines == 0) r.Right = r.Left - 1;  // covers nothing
    }
    if (b.Window >= 0 && size_t(b.Window) < Interface.Windows.size()) {
        const TRect& w = Interface.Windows[size_t(b.Window)].Rect;
        r = {r.Left + w.Left, r.Top + w.Top, r.Right + w.Left, r.Bottom + w.Top};
    }
    return r;
}

bool TDDForm::HintBubbleFree(int32_t Index, const TRect& Bubble) const {
    if (Bubble.Left < 0 || Bubble.Top < 0 || Bubble.Right >= FrameW || Bubble.Bottom >= FrameH)
        return false;
    const TGButton& own = Interface.Buttons.at(size_t(Index));
    for (size_t i = 0; i < Interface.Buttons.size(); ++i) {
        const TGButton& o = Interface.Buttons[i];
        // Hidden ones count too, so that a bubble keeps its place when they come and go.
        if (int32_t(i) == Index || o.Window != own.Window) continue;
        if (o.Tab != -1 && o.Tab != Interface.CurrentTab && o.Kind != bkBookmark) continue;
        const TRect r = ControlScreenRect(int32_t(i));
        if (r.Right >= r.Left && Overlap(r, Bubble)) return false;
    }
    return true;
}

TPoint TDDForm::HintBubblePlace(int32_t Index) const {
    const TRect r = ControlScreenRect(Index);
    // Below the cursor picture, so the bubble never hides under it.
    const int c = SurfEngine.IndexOfSurface("MouseCursor");
    const int32_t h = c >= 0 ? SurfEngine.Surfaces[size_t(c)].Height : 0;
    const TPoint below{r.Left, std::max(r.Bottom, MouseY + h - 1)};
    const int s = SurfEngine.IndexOfSurface("HintWindow");
    if (s < 0) return below;
    const TSurface& Bubble = SurfEngine.Surfaces[size_t(s)];
    // Under the control as a rule; where it would leave the frame or hide another control
    // (controls stacked close, as on the side panel), beside it, level with its top.
    for (const TPoint p : {below, TPoint{r.Left - BesideGap - Bubble.Width, r.Top},
                           TPoint{r.Right + 1 + BesideGap, r.Top}})
        if (HintBubbleFree(Index, {p.X, p.Y, p.X + Bubble.Width - 1, p.Y + Bubble.Height - 1}))
            return p;
    return below;
}

void TDDForm::UpdateButtonHint(int32_t Index) {
    if (Index < -1 || Index >= int32_t(Interface.Buttons.size())) Index = -1;
    const TPoint place = Index == -1 ? TPoint{} : HintBubblePlace(Index);
    bool shown = false;
    for (const THintBubbleView& bubble : LiveHintBubbles()) {
        if (Index != -1 && HintBubbleIndex(bubble.Name) == Index) {
            shown = true;
            if (bubble.Waiting) MoveHintBubble(bubble.Effect, place.Y);
        } else if (bubble.Waiting || bubble.Trans < 128.0) {
            KillHintBubble(bubble.Effect);
        } else {
            SurfEngine.FadeOutEffect(bubble.Effect, 5);
        }
    }
    if (Index == -1 || shown) return;
    const std::string& hint = Interface.Buttons[size_t(Index)].Hint;
    if (!hint.empty())
        ShowHintBubble("HintWindow", hint, place.X, place.Y, place.X + 5, place.Y, -1, 30,
                       HintBubbleName(Index));
}

void TDDForm::ShowHintBubble(const std::string& SurfName, const std::string& Text, int32_t X,
                             int32_t Y, int32_t TextX, int32_t TextY, int32_t TimeToLive,
                             int32_t Delay, const std::string& InstanceName) {
    const int32_t I = SurfEngine.AddEffect(SurfName, TimeToLive, 0, 255, 10, -1, Delay);
    SurfEngine.SetEffectPos(I, X, Y, 0, 0);
    SurfEngine.SetEffectMotion(I, 0, 0, 0, 0, 0, TimeToLive, 0);
    SurfEngine.SetEffectFrames(I, 1, -1);
    SurfEngine.SetEffectModes(I, tcline, mtline);
    TEffect& E = SurfEngine.Effects[size_t(I)];
    E.Name = InstanceName;
    E.Text = Text;
    E.TextFont = "azbuka";
    E.TextX = TextX;
    E.TextY = TextY;
    E.TextColor = 0;
}

std::vector<THintBubbleView> TDDForm::LiveHintBubbles() const {
    std::vector<THintBubbleView> Views;
    for (size_t I = 0; I < SurfEngine.Effects.size(); ++I) {
        const TEffect& E = SurfEngine.Effects[I];
        if (E.Name.compare(0, HintPrefix.size(), HintPrefix) != 0) continue;
        Views.push_back({int(I), E.Name, E.WaitBeforStart > 0, E.CurrentTrans});
    }
    return Views;
}

void TDDForm::MoveHintBubble(int Effect, int32_t Y) {
    if (Effect < 0 || size_t(Effect) >= SurfEngine.Effects.size()) return;
    SurfEngine.Effects[size_t(Effect)].ShiftY = Y;
    SurfEngine.Effects[size_t(Effect)].TextY = Y;
}

void TDDForm::KillHintBubble(int Effect) {
    if (Effect < 0 || size_t(Effect) >= SurfEngine.Effects.size()) return;
    SurfEngine.Effects[size_t(Effect)].State = esdead;
}
