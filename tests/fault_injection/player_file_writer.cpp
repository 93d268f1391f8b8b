// Writes one player file through the game's own code, so that a test can kill it or fail
// its disk in the middle. Usage: player_file_writer FOLDER save|autosave|scores|log|options
// Exits 0 when the file was written, 3 when the writer raised.
#include <cstdio>
#include <exception>
#include <string>

#include "engine/log.h"
#include "shell/dd_form.h"

namespace {

// A game of a dozen cards and pieces, enough for a file of a few hundred bytes.
void PrepareGame(TDDForm& Form) {
    Form.Game.State = 2;
    Form.Game.Cards.resize(12);
    for (size_t i = 0; i < Form.Game.Cards.size(); ++i) {
        TLevelCard& Card = Form.Game.Cards[i];
        Card.State = i < 4 ? csPassed : csAccessible;
        Card.Score = int32_t(1000 + 37 * i);
        Card.Rang = uint8_t(i % 4 + 1);
    }
    for (int i = 0; i < 12; ++i) Form.Fishkas.push_back({10 * i, 20 * i, i % 3, 1, 0});
    Form.Game.CurrentLevel = 5;
    Form.Level.Rangs = {100, 200, 300, 400};
}

void Write(TDDForm& Form, const std::string& Folder, const std::string& What) {
    Form.ProgramFolder = Folder;
    if (What == "save") {
        PrepareGame(Form);
        Form.WriteSavedGame(Folder + "/saves/game.sav");
    } else if (What == "autosave") {
        PrepareGame(Form);
        bool CanClose = true;
        Form.FormCloseQuery(nullptr, CanClose);
    } else if (What == "scores") {
        for (int i = 0; i < 20; ++i)
            Form.Game.HighScores.push_back(
                {"Player" + std::to_string(i), 5000 - 100 * i, uint8_t(i % 4 + 1), 0});
        Form.SaveHighScores(Folder + "/HighScores.dat");
    } else if (What == "options") {
        Form.Settings.PlayerName = "Bea";
        Form.Settings.SoundVolumeIdx = 4;
        Form.Settings.ShowHintHelp = false;
        Form.Settings.SaveOptions(Folder);
    } else if (What == "log") {
        AppendLogLine(Folder, "debug.log", "TSurfEngine.ReinitSurfaces Error", "ind=-1");
    } else {
        throw std::runtime_error("unknown file " + What);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    TDDForm Form;
    try {
        Write(Form, argv[1], argv[2]);
    } catch (const std::exception& E) {
        std::fprintf(stderr, "%s\n", E.what());
        return 3;
    }
    return 0;
}
