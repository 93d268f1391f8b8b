/*
 * Sets up a form from a small interface text and lets a test drive it by command names in place of
 * mouse clicks. A test puts the form in a state with Open, runs commands with Run, and reads the
 * outcome from Form, Current and the files in the temporary folder. Maps and the saves folder are
 * added on request, so that a test can also see what happens without them.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "interface_fixture.h"
#include "puzzle/archive_fixture.h"
#include "support/temp_folder.h"

// A form over a small interface with every window the commands open, a program folder of
// its own, and the two music modules the screens play.
inline const char* const CommandInterface = R"([button] FinishLevel
[rect] 600 500 640 520
[playsound] click.wav
[window] StartMenuWindow
[button] StartGame
[window] LevelMapWindow
[window] LevelMapMenuWindow
[window] GameMenuWindow
[window] HelpWindow
[bookmark] TabIntroduction
[/bookmark]
[bookmark] TabHowToPlay
[/bookmark]
[window] GameOptions
[checkbox] CBShowPrompting
[checkbox] CBShowHintHelp
[checkbox] CBFullScreen
[radiogroup]
[radiobutton] Music100
[radiobutton] Music60
[radiobutton] Music0
[radiogroup]
[radiobutton] Sound100
[radiobutton] Sound40
[radiogroup]
[radiobutton] eng.lng
[radiobutton] deu.lng
[button] WindowGOClose
[window] SelectLanguageWindow
[window] ExitLevelSureDialog
[window] ExitToMainMenuSureDialog
[window] SaveGameWindow
[list] SaveFileList
[edit] EditSaveName
[window] LoadGameWindow
[list] LoadFileList
[edit] EditLoadName
[window] ReplaceSavedGameSureDialog
[textblock] BlockTextReplaceGame
[line] Replace %name ?
[window] DeleteSavedGameSureDialog
[textblock] BlockTextDeleteSavedGame
[line] Delete %name ?
[window] LevelCompleteWindow
[textblock] LevelCompleteBonuses
[textblock] LevelCompleteTotalScore
[button] LevelCompletePictureRang
[window] GameCompleteWindow
[textblock] GameCompleteBonuses
[edit] EditName
[window] HighScoresWindow
[textblock] HighScoreNum
[textblock] HighScoreName
[button] HighScoresUp
[button] HighScoresDown
[window] ConnectErrorWindow
[window] ClearHighScoreSureDialog
[finishlevelmusic] finish.it
[finishgamemusic] gamedone.it
)";

struct TCommandForm : TInterfaceForm {
    TempFolder Folder;

    TCommandForm() {
        Read(CommandInterface);
        Form.ProgramFolder = Folder.Path.string() + "/";
        // CurrentMusic is checked against these names; level.it is the music of a level.
        for (const char* Music : {"ritm.it", "finish.it", "gamedone.it", "level.it"})
            Form.SoundList.push_back(TOneMusic{Music, SoundKindMusic, 0});
        // The language radios are one group, as the language list makes them.
        for (TGButton& B : Form.Interface.Buttons)
            if (B.Name.ends_with(".lng")) B.RadioGroup = 100;
    }

    // Runs the command bound to Name as a click would; true when it ended the click.
    bool Run(const std::string& Name) {
        // The tables are built anew on each call and searched in order, so of two equal names the
        // first would run.
        std::vector<std::pair<std::string, TDDForm::TCommand>> Table;
        Form.AddMenuCommands(Table);
        Form.AddResultCommands(Table);
        for (const auto& [N, Command] : Table)
            if (N == Name) return (Form.*Command)();
        // Many tests expect false, so an unknown name has to fail here or a misspelt click would
        // pass.
        ADD_FAILURE() << "no command " << Name;
        return false;
    }

    std::string Current() const {
        // A negative index means no window is open, which the tests see as an empty name.
        const int32_t w = Form.Interface.CurrentWindow;
        return w < 0 ? "" : Form.Interface.Windows[size_t(w)].Name;
    }

    void Open(uint8_t State, const std::string& Window) {
        Form.Game.State = Form.Game.ReturnState = State;
        // An empty Window leaves the windows as they are, which is how a test starts in play.
        if (!Window.empty()) Form.ShowInterfaceWindow(Window, -1);
    }

    std::string Saves() const { return Folder.File("saves"); }
    void MakeSaves() const { std::filesystem::create_directory(Saves()); }
    std::string SaveFile(const std::string& Name) const { return Saves() + "/" + Name + ".sav"; }

    // A map of Cards cards, each its own level file, card 0 open.
    void AddMap(int Cards) {
        // For two cards this writes "[mapsize] 2 1" and places card 1 at 100 0 190 90, ten units
        // from card 0. Only the map goes into the archive: LoadLevelMap must still read it, and a
        // test that loads a level adds l0.lev and so on itself.
        std::string Map = "[mapsize] " + std::to_string(Cards) + " 1\n";
        for (int i = 0; i < Cards; ++i)
            Map += "[level]\n[filename] l" + std::to_string(i) + ".lev\n[rect] " +
                   std::to_string(i * 100) + " 0 " + std::to_string(i * 100 + 90) + " 90\n" +
                   (i == 0 ? "[startlevel]\n" : "");
        AddMember(Form, "levels.dat", Map);
    }
};
