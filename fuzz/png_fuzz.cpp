// A PNG picture as the engine loads it from an archive member, blended onto the frame; a
// picture that reads is written back and reads again to the same rows.
#include "platform/image/png_image.h"
#include "platform/vcl/errors.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    TDDForm Form;
    MakeHeadless(Form);
    AddInputMember(Form.GameFolder, "input.png", Data, Size);
    try {
        Form.SurfEngine.LoadPNGSurface(*Form.GameFolder, "input", "input.png");
    } catch (const Exception&) {
        return 0;
    }
    const TRect Part{1, 1, 40, 30};
    Form.SurfEngine.DrawAlpha("input", "MemorySurface", -7, 590, 255, nullptr, 0, 0);
    Form.SurfEngine.DrawAlpha("input", "MemorySurface", 795, -3, 120, &Part, 0x3366CC, 90);

    const TImageRows Rows = ReadPNG(Data, Size);
    const std::vector<uint8_t> Written = WritePNG(Rows);
    const TImageRows Again = ReadPNG(Written.data(), Written.size());
    FuzzCheck(Again.Width == Rows.Width && Again.Height == Rows.Height, "size kept");
    FuzzCheck(Again.Bgr == Rows.Bgr, "colours kept");
    FuzzCheck(Again.HasAlpha() == Rows.HasAlpha() && Again.Alpha == Rows.Alpha, "alpha kept");
    return 0;
}
