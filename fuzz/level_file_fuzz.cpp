// A level file as the game starts it on the shipped tiling and pieces: read, solved, ranks
// measured, pieces scattered, then filled up, scored and drawn as the play screen is.
#include "platform/vcl/errors.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    TDDForm Form;
    TakeShipped(Form, spPictures | spInterface | spArchives | spTiling);
    AddInputMember(Form.LevelFolder, "input.lev", Data, Size);
    Form.Game.Cards.assign(1, TLevelCard{});
    Form.Game.Cards[0].FileName = "input.lev";
    Form.Game.CurrentLevel = 0;
    try {
        Form.StartLevel();
    } catch (const Exception&) {
        return 0;
    }
    Form.Game.State = 2;
    for (size_t f = 0; f < Form.Fishkas.size(); ++f)
        FuzzCheck(Form.Fishkas[f].State == -1, "a level starts with every piece loose");
    if (!Form.Fishkas.empty()) Form.DrawPromptSurface(0);
    if (Form.CanFillUp()) Form.FillUp();
    Form.CountScores();
    Form.CheckBonusRules();
    Form.IsLevelFilled();
    Form.DrawStateBackground();
    Form.DrawInterface("MemorySurface");
    return 0;
}
