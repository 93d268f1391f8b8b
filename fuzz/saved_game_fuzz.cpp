// A saved game as the load window loads it: the map and the level it names read, the
// pieces put back, the screen it returns to drawn. What loads is saved again, and that
// save loads to the same game.
#include <filesystem>

#include "platform/vcl/errors.h"
#include "support/fuzz_support.h"

namespace {

// Loads saves/<Name>.sav through the load window's command; false when it raised.
bool LoadThroughWindow(TDDForm& Form, const std::string& Name) {
    TakeShipped(Form, spPictures | spInterface | spArchives | spTiling | spEffects);
    const int Edit = Form.Interface.IndexOfButton("EditLoadName");
    FuzzCheck(Edit >= 0, "the load window has its name field");
    Form.Interface.Buttons[size_t(Edit)].Text = Name;
    Form.ShowInterfaceWindow("LoadGameWindow", 1);
    try {
        Form.CmdWLGLoad();
    } catch (const Exception&) {
        return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::string Saves = ScratchFile("saves");
    std::filesystem::create_directories(Saves);
    WriteBytes(Saves + "/input.sav", Data, Size);
    TDDForm Form;
    if (!LoadThroughWindow(Form, "input")) return 0;
    Form.DrawInterface("MemorySurface");
    if (Form.Game.State == 2 && !Form.Fishkas.empty()) Form.DrawPromptSurface(0);

    Form.WriteSavedGame(Saves + "/again.sav");
    TDDForm Again;
    FuzzCheck(LoadThroughWindow(Again, "again"), "a game saved loads again");
    FuzzCheck(Again.SavedGameLines() == Form.SavedGameLines(), "and is the same game");
    return 0;
}
