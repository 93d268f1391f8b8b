// A language file as the game applies it from its archive to the shipped interface, then
// the screens and a few windows drawn in it (which ones turns with the input).
#include "platform/vcl/errors.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    TDDForm Form;
    TakeShipped(Form, spPictures | spInterface | spArchives | spLevelMap);
    AddInputMember(Form.GameFolder, "input.lng", Data, Size);
    try {
        Form.LoadLanguage("input.lng");
    } catch (const Exception&) {
        return 0;
    }
    DrawWindows(Form, Size, 4);
    Form.Game.State = 1;
    Form.UpdateAccessibleLevels();
    Form.DrawStateBackground();
    return 0;
}
