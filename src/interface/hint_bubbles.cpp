// The hint bubble under a control the mouse rests on: it waits, shows, and goes when the
// mouse leaves.
#include "interface/hint_bubbles.h"

#include <algorithm>

#include "shell/dd_form.h"

namespace {

const std::string HintPrefix = "ButtonHint";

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

TPoint TDDForm::HintBubblePlace(int32_t Index) const {
    const TGButton& b = Interface.Buttons.at(size_t(Index));
    TPoint corner{b.Rect.Left, b.Rect.Bottom};
    if (b.Window >= 0 && size_t(b.Window) < Interface.Windows.size()) {
        const TRect& w = Interface.Windows[size_t(b.Window)].Rect;
        corner.X += w.Left;
        corner.Y += w.Top;
    }
    // Below the cursor picture, so the bubble never hides under it.
    const int c = SurfEngine.IndexOfSurface("MouseCursor");
    const int32_t h = c >= 0 ? SurfEngine.Surfaces[size_t(c)].Height : 0;
    return {corner.X, std::max(corner.Y, MouseY + h - 1)};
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
