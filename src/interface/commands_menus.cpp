// The commands of the play screen, the menus over the game, leaving a level or the game,
// and help; the table of every command of the menus and the options.
#include "shell/dd_form.h"

namespace {

const std::string StartMusic = "ritm.it";

}  // namespace

void TDDForm::AddMenuCommands(std::vector<std::pair<std::string, TCommand>>& Table) {
    const std::pair<std::string, TCommand> Commands[] = {
        {"GameMenu", &TDDForm::CmdGameMenu},
        {"BackToGame", &TDDForm::CmdBackToGame},
        {"Undo", &TDDForm::CmdUndo},
        {"Redo", &TDDForm::CmdRedo},
        {"Strip", &TDDForm::CmdStrip},
        {"FillUpButton", &TDDForm::CmdFillUp},
        {"ExitToLevelMap", &TDDForm::CmdExitToLevelMap},
        {"ExitLevelSureDialog_Ok", &TDDForm::CmdExitLevelOk},
        {"ExitLevelSureDialog_Cancel", &TDDForm::CmdCloseWindow},
        {"LMMainMenu", &TDDForm::CmdAskMainMenu},
        {"GMMainMenu", &TDDForm::CmdAskMainMenu},
        {"ExitToMainMenuSureDialog_Ok", &TDDForm::CmdExitToMainMenuOk},
        {"ExitToMainMenuSureDialog_Cancel", &TDDForm::CmdCloseWindow},
        {"StartGame", &TDDForm::CmdStartGame},
        {"ExitGame", &TDDForm::CmdExitGame},
        {"LevelMapMenu", &TDDForm::CmdLevelMapMenu},
        {"BackToLevelMap", &TDDForm::CmdCloseWindow},
        {"SMHelp", &TDDForm::CmdHelp},
        {"LMHelp", &TDDForm::CmdHelp},
        {"GMHelp", &TDDForm::CmdGameMenuHelp},
        {"WindowHelpClose", &TDDForm::CmdWindowHelpClose},
        {"GMOptions", &TDDForm::CmdOptions},
        {"LMOptions", &TDDForm::CmdOptions},
        {"SMOptions", &TDDForm::CmdStartMenuOptions},
        {"WindowGOClose", &TDDForm::CmdWindowGOClose},
        {"WindowGOCancel", &TDDForm::CmdWindowGOCancel},
        {"WindowGOSelectLanguage", &TDDForm::CmdSelectLanguage},
        {"SelectLanguage_Ok", &TDDForm::CmdSelectLanguageOk},
    };
    Table.insert(Table.end(), std::begin(Commands), std::end(Commands));
}

// The command knows only the name; the control clicked is the first of that name in the
// window the click went to.
int32_t TDDForm::ClickedControl(const std::string& Name) const {
    for (size_t i = 0; i < Interface.Buttons.size(); ++i)
        if (Interface.Buttons[i].Name == Name &&
            Interface.Buttons[i].Window == Interface.CurrentWindow)
            return int32_t(i);
    return Interface.IndexOfButton(Name);
}

// The button shows released while the command loads.
void TDDForm::ReleaseAndRedraw(const std::string& Name) {
    const int32_t i = ClickedControl(Name);
    if (i >= 0) Interface.Buttons[size_t(i)].State = 1;
    RenderFrame();
}

void TDDForm::EnterScreen(uint8_t State) {
    Game.State = State;
    Game.ReturnState = State;
    Interface.WindowStack.clear();
    Interface.CurrentWindow = -1;
    SurfEngine.Effects.clear();
}

// The start music goes on where it already plays.
void TDDForm::PlayStartMusic() {
    if (CurrentMusic == StartMusic) return;
    StopAllSounds();
    PlaySoundByName(StartMusic);
}

bool TDDForm::CmdGameMenu() {
    Game.State = 3;
    Game.ReturnState = 3;
    ShowInterfaceWindow("GameMenuWindow", -1);
    return false;
}

bool TDDForm::CmdBackToGame() {
    CloseInterfaceWindow();
    Game.State = 2;
    return false;
}

bool TDDForm::CmdUndo() {
    Undo();
    return false;
}

bool TDDForm::CmdRedo() {
    Redo();
    return false;
}

bool TDDForm::CmdStrip() {
    Strip();
    return false;
}

bool TDDForm::CmdFillUp() {
    FillUp();
    return false;
}

bool TDDForm::CmdExitToLevelMap() {
    ShowInterfaceWindow("ExitLevelSureDialog", 1);
    return false;
}

// The level in progress is dropped: its card keeps its state and nothing is saved.
bool TDDForm::CmdExitLevelOk() {
    EnterScreen(1);
    ShowInterfaceWindow("LevelMapWindow", -1);
    UpdateAccessibleLevels();
    DrawStateBackground();
    Game.CurrentLevel = -1;
    ComputeGameTotals();
    StopAllSounds();
    PlaySoundByName(StartMusic);
    return false;
}

bool TDDForm::CmdCloseWindow() {
    CloseInterfaceWindow();
    return false;
}

bool TDDForm::CmdAskMainMenu() {
    ShowInterfaceWindow("ExitToMainMenuSureDialog", 3);
    return false;
}

bool TDDForm::CmdExitToMainMenuOk() {
    EnterScreen(0);
    DrawStateBackground();
    ShowInterfaceWindow("StartMenuWindow", -1);
    RestartStartMenuEffect();
    PlayStartMusic();
    return false;
}

// A new game starts from the map as levels.dat gives it; the music goes on.
bool TDDForm::CmdStartGame() {
    ReleaseAndRedraw("StartGame");
    LoadLevelMap("levels.dat");
    PlaceGoldRocks();
    EnterScreen(1);
    UpdateAccessibleLevels();
    DrawStateBackground();
    ShowHowToPlay = true;
    ShowInterfaceWindow("LevelMapWindow", -1);
    return false;
}

bool TDDForm::CmdExitGame() {
    StopAllSounds();
    Settings.SaveOptions(ProgramFolder);
    Close();
    return false;
}

bool TDDForm::CmdLevelMapMenu() {
    Game.ReturnState = 1;
    ShowInterfaceWindow("LevelMapMenuWindow", 1);
    return false;
}

bool TDDForm::CmdHelp() {
    Game.ReturnState = Game.State;
    ShowInterfaceWindow("HelpWindow", 2);
    return false;
}

bool TDDForm::CmdGameMenuHelp() {
    Game.ReturnState = Game.State;
    ShowInterfaceWindow("HelpWindow", 0);
    return false;
}

// Help opens on its first page next time.
bool TDDForm::CmdWindowHelpClose() {
    SelectTab("HelpWindow", "TabIntroduction");
    CloseInterfaceWindow();
    return false;
}
