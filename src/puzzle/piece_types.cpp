// Zone variants of the shipped piece types and the walks along rotation chains.
#include <algorithm>
#include <array>

#include "shell/dd_form.h"

namespace {

constexpr int VariantsPerType = 7;
const std::array<std::string, VariantsPerType> ZoneSuffixes = {"1",  "2",  "3",  "12",
                                                               "13", "23", "123"};

std::string Cut(const std::string& S, size_t Length) { return S.substr(0, Length); }

std::string DropLast(const std::string& S, size_t Count) {
    return S.size() > Count ? S.substr(0, S.size() - Count) : std::string();
}

// Squares turn into themselves in every zone set that matters; "pa" and "ap" never
// allow all three zones.
int SuffixesMadeFor(const std::string& Stem) {
    if (Stem == "sqr") return 3;
    if (Stem == "pa" || Stem == "ap") return 6;
    return VariantsPerType;
}

// Record i of R done: the bar's share of its maximum. A single record fills it at once.
void AdvanceTypesBar(TSurfEngine& Engine, size_t i, size_t R) {
    TProgressBar* Bar = Engine.ProgressBar;
    if (!Bar) return;
    const int32_t Before = Bar->Segments();
    Bar->Value = R > 1 ? int32_t(int64_t(i) * Bar->MaxValue / int64_t(R - 1)) : Bar->MaxValue;
    if (Bar->Segments() > Before) Engine.DrawProgress();
}

}  // namespace

// The pictures come from the level archive; a form without one (tests, tools) expands the
// types alone.
void TDDForm::ExpandFishkaTypes() {
    // The bar follows the expansion only while it runs, also when a picture is missing.
    const TProgressOn Progress(Display.LoadingProgressOn);
    SurfEngine.InitProgress(100);
    SurfEngine.DrawProgress();
    FishkaTypes.assign(FishkaTypesOld.size() * VariantsPerType, TFishkaType{});
    // Every variant first, so that their pictures are decoded ahead while they are loaded.
    std::vector<size_t> Made(FishkaTypesOld.size());
    size_t n = 0;
    for (size_t i = 0; i < FishkaTypesOld.size(); ++i) {
        const TFishkaTypeOld& Old = FishkaTypesOld[i];
        Made[i] = size_t(SuffixesMadeFor(DropLast(Old.Name, 1)));
        for (size_t j = 0; j < Made[i]; ++j) {
            const std::string& Suffix = ZoneSuffixes[j];
            TFishkaType& T = FishkaTypes[n++];
            T.Name = Cut(Old.Name + Suffix, MaxNameLength);
            T.NextName = Cut(Old.NextName + Suffix, MaxNameLength);
            T.Image = Cut(DropLast(Old.Image, 4) + Suffix + ".png", MaxNameLength);
            T.RuleImage =
                Cut(Cut("_" + DropLast(Old.Image, 5), 33) + Suffix + ".png", MaxNameLength);
            T.Count = Old.Count;
            T.Polygons = Old.Polygons;
            T.ZoneAllowed.fill(0);
            for (char Digit : Suffix) T.ZoneAllowed[size_t(Digit - '1')] = 1;
        }
    }
    auto HasRulePicture = [&](size_t i) { return DropLast(FishkaTypesOld[i].Name, 1) != "sqr"; };
    n = 0;
    for (size_t i = 0; LevelFolder && i < FishkaTypesOld.size(); ++i)
        for (size_t j = 0; j < Made[i]; ++j, ++n) {
            SurfEngine.Decoder.Queue(*LevelFolder, FishkaTypes[n].Image, TPictureKind::Png);
            if (HasRulePicture(i))
                SurfEngine.Decoder.Queue(*LevelFolder, FishkaTypes[n].RuleImage,
                                         TPictureKind::Png);
        }
    n = 0;
    for (size_t i = 0; i < FishkaTypesOld.size(); ++i)
        for (size_t j = 0; j < Made[i]; ++j, ++n) {
            const TFishkaType& T = FishkaTypes[n];
            if (LevelFolder) {
                SurfEngine.LoadPNGSurface(*LevelFolder, T.Image, T.Image);
                if (HasRulePicture(i))
                    SurfEngine.LoadPNGSurface(*LevelFolder, T.RuleImage, T.RuleImage);
            }
            AdvanceTypesBar(SurfEngine, i, FishkaTypesOld.size());
        }
}

int32_t TDDForm::FindFishkaType(const std::string& Name) const {
    for (size_t i = 0; i < FishkaTypes.size(); ++i)
        if (FishkaTypes[i].Name == Name) return int32_t(i);
    return -1;
}

int32_t TDDForm::FindPrevRotation(const std::string& Name) const {
    for (size_t i = 0; i < FishkaTypes.size(); ++i)
        if (FishkaTypes[i].NextName == Name) return int32_t(i);
    return -1;
}

// A next name that names no type ends the walk where it is, and no walk takes more
// steps than there are types, so a chain that never closes cannot hang the game.
int32_t TDDForm::RandomRotation(int32_t T, uint8_t N) {
    const int Steps = Rnd.Random(N + 1) + 1;
    for (int k = 0; k < Steps; ++k) {
        const int32_t Next = FindFishkaType(FishkaTypeOf(T).NextName);
        if (Next < 0) break;
        T = Next;
    }
    return T;
}

bool TDDForm::IsRotationOf(int32_t T, int32_t U) const {
    if (U == T) return true;
    int32_t X = FindFishkaType(FishkaTypeOf(T).NextName);
    for (size_t Steps = 0; X >= 0 && X != T && Steps < FishkaTypes.size(); ++Steps) {
        if (X == U) return true;
        X = FindFishkaType(FishkaTypes[size_t(X)].NextName);
    }
    return false;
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
