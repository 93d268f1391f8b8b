#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "shipped_game.h"

namespace fs = std::filesystem;

namespace {

// A new game's map, its save window open.
class SavedNames : public ShippedGame {
public:
    void SetUp() override {
        ShippedGame::SetUp();
        for (const char* S : {"StartGame", "LevelMapMenu", "LMSaveGame"})
            ASSERT_NO_FATAL_FAILURE(Click(S));
        ASSERT_EQ(Window(), "SaveGameWindow");
    }

    void SaveAs(const std::string& Name) {
        ASSERT_NO_FATAL_FAILURE(TypeInto("EditSaveName", Name));
        ASSERT_NO_FATAL_FAILURE(Click("WSGSave"));
    }

    // The names of the files in the saves folder, as the disk has them.
    std::set<std::string> Files() const {
        std::set<std::string> Names;
        for (const auto& E : fs::directory_iterator(Temp.Path / "saves"))
            Names.insert(E.path().filename().string());
        return Names;
    }

    // The save window opened afresh from the map's menu, its list filled again.
    void OpenSaveWindowAgain() {
        if (Window() == "SaveGameWindow") {
            ASSERT_NO_FATAL_FAILURE(Click("WindowSGClose"));
        }
        ASSERT_NO_FATAL_FAILURE(Click("LMSaveGame"));
    }
};

}  // namespace

// The blanks around a name are no part of it; a name of blanks alone is none.
TEST_F(SavedNames, BlanksAroundANameAreDropped) {
    SaveAs("   ");
    EXPECT_EQ(Window(), "SaveGameWindow") << "no name, no save";
    SaveAs("  Ann  ");
    EXPECT_EQ(Window(), "LevelMapMenuWindow");
    EXPECT_EQ(Files(), (std::set<std::string>{"Ann.sav"}));
}

// A name is UTF-8 on the disk; a save an earlier version named in the code page is listed,
// loads, and gives way to the new file when a save of the same name replaces it.
TEST_F(SavedNames, NamesOnTheDiskAreUtf8AndOldOnesStillLoad) {
    SaveAs("M\xFCller");
    ASSERT_EQ(Files(), (std::set<std::string>{"M\xC3\xBCller.sav"}));
    fs::copy_file(Temp.File("saves/M\xC3\xBCller.sav"), Temp.File("saves/J\xF6rg.sav"));

    ASSERT_NO_FATAL_FAILURE(OpenSaveWindowAgain());
    const TList& Saves = Form.Interface.Lists[size_t(Form.Interface.IndexOfList("SaveFileList"))];
    EXPECT_EQ(Saves.Items, (std::vector<std::string>{"J\xF6rg", "M\xFCller"}));
    ASSERT_NO_FATAL_FAILURE(ClickRow("SaveFileList", "J\xF6rg"));
    Click("WSGSave");
    ASSERT_EQ(Window(), "ReplaceSavedGameSureDialog");
    Click("ReplaceSavedGameSureDialog_Ok");
    EXPECT_EQ(Files(), (std::set<std::string>{"J\xC3\xB6rg.sav", "M\xC3\xBCller.sav"}));

    // The old name loads.
    fs::rename(Temp.File("saves/J\xC3\xB6rg.sav"), Temp.File("saves/J\xF6rg.sav"));
    Click("LMLoadGame");
    ASSERT_NO_FATAL_FAILURE(ClickRow("LoadFileList", "J\xF6rg"));
    ASSERT_EQ(Button("EditLoadName").Text, "J\xF6rg");
    Form.Game.Cards.front().Score = 77;  // not in the save
    Click("WLGLoad");
    EXPECT_EQ(Window(), "LevelMapWindow");
    EXPECT_EQ(Form.Game.Cards.front().Score, 0) << "the save was read";
}

// A name picked from the list as long as a folder entry can hold still saves: the writer's
// temporary name makes room for its mark.
TEST_F(SavedNames, TheLongestListedNameSaves) {
    const std::string Long(250, 'n');
    WriteFile(Temp.File("saves/" + Long + ".sav"), "kept save");
    ASSERT_NO_FATAL_FAILURE(OpenSaveWindowAgain());
    ASSERT_NO_FATAL_FAILURE(ClickRow("SaveFileList", Long));
    Click("WSGSave");
    ASSERT_EQ(Window(), "ReplaceSavedGameSureDialog");
    EXPECT_NO_THROW(Click("ReplaceSavedGameSureDialog_Ok"));
    EXPECT_EQ(Window(), "LevelMapMenuWindow");
    EXPECT_NE(ReadFile(Temp.File("saves/" + Long + ".sav")), "kept save");
    EXPECT_EQ(Files(), (std::set<std::string>{Long + ".sav"}));
}
