// The player's files as the game itself writes them, for the harnesses of their readers.
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/winapi/registry.h"
#include "seeds.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes exactly as written; a file that can't be opened gives an empty
// string.
std::string FileBytes(const fs::path& Path) {
    std::ifstream In(Path, std::ios::binary);
    return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

// A save in each of the first levels, some pieces put on the board, and one on the map.
void MakeSavedGames(TDDForm& Form, const fs::path& Root, const fs::path& Work) {
    const fs::path To = SeedFolder(Root, "saved_game");
    const fs::path File = Work / "seed.sav";
    for (int32_t Card = 0; Card < 3 && size_t(Card) < Form.Game.Cards.size(); ++Card) {
        Form.Game.CurrentLevel = Card;
        Form.StartLevel();
        Form.Game.State = 2;
        if (Form.CanFillUp()) Form.FillUp();
        // The same scratch file is written again on every pass, so its bytes are copied to a seed
        // before the next level starts.
        Form.WriteSavedGame(File.string());
        WriteSeed(To, "level" + std::to_string(Card) + ".sav", FileBytes(File));
    }
    // The last level started above, if any, is still in the form; this save differs in the state
    // it is written under.
    Form.Game.State = 1;
    Form.WriteSavedGame(File.string());
    WriteSeed(To, "map.sav", FileBytes(File));
}

void MakeHighScores(TDDForm& Form, const fs::path& Root, const fs::path& Work) {
    const char* const Names[] = {"Ann", "Bo Lee", "Cyd", "Dee", "Eve", "Fay", "Gus",
                                 "Hal", "Ida",    "Jo",  "Kit", "Lou", "Mo"};
    Form.Game.HighScores.clear();
    int32_t Score = 100;
    for (const char* Name : Names) {
        THighScore E;
        E.Name = Name;
        // The 37 is added before storing, so the first entry has 137 points and rank 1 + 137 % 4 =
        // 2; then come 174, 211 and 248 with ranks 3, 4 and 1, which covers all four.
        E.Score = Score += 37;
        E.Rang = uint8_t(1 + Score % 4);
        Form.InsertHighScore(E);
    }
    const fs::path File = Work / "HighScores.dat";
    Form.SaveHighScores(File.string());
    WriteSeed(SeedFolder(Root, "high_scores"), "HighScores.dat", FileBytes(File));
}

// SaveOptions takes a folder, not a file name, so each settings object gets a folder of its own,
// and the options.cfg read back from there becomes options1.cfg or options2.cfg.
void MakeOptions(const fs::path& Root, const fs::path& Work) {
    TSettings Defaults, Windowed;
    Windowed.FullScreenMode = 0;
    Windowed.WindowLeft = 120;
    Windowed.WindowTop = 64;
    Windowed.PlayerName = "Ann Lee";
    Windowed.SoundVolumeIdx = 3;
    Windowed.MusicVolumeIdx = 6;
    Windowed.ShowHintHelp = false;
    int n = 0;
    for (const TSettings* S : {&Defaults, &Windowed}) {
        const fs::path Folder = Work / ("options" + std::to_string(++n));
        fs::create_directories(Folder);
        S->SaveOptions(Folder.string());
        WriteSeed(SeedFolder(Root, "options"), "options" + std::to_string(n) + ".cfg",
                  FileBytes(Folder / "options.cfg"));
    }
}

void MakeRegistry(TDDForm& Form, const fs::path& Root, const fs::path& Work) {
    // Must come before SaveLangReg, so that the registry file lands in the scratch folder and not
    // in the user's configuration; the 1 replaces a value already set.
    setenv("XDG_CONFIG_HOME", (Work / "config").c_str(), 1);
    for (const char* Code : {"enu", "deu"}) {
        Form.LangCode = Code;
        Form.SaveLangReg();
        WriteSeed(SeedFolder(Root, "registry"), std::string(Code) + ".ini",
                  FileBytes(RegistryFileName()));
    }
}

}  // namespace

void MakePlayerFileSeeds(TDDForm& Form, const fs::path& Root, const fs::path& Work) {
    MakeSavedGames(Form, Root, Work);
    MakeHighScores(Form, Root, Work);
    MakeOptions(Root, Work);
    MakeRegistry(Form, Root, Work);
}
