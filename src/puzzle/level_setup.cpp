// Starting a level: read it, solve it, measure the ranks on the solution, then scatter.
#include <algorithm>

#include "platform/vcl/errors.h"
#include "shell/dd_form.h"

namespace {

// Placements the search for the best board may try: a few milliseconds on the largest board.
constexpr int64_t RankSearchBudget = 50000;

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
