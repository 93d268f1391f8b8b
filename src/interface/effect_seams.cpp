// Where the interface reaches the live effects: hint bubbles and the finish glow.
#include "shell/dd_form.h"

namespace {
const std::string HintPrefix = "ButtonHint";
}

// The returned numbers are positions in SurfEngine.Effects. They hold only until UpdateEffects
// erases a dead effect, which shifts every later one down.
std::vector<THintBubbleView> TDDForm::LiveHintBubbles() const {
    std::vector<THintBubbleView> Views;
    for (size_t I = 0; I < SurfEngine.Effects.size(); ++I) {
        const TEffect& E = SurfEngine.Effects[I];
        // A name shorter than the prefix compares unequal, so it is skipped too.
        if (E.Name.compare(0, HintPrefix.size(), HintPrefix) != 0) continue;
        Views.push_back({int(I), E.Name, E.WaitBeforStart > 0, E.CurrentTrans});
    }
    return Views;
}

void TDDForm::MoveHintBubble(int Effect, int32_t Y) {
    if (Effect < 0 || size_t(Effect) >= SurfEngine.Effects.size()) return;
    // The text is drawn at its own screen position, not relative to the picture, so both must move
    // together.
    SurfEngine.Effects[size_t(Effect)].ShiftY = Y;
    SurfEngine.Effects[size_t(Effect)].TextY = Y;
}

// Only marks the effect. DrawEffects then skips it and the next UpdateEffects erases it, so other
// positions stay valid until then.
void TDDForm::KillHintBubble(int Effect) {
    if (Effect < 0 || size_t(Effect) >= SurfEngine.Effects.size()) return;
    SurfEngine.Effects[size_t(Effect)].State = esdead;
}

void TDDForm::FadeOutHintBubble(int Effect, int Ticks) { SurfEngine.FadeOutEffect(Effect, Ticks); }

void TDDForm::AddHintBubbleEffect(const std::string& SurfName, const std::string& Text, int32_t X,
                                  int32_t Y, int32_t TextX, int32_t TextY, int32_t TimeToLive,
                                  int32_t Delay, const std::string& InstanceName) {
    // Opacity climbs from 0 to 255 in 10 ticks, 25.5 a tick, once Delay has run out.
    const int32_t I = SurfEngine.AddEffect(SurfName, TimeToLive, 0, 255, 10, -1, Delay);
    SurfEngine.SetEffectPos(I, X, Y, 0, 0);
    // Replaces the random travel AddEffect gave, so the bubble stands still.
    SurfEngine.SetEffectMotion(I, 0, 0, 0, 0, 0, TimeToLive, 0);
    SurfEngine.SetEffectFrames(I, 1, -1);
    SurfEngine.SetEffectModes(I, tcline, mtline);
    // Taken only after AddEffect, whose growth of the vector can move every element.
    TEffect& E = SurfEngine.Effects[size_t(I)];
    E.Name = InstanceName;
    E.Text = Text;
    E.TextFont = "azbuka";
    E.TextX = TextX;
    E.TextY = TextY;
    E.TextColor = 0;
}

void TDDForm::StartFinishLevelEffect() { StartEffect("FinishLevel", "FinishLevel", -1, -1); }

void TDDForm::FadeOutFinishLevelEffects(int Ticks) {
    SurfEngine.FadeOutEffects("FinishLevel", Ticks);
}
