// The game state with its return state, the window stack, tabs and the two play-screen
// buttons that come and go.
#include "shell/dd_form.h"

void TDDForm::SetGameState(uint8_t NewState) {
    Game.ReturnState = Game.State;
    Game.State = NewState;
}

// A window opened over a level in play puts the level behind it: until the window closes,
// the level takes no click or key and is drawn under it.
void TDDForm::ShowInterfaceWindow(const std::string& Name, int8_t BackCount) {
    const int32_t previous = Interface.CurrentWindow;
    const int i = Interface.IndexOfWindow(Name);
    if (i >= 0) {
        if (Game.State == 2) SetGameState(3);
        TWindow& w = Interface.Windows[size_t(i)];
        Interface.CurrentWindow = i;
        if (BackCount > 0) w.BackWindows = BackCount;
        Interface.CurrentTab = w.ActiveTab;
    }
    if (previous != -1 && previous != Interface.CurrentWindow)
        Interface.WindowStack.push_back(previous);
}

// Over a level the state comes from what the close uncovers, whatever the menus left in the
// return state: another window keeps the level behind it, none gives it back to play. The
// start menu and the map keep their own state under their windows.
void TDDForm::CloseInterfaceWindow() {
    TIntegers& stack = Interface.WindowStack;
    if (stack.empty()) {
        Interface.CurrentWindow = -1;
    } else {
        Interface.CurrentWindow = stack.back();
        stack.pop_back();
    }
    if (Game.State == 2 || Game.State == 3) Game.State = Interface.CurrentWindow == -1 ? 2 : 3;
}

void TDDForm::SelectTab(const std::string& WindowName, const std::string& BookmarkName) {
    const int b = Interface.IndexOfButton(BookmarkName);
    if (b < 0) return;
    for (TWindow& w : Interface.Windows)
        if (w.Name == WindowName) w.ActiveTab = Interface.Buttons[size_t(b)].Tab;
}

void TDDForm::ShowFillUpButton() {
    for (TGButton& b : Interface.Buttons)
        if (b.Name == "FillUpButton") b.State = 1;
}

void TDDForm::HideFillUpButton() {
    for (TGButton& b : Interface.Buttons)
        if (b.Name == "FillUpButton") b.State = -1;
}

void TDDForm::ShowFinishLevelButton() {
    for (TGButton& b : Interface.Buttons)
        if (b.Name == "FinishLevel") {
            b.State = 1;
            StartEffect("FinishLevel", "FinishLevel", -1, -1);
        }
    HideFillUpButton();
}

void TDDForm::HideFinishLevelButton() {
    for (TGButton& b : Interface.Buttons)
        if (b.Name == "FinishLevel") {
            b.State = -1;
            SurfEngine.FadeOutEffects("FinishLevel", 20);
        }
}
