// The end of a level and of the whole game, and the high-score window; the table of
// every command of the results, saved games and high scores.
#include "platform/winapi/files.h"
#include "shell/dd_form.h"

namespace {

const std::string StartMusic = "ritm.it";

std::string HighScoresPath(const std::string& ProgramFolder) {
    return GamePath(ProgramFolder, "HighScores.dat");
}

// The shown sums are made wide, so that no points of a level can wrap them.
std::string PointsText(int64_t Points) { return std::to_string(Points) + "~"; }

}  // namespace

void TDDForm::AddResultCommands(std::vector<std::pair<std::string, TCommand>>& Table) {
    const std::pair<std::string, TCommand> Commands[] = {
        {"FinishLevel", &TDDForm::CmdFinishLevel},
        {"LevelCompleteWindow_Close", &TDDForm::CmdLevelCompleteClose},
        {"GameCompleteWindow_Close", &TDDForm::CmdGameCompleteClose},
        {"SaveGame", &TDDForm::CmdSaveGame},
        {"LMSaveGame", &TDDForm::CmdLevelMapSaveGame},
        {"SMLoadGame", &TDDForm::CmdStartMenuLoadGame},
        {"LMLoadGame", &TDDForm::CmdLevelMapLoadGame},
        {"GMLoadGame", &TDDForm::CmdGameMenuLoadGame},
        {"WLGLoad", &TDDForm::CmdWLGLoad},
        {"WindowLGClose", &TDDForm::CmdCloseWindow},
        {"WindowSGClose", &TDDForm::CmdCloseWindow},
        {"WSGSave", &TDDForm::CmdWSGSave},
        {"ReplaceSavedGameSureDialog_Ok", &TDDForm::CmdReplaceSavedGameOk},
        {"ReplaceSavedGameSureDialog_Cancel", &TDDForm::CmdReplaceSavedGameCancel},
        {"DeleteSavedGame", &TDDForm::CmdDeleteSavedGame},
        {"DeleteSavedGameSureDialog_Ok", &TDDForm::CmdDeleteSavedGameOk},
        {"DeleteSavedGameSureDialog_Cancel", &TDDForm::CmdDeleteSavedGameCancel},
        {"HighScores", &TDDForm::CmdHighScores},
        {"WindowHSClose", &TDDForm::CmdCloseWindow},
        {"HighScoresUp", &TDDForm::CmdHighScoresUp},
        {"HighScoresDown", &TDDForm::CmdHighScoresDown},
        {"DownloadHighScores", &TDDForm::CmdDownloadHighScores},
        {"PostHighScores", &TDDForm::CmdPostHighScores},
        {"ConnectError_Ok", &TDDForm::CmdCloseWindow},
        {"ClearHighScores", &TDDForm::CmdClearHighScores},
        {"ClearHighScoreSureDialog_Ok", &TDDForm::CmdClearHighScoresOk},
        {"ClearHighScoreSureDialog_Cancel", &TDDForm::CmdCloseWindow},
    };
    Table.insert(Table.end(), std::begin(Commands), std::end(Commands));
}

// A result control the window does not have is left out.
void TDDForm::ShowResultText(const std::string& Name, const std::string& Text) {
    const int i = Interface.IndexOfButton(Name);
    if (i >= 0) Interface.Buttons[size_t(i)].Text = Text;
}

void TDDForm::ShowResultCrown(const std::string& Name, int32_t Rank) {
    const int i = Interface.IndexOfButton(Name);
    if (i < 0) return;
    for (size_t k = 0; k < 3; ++k)
        Interface.Buttons[size_t(i)].Images[k] = "CrownBig" + std::to_string(Rank);
}

void TDDForm::WriteAutosave() {
    if (!DirectoryExists(SavesFolder())) ForceDirectories(SavesFolder());
    WriteSavedGame(AutosavePath());
}

void TDDForm::RefillHighScores() { FillHighScoreTable(Game.HighScoreTop, HighScoreMarkLine()); }

// The autosave still holds the level with its pieces: the game state is 2 until it is
// written.
bool TDDForm::CmdFinishLevel() {
    ReleaseAndRedraw("FinishLevel");
    const int64_t LevelPoints = int64_t(Level.FragPoints) + Level.BonusPoints;
    ShowResultText("LevelCompleteBonuses", PointsText(LevelPoints));
    // On a completed map the totals hold the card's old points too: the new ones replace them.
    const bool Completed = ComputeGameTotals() == 1;
    int64_t OtherCards = Game.TotalScore;
    if (Completed && Game.CurrentLevel >= 0 && size_t(Game.CurrentLevel) < Game.Cards.size())
        OtherCards -= Game.Cards[size_t(Game.CurrentLevel)].Score;
    ShowResultText("LevelCompleteTotalScore", PointsText(OtherCards + LevelPoints));
    ShowResultCrown("LevelCompletePictureRang", Level.Rang);
    WriteAutosave();
    SetGameState(3);
    const int32_t Clicked = ClickedControl("FinishLevel");
    if (Clicked >= 0) Interface.Buttons[size_t(Clicked)].State = -1;
    SurfEngine.Effects.clear();
    ShowInterfaceWindow("LevelCompleteWindow", 0);
    StopAllSounds();
    PlaySoundByName(FinishLevelMusic);
    return false;
}

bool TDDForm::CmdLevelCompleteClose() {
    ReleaseAndRedraw("LevelCompleteWindow_Close");
    // A game is complete once, when its last card is passed; a card of a completed map (a
    // loaded one) played again only changes its own result.
    const bool WasCompleted = MapCompleted();
    // Without a current card there is no card to mark.
    if (Game.CurrentLevel >= 0 && size_t(Game.CurrentLevel) < Game.Cards.size()) {
        TLevelCard& Card = Game.Cards[size_t(Game.CurrentLevel)];
        Card.State = csPassed;
        Card.Mark = 3;
        Card.Rang = Level.Rang;
        Card.Score = Level.FragPoints + Level.BonusPoints;
    }
    EnterScreen(1);
    ShowInterfaceWindow("LevelMapWindow", -1);
    UpdateAccessibleLevels();
    DrawStateBackground();
    if (ComputeGameTotals() == 1 && !WasCompleted) {
        // The autosave of the last finish still holds that level unfinished: it now holds
        // the completed map, so that loading it cannot complete the game a second time.
        WriteAutosave();
        ShowResultText("GameCompleteBonuses", PointsText(Game.TotalScore));
        ShowResultCrown("GameCompletePictureRang", Game.AverageRank);
        ShowResultText("EditName", Settings.PlayerName);
        ShowInterfaceWindow("GameCompleteWindow", 1);
        StopAllSounds();
        PlaySoundByName(FinishGameMusic);
    } else {
        StopAllSounds();
        PlaySoundByName(StartMusic);
    }
    return false;
}

bool TDDForm::CmdGameCompleteClose() {
    ReleaseAndRedraw("GameCompleteWindow_Close");
    const int Edit = Interface.IndexOfButton("EditName");
    THighScore Entry;
    if (Edit >= 0) Entry.Name = HighScoreName(Interface.Buttons[size_t(Edit)].Text);
    // The window stays open for a name.
    if (Edit >= 0 && Entry.Name.empty()) return true;

    Entry.Rang = Game.AverageRank;
    Entry.Score = Game.TotalScore;
    Game.HighScoreMark = InsertHighScore(Entry);
    Game.HighScoreTop = 1;
    Settings.PlayerName = Entry.Name;
    RefillHighScores();

    EnterScreen(0);
    DrawStateBackground();
    ShowInterfaceWindow("StartMenuWindow", -1);
    RestartStartMenuEffect();
    ShowInterfaceWindow("HighScoresWindow", 1);
    SaveHighScores(HighScoresPath(ProgramFolder));
    StopAllSounds();
    PlaySoundByName(StartMusic);
    return false;
}

bool TDDForm::CmdHighScores() {
    Game.HighScoreTop = 1;
    Game.HighScoreMark = -1;
    FillHighScoreTable(1, -1);
    ShowInterfaceWindow("HighScoresWindow", 1);
    return false;
}

bool TDDForm::CmdHighScoresUp() {
    ScrollHighScores(-1);
    RefillHighScores();
    return false;
}

bool TDDForm::CmdHighScoresDown() {
    ScrollHighScores(1);
    RefillHighScores();
    return false;
}

bool TDDForm::CmdDownloadHighScores() {
    if (!DownloadScores()) ShowInterfaceWindow("ConnectErrorWindow", 2);
    return false;
}

// Nothing is sent, so nothing is added to the player's table either.
bool TDDForm::CmdPostHighScores() {
    if (!PostScores()) ShowInterfaceWindow("ConnectErrorWindow", 2);
    return false;
}

bool TDDForm::CmdClearHighScores() {
    ShowInterfaceWindow("ClearHighScoreSureDialog", 2);
    return false;
}

bool TDDForm::CmdClearHighScoresOk() {
    ClearHighScores(HighScoresPath(ProgramFolder));
    CloseInterfaceWindow();
    return false;
}
