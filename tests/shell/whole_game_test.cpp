#include <gtest/gtest.h>

#include "shipped_game.h"

namespace {

// A new game played through the whole map, each card on the best board the game's own
// search finds for its pieces.
class WholeGame : public ShippedGame {
public:
    // The first card the player may open and has not passed; -1 when there is none.
    int32_t NextCard() const {
        for (const int32_t Card : Form.Game.Accessible)
            if (Form.Game.Cards[size_t(Card)].State != csPassed) return Card;
        return -1;
    }

    void PlayCard(int32_t Card) {
        PickCard(Card);
        if (Window() == "HelpWindow") Click("WindowHelpClose");
        ASSERT_EQ(Form.Game.State, 2) << "card " << Card;
        ASSERT_NO_FATAL_FAILURE(LayBestCovering());
        ASSERT_NO_FATAL_FAILURE(Click("FinishLevel"));
        ASSERT_EQ(Window(), "LevelCompleteWindow");
        ASSERT_NO_FATAL_FAILURE(Click("LevelCompleteWindow_Close"));
    }

    // The points of every passed card but one.
    int64_t PointsBut(int32_t Card) const {
        int64_t Sum = 0;
        for (size_t i = 0; i < Form.Game.Cards.size(); ++i)
            if (int32_t(i) != Card && Form.Game.Cards[i].State == csPassed)
                Sum += Form.Game.Cards[i].Score;
        return Sum;
    }
};

}  // namespace

// The game is complete when its last card is passed: a card of the completed map played
// again, after the map was loaded from the autosave, is a level like any other and enters
// no second row.
TEST_F(WholeGame, OneGameEntersTheTableOnce) {
    Click("StartGame");
    for (int32_t Card = NextCard(); Card >= 0 && Window() != "GameCompleteWindow";
         Card = NextCard()) {
        ASSERT_NO_FATAL_FAILURE(PlayCard(Card));
    }
    ASSERT_EQ(Window(), "GameCompleteWindow");
    // A name of blanks is no name; the blanks around one are no part of it.
    TypeInto("EditName", "  ");
    Click("GameCompleteWindow_Close");
    ASSERT_EQ(Window(), "GameCompleteWindow");
    TypeInto("EditName", " Ann ");
    Click("GameCompleteWindow_Close");
    ASSERT_EQ(Window(), "HighScoresWindow");
    ASSERT_EQ(Form.Game.HighScores.size(), 1u);
    EXPECT_EQ(Form.Game.HighScores[0].Name, "Ann");

    Click("WindowHSClose");
    Click("SMLoadGame");
    ASSERT_EQ(Button("EditLoadName").Text, "autosave");
    Click("WLGLoad");
    ASSERT_EQ(Window(), "LevelMapWindow");
    ASSERT_EQ(NextCard(), -1) << "the autosave holds the completed map";

    const int32_t Replayed = Form.Game.Accessible.front();
    PickCard(Replayed);
    ASSERT_EQ(Form.Game.State, 2);
    ASSERT_NO_FATAL_FAILURE(LayBestCovering());
    Click("FinishLevel");
    const int64_t LevelPoints = int64_t(Form.Level.FragPoints) + Form.Level.BonusPoints;
    EXPECT_EQ(Button("LevelCompleteTotalScore").Text,
              std::to_string(PointsBut(Replayed) + LevelPoints) + "~")
        << "the card's old points are replaced, not added";
    Click("LevelCompleteWindow_Close");
    EXPECT_EQ(Window(), "LevelMapWindow");
    if (Window() == "GameCompleteWindow") Click("GameCompleteWindow_Close");
    EXPECT_EQ(Form.Game.HighScores.size(), 1u);

    TDDForm Restarted;
    Restarted.LoadHighScores(Temp.File("HighScores.dat"));
    EXPECT_EQ(Restarted.Game.HighScores.size(), 1u);
}
