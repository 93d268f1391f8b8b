// Starting a level: read it, solve it, measure the ranks on the solution, then scatter.
#include <algorithm>
#include <limits>

#include "archive/errors.h"
#include "shell/dd_form.h"

namespace {

// Random places tried before the search sweeps the area for the nearest free place.
constexpr int RandomPlaceTries = 2000;
// Pitch of that sweep, in pixels.
constexpr int SweepStep = 4;

}  // namespace

void TDDForm::StartLevel() {
    if (Game.CurrentLevel < 0 || size_t(Game.CurrentLevel) >= Game.Cards.size())
        throw Exception("No level card " + std::to_string(Game.CurrentLevel));
    SurfEngine.InitProgress(100);
    LoadLevelFile(Game.Cards[size_t(Game.CurrentLevel)].FileName);
    Fishkas.clear();
    LoadBoardPictures();
    // The bar shows the covered share of the board while the solution grows.
    const TProgressOn Progress(Display.LoadingProgressOn);
    SurfEngine.InitProgress(100);
    SurfEngine.DrawProgress();
    GenerateSolution();
    MeasureRankThresholds();
    SurfEngine.Effects.clear();
    Level.Rang = 1;
    Level.FragPoints = 0;
    Level.BonusPoints = 0;
    ScatterFishkas();
    for (TBonusRule& R : Level.Rules) R.Count = 0;
    RuleLit.assign(Level.Rules.size(), 0);
    MoveHistory.clear();
    MoveCursor = -1;
    HideFinishLevelButton();
}

// Four rising thresholds measured on the solution: the full board (F), the full board
// with the bonuses the solution earns (S), and that with one more bonus for every rule
// whose pair does not touch in the solution and is not earned there (M). Rank 4 needs
// M, or less when one bonus of each rule from its own pair (E) is less, so that every
// full board that earns every rule reaches it. Where two thresholds coincide the lower
// ones move down into the filling of the board: 0, F/2, F, top; with no bonus at all,
// 0, top/3, 2 top/3, top.
void TDDForm::MeasureRankThresholds() {
    auto Points = [&] {
        CountScores();
        return Level.FragPoints + Level.BonusPoints;
    };
    Level.Bonuses.clear();
    Level.Rangs = {0, 0, 0, 0};
    const int32_t Full = Points();
    CheckBonusRules();
    const int32_t Solved = Level.FragPoints + Level.BonusPoints;
    for (size_t r = Level.AdjacentRuleCount; r < Level.Rules.size() && r < RulePairs.size(); ++r)
        if (Level.Rules[r].Count == 0)  // not already earned by other pieces that touch
            Level.Bonuses.push_back({int32_t(r), RulePairs[r][0], RulePairs[r][1], 0, 0});
    const int32_t All = Points();
    Level.Bonuses.clear();
    for (size_t r = 0; r < Level.Rules.size() && r < RulePairs.size(); ++r)
        Level.Bonuses.push_back({int32_t(r), RulePairs[r][0], RulePairs[r][1], 0, 0});
    const int32_t EachOnce = Points();
    Level.Bonuses.clear();

    const int32_t Top = std::min(All, EachOnce);
    const int32_t Second = Solved < Top ? Solved : (Full < Top ? Full : Top * 2 / 3);
    const int32_t First = Full < Second ? Full : Second / 2;
    Level.Rangs = {0, First, Second, Top};
}

void TDDForm::PlaceAtRandomFreeSpot(int32_t Fishka, const TRect& Area, TPoint Wanted) {
    TFishka& F = Fishkas.at(size_t(Fishka));
    int32_t W = 0, H = 0;
    PieceImageSize(F.Type, W, H);
    const int32_t SpanX = Area.Right - Area.Left - W;
    const int32_t SpanY = Area.Bottom - Area.Top - H;
    for (int Try = 0; Try < RandomPlaceTries; ++Try) {
        Fishkas[size_t(Fishka)].X = Rnd.Random(SpanX > 0 ? SpanX : 1) + Area.Left;
        Fishkas[size_t(Fishka)].Y = Rnd.Random(SpanY > 0 ? SpanY : 1) + Area.Top;
        if (LooseFishkaFits(Fishka)) return;
    }
    // The area is crowded: take the free place nearest to the one wanted, in the area
    // or else anywhere on the screen; with none at all the piece stays at the wanted
    // place, so that play goes on.
    if (!NearestFreeSpot(Fishka, Area, W, H, Wanted) &&
        !NearestFreeSpot(Fishka, TRect{0, 0, 800, 600}, W, H, Wanted)) {
        Fishkas[size_t(Fishka)].X = Wanted.X;
        Fishkas[size_t(Fishka)].Y = Wanted.Y;
    }
}

bool TDDForm::NearestFreeSpot(int32_t Fishka, const TRect& Area, int32_t W, int32_t H,
                              TPoint Wanted) {
    const int32_t SpanX = Area.Right - Area.Left - W;
    const int32_t SpanY = Area.Bottom - Area.Top - H;
    int64_t Best = std::numeric_limits<int64_t>::max();
    TPoint BestPlace = Wanted;
    for (int32_t Y = Area.Top; Y < Area.Top + (SpanY > 0 ? SpanY : 1); Y += SweepStep)
        for (int32_t X = Area.Left; X < Area.Left + (SpanX > 0 ? SpanX : 1); X += SweepStep) {
            Fishkas[size_t(Fishka)].X = X;
            Fishkas[size_t(Fishka)].Y = Y;
            const int64_t DX = X - Wanted.X, DY = Y - Wanted.Y;
            if (DX * DX + DY * DY < Best && LooseFishkaFits(Fishka)) {
                Best = DX * DX + DY * DY;
                BestPlace = {X, Y};
            }
        }
    Fishkas[size_t(Fishka)].X = BestPlace.X;
    Fishkas[size_t(Fishka)].Y = BestPlace.Y;
    return Best != std::numeric_limits<int64_t>::max();
}

void TDDForm::ScatterFishkas() {
    for (size_t f = 0; f < Fishkas.size(); ++f) {
        const int32_t Fishka = int32_t(f);
        LiftFishka(Fishka);
        Fishkas[f].State = -1;
        const uint8_t Turns = uint8_t(Rnd.Random(5));
        Fishkas[f].Type = RandomRotation(Fishkas[f].Type, Turns);
        // Nothing in particular is wanted: a crowded field takes the place nearest
        // the middle of the area.
        PlaceAtRandomFreeSpot(Fishka, ScatterRect,
                              {(ScatterRect.Left + ScatterRect.Right) / 2,
                               (ScatterRect.Top + ScatterRect.Bottom) / 2});
    }
}
