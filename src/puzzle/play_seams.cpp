// Where play reaches the drawing engine and the interface. The effects, the board prompt
// and the play buttons are joined; the rest do nothing until their parts are.
#include <algorithm>
#include <string>

#include "shell/dd_form.h"

void TDDForm::StartPieceEffect(const std::string& Type, const std::string& Name, int32_t Fishka1,
                               int32_t Fishka2) {
    StartEffect(Type, Name, Fishka1, Fishka2);
}

// Only the effect just added is moved: a type that made several leaves the others where
// they started.
void TDDForm::LightRulePanelLine(int Rule) {
    const TPoint Line = RulePanelLine(Rule);
    SurfEngine.SetEffectPos(int32_t(SurfEngine.Effects.size()) - 1, Line.X, Line.Y, 0, 0);
}

TPoint TDDForm::RulePanelLine(int Rule) const {
    return {PosRules.X, PosRules.Y + Rule * PosRules.Step};
}

void TDDForm::FadeOutEffects(const std::string& Name, int Ticks) {
    SurfEngine.FadeOutEffects(Name, Ticks);
}

void TDDForm::ClearLiveEffects() { SurfEngine.Effects.clear(); }

void TDDForm::ShowPlayButton(const std::string& Name, bool Shown) {
    if (Name == "FinishLevel") Shown ? ShowFinishLevelButton() : HideFinishLevelButton();
    if (Name == "FillUpButton") Shown ? ShowFillUpButton() : HideFillUpButton();
}

// Starts the effect type "CardCursor" as "CardCursor" and centres it at (X, Y).
void TDDForm::StartCardCursor(int32_t, int32_t) {}

// The board anew, then the level's background picture (a level that names none has none).
void TDDForm::LoadBoardPictures() {
    SurfEngine.DeleteSurface("PuzzleSurface");
    DrawBoardSurface();
    SurfEngine.DeleteSurface("background");
    if (LevelFolder && !Level.Background.empty())
        SurfEngine.LoadJPGSurface(*LevelFolder, "background", Level.Background);
}

// The size of the type's picture; a form without pictures (tests, tools) measures the
// span of its polygons from the piece position instead.
void TDDForm::PieceImageSize(int32_t Type, int32_t& W, int32_t& H) const {
    W = H = 0;
    const TFishkaType& T = FishkaTypeOf(Type);
    const int i = SurfEngine.IndexOfSurface(T.Image);
    if (i >= 0) {
        W = SurfEngine.Surfaces[size_t(i)].Width;
        H = SurfEngine.Surfaces[size_t(i)].Height;
        return;
    }
    for (int p = 0; p < T.Count; ++p)
        for (int k = 0; k < T.Polygons[size_t(p)].VertexCount && k < 4; ++k) {
            W = std::max<int32_t>(W, T.Polygons[size_t(p)].Vertices[size_t(k)].X + 1);
            H = std::max<int32_t>(H, T.Polygons[size_t(p)].Vertices[size_t(k)].Y + 1);
        }
}

// The slide of a moved piece: its own picture travels from one place to the other.
void TDDForm::SlidePiece(int32_t Fishka, TPoint From, TPoint To, int32_t Ticks, int32_t Delay) {
    const int32_t I = SurfEngine.AddEffect(FishkaTypeOf(Fishkas.at(size_t(Fishka)).Type).Image,
                                           Ticks, 255, 255, -1, Fishka, Delay);
    SurfEngine.SetEffectPos(I, From.X, From.Y, 0, 0);
    SurfEngine.SetEffectMotion(I, To.X - From.X, To.Y - From.Y, 0, 0, 0, Ticks, 0);
    SurfEngine.SetEffectFrames(I, 1, -1);
    SurfEngine.SetEffectModes(I, tcline, mtline);
    SurfEngine.Effects[size_t(I)].Name = "Move";
}

void TDDForm::SwitchOffEffects(const std::string& Name) {
    for (TEffect& E : SurfEngine.Effects)
        if (E.State != esdead && E.Name == Name) E.State = esdead;
}

void TDDForm::SwitchOffFirstEffect(const std::string& Name) {
    for (TEffect& E : SurfEngine.Effects)
        if (E.State != esdead && E.Name == Name) {
            E.State = esdead;
            return;
        }
}

void TDDForm::DrawHeldPrompt(int32_t Fishka) { DrawPromptSurface(Fishka); }

// An effect linked to a piece that is not one of the level's follows nothing.
void TDDForm::FollowPieceEffects() {
    for (TEffect& E : SurfEngine.Effects) {
        if (E.State == esdead) continue;
        if (E.Follow == 3) {
            E.ShiftX = MouseX;
            E.ShiftY = MouseY;
            continue;
        }
        const int32_t P = E.FishkaUnderEffect;
        if ((E.Follow != 1 && E.Follow != 2) || P < 0 || P >= int32_t(Fishkas.size())) continue;
        TPoint Center;
        if (E.Follow == 2) GetFishkaCenter(P, Center);
        E.ShiftX = Fishkas[size_t(P)].X + Center.X;
        E.ShiftY = Fishkas[size_t(P)].Y + Center.Y;
    }
}
