/*
 * Checks how windows are shown, stacked and closed, how the two play buttons appear and hide, and
 * where hint bubbles go. ShowInterfaceWindow puts the current window on a stack and
 * CloseInterfaceWindow takes the last one off again, with -1 as the current window when none is
 * left. The game state and the current tab follow these calls, so several tests depend on the
 * exact order of show, select and close. The bubble tests work out the expected places from the
 * rectangles of the controls and the sizes of the surfaces.
 */
#include <gtest/gtest.h>

#include "interface/hint_bubbles.h"
#include "interface_fixture.h"

namespace {

// The indexes used below are A = 0, B = 1, C = 2 and a second B = 3. Both bookmarks belong to the
// first B and have the tabs 0 and 1.
struct TThreeWindows : TInterfaceForm {
    TThreeWindows() {
        Read(
            "[window] A\n[window] B\n[windowrect] 100 50 300 250\n[bookmark] TabOne\n"
            "[bookmark] TabTwo\n[window] C\n[window] B\n");
    }
    TInterface& I() { return Form.Interface; }
};

}  // namespace

TEST(WindowStack, ShowAndCloseInOrder) {
    TThreeWindows t;
    t.Form.ShowInterfaceWindow("A", -1);
    t.Form.ShowInterfaceWindow("B", 0);
    t.Form.ShowInterfaceWindow("C", -1);
    EXPECT_EQ(t.I().CurrentWindow, 2);
    // The stack holds the windows underneath, oldest first, and not the current one.
    EXPECT_EQ(t.I().WindowStack, (TIntegers{0, 1}));
    t.Form.CloseInterfaceWindow();
    EXPECT_EQ(t.I().CurrentWindow, 1);
    EXPECT_EQ(t.I().WindowStack, (TIntegers{0}));
    t.Form.CloseInterfaceWindow();
    EXPECT_EQ(t.I().CurrentWindow, 0);
    EXPECT_TRUE(t.I().WindowStack.empty());
    t.Form.CloseInterfaceWindow();
    EXPECT_EQ(t.I().CurrentWindow, -1);
    // Closing with nothing open is allowed and changes nothing.
    t.Form.CloseInterfaceWindow();
    EXPECT_EQ(t.I().CurrentWindow, -1);
}

TEST(WindowStack, RepeatsUnknownNamesAndBackCounts) {
    TThreeWindows t;
    t.Form.ShowInterfaceWindow("A", 2);
    // Showing the window that is already current does not stack it upon itself; otherwise it would
    // take two closes to leave it.
    t.Form.ShowInterfaceWindow("A", -1);
    EXPECT_TRUE(t.I().WindowStack.empty());
    t.Form.CloseInterfaceWindow();
    t.Form.ShowInterfaceWindow("A", -1);
    // A count of -1 keeps the one set earlier, here 2, even after the window was closed in
    // between.
    EXPECT_EQ(t.I().Windows[0].BackWindows, 2);

    // The first window of a name is shown; an unknown name changes nothing.
    t.Form.ShowInterfaceWindow("B", 3);
    EXPECT_EQ(t.I().CurrentWindow, 1);
    EXPECT_EQ(t.I().Windows[3].BackWindows, 0);
    // Set to a value of its own so that a reset by the unknown name would be noticed.
    t.I().CurrentTab = 1;
    t.Form.ShowInterfaceWindow("Nowhere", 1);
    EXPECT_EQ(t.I().CurrentWindow, 1);
    EXPECT_EQ(t.I().WindowStack, (TIntegers{0}));
    EXPECT_EQ(t.I().CurrentTab, 1);
}

TEST(WindowStack, GameStateReturnsWhenTheWindowCloses) {
    TThreeWindows t;
    t.Form.Game.State = 2;
    t.Form.SetGameState(3);
    // SetGameState(3) has kept the former state 2 in ReturnState, and closing the last window
    // brings it back.
    t.Form.ShowInterfaceWindow("A", -1);
    t.Form.CloseInterfaceWindow();
    EXPECT_EQ(t.Form.Game.State, 2);
    EXPECT_EQ(t.Form.Game.ReturnState, 2);
    t.Form.SetGameState(3);
    t.Form.SetGameState(3);
    // The second call stores the state it finds, which is 3 already, and the 2 is lost. Setting
    // the window state twice therefore leaves no way back to play.
    EXPECT_EQ(t.Form.Game.ReturnState, 3);
}

TEST(WindowStack, SelectTabTakesEffectAtTheNextShow) {
    TThreeWindows t;
    t.Form.ShowInterfaceWindow("B", -1);
    EXPECT_EQ(t.I().CurrentTab, 0);
    // Changes only the page the window will open with. CurrentTab stays 0 until B is shown again,
    // even though B is the current window.
    t.Form.SelectTab("B", "TabTwo");
    EXPECT_EQ(t.I().Windows[1].ActiveTab, 1);
    EXPECT_EQ(t.I().Windows[3].ActiveTab, 1);  // every window of the name
    EXPECT_EQ(t.I().CurrentTab, 0);
    t.Form.ShowInterfaceWindow("B", -1);
    EXPECT_EQ(t.I().CurrentTab, 1);
    // Bookmark names are compared with their case, so this one is not found and the tab stays 1.
    t.Form.SelectTab("B", "tabone");
    EXPECT_EQ(t.I().Windows[1].ActiveTab, 1);
}

// A hidden button has State -1 and a shown one 1. The calls reach both buttons named FinishLevel
// but not "fillupbutton", whose case differs.
TEST(PlayButtons, ShowAndHideEveryControlOfTheName) {
    TInterfaceForm t;
    t.Read(
        "[button] FinishLevel\n[button] FillUpButton\n[button] FinishLevel\n[button] "
        "fillupbutton\n");
    const auto states = [&] {
        std::vector<int32_t> s;
        for (const TGButton& b : t.Form.Interface.Buttons) s.push_back(b.State);
        return s;
    };
    t.Form.HideFinishLevelButton();
    EXPECT_EQ(states(), (std::vector<int32_t>{-1, 1, -1, 1}));
    t.Form.ShowFinishLevelButton();
    // Showing FinishLevel also hides FillUpButton. It does not work the other way: showing
    // FillUpButton next leaves FinishLevel visible.
    EXPECT_EQ(states(), (std::vector<int32_t>{1, -1, 1, 1}));
    t.Form.ShowFillUpButton();
    EXPECT_EQ(states(), (std::vector<int32_t>{1, 1, 1, 1}));
    t.Form.HideFillUpButton();
    EXPECT_EQ(states(), (std::vector<int32_t>{1, -1, 1, 1}));
}

// The whole rest of the name has to be digits. A missing number, a sign, a trailing letter or a
// value too large for 32 bits gives -1 and not a partial or wrapped index.
TEST(HintBubbles, NamesCarryTheWholeIndex) {
    struct Case {
        std::string Name;
        int32_t Index;
    };
    for (const Case& c :
         {Case{"ButtonHint0", 0}, Case{"ButtonHint999", 999}, Case{"ButtonHint1000", 1000},
          Case{"ButtonHint123456", 123456}, Case{"ButtonHint", -1}, Case{"ButtonHint12x", -1},
          Case{"ButtonHint-1", -1}, Case{"buttonhint5", -1}, Case{"FinishLevel", -1},
          Case{"ButtonHint99999999999", -1}})
        EXPECT_EQ(HintBubbleIndex(c.Name), c.Index) << c.Name;
    EXPECT_EQ(HintBubbleIndex(HintBubbleName(1234)), 1234);
}

TEST(HintBubbles, PlaceIsOnTheScreenAndBelowTheCursor) {
    TThreeWindows t;
    t.Read(
        "[button] Main\n[rect] 10 20 30 40\n[window] D\n[windowrect] 100 50 300 250\n"
        "[button] Inner\n[rect] 10 20 30 40\n");
    // The height of 24 decides how far down the cursor reaches in the cases below.
    t.AddSurface("MouseCursor", 16, 24, 0);
    const int32_t main = t.I().IndexOfButton("Main"), inner = t.I().IndexOfButton("Inner");
    t.Form.MouseY = 10;
    // The bubble starts at the control's left and bottom edge. For a control in a window the
    // window's corner is added: 100 + 10 = 110 and 50 + 40 = 90.
    EXPECT_EQ(t.Form.HintBubblePlace(main), (TPoint{10, 40}));
    EXPECT_EQ(t.Form.HintBubblePlace(inner), (TPoint{110, 90}));
    t.Form.MouseY = 30;  // the cursor picture reaches to 30 + 24 - 1
    EXPECT_EQ(t.Form.HintBubblePlace(main), (TPoint{10, 53}));
    // The window's control ends at 90, already below the cursor's 53, so its bubble does not move.
    EXPECT_EQ(t.Form.HintBubblePlace(inner), (TPoint{110, 90}));
    // Indexes that name no control start no bubble and touch nothing.
    t.Form.UpdateButtonHint(int32_t(t.I().Buttons.size()));
    // The call before used the count of controls, one past the last index. These calls carry no
    // expectation; they only have to return.
    t.Form.UpdateButtonHint(-7);
    t.Form.UpdateButtonHint(main);
}

TEST(HintBubbles, GoBesideTheControlWhereBelowWouldLeaveTheFrameOrCoverAnother) {
    TInterfaceForm t;
    t.Read(
        "[button] Top\n[rect] 600 10 780 30\n[button] Next\n[rect] 600 36 780 56\n"
        "[textblock] Label\n[line] ab\n[rect] 600 80 20 80\n"
        "[button] Mid\n[rect] 300 60 400 75\n[textblock] Words\n[line] ab\n[rect] 300 80 20 80\n"
        "[button] Edge\n[rect] 0 100 50 120\n[button] EdgeNext\n[rect] 0 126 50 146\n"
        "[button] Low\n[rect] 600 575 700 585\n"
        "[window] D\n[windowrect] 100 50 300 250\n"
        "[button] Inner\n[rect] 10 20 30 40\n[button] InnerNext\n[rect] 10 44 30 60\n");
    // The bubble is 60 by 20. Below "Top" it would cover y 30 to 50 and meet "Next" at 36. To the
    // left it starts at 600 - 60 - 2 = 538, and to the right of "Edge" at 50 + 3 = 53.
    t.AddSurface("HintWindow", 60, 20, 0);
    t.Form.MouseY = 0;  // the cursor high up: the bubbles go by the controls alone
    struct Case {
        const char* Control;
        TPoint Place;
    };
    const Case Cases[] = {
        {"Top", {538, 10}},   // below it lies the next button: to the left
        {"Next", {600, 56}},  // room below, above the text block
        {"Mid", {238, 60}},   // below it the text block's line
        {"Edge", {53, 100}},  // no room on the left either: to the right
        {"Low", {538, 575}},  // below would leave the frame
        {"Inner", {48, 70}},  // in a window: only its own controls count
    };
    for (const Case& c : Cases) {
        const int32_t i = t.Form.Interface.IndexOfButton(c.Control);
        EXPECT_EQ(t.Form.HintBubblePlace(i), c.Place) << c.Control;
    }
    // A hidden neighbour still counts, so the bubble keeps its place when it shows.
    t.Form.Interface.Buttons[size_t(t.Form.Interface.IndexOfButton("Next"))].State = -1;
    EXPECT_EQ(t.Form.HintBubblePlace(t.Form.Interface.IndexOfButton("Top")), (TPoint{538, 10}));
}
