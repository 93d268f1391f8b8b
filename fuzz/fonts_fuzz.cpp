// The font list as the engine reads it from the game archive, over the shipped font
// pictures, then every character of the code page written in every font.
#include "platform/vcl/errors.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    TDDForm Form;
    TakeShipped(Form, spPictures | spArchives);
    Form.SurfEngine.Fonts.clear();
    AddInputMember(Form.GameFolder, "input.dat", Data, Size);
    try {
        Form.SurfEngine.LoadFonts("input.dat");
    } catch (const Exception&) {
        return 0;
    }
    std::string Every;
    for (int c = 1; c < 256; ++c) Every += char(c);
    for (size_t f = 0; f < Form.SurfEngine.Fonts.size() && f < 16; ++f) {
        const std::string Name = Form.SurfEngine.Fonts[f].Name;
        Form.SurfEngine.DrawText(Every, Name, "MemorySurface", -20, 3, 255, 0, 0);
        Form.SurfEngine.DrawText(Every.substr(90), Name, "MemorySurface", 700, 590, 128, 0xFF, 60);
    }
    return 0;
}
