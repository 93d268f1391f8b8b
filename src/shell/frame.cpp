// Composition of one frame on "MemorySurface", back to front, and its present.
#include <algorithm>

#include "shell/dd_form.h"

namespace {

// The drawing methods below share this one target surface, so the order in which they are called
// is the stacking order: what is drawn later covers what was drawn earlier.
const std::string Frame = "MemorySurface";
const std::string Background = "GameStateBackground";
const std::string Font = "azbuka";
constexpr int32_t FrameWidth = 800;
constexpr int32_t FrameHeight = 600;
// Packed low byte first: 213 is 0xD5, 165 is 0xA5 and 109 is 0x6D, giving 0x6DA5D5.
constexpr uint32_t TotalScoreTint = 213 | (165 << 8) | (109 << 16);

}  // namespace

void TDDForm::RenderFrame() {
    // The look-up of the frame surface further down is used as an index without a check, so it
    // relies on this exit when the work surfaces are not there.
    if (!CanCompose()) return;
    const uint8_t State = Game.State;
    // What stays put from frame to frame is one cached layer; the moving things go on top.
    if (State <= 3) {
        // Opened for states 0 to 3 alone, so each of those cases must reach EndLayer exactly once,
        // after its last still item and before its first moving one.
        SurfEngine.BeginLayer(Frame);
        SurfEngine.BltSurface(Background, Frame, 0, 0, DDBLTFAST_WAIT);
    }
    switch (State) {
        case 0:
            DrawInterface(Frame);
            SurfEngine.EndLayer();
            // An open window holds back the effects here and on the map (state 1), since they
            // would be drawn over it.
            if (Interface.WindowStack.empty()) SurfEngine.DrawEffects();
            DrawFPSLine();
            DrawCursor();
            break;
        case 1:
            DrawInterface(Frame);
            DrawLevelCards(1, Frame);
            SurfEngine.EndLayer();
            if (Interface.WindowStack.empty()) SurfEngine.DrawEffects();
            DrawCursor();
            DrawFPSLine();
            DrawStatusLine();
            break;
        case 2:
            // In play the controls lie beneath the pieces; state 3 reverses this so that its
            // window covers them.
            DrawInterface(Frame);
            DrawPieces();
            DrawRulePanel();
            SurfEngine.EndLayer();
            SurfEngine.DrawEffects();
            DrawFPSLine();
            // Drawn outside the layer in play, while state 3 keeps the scores inside it, below the
            // window.
            DrawScores();
            DrawHeldPiece();
            DrawCursor();
            DrawHintPicture();
            break;
        case 3:
            // The window covers the whole side panel, its scores too.
            DrawPieces();
            DrawRulePanel();
            DrawScores();
            DrawInterface(Frame);
            SurfEngine.EndLayer();
            DrawHeldPiece();
            DrawFPSLine();
            DrawCursor();
            break;
        default:
            break;
    }
    const LPDIRECTDRAWSURFACE7& Composed =
        SurfEngine.Surfaces[size_t(SurfEngine.IndexOfSurface(Frame))].Surface;
    // No layer was opened and nothing was drawn for these states, so the surface is presented
    // whole as it stands, and the frame is not counted.
    if (State > 3) {
        Display.Present(Composed);
        return;
    }
    ++FrameCounter;
    // Only what changed since the last frame is composed and sent.
    Display.Present(Composed, SurfEngine.EndFrame());
}

// The board picture first (its black is see-through), then every piece not held or moving.
// Under a window no effect is drawn, so a piece that one carries is drawn where it ends.
void TDDForm::DrawPieces() {
    const TPoint Origin{BoardOriginX, BoardOriginY};
    SurfEngine.BltSurface(HeldFishka != -1 ? "PuzzleSurfaceGray" : "PuzzleSurface", Frame, Origin.X,
                          Origin.Y, DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY);
    const bool EffectsDrawn = Game.State != 3;
    for (size_t i = 0; i < Fishkas.size(); ++i) {
        const TFishka& F = Fishkas[i];
        // The held piece is left to DrawHeldPiece, which puts it above the others. The rest stack
        // in index order, a higher index on top.
        if ((F.UnderEffect != 0 && EffectsDrawn) || int32_t(i) == HeldFishka) continue;
        SurfEngine.DrawAlpha(FishkaTypeOf(F.Type).Image, Frame, F.X, F.Y, 255, nullptr, 0, 0);
    }
}

// Every rule has its line; a lit one leaves its under-picture to the effect that lights it.
void TDDForm::DrawRulePanel() {
    const TPanelLayout P = PanelLayout();
    for (size_t i = 0; i < Level.Rules.size(); ++i) {
        const TBonusRule& Rule = Level.Rules[i];
        // With RulesY 100 and RulesStep 50, the rule at index 2 has its caption at 200 and its two
        // pictures at 220.
        const int32_t Y = P.RulesY + int32_t(i) * P.RulesStep;
        if (!IsRuleLit(int(i))) {
            // Rules below AdjacentRuleCount come first in the list, so the index alone picks the
            // under-picture.
            SurfEngine.DrawAlpha(i < Level.AdjacentRuleCount ? "UnderRule" : "UnderRuleEx", Frame,
                                 P.RulesX, Y, 255, nullptr, 0, 0);
        }
        SurfEngine.DrawText(Rule.Caption, Font, Frame, P.RulesX + 12, Y, 255, 0, 0);
        SurfEngine.DrawAlpha(FishkaTypeOf(Rule.TypeA).RuleImage, Frame, P.RulesX, Y + 20, 255,
                             nullptr, 0, 0);
        SurfEngine.DrawAlpha(FishkaTypeOf(Rule.TypeB).RuleImage, Frame, P.RulesX + P.RulesDX,
                             Y + 20, 255, nullptr, 0, 0);
        // Read as an unsigned byte, so at most 255 marks are drawn. They stand 20 pixels apart
        // from RulesX + 3, the third at RulesX + 43.
        const int Marks = uint8_t(Rule.Count);
        for (int k = 1; k <= Marks; ++k)
            SurfEngine.DrawAlpha("RuleMark", Frame, P.RulesX + 3 + 20 * (k - 1), Y + 20, 255,
                                 nullptr, 0, 0);
    }
}

void TDDForm::DrawScores() {
    const TPanelLayout P = PanelLayout();
    auto Number = [&](int64_t Value, TPoint At, uint32_t Tint, uint8_t Weight) {
        SurfEngine.DrawText(std::to_string(Value), Font, Frame, At.X, At.Y, 255, Tint, Weight);
    };
    // Widened before the addition, so two large 32-bit values cannot overflow.
    Number(int64_t(ShownFragPoints) + ShownBonusPoints, P.LevelScores, 0, 0);
    // From rank 4 on there is no next threshold to show, and the test also keeps Rangs from being
    // read at that index.
    if (Level.Rang < 4) Number(Level.Rangs[Level.Rang], P.NextRankScores, 0, 0);
    Number(Game.TotalScore, P.TotalScores, TotalScoreTint, 1);
    Number(Level.Rang, P.RankNum, 0, 0);
    SurfEngine.DrawAlpha("rank" + std::to_string(Level.Rang), Frame, P.RankPic.X, P.RankPic.Y, 255,
                         nullptr, 0, 0);
}

void TDDForm::DrawHeldPiece() {
    // Covers both -1 for no held piece and an index beyond a list that has become shorter.
    if (HeldFishka < 0 || size_t(HeldFishka) >= Fishkas.size()) return;
    const TFishka& F = Fishkas[size_t(HeldFishka)];
    if (F.UnderEffect != 0) return;
    DrawCut(FishkaTypeOf(F.Type).Image, F.X, F.Y, FrameWidth, FrameHeight);
}

// Full screen only: windowed, the system's cursor shows. Cut at the screen's edges as the
// settings give them, and always at the frame's.
void TDDForm::DrawCursor() {
    if (Settings.FullScreenMode != 1 || CursorWidth <= 0 || CursorHeight <= 0) return;
    const TPoint At{MouseX, MouseY};
    TRect Src;
    TPoint To;
    // The smaller of screen and frame sets the edge: a screen width of 640 cuts at 640, one of
    // 1024 at 800. A cursor wholly outside draws nothing.
    if (!CutToFrame(At.X, At.Y, CursorWidth, CursorHeight,
                    std::min(Settings.ScreenWidth, FrameWidth),
                    std::min(Settings.ScreenHeight, FrameHeight), Src, To))
        return;
    SurfEngine.DrawAlpha("MouseCursor", Frame, To.X, To.Y, 255, &Src, 0, 0);
}

void TDDForm::DrawHintPicture() {
    if (!Settings.ShowHintHelp || HoverFishka == -1) return;
    const TPoint At{MouseX, MouseY};
    // The picture starts 24 pixels below the cursor position; with the mouse at 590 its top would
    // be 614, past the frame, so nothing shows.
    DrawCut(HintHelpName, At.X, At.Y + 24, FrameWidth, FrameHeight);
}

void TDDForm::DrawFPSLine() {
    if (Settings.ShowFPS) SurfEngine.DrawText(FPSText(FPS), Font, Frame, 1, 550, 255, 0, 0);
}

void TDDForm::DrawStatusLine() {
    const TPanelLayout P = PanelLayout();
    SurfEngine.DrawText(Game.MapStatusText, Font, Frame, P.StatusBar.X, P.StatusBar.Y, 255,
                        P.StatusBarColor, 1);
}

void TDDForm::DrawCut(const std::string& Name, int32_t X, int32_t Y, int32_t FrameW,
                      int32_t FrameH) {
    const int Index = SurfEngine.IndexOfSurface(Name);
    // A name without a loaded surface is skipped quietly, which also keeps -1 from being used as
    // an index.
    if (Index < 0) return;
    const TSurface& Picture = SurfEngine.Surfaces[size_t(Index)];
    TRect Src;
    TPoint To;
    if (!CutToFrame(X, Y, Picture.Width, Picture.Height, FrameW, FrameH, Src, To)) return;
    SurfEngine.DrawAlpha(Name, Frame, To.X, To.Y, 255, &Src, 0, 0);
}

TPanelLayout TDDForm::PanelLayout() const {
    // The values are matched to the fields of TPanelLayout by position, and many share the type
    // TPoint, so swapping two would still compile and misplace the items.
    return {PosRules.X,        PosRules.Y,        PosRules.DX,       PosRules.Step,
            PosLevelScores,    PosNextRankScores, PosTotalScores,    PosCurrentRankNum,
            PosCurrentRankPic, StatusBarPos,      StatusBarTextColor};
}
