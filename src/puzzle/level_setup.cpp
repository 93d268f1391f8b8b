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
// Placements the search for the best board may try: a few milliseconds on the largest board.
constexpr int64_t RankSearchBudget = 20000;

}  // namespace

void TDDForm::StartLevel() {
    if (Game.CurrentLevel < 0 || size_t(Game.CurrentLevel) >= Game.Cards.size())
        throw Exception("No level card " + std::to_string(Game.CurrentLevel));
    LoadLevelFile(Game.Cards[size_t(Game.CurrentLevel)].FileName);
    Fishkas.clear();
    LoadBoardPictures();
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
// with the bonuses the solution earns (S), and the best board (B) that a bounded search
// over coverings with the same pieces finds, starting from the solution. B is a board the
// player can lay, so rank 4 is always within reach, and a rule no covering can meet
// (two pieces that can never touch) counts for nothing. Where two thresholds coincide
// the lower ones move down into the filling of the board: 0, F/2, F, top; with no bonus
// at all, 0, top/3, 2 top/3, top.
void TDDForm::MeasureRankThresholds() {
    Level.Bonuses.clear();
    Level.Rangs = {0, 0, 0, 0};
    CountScores();
    const int32_t Full = Level.FragPoints + Level.BonusPoints;
    CheckBonusRules();
    const int32_t Solved = Level.FragPoints + Level.BonusPoints;
    Level.Bonuses.clear();
    const int32_t Top = std::max(Solved, SearchBestCovering(RankSearchBudget).Points);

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
