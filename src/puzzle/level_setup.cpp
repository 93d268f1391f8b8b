// Starting a level: read it, solve it, measure the ranks on the solution, then scatter.
#include <algorithm>

#include "archive/errors.h"
#include "shell/dd_form.h"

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
