// The level map as the game reads it from the level archive, then the map screen: the
// open cards worked out, the gold rocks placed, the totals, every card drawn and the
// pointer moved over each.
#include "platform/vcl/errors.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    TDDForm Form;
    TakeShipped(Form, spPictures | spInterface | spArchives);
    AddInputMember(Form.LevelFolder, "input.dat", Data, Size);
    try {
        Form.LoadLevelMap("input.dat");
    } catch (const Exception&) {
        return 0;
    }
    Form.Game.State = 1;
    Form.ShowInterfaceWindow("LevelMapWindow", -1);
    Form.UpdateAccessibleLevels();
    Form.PlaceGoldRocks();
    Form.ComputeGameTotals();
    Form.DrawStateBackground();
    Form.DrawLevelCards(255, "MemorySurface");
    for (size_t c = 0; c < Form.Game.Cards.size() && c < 16; ++c) {
        const TRect R = Form.Game.Cards[c].Rect;
        Form.FormMouseMove(nullptr, {}, (R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
        Form.DrawLevelCards(1, "MemorySurface");
    }
    Form.DrawInterface("MemorySurface");
    return 0;
}
