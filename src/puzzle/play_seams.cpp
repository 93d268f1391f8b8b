// Where play reaches the drawing engine and the interface. The effects are joined; the
// rest do nothing until their parts are (or measure what play needs).
#include <algorithm>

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

// The panel's origin and pitch come with the interface description.
TPoint TDDForm::RulePanelLine(int) const { return {0, 0}; }

void TDDForm::FadeOutEffects(const std::string& Name, int Ticks) {
    SurfEngine.FadeOutEffects(Name, Ticks);
}

void TDDForm::ClearLiveEffects() { SurfEngine.Effects.clear(); }

void TDDForm::ShowPlayButton(const std::string&, bool) {}

void TDDForm::LoadBoardPictures() {}

// The picture of a type spans its polygons from the piece position.
void TDDForm::PieceImageSize(int32_t Type, int32_t& W, int32_t& H) const {
    W = H = 0;
    const TFishkaType& T = FishkaTypeOf(Type);
    for (int p = 0; p < T.Count; ++p)
        for (int k = 0; k < T.Polygons[size_t(p)].VertexCount && k < 4; ++k) {
            W = std::max<int32_t>(W, T.Polygons[size_t(p)].Vertices[size_t(k)].X + 1);
            H = std::max<int32_t>(H, T.Polygons[size_t(p)].Vertices[size_t(k)].Y + 1);
        }
}
