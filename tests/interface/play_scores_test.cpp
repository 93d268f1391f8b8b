#include <gtest/gtest.h>

#include "commands_fixture.h"
#include "puzzle/fixture.h"
#include "puzzle/play_fixture.h"

namespace {

// A one-card map whose level is being played on a row of three squares, with the fill-up
// button placed beside the finish button.
struct TPlayedCard : TCommandForm {
    TTestTiling T{Form};
    TMouse Mouse{Form};
    static constexpr TPoint FillUpAt{620, 450}, FinishAt{620, 510};

    TPlayedCard() {
        AddMap(1);
        Form.LoadLevelMap("levels.dat");
        Form.Game.CurrentLevel = 0;
        T.AddBlock(3, 1);
        T.AddStandardTypes();
        TGButton FillUp;
        FillUp.Name = "FillUpButton";
        FillUp.Rect = {600, 440, 640, 460};
        FillUp.State = -1;
        Form.Interface.Buttons.push_back(FillUp);
        Form.HideFinishLevelButton();
        Open(2, "");
    }

    void PutAt(int32_t P, int C, int R) {
        Mouse.Take(P);
        Mouse.HoldAt(GridX(C), GridY(R));
        Mouse.Down(mbLeft);
        ASSERT_EQ(Form.Fishkas[size_t(P)].State, 1);
    }
};

}  // namespace

// The square laid by the fill touches the domino: the level is finished with that bonus.
TEST(PlayScores, FillUpThenFinishScoresTheBonusesTheFillEarned) {
    TPlayedCard t;
    const int32_t Domino = t.T.AddPiece(1, 6, 4, false);
    t.T.AddPiece(0, 6, 8, false);
    t.Form.Level.Rules = {{1, 0, RulePoints, 1, "", 0}};
    t.PutAt(Domino, 0, 0);
    ASSERT_EQ(t.Button("FillUpButton").State, 1);

    t.Mouse.Click(t.FillUpAt.X, t.FillUpAt.Y);
    ASSERT_TRUE(t.Form.IsLevelFilled());
    EXPECT_EQ(t.Form.Level.Bonuses.size(), 1u);
    EXPECT_EQ(t.Form.Level.BonusPoints, RulePoints);
    ASSERT_EQ(t.Button("FinishLevel").State, 1);

    t.Mouse.Click(t.FinishAt.X, t.FinishAt.Y);
    EXPECT_EQ(t.Current(), "LevelCompleteWindow");
    EXPECT_EQ(t.Button("LevelCompleteBonuses").Text, "115~");
}

// The side panel's total is that of the loaded map, wherever the game was saved.
TEST(PlayScores, LoadingAGameRecomputesThePanelTotal) {
    for (const uint8_t SavedIn : {uint8_t(1), uint8_t(2)}) {
        TCommandForm t;
        TTestTiling T(t.Form);
        T.AddBlock(1, 1);
        T.AddStandardTypes();
        t.MakeSaves();
        t.AddMap(3);
        t.Form.LoadLevelMap("levels.dat");
        for (const char* Level : {"l0.lev", "l1.lev", "l2.lev"})
            AddMember(t.Form, Level, "[frags] 0\n[zones] 1\n");
        t.Form.Game.Cards[1].State = t.Form.Game.Cards[2].State = csPassed;
        t.Form.Game.Cards[1].Score = 300;
        t.Form.Game.Cards[2].Score = 45;
        t.Form.Game.CurrentLevel = 0;
        t.Form.Game.State = SavedIn;
        t.Form.Fishkas = {TFishka{OriginX, OriginY, 0, 1, 0}};
        t.Form.WriteSavedGame(t.SaveFile("game"));

        // A fresh start of the program, then the load from the start menu.
        t.Form.LoadLevelMap("levels.dat");
        t.Form.Game.TotalScore = 0;
        t.Open(0, "StartMenuWindow");
        t.Run("SMLoadGame");
        t.Button("EditLoadName").Text = "game";
        EXPECT_FALSE(t.Run("WLGLoad"));
        EXPECT_EQ(t.Form.Game.State, SavedIn);
        EXPECT_EQ(t.Form.Game.TotalScore, 345) << "saved in state " << int(SavedIn);
    }
}
