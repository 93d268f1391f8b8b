/*
 * Runs the commands that follow a finished level and checks the windows, the game state, the
 * autosave and the high score file they leave. The path is FinishLevel, LevelCompleteWindow_Close
 * and, once all cards are passed, GameCompleteWindow_Close, which leads to the high score table
 * over the start menu. Game.State tells where the player is: 0 in the start menu, 1 on the map, 2
 * in a level, 3 in a window over the level. Run returns false when a command has done its work and
 * true when the click ended without effect. Files are checked by reading them into a second form
 * or by their bytes.
 */
#include <gtest/gtest.h>

#include "commands_fixture.h"

namespace {

// A level of the map being played, its result as given.
void PlayingCard(TCommandForm& t, int Cards, int32_t Current) {
    // The map is added before it is loaded, and the level's numbers are set after loading. They
    // make a result of 300 + 45 = 345 points at rank 2, the figures the tests below look for.
    t.AddMap(Cards);
    t.Form.LoadLevelMap("levels.dat");
    t.Form.Game.CurrentLevel = Current;
    t.Form.Level.FragPoints = 300;
    t.Form.Level.BonusPoints = 45;
    t.Form.Level.Rang = 2;
    t.Open(2, "");
}

// The rank comes before the points here, while a braced THighScore takes the points first.
THighScore Score(const std::string& Name, uint8_t Rang, int32_t Points) {
    THighScore E;
    E.Name = Name;
    E.Rang = Rang;
    E.Score = Points;
    return E;
}

}  // namespace

// The saves folder is made for the autosave when it is missing.
TEST(ResultCommands, FinishLevelShowsTheResultAndAutosaves) {
    TCommandForm t;
    PlayingCard(t, 2, 0);
    // The other card brings 1000 points from earlier, so the total shown is 1000 + 345 = 1345. The
    // "~" ends a line of text.
    t.Form.Game.Cards[1].State = csPassed;
    t.Form.Game.Cards[1].Score = 1000;
    t.Form.Fishkas = {TFishka{10, 20, 0, 1, 0}};
    EXPECT_FALSE(t.Run("FinishLevel"));
    EXPECT_EQ(t.Button("LevelCompleteBonuses").Text, "345~");
    EXPECT_EQ(t.Button("LevelCompleteTotalScore").Text, "1345~");
    EXPECT_EQ(t.Button("LevelCompletePictureRang").Images[2], "CrownBig2");
    // A State of -1 hides the button, so the level cannot be finished a second time.
    EXPECT_EQ(t.Button("FinishLevel").State, -1);
    EXPECT_EQ(t.Form.Game.State, 3);
    // ReturnState remembers the level that lies behind the result window.
    EXPECT_EQ(t.Form.Game.ReturnState, 2);
    EXPECT_EQ(t.Current(), "LevelCompleteWindow");
    EXPECT_EQ(t.Form.CurrentMusic, "finish.it");

    // The second form gets the same cards and one piece type before it reads, and then must hold
    // the piece that was on the board.
    TDDForm Back;
    Back.Game.Cards = t.Form.Game.Cards;
    Back.FishkaTypes.resize(1);
    Back.ReadSavedGame(t.SaveFile("autosave"));
    ASSERT_EQ(Back.Fishkas.size(), 1u);
    EXPECT_EQ(Back.Fishkas[0].X, 10);
}

TEST(ResultCommands, LevelCompleteCloseMarksTheCardAndEndsTheGameWhenAllArePassed) {
    // With two cards one is still to be played and the map comes back; with one card the whole
    // game is complete.
    for (const int Cards : {2, 1}) {
        TCommandForm t;
        PlayingCard(t, Cards, 0);
        t.Form.Settings.PlayerName = "Ann";
        t.Run("FinishLevel");
        EXPECT_FALSE(t.Run("LevelCompleteWindow_Close"));
        const TLevelCard& C = t.Form.Game.Cards[0];
        EXPECT_EQ(C.State, csPassed);
        EXPECT_EQ(C.Mark, 3);
        EXPECT_EQ(C.Rang, 2);
        // The card takes the level's rank and its 300 + 45 points when the window is closed.
        EXPECT_EQ(C.Score, 345);
        EXPECT_EQ(t.Form.Game.State, 1);
        if (Cards == 2) {
            EXPECT_EQ(t.Current(), "LevelMapWindow");
            EXPECT_EQ(t.Form.CurrentMusic, "ritm.it");
        } else {
            EXPECT_EQ(t.Current(), "GameCompleteWindow");
            // The one stacked entry is the window lying under GameCompleteWindow.
            EXPECT_EQ(t.Form.Interface.WindowStack.size(), 1u);
            EXPECT_EQ(t.Button("GameCompleteBonuses").Text, "345~");
            // The name field is filled from the settings, so a returning player need not type it
            // again.
            EXPECT_EQ(t.Button("EditName").Text, "Ann");
            EXPECT_EQ(t.Form.CurrentMusic, "gamedone.it");
        }
    }
}

// A rank-3 result of 600 goes before a rank-3 entry of 500, a rank-2 result of 700 after it.
// A "~" would end the name's line in the table: the name is kept without it.
TEST(ResultCommands, GameCompleteCloseEntersTheScore) {
    // Position is both the expected index in the table and the line to be highlighted. Rank is
    // compared before points, which is why 700 points at rank 2 stay below 500 points at rank 3.
    struct Case {
        uint8_t Rang;
        int32_t Points;
        int32_t Position;
        const char* Typed;
    };
    for (const Case& c : {Case{3, 600, 0, "Ann"}, Case{2, 700, 1, "A~nn~"}}) {
        TCommandForm t;
        t.Form.Game.HighScores = {Score("Old", 3, 500)};
        t.Form.Game.AverageRank = c.Rang;
        t.Form.Game.TotalScore = c.Points;
        t.Open(1, "LevelMapWindow");
        t.Form.ShowInterfaceWindow("GameCompleteWindow", 1);
        t.Button("EditName").Text = c.Typed;
        EXPECT_FALSE(t.Run("GameCompleteWindow_Close"));
        ASSERT_EQ(t.Form.Game.HighScores.size(), 2u);
        EXPECT_EQ(t.Form.Game.HighScores[size_t(c.Position)].Name, "Ann");
        EXPECT_EQ(t.Form.Game.HighScoreMark, c.Position);
        EXPECT_EQ(t.Button("HighScoreName").HighlightLine, c.Position);
        EXPECT_EQ(t.Button("HighScoreName").Text, c.Position == 0 ? "Ann~Old~" : "Old~Ann~");
        // The cleaned name is also kept in the settings, so "A~nn~" is remembered as "Ann".
        EXPECT_EQ(t.Form.Settings.PlayerName, "Ann");
        EXPECT_EQ(t.Form.Game.State, 0);
        EXPECT_EQ(t.Current(), "HighScoresWindow");
        // The start menu must lie under the table, as closing the table leads back to it.
        EXPECT_EQ(t.Form.Interface.WindowStack,
                  (TIntegers{t.Form.Interface.IndexOfWindow("StartMenuWindow")}));
        // Reading the file into a fresh form shows that the new entry was written to disk and not
        // just shown.
        TDDForm Back;
        Back.LoadHighScores(t.Folder.File("HighScores.dat"));
        ASSERT_EQ(Back.Game.HighScores.size(), 2u);
        EXPECT_EQ(Back.Game.HighScores[size_t(c.Position)].Name, "Ann");
    }
}

TEST(ResultCommands, GameCompleteCloseWaitsForAName) {
    // Every one of these is blank once the "~" is taken out: " ~ " leaves two spaces. The test for
    // an empty name therefore has to come after the cleaning.
    for (const char* Typed : {"", "~~", "   ", " ~ "}) {
        TCommandForm t;
        t.Open(1, "LevelMapWindow");
        t.Form.ShowInterfaceWindow("GameCompleteWindow", 1);
        t.Button("EditName").Text = Typed;
        EXPECT_TRUE(t.Run("GameCompleteWindow_Close")) << Typed;
        EXPECT_EQ(t.Current(), "GameCompleteWindow") << Typed;
        EXPECT_TRUE(t.Form.Game.HighScores.empty()) << Typed;
        // Nothing may be written before a name is accepted.
        EXPECT_FALSE(std::filesystem::exists(t.Folder.File("HighScores.dat"))) << Typed;
    }
}

// The autosave of the last finish held that level still unfinished; once the game is
// complete it holds the completed map, which loads as the map and enters no second score.
TEST(ResultCommands, ACompletedGameIsAutosavedAsTheCompletedMap) {
    TCommandForm t;
    PlayingCard(t, 1, 0);
    // Loading the save at the end reads the level's member too, so the archive must hold one.
    AddMember(t.Form, "l0.lev", "[frags]\n");
    t.Form.FishkaTypes.resize(1);
    t.Form.Fishkas = {TFishka{10, 20, 0, -1, 0}};
    t.Run("FinishLevel");
    t.Run("LevelCompleteWindow_Close");
    ASSERT_EQ(t.Current(), "GameCompleteWindow");
    t.Button("EditName").Text = "Ann";
    t.Run("GameCompleteWindow_Close");
    ASSERT_EQ(t.Form.Game.HighScores.size(), 1u);

    // Goes the way a player would, from the table to the start menu and on to the load window.
    t.Run("WindowHSClose");
    t.Run("SMLoadGame");
    t.Button("EditLoadName").Text = "autosave";
    EXPECT_FALSE(t.Run("WLGLoad"));
    EXPECT_EQ(t.Form.Game.State, 1);
    EXPECT_EQ(t.Current(), "LevelMapWindow");
    // The autosave made by FinishLevel held one piece, so an empty board shows that the later one
    // was loaded.
    EXPECT_TRUE(t.Form.Fishkas.empty());
    EXPECT_EQ(t.Form.Game.Cards[0].State, csPassed);
    EXPECT_EQ(t.Form.Game.HighScores.size(), 1u);
}

// The table moves down only while an entry lies below the last line shown.
TEST(ResultCommands, HighScoresScrollWithinTheTable) {
    struct Case {
        // Ten lines are shown and HighScoreTop counts from 1. With 11 entries the top may go from
        // 1 to 2, showing 2 to 11, and no further; with 10 it stays at 1.
        size_t Entries;
        const char* Click;
        int32_t TopBefore, TopAfter;
    };
    for (const Case& c : {Case{10, "HighScoresDown", 1, 1}, Case{11, "HighScoresDown", 1, 2},
                          Case{11, "HighScoresDown", 2, 2}, Case{11, "HighScoresUp", 2, 1},
                          Case{11, "HighScoresUp", 1, 1}}) {
        TCommandForm t;
        t.Form.Game.HighScores.assign(c.Entries, Score("A", 1, 1));
        t.Open(0, "StartMenuWindow");
        t.Run("HighScores");
        // Set after the window is open, so that opening it cannot change the case's starting line.
        t.Form.Game.HighScoreTop = c.TopBefore;
        t.Run(c.Click);
        EXPECT_EQ(t.Form.Game.HighScoreTop, c.TopAfter) << c.Entries << c.Click << c.TopBefore;
        // The "~" is part of the comparison, so that a first line of 10 would not pass for 1.
        EXPECT_EQ(t.Button("HighScoreNum").Text.substr(0, 2), std::to_string(c.TopAfter) + "~");
        // The arrow is hidden when the whole table fits.
        EXPECT_EQ(t.Button("HighScoresUp").State, c.Entries > 10 ? 1 : -1);
    }
}

TEST(ResultCommands, ClearAndPostHighScores) {
    TCommandForm t;
    t.Form.Game.HighScores = {Score("Old", 3, 500)};
    t.Form.SaveHighScores(t.Folder.File("HighScores.dat"));
    t.Open(0, "StartMenuWindow");
    t.Run("HighScores");
    // The bytes are kept to show that neither transfer rewrites the file.
    const std::string Saved = ReadFile(t.Folder.File("HighScores.dat"));
    // Nothing is sent or fetched: the table stays as it is and the window says so.
    for (const char* Transfer : {"PostHighScores", "DownloadHighScores"}) {
        t.Run(Transfer);
        ASSERT_EQ(t.Form.Game.HighScores.size(), 1u) << Transfer;
        EXPECT_EQ(t.Button("HighScoreName").Text, "Old~") << Transfer;
        EXPECT_EQ(t.Current(), "ConnectErrorWindow") << Transfer;
        t.Run("ConnectError_Ok");
        EXPECT_EQ(t.Current(), "HighScoresWindow") << Transfer;
    }
    EXPECT_EQ(ReadFile(t.Folder.File("HighScores.dat")), Saved);
    t.Run("ClearHighScores");
    EXPECT_EQ(t.Current(), "ClearHighScoreSureDialog");
    // The table is emptied after the player confirms, and the file is removed, not written anew
    // without entries.
    t.Run("ClearHighScoreSureDialog_Ok");
    EXPECT_EQ(t.Current(), "HighScoresWindow");
    EXPECT_TRUE(t.Form.Game.HighScores.empty());
    EXPECT_EQ(t.Button("HighScoreNum").Text, "");
    EXPECT_FALSE(std::filesystem::exists(t.Folder.File("HighScores.dat")));
}
