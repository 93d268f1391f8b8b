// The interface description as the game reads it from its archive, then the main screen
// and some of its windows (which ones turns with the input) drawn with the shipped pictures
// and fonts, and the tabs of the first windows tried.
#include "platform/vcl/errors.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    TDDForm Form;
    TakeShipped(Form, spPictures | spArchives);
    AddInputMember(Form.GameFolder, "input.dat", Data, Size);
    try {
        Form.LoadInterface("input.dat");
    } catch (const Exception&) {
        return 0;
    }
    DrawWindows(Form, Size, 6);
    for (size_t w = 0; w < Form.Interface.Windows.size() && w < 8; ++w)
        for (const TGButton& B : std::vector<TGButton>(Form.Interface.Buttons))
            if (B.Kind == bkBookmark && B.Window == int32_t(w)) {
                Form.SelectTab(Form.Interface.Windows[w].Name, B.Name);
                Form.DrawInterface("MemorySurface");
            }
    return 0;
}
