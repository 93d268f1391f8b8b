#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "shipped_game.h"

namespace {

constexpr uint16_t VK_F1 = 112, VK_F3 = 114, VK_F4 = 115;

class WindowKeys : public ShippedGame {
public:
    // "F1", "F3" and "F4" are keys, anything else a click on the control of that name.
    void Step(const std::string& S) {
        if (S == "F1") return Key(VK_F1);
        if (S == "F3") return Key(VK_F3);
        if (S == "F4") return Key(VK_F4);
        Click(S);
    }

    void BackToStartMenu() {
        Form.Interface.WindowStack.clear();
        Form.Interface.CurrentWindow = -1;
        Form.Game.State = Form.Game.ReturnState = 0;
        Form.ShowInterfaceWindow("StartMenuWindow", -1);
    }

    bool NoWindowTwice() const {
        std::set<int32_t> Seen(Form.Interface.WindowStack.begin(),
                               Form.Interface.WindowStack.end());
        Seen.insert(Form.Interface.CurrentWindow);
        return Seen.size() == Form.Interface.WindowStack.size() + 1;
    }

    bool LiveBubbleOf(const std::string& Control) const {
        const int32_t I = Form.Interface.IndexOfButton(Control);
        for (const TEffect& E : Form.SurfEngine.Effects)
            if (E.State != esdead && E.Name == "ButtonHint" + std::to_string(I)) return true;
        return false;
    }
};

}  // namespace

// A key opens its window where the window's button could be clicked: on the start menu, on
// the map and in the map's menu, never over another window.
TEST_F(WindowKeys, OpenTheirWindowOnlyWhereItsButtonIs) {
    struct Case {
        std::vector<std::string> Steps;
        std::string Stack;
    };
    const Case Cases[] = {
        {{"F4"}, "StartMenuWindow GameOptions"},
        {{"F4", "F4", "F1", "F3"}, "StartMenuWindow GameOptions"},
        {{"F4", "WindowGOSelectLanguage", "F4"},
         "StartMenuWindow GameOptions SelectLanguageWindow"},
        {{"F1", "F3", "F4"}, "StartMenuWindow HelpWindow"},
        {{"HighScores", "F1"}, "StartMenuWindow HighScoresWindow"},
        {{"StartGame", "F3", "F1"}, "LevelMapWindow LoadGameWindow"},
        {{"StartGame", "LevelMapMenu", "F4", "F1"},
         "LevelMapWindow LevelMapMenuWindow GameOptions"},
        {{"StartGame", "LevelMapMenu", "LMSaveGame", "F1"},
         "LevelMapWindow LevelMapMenuWindow SaveGameWindow"},
    };
    for (const Case& C : Cases) {
        BackToStartMenu();
        std::string Trace;
        for (const std::string& S : C.Steps) {
            Trace += S + " ";
            ASSERT_NO_FATAL_FAILURE(Step(S)) << Trace;
        }
        EXPECT_EQ(Stack(), C.Stack) << Trace;
    }

    // Whatever keys follow on whichever screen, no window is in the stack twice.
    const std::vector<std::vector<std::string>> Screens = {
        {}, {"StartGame"}, {"StartGame", "LevelMapMenu"}};
    const char* const Keys[] = {"F1", "F3", "F4"};
    for (const auto& Screen : Screens)
        for (const char* A : Keys)
            for (const char* B : Keys)
                for (const char* K : Keys) {
                    BackToStartMenu();
                    for (const std::string& S : Screen) Step(S);
                    for (const char* S : {A, B, K}) Step(S);
                    EXPECT_TRUE(NoWindowTwice()) << Stack();
                }
}

// Letters typed into the save window's name field stay out of it once another window is
// over it.
TEST_F(WindowKeys, TypedLettersReachOnlyTheWindowOnTop) {
    for (const char* S : {"StartGame", "LevelMapMenu", "LMSaveGame", "EditSaveName"})
        ASSERT_NO_FATAL_FAILURE(Step(S));
    const std::string Before = Button("EditSaveName").Text;
    Key(VK_F1);
    Type("xy");
    EXPECT_EQ(Button("EditSaveName").Text, Window() == "SaveGameWindow" ? Before + "xy" : Before)
        << Stack();
}

// A control that a click hides or a window covers loses its hover look and its hint bubble
// with it, though the mouse has not moved since.
TEST_F(WindowKeys, HiddenAndCoveredControlsLoseTheirHover) {
    Click("StartGame");
    PickCard(Form.Game.Accessible.front());
    Click("WindowHelpClose");
    ASSERT_EQ(Form.Game.State, 2);

    // Laid but for the single cells, the board asks for the fill.
    ASSERT_NO_FATAL_FAILURE(LayBestCovering(false));
    ASSERT_EQ(Button("FillUpButton").State, 1);
    MoveTo(ControlCenter("FillUpButton"));
    Ticks(45);
    ASSERT_TRUE(LiveBubbleOf("FillUpButton"));
    Click("FillUpButton");
    ASSERT_EQ(Button("FillUpButton").State, -1);
    EXPECT_FALSE(LiveBubbleOf("FillUpButton"));
    EXPECT_EQ(Button("FillUpButton").CurTextColor, Button("FillUpButton").TextColor);

    // The menu button glows under the mouse until its window opens over it.
    MoveTo(ControlCenter("GameMenu"));
    Ticks(45);
    ASSERT_TRUE(LiveBubbleOf("GameMenu"));
    Click("GameMenu");
    ASSERT_EQ(Window(), "GameMenuWindow");
    EXPECT_EQ(Button("GameMenu").State, 1);
    EXPECT_EQ(Button("GameMenu").CurTextColor, Button("GameMenu").TextColor);
    EXPECT_FALSE(LiveBubbleOf("GameMenu"));

    // And the same for a window a key opens.
    Click("BackToGame");
    MoveTo(ControlCenter("Undo"));
    Key(VK_F1);
    ASSERT_EQ(Window(), "HelpWindow");
    EXPECT_EQ(Button("Undo").State, 1);
    EXPECT_FALSE(LiveBubbleOf("Undo"));
}
