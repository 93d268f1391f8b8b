// Saving, loading, replacing and deleting saved games from their windows.
#include "platform/vcl/errors.h"
#include "platform/winapi/files.h"
#include "shell/dd_form.h"

// Saving, loading, replacing and deleting each read a text field or a list row by its control's
// name, turn it into a path and act on that file. Writing over an existing save, and deleting one,
// first go through a dialog, whose Ok command looks the name up again in the control it came from.
// Loading replaces the running game's state as a whole, or puts the old state back and passes the
// error on. A command that cannot go on returns true and leaves its windows as they are.
void TDDForm::OpenSaveWindow() { FillSavedGameList("SaveFileList", "saves", "EditSaveName"); }

void TDDForm::OpenLoadWindow(const std::string& Name, int8_t BackCount) {
    // Taken first, so that ReturnState is the state the load was asked from, whatever the calls
    // below do to Game.State.
    Game.ReturnState = Game.State;
    ReleaseAndRedraw(Name);
    FillSavedGameList("LoadFileList", "saves", "EditLoadName");
    ShowInterfaceWindow("LoadGameWindow", BackCount);
}

// The replace and the delete dialog share the one SavedBlockText, so both their Ok and their
// Cancel command come through here before closing. A missing control is passed over.
void TDDForm::RestoreBlockText(const std::string& Block) {
    const int i = Interface.IndexOfButton(Block);
    if (i >= 0) Interface.Buttons[size_t(i)].Text = SavedBlockText;
}

bool TDDForm::CmdSaveGame() {
    SetGameState(3);
    OpenSaveWindow();
    ShowInterfaceWindow("SaveGameWindow", 0);
    return false;
}

bool TDDForm::CmdLevelMapSaveGame() {
    OpenSaveWindow();
    ShowInterfaceWindow("SaveGameWindow", 2);
    return false;
}

bool TDDForm::CmdStartMenuLoadGame() {
    OpenLoadWindow("SMLoadGame", 1);
    return false;
}

bool TDDForm::CmdLevelMapLoadGame() {
    OpenLoadWindow("LMLoadGame", 2);
    return false;
}

bool TDDForm::CmdGameMenuLoadGame() {
    OpenLoadWindow("GMLoadGame", 0);
    return false;
}

// The map is read afresh before the save; a save that cannot be read leaves the game
// that was running as it was.
void TDDForm::LoadSavedGameFile(const std::string& Path) {
    // These four copies are the whole rollback. If the readers below come to change another
    // member, it needs a copy here and a line in the catch block.
    const TGame OldGame = Game;
    const TLevel OldLevel = Level;
    const TFishkaArray OldFishkas = Fishkas;
    const std::vector<uint8_t> OldLit = RuleLit;
    try {
        LoadLevelMap("levels.dat");
        ReadSavedGame(Path);
        if (Game.CurrentLevel == -1) Game.CurrentLevel = 1;
        // The cast catches both ends: with 20 cards an index of 20 is refused, and -2 becomes a
        // huge unsigned value and is refused too. Only -1 is let through, as card 1, by the line
        // above.
        if (size_t(Game.CurrentLevel) >= Game.Cards.size())
            throw Exception("Bad saved game " + Path + ": no level card " +
                            std::to_string(Game.CurrentLevel));
        // Inside the try block, so that a level file that fails to load also brings the old game
        // back.
        LoadLevelFile(Game.Cards[size_t(Game.CurrentLevel)].FileName);
    } catch (...) {
        Game = OldGame;
        Level = OldLevel;
        Fishkas = OldFishkas;
        RuleLit = OldLit;
        // Passing the error on keeps CmdWLGLoad from going on to rebuild the board and the screen
        // for a game that was not loaded.
        throw;
    }
}

bool TDDForm::CmdWLGLoad() {
    ReleaseAndRedraw("WLGLoad");
    const int Edit = Interface.IndexOfButton("EditLoadName");
    if (!DirectoryExists(SavesFolder()) || Edit < 0) return true;
    // The field can be typed into: a name that would lead out of the folder loads nothing.
    const std::string Path = ListedSavedGamePath(Interface.Buttons[size_t(Edit)].Text);
    if (Path.empty() || !FileExists(Path)) return true;

    LoadSavedGameFile(Path);
    ShowHowToPlay = false;
    ComputeGameTotals();  // the panel's total belongs to the loaded map
    // In array order, so a cell taken by an earlier piece is not free for a later one.
    for (size_t i = 0; i < Fishkas.size(); ++i)
        if (Fishkas[i].State == 1) PutOnLevelHere(int32_t(i));
    LoadBoardPictures();
    Level.Bonuses.clear();
    SurfEngine.Effects.clear();
    // The recorded moves belong to the game just replaced, so the history is emptied and its
    // cursor goes back to -1 along with it.
    MoveHistory.clear();
    MoveCursor = -1;

    // Pieces on hand mean a level in play, and the board is shown with its scores and buttons
    // worked out anew. A save without pieces opens the level map instead.
    if (!Fishkas.empty()) {
        CountScores();
        CheckBonusRules();
        EnterScreen(2);
        DrawStateBackground();
        if (CanFillUp())
            ShowFillUpButton();
        else
            HideFillUpButton();
        if (IsLevelFilled())
            ShowFinishLevelButton();
        else
            HideFinishLevelButton();
        StopAllSounds();
        PlaySoundByName(Level.Music);
    } else {
        EnterScreen(1);
        ShowInterfaceWindow("LevelMapWindow", -1);
        UpdateAccessibleLevels();
        DrawStateBackground();
        PlayStartMusic();
    }
    return false;
}

bool TDDForm::CmdWSGSave() {
    const int Edit = Interface.IndexOfButton("EditSaveName");
    if (!DirectoryExists(SavesFolder()) || Edit < 0) return true;
    // A name of nothing but characters a file name cannot hold is no name either.
    const std::string Typed = Interface.Buttons[size_t(Edit)].Text;
    const std::string Path = SavedGamePath(Typed);
    if (Path.empty()) return true;
    const std::string Older = CodePageSavedGamePath(Typed);
    // Either spelling of the file name counts as an existing save, so one stored under the code
    // page name is not doubled without asking.
    if (FileExists(Path) || (!Older.empty() && FileExists(Older))) {
        const int Block = Interface.IndexOfButton("BlockTextReplaceGame");
        if (Block < 0) return true;
        FillNameWord(Block, Typed);
        // One more than the count SaveGameWindow was opened with: 2 from the level map (state 1)
        // gives 3, and 0 from a level gives 1.
        ShowInterfaceWindow("ReplaceSavedGameSureDialog", Game.State == 1 ? 3 : 1);
        return false;
    }
    WriteSavedGame(Path);
    CloseInterfaceWindow();
    return false;
}

bool TDDForm::CmdReplaceSavedGameOk() {
    const int Edit = Interface.IndexOfButton("EditSaveName");
    if (!DirectoryExists(SavesFolder()) || Edit < 0) return true;
    const std::string Typed = Interface.Buttons[size_t(Edit)].Text;
    const std::string Path = SavedGamePath(Typed);
    if (Path.empty()) return true;
    RestoreBlockText("BlockTextReplaceGame");
    // Written before the older file is deleted, so if the write throws, the older save is still
    // there.
    WriteSavedGame(Path);
    // The save it replaces may be one an earlier version named in the code page.
    if (const std::string Older = CodePageSavedGamePath(Typed); !Older.empty()) DeleteFile(Older);
    // Two windows are open here, the dialog on top of the save window, and each call closes one.
    CloseInterfaceWindow();
    CloseInterfaceWindow();
    return false;
}

bool TDDForm::CmdReplaceSavedGameCancel() {
    RestoreBlockText("BlockTextReplaceGame");
    CloseInterfaceWindow();
    return false;
}

bool TDDForm::CmdDeleteSavedGame() {
    const int L = Interface.IndexOfList("SaveFileList");
    const int Block = Interface.IndexOfButton("BlockTextDeleteSavedGame");
    if (L < 0 || Block < 0) return true;
    const TList& List = Interface.Lists[size_t(L)];
    // A selection past the rows names no save.
    if (List.SelectedRow < 0 || size_t(List.SelectedRow) >= List.Items.size()) return true;
    FillNameWord(Block, List.Items[size_t(List.SelectedRow)]);
    ShowInterfaceWindow("DeleteSavedGameSureDialog", 1);
    return false;
}

bool TDDForm::CmdDeleteSavedGameOk() {
    ReleaseAndRedraw("DeleteSavedGameSureDialog_Ok");
    const int L = Interface.IndexOfList("SaveFileList");
    if (!DirectoryExists(SavesFolder()) || L < 0) return true;
    TList& List = Interface.Lists[size_t(L)];
    if (List.SelectedRow >= 0 && size_t(List.SelectedRow) < List.Items.size()) {
        const std::string Path = ListedSavedGamePath(List.Items[size_t(List.SelectedRow)]);
        if (!Path.empty() && FileExists(Path)) DeleteFile(Path);
    }
    // The list is one row shorter after a deletion, so the old selection and scroll position could
    // point past its end. Both go back to the top before the list is filled again.
    List.SelectedRow = 0;
    List.TopRow = 0;
    List.Items.clear();
    FillSavedGameList("SaveFileList", "saves", "EditSaveName");
    RestoreBlockText("BlockTextDeleteSavedGame");
    CloseInterfaceWindow();
    return false;
}

bool TDDForm::CmdDeleteSavedGameCancel() {
    RestoreBlockText("BlockTextDeleteSavedGame");
    CloseInterfaceWindow();
    return false;
}
