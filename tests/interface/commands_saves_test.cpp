/*
 * Drives the save and load windows by their commands, and checks the files in the saves folder and
 * the game a load brings back. MakeSaves provides the folder, and WriteSave puts a file there
 * without changing the form. Most tests then open a window, set the name field and run its button,
 * where Run returns false for work done and true for a click that ends without effect. Game.State
 * is 1 on the map and 2 in a level, and it is 3 while a window covers the level.
 */
#include <gtest/gtest.h>

#include <functional>

#include "commands_fixture.h"
#include "platform/vcl/errors.h"
#include "puzzle/fixture.h"

namespace {

// Saves written by a form in the given state with the fixture's map.
void WriteSave(TCommandForm& t, const std::string& Name, uint8_t State, TFishkaArray Pieces = {}) {
    // The state and the pieces are lent to the form for the write and taken back afterwards.
    // Everything else, such as the cards and the current level, is saved as the form has it, so a
    // test sets those before calling. Without a Pieces argument the save holds no pieces.
    const uint8_t Old = t.Form.Game.State;
    t.Form.Game.State = State;
    std::swap(t.Form.Fishkas, Pieces);
    t.Form.WriteSavedGame(t.SaveFile(Name));
    std::swap(t.Form.Fishkas, Pieces);
    t.Form.Game.State = Old;
}

}  // namespace

// The name is cleaned for the file but quoted as typed; both dialog buttons put "%name" back.
TEST(SaveCommands, SaveReplaceAndDelete) {
    TCommandForm t;
    t.MakeSaves();
    t.Open(2, "");
    // Both texts are read before any click, while they still contain "%name". If a dialog left a
    // real name in its text, the next one would quote that old name.
    const std::string Replace = t.Button("BlockTextReplaceGame").Text;
    const std::string Delete = t.Button("BlockTextDeleteSavedGame").Text;

    t.Run("SaveGame");
    EXPECT_EQ(t.Current(), "SaveGameWindow");
    t.Button("EditSaveName").Text = "my/game?";
    EXPECT_FALSE(t.Run("WSGSave"));
    // The characters "/" and "?" are dropped, so "my/game?" becomes "mygame". No such file exists
    // yet, so the game is saved without a question.
    EXPECT_TRUE(std::filesystem::exists(t.SaveFile("mygame")));
    EXPECT_EQ(t.Current(), "");
    EXPECT_EQ(t.Form.Game.State, 2);

    t.Run("SaveGame");
    EXPECT_EQ(t.List("SaveFileList").Items, (std::vector<std::string>{"mygame"}));
    EXPECT_EQ(t.Button("EditSaveName").Text, "mygame");
    // A different spelling that cleans to the same file name must still bring up the replace
    // dialog.
    t.Button("EditSaveName").Text = "my/game?";
    EXPECT_FALSE(t.Run("WSGSave"));
    EXPECT_EQ(t.Current(), "ReplaceSavedGameSureDialog");
    EXPECT_NE(t.Button("BlockTextReplaceGame").Text.find("\"my/game?\""), std::string::npos);
    EXPECT_FALSE(t.Run("ReplaceSavedGameSureDialog_Ok"));
    EXPECT_EQ(t.Button("BlockTextReplaceGame").Text, Replace);
    EXPECT_EQ(t.Current(), "");
    EXPECT_EQ(t.Form.Game.State, 2);

    t.Run("SaveGame");
    // No name is typed here: opening the window has already put "mygame" in the field.
    t.Run("DeleteSavedGame");
    EXPECT_NE(t.Button("BlockTextDeleteSavedGame").Text.find("\"mygame\""), std::string::npos);
    t.Run("DeleteSavedGameSureDialog_Cancel");
    // Cancelling restores the text as well, and the file stays.
    EXPECT_EQ(t.Button("BlockTextDeleteSavedGame").Text, Delete);
    EXPECT_TRUE(std::filesystem::exists(t.SaveFile("mygame")));
    t.Run("DeleteSavedGame");
    EXPECT_FALSE(t.Run("DeleteSavedGameSureDialog_Ok"));
    EXPECT_FALSE(std::filesystem::exists(t.SaveFile("mygame")));
    // The list and the field are refreshed after the deletion, so the removed name cannot be used
    // again from there.
    EXPECT_TRUE(t.List("SaveFileList").Items.empty());
    EXPECT_EQ(t.Button("EditSaveName").Text, "");
    EXPECT_EQ(t.Button("BlockTextDeleteSavedGame").Text, Delete);
    EXPECT_EQ(t.Current(), "SaveGameWindow");
}

// Each of these ends the click and leaves the windows and files as they were.
TEST(SaveCommands, ClicksThatEndWithNothingDone) {
    // Setup runs when the window is already open, so the text it puts in the field is what the
    // command finds.
    struct Case {
        const char* What;
        std::function<void(TCommandForm&)> Setup;
        const char* Command;
    };
    const Case Cases[] = {
        {"no saves folder", [](TCommandForm& t) { t.Button("EditSaveName").Text = "a"; },
         "WSGSave"},
        {"empty name", [](TCommandForm& t) { t.MakeSaves(); }, "WSGSave"},
        {"name of nothing a file name may hold",
         [](TCommandForm& t) {
             t.MakeSaves();
             // None of these characters may stay in a file name, so the cleaned name is empty and
             // is treated like an empty field.
             t.Button("EditSaveName").Text = "..?";
         },
         "WSGSave"},
        {"empty list", [](TCommandForm& t) { t.MakeSaves(); }, "DeleteSavedGame"},
        {"save removed after listing",
         [](TCommandForm& t) {
             t.MakeSaves();
             t.Button("EditLoadName").Text = "gone";
         },
         "WLGLoad"},
        {"name leading out of the folder",
         [](TCommandForm& t) {
             t.MakeSaves();
             // The file really exists beside the saves folder, so the refusal comes from the name
             // and not from a missing file.
             WriteSave(t, "../outside", 1);
             t.Button("EditLoadName").Text = "../outside";
         },
         "WLGLoad"},
    };
    for (const Case& c : Cases) {
        TCommandForm t;
        t.AddMap(1);
        t.Open(1, "LevelMapWindow");
        t.Form.ShowInterfaceWindow("SaveGameWindow", -1);
        c.Setup(t);
        EXPECT_TRUE(t.Run(c.Command)) << c.What;
        EXPECT_EQ(t.Current(), "SaveGameWindow") << c.What;
        EXPECT_EQ(t.Form.Game.State, 1) << c.What;
        EXPECT_FALSE(std::filesystem::exists(t.SaveFile("a"))) << c.What;
        // An empty name must not end up as a file consisting of the ending alone.
        EXPECT_FALSE(std::filesystem::exists(t.SaveFile(""))) << c.What;
    }
}

// A dialog over the save window goes back to the save window in the state it has: the
// level stays behind it, the map stays the map.
TEST(SaveCommands, DialogsOverTheSaveWindowReturnToIt) {
    struct Case {
        // State is the one before the window opens and StateAfter the one while it is open: 2
        // becomes 3, and 1 stays 1.
        uint8_t State;
        const char* Open;
        std::vector<std::string> Clicks;
        uint8_t StateAfter;
    };
    const Case Cases[] = {
        {2, "SaveGame", {"WSGSave", "ReplaceSavedGameSureDialog_Cancel"}, 3},
        {2, "SaveGame", {"DeleteSavedGame", "DeleteSavedGameSureDialog_Cancel"}, 3},
        {2, "SaveGame", {"DeleteSavedGame", "DeleteSavedGameSureDialog_Ok"}, 3},
        {1, "LMSaveGame", {"WSGSave", "ReplaceSavedGameSureDialog_Cancel"}, 1},
        {1, "LMSaveGame", {"DeleteSavedGame", "DeleteSavedGameSureDialog_Ok"}, 1},
    };
    for (const Case& c : Cases) {
        TCommandForm t;
        t.MakeSaves();
        // The save "one" fills the name field, so WSGSave meets an existing file and asks, and
        // DeleteSavedGame has something to delete.
        WriteSave(t, "one", 1);
        t.Open(c.State, c.State == 1 ? "LevelMapWindow" : "");
        std::string Trace = c.Open;
        t.Run(c.Open);
        for (const std::string& Click : c.Clicks) {
            // The trace grows with each click, so a failure names the whole path up to it.
            Trace += " " + Click;
            EXPECT_FALSE(t.Run(Click)) << Trace;
        }
        EXPECT_EQ(t.Current(), "SaveGameWindow") << Trace;
        EXPECT_EQ(t.Form.Game.State, c.StateAfter) << Trace;
        t.Run("WindowSGClose");
        // Closing the window must give back the state from before, even after a dialog was opened
        // over it.
        EXPECT_EQ(t.Form.Game.State, c.State) << Trace;
    }
}

// A game saved on the map goes back to the map with the start music and no help to come.
TEST(SaveCommands, LoadAGameSavedOnTheMap) {
    TCommandForm t;
    t.MakeSaves();
    t.AddMap(2);
    t.Form.LoadLevelMap("levels.dat");
    AddMember(t.Form, "l0.lev", "[frags]\n");
    AddMember(t.Form, "l1.lev", "[frags]\n");
    t.Form.Game.Cards[0].State = csPassed;
    WriteSave(t, "map", 1);
    // The card is changed back after the save, so csPassed further down can have come from the
    // file alone. The help flag and the music are likewise set to values the load has to replace.
    t.Form.Game.Cards[0].State = csAccessible;
    t.Form.ShowHowToPlay = true;
    t.Form.CurrentMusic = "level.it";
    t.Open(0, "StartMenuWindow");
    t.Run("SMLoadGame");
    EXPECT_EQ(t.List("LoadFileList").Items, (std::vector<std::string>{"map"}));
    EXPECT_EQ(t.Button("EditLoadName").Text, "map");
    EXPECT_FALSE(t.Run("WLGLoad"));
    EXPECT_EQ(t.Form.Game.State, 1);
    EXPECT_EQ(t.Current(), "LevelMapWindow");
    // The start menu, from which the load window was opened, must not remain under the map.
    EXPECT_TRUE(t.Form.Interface.WindowStack.empty());
    EXPECT_EQ(t.Form.Game.Cards[0].State, csPassed);
    EXPECT_FALSE(t.Form.ShowHowToPlay);
    EXPECT_EQ(t.Form.CurrentMusic, "ritm.it");
}

// The pieces go back on the board in array order: a cell already taken stays with the first.
TEST(SaveCommands, LoadAGameSavedInALevel) {
    TCommandForm t;
    TTestTiling Tiling(t.Form);
    Tiling.AddBlock(2, 1);
    Tiling.AddType("sq", "sq", {TTestTiling::Square(0, 0)});
    t.MakeSaves();
    t.AddMap(1);
    t.Form.LoadLevelMap("levels.dat");
    AddMember(t.Form, "l0.lev", "[frags] 0 1\n[zones] 1 1\n[music] level.it\n");
    // Pieces 0 and 1 share the first cell, piece 2 has the second, and piece 3 lies off the board.
    WriteSave(t, "level", 2,
              {TFishka{OriginX, OriginY, 0, 1, 0}, TFishka{OriginX, OriginY, 0, 1, 0},
               TFishka{OriginX + Cell, OriginY, 0, 1, 0}, TFishka{5, 5, 0, -1, 0}});
    t.Open(1, "LevelMapWindow");
    t.Form.ShowInterfaceWindow("LoadGameWindow", -1);
    t.Button("EditLoadName").Text = "level";
    EXPECT_FALSE(t.Run("WLGLoad"));
    EXPECT_EQ(t.Form.Game.State, 2);
    EXPECT_EQ(t.Form.Game.ReturnState, 2);
    EXPECT_EQ(t.Current(), "");
    EXPECT_EQ(t.Form.Fishkas.size(), 4u);
    // One entry for each cell holds the index of its piece: cell 0 goes to piece 0, cell 1 to
    // piece 2. Piece 1 gets no cell but stays in the array, which keeps all four.
    EXPECT_EQ(t.Form.Level.Owners, (TIntegers{0, 2}));
    EXPECT_EQ(t.Form.MoveCursor, -1);
    EXPECT_EQ(t.Form.CurrentMusic, "level.it");
}

// A save whose level cannot be read leaves the game that was running as it was.
TEST(SaveCommands, BadSaveKeepsTheGame) {
    TCommandForm t;
    t.MakeSaves();
    t.AddMap(3);
    t.Form.LoadLevelMap("levels.dat");
    // The save names level 2, and no .lev member is added in this test, so reading the level
    // fails.
    t.Form.Game.CurrentLevel = 2;
    WriteSave(t, "far", 1);
    // Changed after the save: had the load replaced the cards before it failed, this mark would be
    // lost.
    t.Form.Game.Cards[1].State = csPassed;
    t.Open(1, "LevelMapWindow");
    t.Form.ShowInterfaceWindow("LoadGameWindow", -1);
    t.Button("EditLoadName").Text = "far";
    EXPECT_THROW(t.Run("WLGLoad"), Exception);
    ASSERT_EQ(t.Form.Game.Cards.size(), 3u);
    EXPECT_EQ(t.Form.Game.Cards[1].State, csPassed);
    EXPECT_EQ(t.Current(), "LoadGameWindow");
}
