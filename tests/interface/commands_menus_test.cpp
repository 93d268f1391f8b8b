/*
 * Clicks through the menu commands by name and checks the three things that place the player: the
 * game state, the current window and the stack of windows beneath it. The moves between screens
 * are rows of one table, each run on a form of its own. The other tests look at what a move does
 * besides: back counts, the help page, the dropped level, the fresh map, the music and the written
 * options.
 */
#include <gtest/gtest.h>

#include "commands_fixture.h"

namespace {

struct TScreenCase {
    // As the rows show, 0 is the start menu, 1 the level map, 2 a level in play and 3 a window
    // over that level.
    uint8_t State;
    std::string Window;
    std::vector<std::string> Clicks;
    uint8_t StateAfter;
    std::string WindowAfter;
    // Windows left on the stack under the current one; a level in play is not a window and adds
    // nothing.
    size_t StackAfter;
};

}  // namespace

// Windows over windows come back in order; over a level, closing the last window returns
// to play whatever was clicked before.
TEST(MenuCommands, MoveBetweenScreensAndWindows) {
    const TScreenCase Cases[] = {
        {2, "", {"GameMenu"}, 3, "GameMenuWindow", 0},
        {2, "", {"GameMenu", "BackToGame"}, 2, "", 0},
        {2, "", {"GameMenu", "GMOptions", "WindowGOCancel"}, 3, "GameMenuWindow", 0},
        {2, "", {"GameMenu", "GMHelp", "WindowHelpClose"}, 3, "GameMenuWindow", 0},
        {2, "", {"GameMenu", "GMLoadGame", "WindowLGClose"}, 3, "GameMenuWindow", 0},
        {2, "", {"GameMenu", "GMMainMenu"}, 3, "ExitToMainMenuSureDialog", 1},
        {2, "", {"GameMenu", "GMMainMenu", "ExitToMainMenuSureDialog_Ok"}, 0, "StartMenuWindow", 0},
        {2, "", {"ExitToLevelMap"}, 3, "ExitLevelSureDialog", 0},
        {2, "", {"ExitToLevelMap", "ExitLevelSureDialog_Cancel"}, 2, "", 0},
        {2,
         "",
         {"GameMenu", "BackToGame", "ExitToLevelMap", "ExitLevelSureDialog_Cancel"},
         2,
         "",
         0},
        {2, "", {"GameMenu", "GMHelp", "WindowHelpClose", "BackToGame"}, 2, "", 0},
        {2,
         "",
         {"GameMenu", "GMMainMenu", "ExitToMainMenuSureDialog_Cancel"},
         3,
         "GameMenuWindow",
         0},
        {2, "", {"ExitToLevelMap", "ExitLevelSureDialog_Ok"}, 1, "LevelMapWindow", 0},
        {1, "LevelMapWindow", {"LevelMapMenu"}, 1, "LevelMapMenuWindow", 1},
        {1, "LevelMapWindow", {"LevelMapMenu", "BackToLevelMap"}, 1, "LevelMapWindow", 0},
        {1,
         "LevelMapWindow",
         {"LMMainMenu", "ExitToMainMenuSureDialog_Cancel"},
         1,
         "LevelMapWindow",
         0},
        {1, "LevelMapWindow", {"LMHelp", "WindowHelpClose"}, 1, "LevelMapWindow", 0},
        {0,
         "StartMenuWindow",
         {"SMOptions", "WindowGOSelectLanguage", "SelectLanguage_Ok"},
         0,
         "GameOptions",
         1},
    };
    for (const TScreenCase& c : Cases) {
        TCommandForm t;
        t.Open(c.State, c.Window);
        std::string Trace;
        for (const std::string& Click : c.Clicks) {
            Trace += Click + " ";
            // A false result means the command did not end the click; every command in the table
            // gives it, including those that open or close windows.
            EXPECT_FALSE(t.Run(Click)) << Trace;
        }
        EXPECT_EQ(t.Form.Game.State, c.StateAfter) << Trace;
        EXPECT_EQ(t.Current(), c.WindowAfter) << Trace;
        EXPECT_EQ(t.Form.Interface.WindowStack.size(), c.StackAfter) << Trace;
    }
}

TEST(MenuCommands, WindowsTakeTheirBackCounts) {
    TCommandForm t;
    t.Open(0, "StartMenuWindow");
    t.Run("SMHelp");
    t.Run("WindowHelpClose");
    t.Run("SMOptions");
    t.Run("WindowGOSelectLanguage");
    const auto Back = [&](const std::string& W) {
        // The count is read from the window's own entry, not the stack, so HelpWindow can be
        // checked after it was closed. The name must be in CommandInterface, since its index goes
        // straight into the array.
        return t.Form.Interface.Windows[size_t(t.Form.Interface.IndexOfWindow(W))].BackWindows;
    };
    EXPECT_EQ(Back("HelpWindow"), 2);
    EXPECT_EQ(Back("GameOptions"), 1);
    EXPECT_EQ(Back("SelectLanguageWindow"), 3);
}

TEST(MenuCommands, HelpOpensOnItsFirstPageAfterClosing) {
    TCommandForm t;
    t.Open(1, "LevelMapWindow");
    t.Form.SelectTab("HelpWindow", "TabHowToPlay");
    t.Run("LMHelp");
    // Opening keeps the tab chosen before, so the return to page 0 below comes from the closing.
    EXPECT_EQ(t.Form.Interface.CurrentTab, 1);
    t.Run("WindowHelpClose");
    t.Run("LMHelp");
    EXPECT_EQ(t.Form.Interface.CurrentTab, 0);
}

// The level is dropped: its card keeps its state and no save is written.
TEST(MenuCommands, LeavingALevelDropsItForTheMap) {
    TCommandForm t;
    t.AddMap(2);
    t.Form.LoadLevelMap("levels.dat");
    // The folder has to exist, as is_empty below throws on an absent one.
    t.MakeSaves();
    t.Open(2, "");
    t.Form.Game.CurrentLevel = 1;
    t.Form.CurrentMusic = "level.it";
    t.Run("ExitToLevelMap");
    t.Run("ExitLevelSureDialog_Ok");
    EXPECT_EQ(t.Form.Game.CurrentLevel, -1);
    EXPECT_EQ(t.Form.Game.ReturnState, 1);
    EXPECT_EQ(t.Form.Game.Cards[1].State, csAccessible);
    EXPECT_EQ(t.Form.CurrentMusic, "ritm.it");
    EXPECT_TRUE(std::filesystem::is_empty(t.Saves()));
}

TEST(MenuCommands, StartGameReadsTheMapAfresh) {
    TCommandForm t;
    t.AddMap(2);
    t.Form.LoadLevelMap("levels.dat");
    // Passed cards and a window over the start menu are leftovers that the command must clear: the
    // map is read again and the stack emptied.
    for (TLevelCard& C : t.Form.Game.Cards) C.State = csPassed;
    t.Open(0, "StartMenuWindow");
    t.Form.ShowInterfaceWindow("HighScoresWindow", -1);
    t.Form.CurrentMusic = "gamedone.it";
    EXPECT_FALSE(t.Run("StartGame"));
    EXPECT_EQ(t.Form.Game.State, 1);
    EXPECT_EQ(t.Form.Game.ReturnState, 1);
    EXPECT_EQ(t.Current(), "LevelMapWindow");
    EXPECT_TRUE(t.Form.Interface.WindowStack.empty());
    ASSERT_EQ(t.Form.Game.Cards.size(), 2u);
    EXPECT_EQ(t.Form.Game.Cards[0].State, csAccessible);
    EXPECT_EQ(t.Form.Game.Accessible, (TIntegers{0}));
    // Starting a game does not switch the music, unlike leaving a level, which goes to ritm.it.
    EXPECT_EQ(t.Form.CurrentMusic, "gamedone.it");
}

TEST(MenuCommands, ExitGameWritesTheOptions) {
    TCommandForm t;
    t.Form.Settings.MusicVolumeIdx = 4;
    t.Run("ExitGame");
    // A second settings object reads the file, so the value is known to have reached the disk.
    TSettings Read;
    Read.LoadOptions(t.Form.ProgramFolder);
    EXPECT_EQ(Read.MusicVolumeIdx, 4);
}
